// Damaged or unusual asset files: the game says which file and what is wrong, and goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "platform/headless/DirectoryFileSystem.h"
#include "platform/headless/SilentAudio.h"
#include "screens/TrackMap.h"
#include "state/ProgressKeys.h"
#include "state/passingData.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string rather than an error, so callers have to
// check for emptiness.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Objects drawn inside a group layer once kept pointers into a copy of the group that was
// gone before their properties were read.
TEST(ReliabilityAssetsTest, ObjectsInAGroupLayerKeepTheirProperties) {
    const std::string text =
        readFile(fs::path(SIDEWAYS_FUZZ_CORPUS) / "track_map" / "regress-group-layer-properties");
    // Without this check a missing corpus file would show up as a confusing parse result instead
    // of a missing input.
    ASSERT_FALSE(text.empty());
    const TrackMap map = parseTrackMap(text, "tracks/square.json");
    EXPECT_EQ(map.title, "Square");
    EXPECT_FLOAT_EQ(map.cameraZoom, 1.5f);
    ASSERT_EQ(map.props.size(), 2u);
    EXPECT_EQ(map.props[1].sprite, "cone");
    EXPECT_FLOAT_EQ(map.props[1].size, 0.5f);
    EXPECT_EQ(map.zones.size(), 8u);
}

// The game's own assets, with some files replaced or taken away.
class DamagedAssets : public engine::FileSystem {
  public:
    // Three outcomes: a path mapped to text gets that text, a path mapped to nullopt fails as a
    // missing file would, and any other path is read from the real assets.
    std::optional<std::string> readFile(std::string_view path, std::string& error) override {
        if (auto it = replaced.find(std::string(path)); it != replaced.end()) {
            // These words reach the player: the missing car sprite case expects
            // "sprites/car_0.json: no such file".
            if (!it->second) error = "no such file";
            return it->second;
        }
        return assets_.readFile(path, error);
    }
    // Bypasses the replacements, so a case can derive its damage from the real text. The error is
    // dropped, and the result is empty if the file cannot be read.
    std::optional<std::string> original(const std::string& path) {
        std::string error;
        return assets_.readFile(path, error);
    }
    // Keyed by asset path. An entry holding nullopt means the file is gone, which is different
    // from having no entry.
    std::map<std::string, std::optional<std::string>> replaced;

  private:
    engine::DirectoryFileSystem assets_{Game::defaultAssetDir()};
};

// Removes the objects with that name at any depth of layers and leaves the rest of the map valid,
// so the absent zone is the only thing wrong with it.
std::string withoutZone(const std::string& mapText, const std::string& zone) {
    nlohmann::json map = nlohmann::json::parse(mapText);
    // A std::function rather than auto, because the lambda has to call itself for nested group
    // layers.
    std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& layers) {
        for (auto& layer : layers) {
            if (layer.contains("layers")) strip(layer["layers"]);
            if (!layer.contains("objects")) continue;
            auto& objects = layer["objects"];
            // The loop header has no increment: erase already returns the next element, and
            // stepping again would skip it.
            for (auto it = objects.begin(); it != objects.end();)
                it = it->value("name", "") == zone ? objects.erase(it) : it + 1;
        }
    };
    strip(map["layers"]);
    return map.dump();
}

// The track with walls piled on one another, as a hostile file would pile them: each
// within the loader's limits for one shape, together more than the physics can take.
std::string withPiledWalls(const std::string& mapText) {
    nlohmann::json map = nlohmann::json::parse(mapText);
    nlohmann::json objects = nlohmann::json::array();
    // Forty walls of 300 points each, all placed at (100, 100) with the same points from x = 0 to
    // 5980. That puts 40 * 299 = 11960 segments on top of one another.
    for (int w = 0; w < 40; ++w) {
        nlohmann::json line = nlohmann::json::array();
        for (int i = 0; i < 300; ++i) line.push_back({{"x", i * 20}, {"y", 0}});
        objects.push_back({{"id", 90000 + w},
                           {"name", "pile"},
                           {"type", "wall"},
                           {"x", 100},
                           {"y", 100},
                           {"polyline", line}});
    }
    // Added as a layer of its own, so the track keeps all its zones and can be refused only for
    // the piled walls.
    map["layers"].push_back({{"type", "objectgroup"}, {"name", "piles"}, {"objects", objects}});
    return map.dump();
}

