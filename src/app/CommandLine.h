#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/DisplayOption.h"

// The options of the `sideways` executable.
struct CommandLine {
    bool headless = false;
    std::optional<std::string> script;      // --script FILE, "-" for standard input
    std::optional<std::string> dataDir;     // --data DIR
    std::optional<std::string> assetDir;    // --assets DIR
    std::optional<std::string> screen;      // --screen NAME: first screen to show
    std::optional<std::string> screenshot;  // --screenshot FILE
    float screenshotAfter = 0.5f;           // --after SECONDS
    bool firstFrame = false;                // --first-frame: draw one frame and exit
    std::optional<DisplayOption> display;   // --display WxH@DPI
    std::optional<std::string> frameLog;    // --frame-log FILE: a line per frame
    bool fullscreen = false;
    bool help = false;
    bool version = false;  // --version

    // Parses argv; on a bad option returns nullopt and sets `error` to a plain message.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args,
                                            std::string& error);
    static std::string usage();
};
