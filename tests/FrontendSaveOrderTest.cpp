// Each menu action writes its saved keys in one fixed order, with their kinds, so the
// saved progress always reads as a whole purchase or unlock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutomationRunner.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/store/MemoryStore.h"
#include "platform/headless/DirectoryFileSystem.h"
#include "platform/headless/SilentAudio.h"
#include "screens/GameScreens.h"
#include "state/passingData.h"

namespace {

// Keeps the entries like the memory store and lists every write as "key=kind:value".
class RecordingStore : public engine::MemoryStore {
  public:
    // The entry is listed before the base store keeps it, so later reads still see the value. The
    // kind is part of the text, so a key saved as text where an int is expected fails the
    // comparison even when the digits agree.
    void writeInt(std::string_view key, int value) override {
        writes.push_back(std::string(key) + "=int:" + std::to_string(value));
        MemoryStore::writeInt(key, value);
    }
    void writeText(std::string_view key, std::string_view value) override {
        writes.push_back(std::string(key) + "=text:" + std::string(value));
        MemoryStore::writeText(key, value);
    }
    std::vector<std::string> writes;
};

// A fresh install of the game on the recording store.
struct Session {
    // passingData is static and outlives a Session, so it is reset here, before any screen is
    // loaded, or cash and unlocks from one case would carry into the next.
    Session() : files(Game::defaultAssetDir()), engine(services()), runner(engine) {
        passingData::resetForTests();
        engine.notices().setEcho(false);
        registerGameScreens(engine);
    }
    // Hands out addresses of members, so files, audio and store must already exist when the
    // engine's initialiser calls this.
    engine::Services services() {
        engine::Services s;
        s.files = &files;
        s.audio = &audio;
        s.store = &store;
        return s;
    }
    // A failed ASSERT leaves only this function. The calling loop goes on, and the streamed
    // command and answer tell which step broke.
    void run(const std::string& command) {
        const auto answer = runner.command(command);
        ASSERT_FALSE(answer.contains("error")) << command << ": " << answer.dump();
    }

    // Declaration order matters here: members are built from top to bottom and destroyed in
    // reverse, so the store, files and audio are there before the engine that points to them and
    // outlive it.
    RecordingStore store;
    engine::DirectoryFileSystem files;
    engine::SilentAudio audio;
    engine::Engine engine;
    AutomationRunner runner;
};

TEST(SaveOrderTest, EachActionWritesItsKeysInOrder) {
    struct Case {
        const char* action;
        std::vector<std::string> setUp;  // runner commands, before recording
        std::vector<std::string> act;
        std::vector<std::string> writes;
    };
    // The amounts can be checked against each other. Buying the $12000 car leaves 3000, so a fresh
    // install holds 15000, and the settings click then stores 16000. The upgrade takes 500 of
    // 5000, and track 1 costs one unit of either cash or stars. The drag of -330 is one card's
    // width, and the 40 frames let the strip settle on that card.
    const std::vector<Case> cases = {
        {"buy a car",
         {"load Home_Screen", "frames 1"},
         {"click raceButton"},
         {"cash=text:3000", "car0unlocked=text:True", "lastcarused=text:0"}},
        {"buy a track with cash",
         {"set cash text 10", "load Home_Screen", "frames 1", "load Level_Select",
          "drag scrollpanel -330", "frames 40"},
         {"click raceButton"},
         {"cash=text:9", "level1unlocked=text:True", "lastlevelused=text:1"}},
        {"unlock a track with stars",
         {"set stars int 2", "load Level_Select", "frames 1"},
         {"click Button_Level_2"},
         {"stars=int:1", "level1unlocked=text:True"}},
        {"one upgrade",
         {"set cash text 5000", "set car0unlocked text True", "load Home_Screen", "frames 1",
          "click upgradeButton", "frames 1"},
         {"click upgrade_Traction"},
         {"car0tractionlevel=text:2", "car0traction=int:21", "cash=text:4500"}},
        {"a slider click",
         {"load Level_Select", "frames 1"},
         {"click btleft"},
         {"check=text:False", "check1=text:False", "check2=text:True", "count=int:-1"}},
        {"settings",
         {"load Home_Screen", "frames 1"},
         {"click Settings_Clicked"},
         {"cash=text:16000"}},
        {"a star for testing",
         {"load Level_Select", "frames 1"},
         {"click up_stars"},
         {"stars=int:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Session game;
        for (const auto& command : c.setUp) game.run(command);
        // Setup commands may write keys too. Clearing the list drops only the record, while the
        // stored values stay for the action to work on.
        game.store.writes.clear();
        for (const auto& command : c.act) game.run(command);
        // Whole lists are compared, so a missing, extra, repeated or reordered write fails the
        // case.
        EXPECT_EQ(game.store.writes, c.writes);
    }
}

}  // namespace
