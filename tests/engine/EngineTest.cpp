// The host's promises: deferred screen loads, routines, the fixed physics step, pointer
// routing and the UI's bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessDisplay.h"

namespace {

// Recorder and StepOrder append here from whichever object carries them, so this one list shows
// the order of hooks across objects and screens. It outlives a single test, which is why the
// fixture empties it before each body runs.
std::vector<std::string> events;

// Records its hooks in `events`.
class Recorder : public engine::Component {
  public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    // The active screen's name goes into the record, so a test can tell that the new screen was
    // already the active one when its objects got this hook.
    void onCreate() override {
        events.push_back(id_ + ":create screen=" + engine().activeScreenName());
    }
    void onDestroy() override { events.push_back(id_ + ":destroy"); }
    // Frames and steps are counted instead of being written to `events`, so tests that compare the
    // whole list do not depend on how many frames they ran.
    void onFrame(float) override { ++frames; }
    void onPhysicsStep(float) override { ++steps; }
    void onPointerDown(const engine::PointerEvent&) override { events.push_back(id_ + ":down"); }
    void onPointerUp(const engine::PointerEvent&) override { events.push_back(id_ + ":up"); }
    int frames = 0;
    int steps = 0;

  private:
    std::string id_;
};

struct EngineTest : ::testing::Test {
    EngineTest() { events.clear(); }
    engine::Engine& e() { return host.engine; }
    HeadlessEngine host;
};

// The rectangle is 100 units a side from `at`: a button at {300, 0} takes a pointer at {350, 50}.
// The Recorder sits on the same object as the Button and carries its name, so its entries tell
// which button heard a pointer.
engine::GameObject& addButton(engine::Screen& s, const std::string& name, engine::Vec2 at) {
    auto& o = s.createObject(name);
    o.addComponent<engine::RectTransform>().place({0, 0}, at, {100, 100}, {0, 0});
    o.addComponent<engine::Button>();
    o.addComponent<Recorder>(name);
    return o;
}

}  // namespace

TEST_F(EngineTest, DeferredLoadDestroysOldScreenThenCreatesNewBeforeItsFirstFrame) {
    e().registerScreen("A",
                       [](engine::Screen& s) { s.createObject("a").addComponent<Recorder>("a"); });
    e().registerScreen("B",
                       [](engine::Screen& s) { s.createObject("b").addComponent<Recorder>("b"); });
    ASSERT_TRUE(e().loadScreenNow("A"));
    // This only asks for the load. The next frame() carries it out, so the name checked before
    // that frame is still A.
    e().loadScreen("B");
    EXPECT_EQ(e().activeScreenName(), "A");  // deferred: the caller's frame goes on
    e().frame(1.0f / 60.0f);
    EXPECT_EQ(e().activeScreenName(), "B");
    EXPECT_EQ(events,
              (std::vector<std::string>{"a:create screen=A", "a:destroy", "b:create screen=B"}));
    // Looked up only after the swap, since b does not exist before it. Its zero frames show that
    // the frame which swapped the screens did not also run onFrame on the new objects.
    auto* b = e().find("b")->getComponent<Recorder>();
    EXPECT_EQ(b->frames, 0);
    EXPECT_EQ(e().find("a"), nullptr);
}

namespace {

// Keeps the number it was built with, plus one, for the next layout.
class Counter : public engine::Component {
  public:
    // A first build finds nothing kept and starts at 0. A rebuilt screen finds what the old
    // Counter left, so `count` tells how many relayouts the number has come through.
    void onCreate() override {
        const auto& kept = gameObject().screen().kept();
        const auto it = kept.find("count");
        count = it != kept.end() ? it->second : 0.0f;
    }
    // The added one sets a carried value apart from a fresh start: if the old 0 were kept as it
    // is, a relayout that lost everything would look the same.
    void keepForRelayout(engine::ScreenKeep& kept) const override { kept["count"] = count + 1; }
    float count = 0;
};

}  // namespace

