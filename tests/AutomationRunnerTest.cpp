// The automation runner as scripts meet it: every command's answer shape, errors that
// leave the run going, and the executable answering standard input line by line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "app/Game.h"
#include "state/passingData.h"

namespace {

using nlohmann::json;

// Sends text commands to a game running in the test process and compares the JSON answers, then
// repeats the exchange with the real executable over pipes. The fixture builds a game from
// in-memory options, clears the shared passingData before starting it, and runs one frame so that
// commands meet a started home screen. The state is cleared again on teardown because it outlives
// the game object. The last test uses no fixture: it forks, and depends on each answer arriving
// before the next question is sent.
struct AutomationRunnerTest : ::testing::Test {
    AutomationRunnerTest() : game(options()) {
        passingData::resetForTests();
        game.start();
        game.runner().command("frames 1");
    }
    ~AutomationRunnerTest() override { passingData::resetForTests(); }
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    json run(const std::string& line) { return game.runner().command(line); }
    Game game;
};

TEST_F(AutomationRunnerTest, BadLinesAnswerAnErrorAndTheRunGoesOn) {
    for (const char* line : {"fly", "frames", "frames many", "frames 2 -1", "seconds -3",
                             "load Nowhere", "click NoSuchButton", "get", "set cash float 3",
                             "set stars int 2.5", "set stars int 99999999999", "place 1 2",
                             "place a b c", "drag raceButton far", "advert sing"}) {
        const json answer = run(line);
        EXPECT_TRUE(answer.contains("error")) << line << " -> " << answer.dump();
    }
    // Off a race there is no car to place or show.
    EXPECT_TRUE(run("place 1 2 3").contains("error"));
    EXPECT_EQ(run("screen"), (json{{"screen", "Home_Screen"}}));
    EXPECT_TRUE(run("   ").is_null());
    EXPECT_TRUE(run("# only a comment").is_null());
    EXPECT_EQ(run("screen # and a comment after it"), (json{{"screen", "Home_Screen"}}));
}

// A frame is never longer than a real one may be: a step so long that a physics step no
// longer shortens its remainder would never return.
TEST_F(AutomationRunnerTest, FrameStepsAreBoundedByTheLongestFrame) {
    struct Case {
        const char* line;
        bool refused;
    };
    const Case cases[] = {
        {"frames 1 10", true},   {"frames 1 0.26", true},  {"frames 1 600000", true},
        {"frames 1 1e30", true}, {"frames 2 0.25", false}, {"frames 3 0.0166667", false},
        {"frames 1 0", false},
    };
    for (const Case& c : cases) {
        const json answer = run(c.line);
        if (c.refused) {
            ASSERT_TRUE(answer.contains("error")) << c.line;
            EXPECT_NE(answer["error"].get<std::string>().find("at most 0.25 s"), std::string::npos)
                << answer;
        } else {
            EXPECT_TRUE(answer.is_null()) << c.line << " -> " << answer.dump();
        }
    }
}

TEST_F(AutomationRunnerTest, StoreCommandsTellTheKindAndAbsence) {
    EXPECT_EQ(run("get nothing_here"), (json{{"key", "nothing_here"}, {"absent", true}}));
    run("set stars int 7");
    run("set cash text 2500.5");
    EXPECT_EQ(run("get stars"), (json{{"key", "stars"}, {"kind", "int"}, {"value", 7}}));
    // A number stored as text comes back as the string "2500.5", with its kind saying so.
    EXPECT_EQ(run("get cash"), (json{{"key", "cash"}, {"kind", "text"}, {"value", "2500.5"}}));
    run("set note text two words");  // the rest of the line is the text
    EXPECT_EQ(run("get note")["value"], "two words");
}

TEST_F(AutomationRunnerTest, ShowDescribesControlsAndSaysWhenAbsent) {
    const json race = run("show raceButton");
    EXPECT_EQ(race["name"], "raceButton");
    EXPECT_EQ(race["active"], true);
    EXPECT_TRUE(race.contains("text"));
    EXPECT_TRUE(race.contains("pressable"));
    EXPECT_TRUE(race["x"].is_number() && race["y"].is_number());
    // Headless the window is the 1280 x 720 reference canvas: the rect holds the button's
    // pivot point and lies on screen.
    ASSERT_TRUE(race["rect"].is_array() && race["rect"].size() == 4);
    const auto r = race["rect"].get<std::vector<float>>();
    EXPECT_GT(r[2], 0.0f);
    EXPECT_GT(r[3], 0.0f);
    EXPECT_GE(r[0], 0.0f);
    EXPECT_GE(r[1], 0.0f);
    EXPECT_LE(r[0] + r[2], 1280.0f);
    EXPECT_LE(r[1] + r[3], 720.0f);
    const float x = race["x"], y = race["y"];
    EXPECT_TRUE(x >= r[0] && x <= r[0] + r[2] && y >= r[1] && y <= r[1] + r[3]);
    EXPECT_EQ(run("show NoSuchThing"), (json{{"name", "NoSuchThing"}, {"absent", true}}));
}

TEST_F(AutomationRunnerTest, CarAndPlaceSpeakTheSameAngles) {
    EXPECT_EQ(run("load Level 1"), (json{{"screen", "Level 1"}}));
    // The arguments are x, y, angle in degrees, then the velocity's x and y, so the 5 must come
    // back as vy.
    run("place 3 4 90 0 5");
    const json car = run("car");
    EXPECT_NEAR(car["x"].get<float>(), 3, 1e-4);
    EXPECT_NEAR(car["y"].get<float>(), 4, 1e-4);
    EXPECT_NEAR(car["angle"].get<float>(), 90, 1e-3);
    EXPECT_NEAR(car["vy"].get<float>(), 5, 1e-4);
    EXPECT_TRUE(car["fields"].contains("lapstodo"));
    EXPECT_TRUE(car["fields"].contains("Game_Playing"));
}

TEST(AutomationRunnerBinaryTest, AnswersStandardInputLineByLine) {
    const auto data =
        std::filesystem::temp_directory_path() / ("sideways-runner-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    int toGame[2];
    int fromGame[2];
    ASSERT_EQ(pipe(toGame), 0);
    ASSERT_EQ(pipe(fromGame), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(toGame[0], 0);
        dup2(fromGame[1], 1);
        close(toGame[1]);
        close(fromGame[0]);
        execl(SIDEWAYS_BINARY, SIDEWAYS_BINARY, "--headless", "--data", data.c_str(), "--script",
              "-", nullptr);
        _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    FILE* answers = fdopen(fromGame[0], "r");
    auto tell = [&](const std::string& line) {
        const std::string text = line + "\n";
        EXPECT_EQ(write(toGame[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    auto ask = [&](const std::string& line) {
        tell(line);
        // The answer must come while standard input is still open: answered and flushed
        // line by line, not at the end of the script.
        char buffer[4096];
        if (fgets(buffer, sizeof buffer, answers) == nullptr) return json{{"eof", true}};
        return json::parse(buffer, nullptr, false);
    };
    EXPECT_EQ(ask("screen"), (json{{"screen", "Home_Screen"}}));
    EXPECT_TRUE(ask("no such command").contains("error"));
    tell("set stars int 4");  // answers nothing: the next answer is the get's
    EXPECT_EQ(ask("get stars")["value"], 4);
    tell("quit");
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    fclose(answers);
    close(toGame[1]);
    std::filesystem::remove_all(data);
}

// The README's table of commands is the runner's contract: it names exactly the commands
// the runner has, and each command called with too many words answers with an error.
TEST_F(AutomationRunnerTest, TheReadmeTableNamesEveryCommandAndEachRefusesExtraWords) {
    std::ifstream readme(SIDEWAYS_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme) << "README.md not found";
    std::set<std::string> documented;
    const std::regex row(R"(^\| `([a-z]+)[ `])");
    for (std::string line; std::getline(readme, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) documented.insert(m[1]);
        // "`down NAME` / `up NAME`" documents two commands in one row.
        if (line.rfind("| `down NAME` / `up NAME`", 0) == 0) documented.insert("up");
    }
    std::string tooMany;
    for (int i = 0; i < 120; ++i) tooMany += " w" + std::to_string(i);
    std::set<std::string> known;
    const json help = run("help");
    for (const auto& usage : help["commands"]) {
        const std::string text = usage.get<std::string>();
        const std::string name = text.substr(0, text.find(' '));
        known.insert(name);
        const json answer = run(name + tooMany);
        EXPECT_TRUE(answer.contains("error")) << name << " took 120 words: " << answer.dump();
    }
    EXPECT_EQ(documented, known);
}

}  // namespace
