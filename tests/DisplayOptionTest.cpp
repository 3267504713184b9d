// Laying the game out as on another display: the --display option, and what the runner's
// objects answer says on such a display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "app/DisplayOption.h"

namespace {

using nlohmann::json;

// Density is optional and falls back to 96 dpi when the text stops after the height. It may carry
// a fraction, as in 264.5, while the refusal test below shows that a fractional width does not
// pass.
TEST(DisplayOptionTest, ReadsSizeAndDensity) {
    std::string error;
    auto d = DisplayOption::parse("2400x1080@400", error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->width, 2400);
    EXPECT_EQ(d->height, 1080);
    EXPECT_FLOAT_EQ(d->dpi, 400.0f);
    d = DisplayOption::parse("1024x768", error);
    ASSERT_TRUE(d) << error;
    EXPECT_FLOAT_EQ(d->dpi, 96.0f);
    d = DisplayOption::parse("2048x1536@264.5", error);
    ASSERT_TRUE(d) << error;
    EXPECT_FLOAT_EQ(d->dpi, 264.5f);
}

TEST(DisplayOptionTest, RefusesWhatIsNoDisplayWithAPlainReason) {
    // Most of these break the form: a missing part, a sign, a fraction in the size, trailing
    // letters, a wrong separator. Others are well formed but out of range, such as 100x100@96,
    // 99999x1080@96 or a density of 0 or 5000. Both kinds must give a reason that spells out the
    // expected form.
    for (const char* text : {"", "big", "2400", "2400x", "x1080", "2400x1080@", "2400x1080@dense",
                             "-2400x1080", "2400x1080@0", "2400x1080@5000", "100x100@96",
                             "99999x1080@96", "2400.5x1080", "2400x1080@400dpi", "2400*1080"}) {
        std::string error;
        EXPECT_FALSE(DisplayOption::parse(text, error)) << text;
        EXPECT_NE(error.find("WIDTHxHEIGHT@DPI"), std::string::npos) << text << ": " << error;
    }
    // The same refusals seen through the command line, where the message has to name the option so
    // the player knows which argument was wrong. The option given last with no value is refused
    // too.
    std::string error;
    EXPECT_FALSE(CommandLine::parse({"--display", "huge"}, error));
    EXPECT_NE(error.find("--display"), std::string::npos);
    EXPECT_FALSE(CommandLine::parse({"--display"}, error));
    auto cl = CommandLine::parse({"--headless", "--display", "1170x540@400"}, error);
    ASSERT_TRUE(cl && cl->display);
    EXPECT_EQ(cl->display->width, 1170);
}

// Runs the real game binary in a child process and returns its one answer as JSON. The script
// reaches printf as its format inside single quotes, so the callers' backslash-n pairs become line
// ends there, and a quote or a percent sign in a script would break the command.
json objectsOn(const std::string& display, const std::string& script) {
    const auto data =
        std::filesystem::temp_directory_path() / ("sideways-display-" + std::to_string(getpid()));
    // The process id in the name keeps test processes running side by side apart. Clearing the
    // folder first means the run starts without saved progress, which would change what the garage
    // shows.
    std::filesystem::remove_all(data);
    const std::string command = "printf '" + script + "' | " + SIDEWAYS_BINARY +
                                " --headless --data " + data.string() + " --display " + display +
                                " --script -";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    // An answer longer than the buffer arrives in several pieces, which are simply joined. If the
    // pipe did not open, the output stays empty.
    char buffer[4096];
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    if (pipe != nullptr) pclose(pipe);
    std::filesystem::remove_all(data);
    // Exceptions are off, so empty or malformed output gives a discarded value in which contains()
    // is false, and the callers' ASSERT reports it. The whole output must be a single JSON value,
    // so a script may hold only one command that prints an answer.
    return json::parse(out, nullptr, false);
}

// Both displays are 16:9, so the canvas keeps its shape and positions scale by exactly 2560 / 1280
// = 2. Centres are compared rather than corners because the button's own size does not scale by
// the same factor.
TEST(DisplayOptionTest, HeadlessRunsLayOutInTheDisplaysPixels) {
    const json desk = objectsOn("1280x720@96", "frames 2\\nshow raceButton\\nquit\\n");
    const json phone = objectsOn("2560x1440@400", "frames 2\\nshow raceButton\\nquit\\n");
    ASSERT_TRUE(desk.contains("rect") && phone.contains("rect")) << desk << phone;
    const auto d = desk["rect"].get<std::vector<float>>();
    const auto p = phone["rect"].get<std::vector<float>>();
    // Twice the pixels across the same canvas: the button sits at twice the window position,
    // and the denser display has grown it to its physical least (9 mm is 141.7 pixels there).
    EXPECT_NEAR(p[0] + p[2] * 0.5f, 2.0f * (d[0] + d[2] * 0.5f), 1.0f);
    // The shorter side counts, since a target has to be wide enough both ways. Half a pixel is
    // allowed for rounding, so 141.2 pixels pass.
    EXPECT_GE(std::min(p[2], p[3]), 9.0f / 25.4f * 400.0f - 0.5f);
}

TEST(DisplayOptionTest, ObjectsListWhatShowsAndWhatTakesAPress) {
    const json answer = objectsOn("1170x540@400", "frames 2\\nobjects\\nquit\\n");
    ASSERT_TRUE(answer.contains("objects")) << answer;
    // Without these flags the test would pass on a list that held neither object, as the checks
    // inside the loop would not run.
    bool sawRace = false, sawCash = false;
    for (const json& o : answer["objects"]) {
        ASSERT_TRUE(o["rect"].is_array() && o["rect"].size() == 4) << o;
        ASSERT_TRUE(o["pressable"].is_boolean()) << o;
        if (o["name"] == "raceButton") {
            sawRace = true;
            EXPECT_TRUE(o["pressable"].get<bool>());
            EXPECT_EQ(o["control"], "button");
            EXPECT_TRUE(o["text"].is_string());
        }
        if (o["name"] == "cash") {
            sawCash = true;
            EXPECT_FALSE(o["pressable"].get<bool>());
            EXPECT_NE(o["text"].get<std::string>().find("Cash"), std::string::npos);
            EXPECT_GT(o["fontSize"].get<float>(), 0.0f);
        }
    }
    EXPECT_TRUE(sawRace);
    EXPECT_TRUE(sawCash);
}

}  // namespace