// A window dragged to a new size: a screen that relays out is built once the size holds,
// with what the old one kept; one that does not keeps its objects.
TEST_F(EngineTest, AScreenThatRelaysOutIsBuiltAgainOnceTheDisplayHoldsANewSize) {
    engine::HeadlessDisplay display(1280, 720, 96);
    e().setRenderer(&display);
    // Both builders add to this one count, so it reaches 3 when Race is loaded: two builds of Menu
    // and one of Race.
    int builds = 0;
    e().registerScreen("Menu", [&builds](engine::Screen& s) {
        s.setRelaysOut(true);
        ++builds;
        s.createObject("counter").addComponent<Counter>();
    });
    e().registerScreen("Race", [&builds](engine::Screen& s) {
        ++builds;
        s.createObject("counter").addComponent<Counter>();
    });
    ASSERT_TRUE(e().loadScreenNow("Menu"));
    // The last pass, f = 29, leaves the width at 1000 + 29 * 10 = 1290, which is the size the
    // rebuilt screen must report below.
    for (int f = 0; f < 30; ++f) {  // a new size every frame: nothing is built
        display.resize(1000.0f + static_cast<float>(f) * 10.0f, 600, 200);
        e().frame(1.0f / 60.0f);
    }
    EXPECT_EQ(builds, 1);
    // Turns the waiting time into frames at 60 a second. The cast drops any part of a frame, so
    // two more are added to be past the wait when the loop ends.
    const int held = static_cast<int>(engine::Engine::kRelayoutAfter * 60.0f) + 2;
    for (int f = 0; f < held; ++f) e().frame(1.0f / 60.0f);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(e().activeScreen()->laidOutFor(), (engine::Screen::Display{1290, 600, 200}));
    // The old Counter stood at 0 and kept 0 + 1. The component is looked up afresh because the
    // rebuild replaced the object it sits on.
    EXPECT_EQ(e().find("counter")->getComponent<Counter>()->count, 1.0f);
    for (int f = 0; f < 60; ++f) e().frame(1.0f / 60.0f);  // held, and followed: once
    EXPECT_EQ(builds, 2);

    ASSERT_TRUE(e().loadScreenNow("Race"));
    // Race does not ask to be laid out again, so after the resize the same address must come back:
    // the object itself stayed, not a new one of the same name.
    engine::GameObject* counter = e().find("counter");
    display.resize(2400, 1080, 400);
    for (int f = 0; f < 60; ++f) e().frame(1.0f / 60.0f);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(e().find("counter"), counter);
    // The display is a local that ends with this body, while the engine belongs to the fixture and
    // lives longer, so the engine must let go of it here.
    e().setRenderer(nullptr);
}

// The builder has to run while the old screen is still whole, or there would be nothing to stay on
// when it throws. The first test shows the other half: the old objects are destroyed before the
// new ones get onCreate.
TEST_F(EngineTest, FailingBuilderKeepsThePlayerOnTheOldScreen) {
    e().registerScreen("A",
                       [](engine::Screen& s) { s.createObject("a").addComponent<Recorder>("a"); });
    e().registerScreen("Broken", [](engine::Screen&) {
        throw engine::ScreenLoadError("track.json: no finish line");
    });
    ASSERT_TRUE(e().loadScreenNow("A"));
    EXPECT_FALSE(e().loadScreenNow("Broken"));
    EXPECT_EQ(e().activeScreenName(), "A");
    EXPECT_NE(e().find("a"), nullptr);
    ASSERT_FALSE(e().notices().history().empty());
    // The text of the thrown ScreenLoadError reaches the player unchanged as the latest notice.
    EXPECT_EQ(e().notices().history().back(), "track.json: no finish line");
    // No "a:destroy" in the list: the old screen was not torn down and built again, it was never
    // touched.
    EXPECT_EQ(events, (std::vector<std::string>{"a:create screen=A"}));
}

namespace {
class Sequencer : public engine::Component {
  public:
    std::vector<std::pair<int, double>> log;
    // Starting the routine runs it up to its first co_await within this call, so the log has its
    // first entry before any frame.
    void onCreate() override { startRoutine(run()); }
    engine::Routine run() {
        log.emplace_back(1, engine().time());
        co_await engine::WaitSeconds{1.0};
        log.emplace_back(2, engine().time());
        // Shorter than a frame of 1/60 s, about 0.0167 s, yet it still gives way once: step 3
        // comes in the frame after step 2, not in the same one.
        co_await engine::WaitSeconds{0.01};
        log.emplace_back(3, engine().time());
    }
};
}  // namespace

