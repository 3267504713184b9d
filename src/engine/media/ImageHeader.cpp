/*
 * Recognises an image format by its leading bytes and takes the width and height from where that
 * format keeps them: fixed offsets, or for JPEG a segment that has to be searched for. The byte
 * readers check no bounds, so their callers compare the buffer's size first. A size found goes
 * through sized(); nullopt means none was found.
 */
#include "engine/media/ImageHeader.h"

#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

std::uint32_t bigEndian(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint32_t littleEndian(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return value;
}

// Keeps the casts to int in range, since a PNG side can reach 4294967295. A size out of range
// still gives a value, -1 by -1, so callers must test for it.
std::optional<ImageHeader> sized(long long width, long long height) {
    if (width < 0 || height < 0 || width > 1'000'000'000 || height > 1'000'000'000)
        return ImageHeader{-1, -1};
    return ImageHeader{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<ImageHeader> jpeg(std::string_view b) {
    // Segments from the start of image up to the first frame header, which holds the size.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const unsigned marker = static_cast<unsigned char>(b[at + 1]);
        // Fill bytes may precede a marker: FF FF C0 is read again one byte on as FF C0.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::uint32_t length = bigEndian(b, at + 2, 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            return sized(bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2));
        }
        if (length < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker's, so 16 moves on by 18.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> ImageHeader::read(std::string_view b) {
    if (b.size() >= 24 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n" && b.substr(12, 4) == "IHDR")
        return sized(bigEndian(b, 16, 4), bigEndian(b, 20, 4));
    if (b.size() >= 4 && b.substr(0, 2) == "\xFF\xD8") return jpeg(b);
    if (b.size() >= 26 && b.substr(0, 2) == "BM") {
        const auto width = static_cast<std::int32_t>(littleEndian(b, 18, 4));
        const auto height = static_cast<std::int32_t>(littleEndian(b, 22, 4));
        // Widened before negating: -2147483648 becomes 2147483648, which sized() then turns down.
        return sized(width, std::llabs(height));  // rows stored top first have a negative height
    }
    if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"))
        return sized(littleEndian(b, 6, 2), littleEndian(b, 8, 2));
    return std::nullopt;
}

}  // namespace engine
