#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--first-frame") {
            cl.firstFrame = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            cl.script = v;
        } else if (a == "--data") {
            if (!value(v)) return std::nullopt;
            cl.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            cl.assetDir = v;
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            cl.screen = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            cl.screenshot = v;
        } else if (a == "--display") {
            if (!value(v)) return std::nullopt;
            cl.display = DisplayOption::parse(v, error);
            if (!cl.display) {
                error = "--display: " + error;
                return std::nullopt;
            }
        } else if (a == "--after") {
            if (!value(v)) return std::nullopt;
            float t = 0.0f;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), t);
            if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(t) || t < 0.0f || t > 600.0f) {
                error = "--after needs a number of seconds from 0 to 600, not " + v;
                return std::nullopt;
            }
            cl.screenshotAfter = t;
        } else {
            error = "unknown option " + a + " (try --help)";
            return std::nullopt;
        }
    }
    if (cl.script && !cl.headless) cl.headless = true;  // a script always runs headless
    return cl;
}

std::string CommandLine::usage() {
    return "usage: sideways [options]\n"
           "  --headless            no window: scripted time and input, silent audio\n"
           "  --script FILE|-       run automation commands from FILE or standard input\n"
           "  --data DIR            folder of the saved progress (a fresh folder is a fresh install)\n"
           "  --assets DIR          folder of the game's assets\n"
           "  --screen NAME         start on screen NAME\n"
           "  --screenshot FILE     render the screen to a PNG and exit\n"
           "  --after SECONDS       game time to run before the screenshot (default 0.5)\n"
           "  --display WxH@DPI     lay out as on that display, e.g. 2400x1080@400 (window and headless)\n"
           "  --fullscreen          start in fullscreen\n"
           "  --first-frame         draw the first frame and exit (times the start-up)\n";
}