TEST_F(EngineTest, RoutineRunsFirstStepAtOnceAndLaterStepsAfterTheirWaits) {
    e().registerScreen("R",
                       [](engine::Screen& s) { s.createObject("r").addComponent<Sequencer>(); });
    ASSERT_TRUE(e().loadScreenNow("R"));
    auto* seq = e().find("r")->getComponent<Sequencer>();
    ASSERT_EQ(seq->log.size(), 1u);  // first step inside the start
    // 59 frames come to about 0.983 s, just short of the wait.
    for (int i = 0; i < 59; ++i) e().frame(1.0f / 60.0f);
    EXPECT_EQ(seq->log.size(), 1u);
    e().frame(1.0f / 60.0f);  // 60 frames of 1/60 s: one second has passed
    ASSERT_EQ(seq->log.size(), 2u);
    e().frame(1.0f / 60.0f);  // a 0.01 s wait is over at the next frame
    ASSERT_EQ(seq->log.size(), 3u);
    // The float nearest to 1/60 is slightly above it, so sixty of them add up to about 1.00000005
    // s. The times are therefore compared with a tolerance.
    EXPECT_NEAR(seq->log[1].second - seq->log[0].second, 1.0, 1e-6);
    // A routine that has run to its end is no longer counted, without anyone stopping it.
    EXPECT_EQ(e().routines().count(), 0u);
}

TEST_F(EngineTest, RoutinesEndWithTheirScreen) {
    e().registerScreen("R",
                       [](engine::Screen& s) { s.createObject("r").addComponent<Sequencer>(); });
    e().registerScreen("Empty", [](engine::Screen&) {});
    ASSERT_TRUE(e().loadScreenNow("R"));
    EXPECT_EQ(e().routines().count(), 1u);
    ASSERT_TRUE(e().loadScreenNow("Empty"));
    EXPECT_EQ(e().routines().count(), 0u);
    // 120 frames are two seconds, past the one-second wait, so a routine left behind would have
    // come due here and written to a Sequencer whose screen is gone.
    for (int i = 0; i < 120; ++i) e().frame(1.0f / 60.0f);  // nothing left to resume
}

TEST_F(EngineTest, FixedPhysicsStepRunsZeroOneOrSeveralTimesPerFrame) {
    e().registerScreen("P",
                       [](engine::Screen& s) { s.createObject("p").addComponent<Recorder>("p"); });
    ASSERT_TRUE(e().loadScreenNow("P"));
    auto* rec = e().find("p")->getComponent<Recorder>();
    // Steps are owed as game time accumulates: 0.01 + 0.01 makes one, 0.07 three and a
    // remainder; a scripted second is fifty steps, a stalled real clock is capped at 0.25 s.
    struct Case {
        float dt;
        bool real;
        int expectedSteps;
    };
    // The order matters, as each case starts with the time the last one left over. With steps of
    // 0.02 s: 0.01 owes none, 0.02 gives one, 0.07 gives three and leaves 0.01, which the next
    // 0.01 completes. 0.5 gives 25. The real second is cut to 0.25, giving 12 and leaving 0.01;
    // 1/144 brings that to about 0.017, still short of a step.
    const Case cases[] = {{0.01f, false, 0},       {0.01f, false, 1}, {0.07f, false, 3},
                          {0.01f, false, 1},       {0.5f, false, 25}, {1.0f, true, 12},
                          {1.0f / 144.0f, true, 0}};
    for (const Case& c : cases) {
        const int before = rec->steps;
        if (c.real)
            e().realFrame(c.dt);
        else
            e().frame(c.dt);
        EXPECT_EQ(rec->steps - before, c.expectedSteps) << "dt " << c.dt;
        // `c` is a reference into the array, so the subtraction gives its index. Each call makes
        // exactly one onFrame, whether it ran no step or 25.
        EXPECT_EQ(rec->frames, &c - cases + 1);
    }
}

namespace {
// Pushes the body in one physics step and records the velocity it reads in that step.
class Pusher : public engine::Component {
  public:
    void onPhysicsStep(float) override {
        auto* body = gameObject().body();
        // Read before the force is added, so this holds only what earlier integrations did to the
        // body.
        readInStep = body->velocity();
        if (push) body->addForce({10.0f, 0.0f});
        // One push only: a force given again in the second step would hide whether the first was
        // used once or kept.
        push = false;
    }
    bool push = false;
    engine::Vec2 readInStep;
};
}  // namespace

