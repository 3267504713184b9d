// A long session in one run of the game: races on every track and many screen changes,
// with the heap in use the same at the end as after the first lap of the tracks.
//
// CI runs a short one; the full soak is
//   SIDEWAYS_SOAK_RACES=200 SIDEWAYS_SOAK_SCREENS=1000 build/dev/tests/sideways_tests
//   --gtest_filter='Soak*'

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "engine/store/KeyValueStore.h"
#include "state/ProgressKeys.h"
#include "state/passingData.h"

extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

// Bytes the program holds on the heap now (the sanitizer's count when it owns the heap).
std::size_t heapInUse() {
    if (__sanitizer_get_current_allocated_bytes != nullptr)
        return __sanitizer_get_current_allocated_bytes();
#ifdef __EMSCRIPTEN__
    // Its malloc (dlmalloc) knows only the older mallinfo.
    const struct mallinfo info = mallinfo();
    return static_cast<std::size_t>(info.uordblks) + static_cast<std::size_t>(info.hblkhd);
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

class Session {
  public:
    Session() {
        passingData::resetForTests();
        Game::Options options;
        options.inMemory = true;
        options.echoNotices = false;
        game_ = std::make_unique<Game>(options);
        // A player who owns the first car and has opened every track.
        game_->store().writeText(ProgressKeys::carUnlocked(0), "True");
        for (int n = 0; n < 16; ++n)
            game_->store().writeText(ProgressKeys::levelUnlocked(n), "True");
        game_->start();
        game_->runner().runFrames(5, 1.0f / 60.0f);
        last_ = screen();
    }
    ~Session() { passingData::resetForTests(); }

    nlohmann::json run(const std::string& line) {
        nlohmann::json answer = game_->runner().command(line);
        EXPECT_FALSE(answer.is_object() && answer.contains("error"))
            << line << ": " << answer.dump();
        const std::string now = screen();
        if (now != last_) ++screenChanges_;
        last_ = now;
        return answer;
    }
    std::string screen() { return game_->engine().activeScreenName(); }
    int screenChanges() const { return screenChanges_; }

    // From the garage: the track's card, the countdown, lap after lap through the zones until
    // the results panel shows, the counted cash, and back to the garage.
    void race(int track) {
        run("click raceButton");
        run("frames 2");
        ASSERT_EQ(screen(), "Level_Select");
        run("click Button_Level_" + std::to_string(track));
        run("frames 2");
        ASSERT_EQ(screen(), "Level " + std::to_string(track));
        run("frames 250");
        for (int lap = 0; lap < 6 && !run("show finishPanel").value("active", false); ++lap) {
            for (const char* zone :
                 {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"}) {
                const nlohmann::json where = run(std::string("show ") + zone);
                run("place " + where["x"].dump() + " " + where["y"].dump() + " 0");
                run("frames 3");
            }
        }
        ASSERT_TRUE(run("show finishPanel").value("active", false))
            << "track " << track << " did not finish";
        run("frames 240");
        run("click CarSelectScreen");
        run("frames 2");
        ASSERT_EQ(screen(), "Home_Screen");
    }

    // Garage, shop, garage, track select, garage: four screen changes.
    void browse() {
        run("click upgradeButton");
        run("frames 3");
        run("click backClicked");
        run("frames 3");
        run("click raceButton");
        run("frames 3");
        run("click backClicked");
        run("frames 3");
    }

  private:
    std::unique_ptr<Game> game_;
    std::string last_;
    int screenChanges_ = 0;
};

TEST(SoakTest, RacesAndScreenChangesLeaveTheHeapWhereItWas) {
    const int races = fromEnvironment("SIDEWAYS_SOAK_RACES", 32);
    const int screens = fromEnvironment("SIDEWAYS_SOAK_SCREENS", 160);
    constexpr int kTracks = 16;
    ASSERT_GE(races, 2 * kTracks)
        << "the first lap of the tracks warms the caches; measure at least one more";

    Session session;
    std::size_t afterWarmUp = 0, highest = 0;
    for (int i = 0; i < races || session.screenChanges() < screens; ++i) {
        if (i < races) {
            session.race(i % kTracks + 1);
            if (testing::Test::HasFatalFailure()) return;
        } else {
            session.browse();
        }
        if (i == kTracks - 1) afterWarmUp = heapInUse();
        if (i >= kTracks) highest = std::max(highest, heapInUse());
    }
    const std::size_t atTheEnd = heapInUse();
    const long growth = static_cast<long>(atTheEnd) - static_cast<long>(afterWarmUp);
    std::printf(
        "soak: %d races and %d screen changes; heap in use %zu bytes after the first %d races, "
        "%zu at the end (%+ld), at most %zu\n",
        races, session.screenChanges(), afterWarmUp, kTracks, atTheEnd, growth, highest);
    // Flat: a leak of one screen's objects, a body or a texture a race would pass this at once.
    EXPECT_LT(growth, 64 * 1024);
    EXPECT_LT(highest, afterWarmUp + 256 * 1024);
}

}  // namespace
