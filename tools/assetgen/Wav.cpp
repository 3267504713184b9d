/*
 * Assembles a complete WAV file in memory, a 44-byte header followed by the samples, and writes it
 * in one go. The two helpers append integers low byte first whatever the machine's own byte order.
 */
#include "assetgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace assetgen {

namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const SoundClip& clip, std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // This size leaves out the first 8 bytes of the file: 100 samples give 200 data bytes, 236
    // here and 244 in total.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, 1);  // mono
    put32(bytes, static_cast<std::uint32_t>(clip.sampleRate));
    put32(bytes, static_cast<std::uint32_t>(clip.sampleRate * 2));
    put16(bytes, 2);   // bytes per frame
    put16(bytes, 16);  // bits per sample
    bytes += "data";
    put32(bytes, dataBytes);
    for (float s : clip.samples) {
        // Clamping comes first so that loud samples flatten instead of wrapping round; 1 becomes
        // 32767 and -1 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace assetgen