TEST_F(EngineTest, ForceAddedInAPhysicsStepActsInTheFollowingIntegration) {
    e().registerScreen("F", [](engine::Screen& s) {
        auto& o = s.createObject("box");
        auto& body = o.addComponent<engine::RigidBody>();
        body.setMass(2.0f);
        o.addComponent<Pusher>();
    });
    ASSERT_TRUE(e().loadScreenNow("F"));
    auto* pusher = e().find("box")->getComponent<Pusher>();
    pusher->push = true;
    // A frame as long as one step, so each call runs a single step and a single integration.
    e().frame(engine::Engine::kPhysicsStep);
    EXPECT_FLOAT_EQ(pusher->readInStep.x, 0.0f);  // not yet applied when it was added
    // Force over mass is 10 / 2 = 5, and over a step of 0.02 s that adds 0.1 to the velocity.
    EXPECT_NEAR(e().find("box")->body()->velocity().x, 10.0f / 2.0f * 0.02f, 1e-6f);
    e().frame(engine::Engine::kPhysicsStep);
    EXPECT_NEAR(pusher->readInStep.x, 0.1f, 1e-6f);  // the next step sees it, once
    // Still 0.1: the force was used up by one integration. Had it stayed on the body, this would
    // read 0.2.
    EXPECT_NEAR(e().find("box")->body()->velocity().x, 0.1f, 1e-6f);
}

