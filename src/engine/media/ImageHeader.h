#pragma once

#include <optional>
#include <string_view>

namespace engine {

// An image's size as its file's header gives it, read without decoding a pixel: the check
// that keeps a small file claiming a huge picture away from the decoder.
struct ImageHeader {
    int width = 0;
    int height = 0;

    // PNG, JPEG, BMP and GIF; nullopt for anything else, or a header cut short.
    static std::optional<ImageHeader> read(std::string_view bytes);

    // No sprite or screen of the game needs more than this on a side, nor more pixels.
    static constexpr int kMaxSide = 8192;
    static constexpr long long kMaxPixels = 4096LL * 4096LL;
};

}  // namespace engine
