// The saved progress's keys as ProgressKeys declares them: each reads its default from a
// fresh store, reads back what it wrote, is kept as the kind its encoding says, and the
// game's folders reach the store through these keys only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <variant>

#include "engine/store/MemoryStore.h"
#include "state/ProgressKeys.h"
#include "state/TimeString.h"

namespace {

template <typename T>
void expectKey(const SavedKey<T>& key, const T& expectedDefault, const T& other) {
    engine::MemoryStore store;
    EXPECT_EQ(key.read(store), expectedDefault) << key.name;
    key.write(store, other);
    EXPECT_EQ(key.read(store), other) << key.name;
    const auto kept = store.find(key.name);
    ASSERT_TRUE(kept) << key.name;
    EXPECT_EQ(std::holds_alternative<int>(*kept), key.isInteger())
        << key.name << " is kept as the wrong kind";
}

TEST(SavedKeys, EachReadsItsDefaultAndBackWhatItWroteInItsKind) {
    const std::string none = TimeString::kNoTime;
    expectKey(ProgressKeys::cash(), int64_t{15000}, int64_t{268436456});
    expectKey(ProgressKeys::stars(), 0, 7);
    expectKey(ProgressKeys::lastCarSelectPosition(), 0.0f, -1234.5f);
    expectKey(ProgressKeys::lastCarUsed(), 0, 5);
    expectKey(ProgressKeys::lastLevelUsed(), 0, 12);
    expectKey(ProgressKeys::check(), false, true);
    expectKey(ProgressKeys::check1(), true, false);
    expectKey(ProgressKeys::check2(), false, true);
    expectKey(ProgressKeys::count(), 0, 2);
    expectKey(ProgressKeys::ghostShown(), 1, 0);
    expectKey(ProgressKeys::soundOn(), 1, 0);
    for (int i = 0; i < 8; ++i) {
        // The figures' defaults are the roster's stock figures, given at the read.
        expectKey(ProgressKeys::carSpeed(i), 0, 31);
        expectKey(ProgressKeys::carAcceleration(i), 0, 22);
        expectKey(ProgressKeys::carTraction(i), 0, 23);
        expectKey(ProgressKeys::carDamage(i), 0, 44);
        expectKey(ProgressKeys::carUnlocked(i), false, true);
        expectKey(ProgressKeys::carEngineLevel(i), 1, 4);
        expectKey(ProgressKeys::carHandlingLevel(i), 1, 4);
        expectKey(ProgressKeys::carTractionLevel(i), 1, 4);
        expectKey(ProgressKeys::carDamageLevel(i), 1, 4);
    }
    for (int n = 0; n < 16; ++n) {
        expectKey(ProgressKeys::levelBestLapTime(n), none, std::string("00:12:34"));
        expectKey(ProgressKeys::levelBestTrackTime(n), none, std::string("01:02:03"));
        expectKey(ProgressKeys::levelUnlocked(n), n == 0, n != 0);
        expectKey(ProgressKeys::levelBestDriftScore(n), 0, 4321);
        for (int star = 1; star <= 3; ++star)
            expectKey(ProgressKeys::levelStar(n, star), false, true);
    }
    EXPECT_EQ(ProgressKeys::levelStar(12, 2).name, "level12star2");
    EXPECT_EQ(ProgressKeys::carAcceleration(3).name, "car3acceleration");
}

TEST(SavedKeys, AStoredTextThatDoesNotParseReadsAsTheDefault) {
    engine::MemoryStore store;
    for (const char* bad : {"", "lots", "1e99", "12abc"}) {
        store.writeText("cash", bad);
        store.writeText("car2enginelevel", bad);
        store.writeText("level3best_lap_time", bad);
        EXPECT_EQ(ProgressKeys::cash().read(store), 15000) << bad;
        EXPECT_EQ(ProgressKeys::carEngineLevel(2).read(store), 1) << bad;
        EXPECT_EQ(ProgressKeys::levelBestLapTime(3).read(store), TimeString::kNoTime) << bad;
    }
}

// The game's own folders never name a store entry themselves: a key read or written by
// hand would escape its declared kind, encoding and default.
TEST(SavedKeys, TheGameReachesTheStoreThroughItsKeysOnly) {
    const std::regex raw(R"(\.(readInt|readText|writeInt|writeText)\()");
    for (const char* folder : {"state", "race", "frontend", "upgrade", "ads", "screens"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(SIDEWAYS_SOURCE_DIR) / "src" / folder)) {
            if (entry.path().filename() == "SavedKey.cpp") continue;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                EXPECT_FALSE(std::regex_search(line, raw))
                    << entry.path().string() << ":" << number << ": " << line;
            }
        }
    }
}

}  // namespace