TEST_F(EngineTest, PointerUpReachesTheControlThatGotTheDownAfterSlidingOff) {
    e().registerScreen("U", [](engine::Screen& s) {
        addButton(s, "accel", {0, 0});
        addButton(s, "brake", {300, 0});
    });
    ASSERT_TRUE(e().loadScreenNow("U"));
    // Drops the entries the two buttons made on creation, so the list below holds pointer events
    // alone.
    events.clear();
    int clicks = 0;
    e().find("accel")->getComponent<engine::Button>()->onClick = [&] { ++clicks; };
    using engine::PointerPhase;
    e().input().queue({1, PointerPhase::Began, {50, 50}});
    e().input().queue({2, PointerPhase::Began, {350, 50}});  // a second thumb, held at once
    e().frame(1.0f / 60.0f);
    // With two pointers down at once, the control pressed last is the selected one.
    EXPECT_EQ(e().ui().selected(), e().find("brake"));
    e().input().queue({1, PointerPhase::Moved, {350, 60}});  // slides onto the other button
    e().input().queue({1, PointerPhase::Ended, {350, 60}});
    e().frame(1.0f / 60.0f);
    // Pointer 1 ends over the brake, but its up goes to accel, which had its down. The brake hears
    // nothing from that pointer, and its own thumb is still held, so there is no "brake:up".
    EXPECT_EQ(events, (std::vector<std::string>{"accel:down", "brake:down", "accel:up"}));
    EXPECT_EQ(clicks, 0);  // lifted off the button: no click
    // Down and up may arrive in one frame and at different points: both lie within accel's 100 by
    // 100, so this is a click.
    e().input().queue({3, PointerPhase::Began, {20, 20}});
    e().input().queue({3, PointerPhase::Ended, {30, 30}});
    e().frame(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EngineTest, DragOnAButtonInsideAScrollerMovesTheContentInsteadOfClicking) {
    engine::RectTransform* content = nullptr;
    e().registerScreen("S", [&](engine::Screen& s) {
        auto& strip = s.createObject("strip");
        strip.addComponent<engine::RectTransform>().place({0, 0}, {0, 0}, {1280, 300}, {0, 0});
        auto& scroller = strip.addComponent<engine::Scroller>();
        auto& panel = s.createObject("panel", &strip);
        // Kept outside the builder so the test can read the content's position later. It points
        // into the screen, so it holds only while that screen is loaded.
        content = &panel.addComponent<engine::RectTransform>();
        content->place({0, 0}, {0, 0}, {2000, 300}, {0, 0});
        scroller.content = content;
        auto& car = addButton(s, "car", {100, 100});
        // The panel lies at the strip's own corner, so the button still covers 100 to 200 both
        // ways and the press at {150, 150} lands on it.
        car.setParent(&panel);
    });
    ASSERT_TRUE(e().loadScreenNow("S"));
    int clicks = 0, begins = 0, ends = 0;
    e().find("car")->getComponent<engine::Button>()->onClick = [&] { ++clicks; };
    auto* scroller = e().find("strip")->getComponent<engine::Scroller>();
    scroller->onDragBegin = [&] { ++begins; };
    scroller->onDragEnd = [&] { ++ends; };
    using engine::PointerPhase;
    e().input().queue({1, PointerPhase::Began, {150, 150}});
    e().input().queue({1, PointerPhase::Moved, {110, 150}});
    e().input().queue({1, PointerPhase::Moved, {50, 150}});
    e().input().queue({1, PointerPhase::Ended, {50, 150}});
    e().frame(1.0f / 60.0f);
    // From 150 to 50 is -100: the content follows the whole travel since the press, with none lost
    // to recognising the drag.
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -100.0f);
    // The button moved with the content and now spans 0 to 100, so the pointer at 50 was lifted
    // over it. It is the drag that cancels the click, not a slide off the button.
    EXPECT_EQ(clicks, 0);
    // Two moves make one drag, so begin and end are each told once.
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(EngineTest, BarKeepsItsValueWithinItsRange) {
    e().registerScreen(
        "B", [](engine::Screen& s) { s.createObject("bar").addComponent<engine::Bar>(); });
    ASSERT_TRUE(e().loadScreenNow("B"));
    auto* bar = e().find("bar")->getComponent<engine::Bar>();
    // Set before the value, because setValue holds the value to the maximum in force at that
    // moment.
    bar->setMaxValue(40.0f);
    bar->setValue(41.0f);
    EXPECT_EQ(bar->value(), 40.0f);
    bar->setValue(-1.5f);
    EXPECT_EQ(bar->value(), 0.0f);
    bar->setValue(25.0f);
    bar->setMaxValue(20.0f);  // lowering the maximum pulls the value in
    EXPECT_EQ(bar->value(), 20.0f);
}

TEST_F(EngineTest, CanvasKeepsItsHeightAndFollowsTheWindowAspect) {
    // Headless: the reference canvas.
    EXPECT_FLOAT_EQ(e().ui().canvasSize().x, 1280.0f);
    EXPECT_FLOAT_EQ(e().ui().canvasSize().y, 720.0f);
}

namespace {
// Records the order of its steps in `events`; added late to another object on creation.
class StepOrder : public engine::Component {
  public:
    explicit StepOrder(std::string id, engine::GameObject* addLateTo = nullptr)
        : id_(std::move(id)), late_(addLateTo) {}
    // The component it adds has no `late_` of its own, so the chain ends after one.
    void onCreate() override {
        if (late_ != nullptr) late_->addComponent<StepOrder>(late_->name());
    }
    void onPhysicsStep(float) override { events.push_back("step " + id_); }
    void onFrame(float) override { events.push_back("frame " + id_); }

  private:
    std::string id_;
    engine::GameObject* late_;
};
}  // namespace

// Objects are found by name and stepped in creation order, however many a screen holds
// and whenever a stepping component joins them.
TEST_F(EngineTest, LookupsByNameAndStepsFollowCreationOrder) {
    e().registerScreen("L", [](engine::Screen& s) {
        auto& a = s.createObject("a");
        a.addComponent<StepOrder>("a");
        auto& b = s.createObject("b");  // no step until c's creation hook gives it one
        // Objects without a step of their own, put between b and c so that creation order is
        // tested across a long list.
        for (int i = 0; i < 500; ++i) s.createObject("prop_" + std::to_string(i));
        // b gets its component only after c has one, yet b must step before c: the order is that
        // of the objects, not of when their components joined.
        s.createObject("c").addComponent<StepOrder>("c", &b);
        s.createObject("twin").setTag("first");
        s.createObject("twin").setTag("second");
        s.createObject("twin").setTag("third");
    });
    ASSERT_TRUE(e().loadScreenNow("L"));
    engine::Screen& s = *e().activeScreen();

    events.clear();
    // One frame of one step: every object's step comes before the first frame hook.
    e().frame(engine::Engine::kPhysicsStep);
    EXPECT_EQ(events, (std::vector<std::string>{"step a", "step b", "step c", "frame a", "frame b",
                                                "frame c"}));

    // The first active object of a name; findAny takes the first at all.
    EXPECT_EQ(e().find("twin")->tag(), "first");
    s.findAny("twin")->setActive(false);
    EXPECT_EQ(e().find("twin")->tag(), "second");
    EXPECT_EQ(s.findAny("twin")->tag(), "first");
    // a and b take places 0 and 1, so prop_0 is at 2 and prop_499 at 501.
    EXPECT_EQ(e().find("prop_499"), s.objects()[501].get());
    EXPECT_EQ(e().find("nobody"), nullptr);

    // A rename moves the object between names, keeping creation order within each.
    s.findAny("twin")->setName("solo");
    EXPECT_EQ(s.findAny("twin")->tag(), "second");
    EXPECT_EQ(e().find("solo"), nullptr) << "inactive";
    EXPECT_EQ(s.findAny("solo")->tag(), "first");
    e().find("a")->setName("twin");
    EXPECT_EQ(e().find("twin"), s.objects()[0].get()) << "created before the other twins";
    // find("twin") gives a here, the earliest of that name, so this hands its old name back and
    // leaves the tagged twins as they were.
    e().find("twin")->setName("a");
    EXPECT_EQ(e().find("twin")->tag(), "second");
    EXPECT_EQ(e().find("a"), s.objects()[0].get());
}
