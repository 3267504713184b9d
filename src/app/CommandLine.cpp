/*
 * Turns the program's argument words into a filled CommandLine, or into one error text. A single
 * table drives it: each word is looked up there, the word after it is taken when the entry names a
 * value, and the entry's function stores the result or rejects it. Words are handled from left to
 * right and the first failure ends the parse. Rules that join two options run after the last word,
 * so the order of the options does not matter to them.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace {

// One option of the command line: its spelling, the name of its value (none for a flag),
// its line in the usage, and what it sets. Parsing and the usage both read this table, so
// they cannot drift apart.
struct Option {
    const char* name;
    const char* value;  // nullptr: a flag without a value
    const char* help;
    // Returning false ends the parse, and `error` must be set by then because parse hands it on as
    // it is. A flag gets an empty `value`.
    std::function<bool(CommandLine&, const std::string& value, std::string& error)> apply;
};

// The pointer to member picks which bool to set. The result is constant because a flag has no
// value that could be refused.
bool flag(bool CommandLine::*field, CommandLine& cl) {
    cl.*field = true;
    return true;
}

const std::vector<Option>& options() {
    // Built on the first call and kept until the program ends, so the pointers that find returns
    // stay valid.
    static const std::vector<Option> table = {
        {"--headless", nullptr, "no window: scripted time and input, silent audio",
         [](CommandLine& cl, const std::string&, std::string&) {
             return flag(&CommandLine::headless, cl);
         }},
        {"--script", "FILE|-", "run automation commands from FILE or standard input",
         [](CommandLine& cl, const std::string& v, std::string&) {
             cl.script = v;
             return true;
         }},
        {"--data", "DIR", "folder of the saved progress (a fresh folder is a fresh install)",
         [](CommandLine& cl, const std::string& v, std::string&) {
             cl.dataDir = v;
             return true;
         }},
        {"--assets", "DIR", "folder of the game's assets (also SIDEWAYS_ASSETS=DIR)",
         [](CommandLine& cl, const std::string& v, std::string&) {
             cl.assetDir = v;
             return true;
         }},
        {"--screen", "NAME", "start on screen NAME",
         [](CommandLine& cl, const std::string& v, std::string&) {
             cl.screen = v;
             return true;
         }},
        {"--screenshot", "FILE", "render the screen to a PNG and exit",
         [](CommandLine& cl, const std::string& v, std::string&) {
             cl.screenshot = v;
             return true;
         }},
        {"--after", "SECONDS", "game time to run before the screenshot (default 0.5)",
         [](CommandLine& cl, const std::string& v, std::string& error) {
             float t = 0.0f;
             auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), t);
             // from_chars stops at the first character that does not fit: "2.5s" gives 2.5 with
             // ptr at the "s", and the end check refuses it. It also reads "nan", which would pass
             // both range tests since comparisons with it are false, hence isfinite.
             if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(t) || t < 0.0f ||
                 t > 600.0f) {
                 error = "--after needs a number of seconds from 0 to 600, not " + v;
                 return false;
             }
             cl.screenshotAfter = t;
             return true;
         }},
        {"--display", "WxH@DPI",
         "lay out as on that display, e.g. 2400x1080@400 (window and headless)",
         [](CommandLine& cl, const std::string& v, std::string& error) {
             cl.display = DisplayOption::parse(v, error);
             // Puts the option's name before the reason that DisplayOption::parse left in `error`.
             if (!cl.display) error = "--display: " + error;
             return cl.display.has_value();
         }},
        {"--fullscreen", nullptr, "start in fullscreen",
         [](CommandLine& cl, const std::string&, std::string&) {
             return flag(&CommandLine::fullscreen, cl);
         }},
        {"--first-frame", nullptr, "draw the first frame and exit (times the start-up)",
         [](CommandLine& cl, const std::string&, std::string&) {
             return flag(&CommandLine::firstFrame, cl);
         }},
        {"--frame-log", "FILE",
         "write a line per frame to FILE: its times, saves and texture uploads",
         [](CommandLine& cl, const std::string& v, std::string&) {
             cl.frameLog = v;
             return true;
         }},
        {"--version", nullptr, "print the version and the commit it was built from",
         [](CommandLine& cl, const std::string&, std::string&) {
             return flag(&CommandLine::version, cl);
         }},
        {"--help", nullptr, "this text (also -h)",
         [](CommandLine& cl, const std::string&, std::string&) {
             // Only records the wish: parsing goes on, so an unknown word after --help still
             // fails.
             return flag(&CommandLine::help, cl);
         }},
    };
    return table;
}

// Matches whole words only, so "--data=DIR" is unknown; the value has to be a word of its own.
const Option* find(const std::string& name) {
    const std::string spelled = name == "-h" ? "--help" : name;
    for (const Option& o : options())
        if (spelled == o.name) return &o;
    return nullptr;
}

}  // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine cl;
    // `args` must not hold the program's own name, as element 0 is looked up like the rest.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option* option = find(args[i]);
        if (option == nullptr) {
            error = "unknown option " + args[i] + " (try --help)";
            return std::nullopt;
        }
        std::string value;
        if (option->value != nullptr) {
            if (i + 1 >= args.size()) {
                error = "option " + args[i] + " needs a value";
                return std::nullopt;
            }
            // Taken whatever it looks like, which lets "--script -" through. Moving `i` on keeps
            // the value from being looked up as an option.
            value = args[++i];
        }
        if (!option->apply(cl, value, error)) return std::nullopt;
    }
    if (cl.script && !cl.headless) cl.headless = true;  // a script always runs headless
    // Has to follow the line above: --script alone has just set headless there, and so is refused
    // here too.
    if (cl.frameLog && cl.headless) {
        error =
            "--frame-log logs the frames of the window; it does not go with --headless or --script";
        return std::nullopt;
    }
    return cl;
}

std::string CommandLine::usage() {
    std::string text = "usage: sideways [options]\n";
    for (const Option& o : options()) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Pads the left column to 24 characters: "  --display WxH@DPI" has 19 and gets 5 spaces.
        // The size plus one keeps a space before the help text of a longer entry.
        left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
        text += left + o.help + "\n";
    }
    return text;
}
