// A running race's physics steps allocate no memory: every global operator new of this
// test binary goes through a counter, armed on this thread only while the engine runs the
// physics steps of a frame of the real game loop, driven by the autopilot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "race/CarController.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"
#include "state/TimeString.h"
#include "state/passingData.h"

namespace {

thread_local bool tCounting = false;
thread_local long tAllocations = 0;
// Keeps the counter test's allocations from being folded away.
void* volatile gSink = nullptr;

void* allocate(std::size_t size) {
    if (tCounting) ++tAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (tCounting) ++tAllocations;
    const auto a = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateAligned(size, a);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, a);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

// The first object of the probe screen: its physics step is the first of every step, so
// it arms the counter; its frame step is the first thing after a frame's physics steps, so
// it disarms it.
class StepProbe : public engine::Component {
  public:
    void onPhysicsStep(float) override { tCounting = true; }
    void onFrame(float) override { tCounting = false; }
};

struct RaceCount {
    long steps = 0;                  // physics steps of the running race counted
    long stepAllocations = 0;        // allocations inside them, outside steps that count a lap
    long driftSteps = 0;             // steps that slid past the grip limit
    std::vector<std::string> where;  // the first frames that allocated, for the message
    bool ghost = false;              // the race had a ghost to replay
};

class RaceAllocations : public ::testing::Test {
  protected:
    static Game::Options headless() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }

    // Drives "Level <level>" to its finish with the autopilot in 1/60 s frames, as the game
    // runs, counting the allocations of each frame's physics steps. In `shared` (a game that
    // raced before) the race has the ghost of the earlier best.
    RaceCount drive(int level, Game* shared = nullptr) {
        passingData::resetForTests();
        handOverRace(level, maxedCar(0));

        std::optional<Game> own;
        if (shared == nullptr) own.emplace(headless());
        Game& game = shared != nullptr ? *shared : *own;
        engine::Engine& engine = game.engine();
        if (!engine.hasScreen("Probe")) {
            engine.registerScreen("Probe", [level](engine::Screen& screen) {
                screen.createObject("allocationProbe").addComponent<StepProbe>();
                RaceScreen::build(screen, level);
            });
        }
        RaceCount count;
        if (!engine.loadScreenNow("Probe")) {
            ADD_FAILURE() << "Level " << level << " did not load";
            return count;
        }
        CarController* controller = CarController::find(engine);
        engine::GameObject* ghost = engine.activeScreen()->findAny("Ghost");
        count.ghost = ghost != nullptr && ghost->activeInHierarchy();
        Autopilot pilot(engine,
                        loadTrackMap(engine.files(), RaceScreen::trackFile(level)).racingLine);
        // The autopilot stands in for the player's fingers: its own work is not the step's.
        long stepsThisFrame = 0, driftThisFrame = 0;
        engine.setPhysicsStepHook([&] {
            const bool was = tCounting;
            tCounting = false;
            ++stepsThisFrame;
            if (controller->RightVelocity().length() > controller->MaxStickyVelocity)
                ++driftThisFrame;
            pilot.step(*controller);
            tCounting = was;
        });
        bool started = false;
        for (int frame = 0; frame < 20 * 60 * 60; ++frame) {
            const bool playing = controller->Game_Playing;
            const int laps = controller->lapcount;
            stepsThisFrame = driftThisFrame = 0;
            tAllocations = 0;
            engine.frame(1.0f / 60.0f);
            tCounting = false;
            started = started || playing;
            if (!playing) {
                if (started) break;  // the finish
                continue;            // the countdown
            }
            // Counting a lap saves the best lap and drift score to the store and starts the
            // pause routines; that is the one moment a race may allocate.
            if (controller->lapcount != laps || !controller->Game_Playing) continue;
            count.steps += stepsThisFrame;
            count.driftSteps += driftThisFrame;
            count.stepAllocations += tAllocations;
            if (tAllocations > 0 && count.where.size() < 5)
                count.where.push_back("frame " + std::to_string(frame) + ": " +
                                      std::to_string(tAllocations) + " at race time " +
                                      controller->TotalRaceTime);
        }
        EXPECT_EQ(controller->lapcount, controller->lapstodo)
            << "Level " << level << " was not finished";
        engine.setPhysicsStepHook(nullptr);
        return count;
    }
};

// The counter itself: it sees what the steps would allocate, and only while armed.
TEST_F(RaceAllocations, TheCounterSeesAllocationsOnlyWhileArmed) {
    tAllocations = 0;
    auto* unarmed = new std::string(64, 'x');
    EXPECT_EQ(tAllocations, 0);
    tCounting = true;
    auto* armed = new std::string(64, 'y');
    std::vector<int> grown(100);
    tCounting = false;
    gSink = unarmed;
    gSink = armed;
    gSink = grown.data();
    EXPECT_EQ(tAllocations, 3);  // the string object, its text and the vector's storage
    delete unarmed;
    delete armed;
}

TEST_F(RaceAllocations, EveryTracksRunningStepsAllocateNothing) {
    for (int level = 1; level <= RaceScreen::kCount; ++level) {
        const RaceCount c = drive(level);
        // The race really ran: steps, slides and every lap counted.
        EXPECT_GT(c.steps, 150) << "Level " << level;
        EXPECT_GT(c.driftSteps, 0) << "Level " << level << ": the car never slid";
        EXPECT_EQ(c.stepAllocations, 0)
            << "Level " << level << " allocated in its physics steps, first at "
            << (c.where.empty() ? std::string() : c.where.front()) << " (" << c.where.size()
            << " frames listed)";
    }
}

// With the ghost of the first race replayed (and the minimap and the particles, always on),
// the second race on the same track allocates nothing either.
TEST_F(RaceAllocations, ARaceWithItsGhostAllocatesNothing) {
    for (int level : {1, 16}) {
        Game game(headless());
        drive(level, &game);
        const RaceCount c = drive(level, &game);
        EXPECT_TRUE(c.ghost) << "Level " << level << ": no ghost in the second race";
        EXPECT_GT(c.steps, 150) << "Level " << level;
        EXPECT_EQ(c.stepAllocations, 0)
            << "Level " << level << " allocated in its physics steps, first at "
            << (c.where.empty() ? std::string() : c.where.front());
    }
}

}  // namespace
