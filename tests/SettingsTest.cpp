// The settings file: what it may set, what a bad entry does, and the game reading it from
// its data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/admob.h"
#include "app/Game.h"
#include "app/Settings.h"
#include "platform/headless/SimulatedAdvertSdk.h"

namespace {

// Settings text is checked at two levels: a table of cases goes straight to the parser, and the
// fixture's tests start a whole game on a temporary data folder. The parser returns usable
// settings whatever the text and appends its complaints to a list; the game shows such complaints
// as notices. Advert identifiers are state shared by the whole process, so the fixture puts the
// defaults back after its tests. A settings file has to be written before the game is constructed,
// because the tests expect its effect as soon as the constructor returns.
TEST(Settings, EntriesAreTakenOrKeepTheirDefaultWithAReason) {
    // Identifiers are compared with a default-constructed value, but the table spells out 1 and 5
    // seconds, so changing those defaults means changing the table too.
    const Settings::Adverts d;
    struct Case {
        const char* text;
        std::string applicationId;
        double loadSeconds;
        bool failLoads;
        std::optional<bool> scripted;
        const char* problem;  // nullptr: none; else a part of the one message
    };
    // In the cut-off JSON case "app-1" comes before the break, yet the default is expected: a
    // syntax error discards the whole text. The last case shows that a comment and an unknown key
    // pass without a message.
    const Case cases[] = {
        {R"({})", d.applicationId, 1.0, false, std::nullopt, nullptr},
        {R"({"adverts": {"applicationId": "app-1", "loadSeconds": 2.5, "failLoads": true, "scripted": false}})",
         "app-1", 2.5, true, false, nullptr},
        {R"({"adverts": {"applicationId": ""}})", d.applicationId, 1.0, false, std::nullopt,
         "adverts.applicationId must be a text"},
        {R"({"adverts": {"applicationId": 7}})", d.applicationId, 1.0, false, std::nullopt,
         "applicationId"},
        {R"({"adverts": {"loadSeconds": 0}})", d.applicationId, 1.0, false, std::nullopt,
         "loadSeconds must be a number of seconds from 0.1 to 60; keeping 1"},
        {R"({"adverts": {"loadSeconds": "soon"}})", d.applicationId, 1.0, false, std::nullopt,
         "loadSeconds"},
        {R"({"adverts": {"videoSeconds": 500}})", d.applicationId, 1.0, false, std::nullopt,
         "videoSeconds must be a number of seconds from 0.5 to 120; keeping 5"},
        {R"({"adverts": {"failLoads": "yes"}})", d.applicationId, 1.0, false, std::nullopt,
         "failLoads must be true or false"},
        {R"({"adverts": "off"})", d.applicationId, 1.0, false, std::nullopt,
         "adverts must be an object"},
        {R"([1, 2])", d.applicationId, 1.0, false, std::nullopt, "must hold a JSON object"},
        {R"({"adverts": {"applicationId": "app-1",)", d.applicationId, 1.0, false, std::nullopt,
         "not valid JSON"},
        {"// the game's own\n{\"adverts\": {\"videoSeconds\": 3, \"somethingNew\": 1}}",
         d.applicationId, 1.0, false, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so the count below belongs to that case alone.
        std::vector<std::string> problems;
        const Settings s = Settings::parse(c.text, "settings.json", problems);
        EXPECT_EQ(s.adverts.applicationId, c.applicationId) << c.text;
        // No case sets the banner unit, so a change here would mean one entry had spilled into
        // another.
        EXPECT_EQ(s.adverts.bannerUnitId, d.bannerUnitId) << c.text;
        EXPECT_DOUBLE_EQ(s.adverts.loadSeconds, c.loadSeconds) << c.text;
        EXPECT_EQ(s.adverts.failLoads, c.failLoads) << c.text;
        EXPECT_EQ(s.adverts.scripted, c.scripted) << c.text;
        if (c.problem == nullptr) {
            EXPECT_TRUE(problems.empty()) << c.text;
        } else {
            // Stops the test here, since the lines below index the first message.
            ASSERT_EQ(problems.size(), 1u) << c.text;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
            // Searching backwards from position 0 can match only at the start, so the message must
            // begin with the name given to the parser.
            EXPECT_EQ(problems[0].rfind("settings.json", 0), 0u) << problems[0];
        }
    }
}

class SettingsFile : public ::testing::Test {
  protected:
    // Seed and test name keep the tests' folders apart; a folder of the same name left by an
    // earlier run is emptied first.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sideways-settings-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Without this, "app-9" from one test would still be set when later tests in the process
        // run.
        admob::useIdentifiers(Settings{}.adverts.identifiers());
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // game opens the file.
    void write(const std::string& text) { std::ofstream(dir / Settings::kFileName) << text; }
    std::string read() {
        std::ifstream in(dir / Settings::kFileName);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    Game::Options options() {
        Game::Options o;
        o.dataDir = dir;
        o.echoNotices = false;
        return o;
    }
    std::filesystem::path dir;
};

TEST_F(SettingsFile, GameUsesTheFileInItsDataFolder) {
    // These values differ from the defaults, for example 2 seconds against 1, so ignoring the file
    // cannot pass.
    write(
        R"({"adverts": {"applicationId": "app-9", "bannerUnitId": "banner-9", "rewardedVideoUnitId": "video-9",
                          "loadSeconds": 2, "videoSeconds": 4, "failLoads": true}})");
    Game game(options());
    EXPECT_EQ(admob::identifiers().application, "app-9");
    EXPECT_EQ(admob::identifiers().bannerUnit, "banner-9");
    EXPECT_EQ(admob::identifiers().rewardedVideoUnit, "video-9");
    EXPECT_DOUBLE_EQ(game.adverts().options().loadSeconds, 2.0);
    EXPECT_DOUBLE_EQ(game.adverts().options().videoSeconds, 4.0);
    EXPECT_TRUE(game.adverts().options().failLoads);
    EXPECT_TRUE(game.adverts().options().scripted);  // headless, and the file does not say
    EXPECT_TRUE(game.engine().notices().history().empty());
}

TEST_F(SettingsFile, BrokenFileIsReportedKeptAndTheDefaultsUsed) {
    const std::string broken = R"({"adverts": {"applicationId": "app-9")";
    write(broken);
    Game game(options());
    EXPECT_EQ(admob::identifiers().application, Settings{}.adverts.applicationId);
    const auto& notices = game.engine().notices().history();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("settings.json is not valid JSON"), std::string::npos) << notices[0];
    // The player's text must survive byte for byte, not be replaced by defaults.
    EXPECT_EQ(read(), broken);
}

TEST_F(SettingsFile, MissingFileGivesTheDefaultsQuietlyAndAFolderInItsPlaceIsReported) {
    {
        // The scope ends the first game before the second starts on the same folder.
        Game game(options());
        EXPECT_EQ(admob::identifiers().application, Settings{}.adverts.applicationId);
        EXPECT_TRUE(game.engine().notices().history().empty());
    }
    // A folder under the file's name exists but cannot be read as text, so it must not pass for a
    // missing file.
    std::filesystem::create_directory(dir / Settings::kFileName);
    Game game(options());
    const auto& notices = game.engine().notices().history();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("could not be read"), std::string::npos) << notices[0];
}

}  // namespace