// A broken or missing track, sprite or sound: the player is told which file and what is
// wrong, stays where they were (or races without the missing piece), and plays on.
TEST(ReliabilityAssetsTest, ABrokenAssetIsNamedAndTheGamePlaysOn) {
    struct Case {
        const char* what;
        // Applied to a fresh DamagedAssets for each case, so damage never carries over to the
        // next.
        std::function<void(DamagedAssets&)> damage;
        std::set<std::string> missingClips;
        // Completes both the button name and the screen name: "3" gives Button_Level_3 and "Level
        // 3".
        std::string track;   // the race screen tried
        bool raceLoads;      // whether that race still starts
        std::string notice;  // the file and the problem, as the player is told
    };
    const std::vector<Case> cases = {
        {"broken track JSON",
         [](DamagedAssets& a) { a.replaced["tracks/level3.json"] = "{ \"type\": \"map\", "; },
         {},
         "3",
         false,
         "tracks/level3.json: is not valid JSON"},
        {"a track without its pit stop",
         [](DamagedAssets& a) {
             a.replaced["tracks/level3.json"] =
                 withoutZone(*a.original("tracks/level3.json"), "pitstop");
         },
         {},
         "3",
         false,
         "tracks/level3.json: has no zone named \"pitstop\""},
        {"a missing track file",
         [](DamagedAssets& a) { a.replaced["tracks/level3.json"] = std::nullopt; },
         {},
         "3",
         false,
         "tracks/level3.json: cannot be read"},
        {"a huge track file",
         [](DamagedAssets& a) {
             // One byte over the limit and nothing but blanks. Blanks are not valid JSON either,
             // so the expected message appears only if the size is checked before parsing.
             a.replaced["tracks/level3.json"] = std::string(TrackMapLimits::kMaxFileBytes + 1, ' ');
         },
         {},
         "3",
         false,
         "tracks/level3.json: is too large"},
        {"a track too costly for the physics",
         [](DamagedAssets& a) {
             a.replaced["tracks/level3.json"] = withPiledWalls(*a.original("tracks/level3.json"));
         },
         {},
         "3",
         false,
         "tracks/level3.json: its walls and zones lie over each other too much"},
        {"a missing car sprite",
         [](DamagedAssets& a) { a.replaced["sprites/car_0.json"] = std::nullopt; },
         {},
         "1",
         true,
         "sprites/car_0.json: no such file"},
        {"a broken prop sprite",
         [](DamagedAssets& a) { a.replaced["sprites/tree.json"] = "not json at all"; },
         {},
         "1",
         true,
         "sprites/tree.json: not valid JSON"},
        {"a missing engine sound",
         [](DamagedAssets&) {},
         {"idle"},
         "1",
         true,
         "Sound \"idle\" could not be loaded"},
    };
    const std::set<std::string> everyClip = {"startup", "idle",  "low_revs", "high_revs",
                                             "skid",    "accel", "crash",    "beep",
                                             "go",      "cash",  "click"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // passingData is static, so what the previous case's race left there has to be cleared
        // before a new game is built.
        passingData::resetForTests();
        // Declared before the game, as audio is, because the options carry plain pointers to both.
        // The game is then destroyed first and never outlives what it reads from.
        DamagedAssets files;
        c.damage(files);
        std::set<std::string, std::less<>> clips;
        for (const std::string& clip : everyClip)
            if (!c.missingClips.count(clip)) clips.insert(clip);
        engine::SilentAudio audio(clips);
        Game::Options options;
        options.inMemory = true;
        options.echoNotices = false;
        options.files = &files;
        options.audio = &audio;
        Game game(options);
        game.store().writeText(ProgressKeys::carUnlocked(0), "True");
        // Level keys count from 0, so index 2 opens "Level 3". Both unlocks are written before
        // start(), so they are in the store when the game begins.
        game.store().writeText(ProgressKeys::levelUnlocked(2), "True");
        game.start();
        AutomationRunner& runner = game.runner();
        runner.runFrames(5, 1.0f / 60.0f);
        runner.command("click raceButton");
        // The change of screen takes effect in a later frame, so frames have to run before the
        // active screen is checked.
        runner.runFrames(2, 1.0f / 60.0f);
        ASSERT_EQ(game.engine().activeScreenName(), "Level_Select");
        runner.command("click Button_Level_" + c.track);
        // Two seconds, time enough for a message repeated on each frame to show up as more than
        // one notice.
        runner.runFrames(120, 1.0f / 60.0f);

        const std::vector<std::string>& notices = game.engine().notices().history();
        // Counts the notices containing the expected text. Exactly one must match: none means the
        // player was not told, more means the same fault was reported again.
        int naming = 0;
        for (const std::string& notice : notices)
            naming += notice.find(c.notice) != std::string::npos;
        EXPECT_EQ(naming, 1) << testing::PrintToString(notices);
        // Pending equal to history means that no notice has been dismissed yet and each still
        // waits for the player.
        EXPECT_EQ(game.engine().notices().pending(), notices) << "not shown on screen";
        // A refused track leaves the player on the selection screen; a missing sprite or sound
        // does not stop the race from loading.
        EXPECT_EQ(game.engine().activeScreenName(),
                  c.raceLoads ? "Level " + c.track : "Level_Select");

        // Whatever was broken, the rest of the game goes on: the first track races.
        if (!c.raceLoads) {
            // After a refused track the same game instance must still load another one, which
            // shows that the failure left nothing stuck behind.
            runner.command("click Button_Level_1");
            runner.runFrames(2, 1.0f / 60.0f);
        }
        ASSERT_TRUE(game.engine().activeScreenName().starts_with("Level "));
        // Five seconds, longer than the four-second countdown, so the race must be running by the
        // end of it.
        runner.runFrames(300, 1.0f / 60.0f);
        // The default of false makes an absent field fail the check instead of throwing.
        EXPECT_TRUE(runner.command("car")["fields"].value("Game_Playing", false))
            << "the race did not start";
    }
}

}  // namespace
