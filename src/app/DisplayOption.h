#pragma once

#include <optional>
#include <string>
#include <string_view>

// A display to lay the game out for, written WxH@DPI ("2400x1080@400"): pixels across and
// down, and dots per inch (the "@DPI" part may be left out for 96).
struct DisplayOption {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;

    // nullopt with `error` set to a plain message when the text is no such display.
    static std::optional<DisplayOption> parse(std::string_view text, std::string& error);

    static constexpr int kLeastSide = 270;
    static constexpr int kMostSide = 8192;
    static constexpr float kLeastDpi = 50.0f;
    static constexpr float kMostDpi = 1000.0f;
};
