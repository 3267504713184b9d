// Physics over Box2D as the game sees it: zones and their events, concave outlines, walls,
// bad shapes, and the units of the body API.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/ChainCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ZoneEvent.h"

namespace {

using engine::Vec2;

// Corners run counter-clockwise from the bottom left with `half` as half the side, so square(0.5f)
// is a 1 by 1 box and square(2) a 4 by 4 one.
std::vector<Vec2> square(float half) {
    return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
}

// Writes what it hears, and checks that the world is not inside its step when it hears it.
class ZoneLog : public engine::Component {
  public:
    explicit ZoneLog(std::vector<std::string>& log) : log_(log) {}
    void onZoneEnter(const engine::ZoneEvent& e) override { write("enter", e); }
    void onZoneLeave(const engine::ZoneEvent& e) override { write("leave", e); }

  private:
    void write(const char* what, const engine::ZoneEvent& e) {
        // Box2D refuses to create or destroy bodies while its world is locked, so a handler may
        // only do so if events arrive after the step has ended.
        EXPECT_FALSE(gameObject().screen().physics().raw().IsLocked());
        log_.push_back(gameObject().name() + ":" + what + " " + e.zone->name() + "<-" +
                       e.other->name() + "/" + e.otherTag);
    }
    std::vector<std::string>& log_;
};

struct PhysicsTest : ::testing::Test {
    PhysicsTest() {}
    engine::Engine& e() { return host.engine; }
    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, not
    // the calling test. Tests that loop call it again under the same name "P" to start each case
    // from a fresh screen.
    void load(engine::ScreenBuilder builder) {
        e().registerScreen("P", std::move(builder));
        ASSERT_TRUE(e().loadScreenNow("P"));
    }
    // Each frame is given exactly one physics step of time, so n counts steps: 50 of them make one
    // second, 0.02 s each.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) e().frame(engine::Engine::kPhysicsStep);
    }
    engine::GameObject& addCar(engine::Screen& s, Vec2 at) {
        auto& car = s.createObject("Car");
        car.setTag("Car");
        car.setPosition(at);
        car.addComponent<engine::RigidBody>();
        car.addComponent<engine::PolygonCollider>(std::vector<std::vector<Vec2>>{square(0.5f)});
        car.addComponent<ZoneLog>(log);
        return car;
    }
    HeadlessEngine host;
    std::vector<std::string> log;
};

TEST_F(PhysicsTest, ZoneEnterAndLeaveReachBothObjectsWithTheOtherTag) {
    load([&](engine::Screen& s) {
        auto& zone = s.createObject("pitstop");
        zone.setPosition({10, 0});
        zone.addComponent<engine::PolygonCollider>(std::vector<std::vector<Vec2>>{square(2)}, true);
        zone.addComponent<ZoneLog>(log);
        addCar(s, {0, 0});
    });
    step();
    EXPECT_TRUE(log.empty());
    e().find("Car")->setPosition({10, 0});
    step();
    // Comparing whole vectors fixes the order as well as the text: the zone hears first, then the
    // car, and both events name the same zone and the same other object.
    EXPECT_EQ(log, (std::vector<std::string>{"pitstop:enter pitstop<-Car/Car",
                                             "Car:enter pitstop<-Car/Car"}));
    log.clear();
    step(5);  // staying inside says nothing more
    EXPECT_TRUE(log.empty());
    // At 50 units a second, five steps carry the car about 5 units, from x = 10 to 15. The zone
    // ends at x = 12, so the 1-unit car is clear of it once its centre passes 12.5.
    e().find("Car")->body()->setVelocity({50, 0});  // driven out through the side
    step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"pitstop:leave pitstop<-Car/Car",
                                             "Car:leave pitstop<-Car/Car"}));
}

TEST_F(PhysicsTest, ConcaveZoneCoversItsOutlineAndNotItsNotch) {
    // An L: the notch at the top right is outside the zone.
    const std::vector<Vec2> ell{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    struct Case {
        Vec2 at;
        bool inside;
    };
    // The car reaches 0.5 from its centre, so at (8, 8) it covers 7.5 to 8.5 on both axes and
    // stays off both arms, which end at 4. A bounding box of the outline would wrongly take it in.
    for (const Case& c :
         {Case{{2, 8}, true}, Case{{8, 2}, true}, Case{{2, 2}, true}, Case{{8, 8}, false}}) {
        log.clear();
        load([&](engine::Screen& s) {
            auto& zone = s.createObject("sand_1");
            zone.addComponent<engine::PolygonCollider>(std::vector<std::vector<Vec2>>{ell}, true);
            addCar(s, c.at);
        });
        step();
        // Only the car carries a ZoneLog here, so a non-empty log means the car itself was told of
        // the zone.
        EXPECT_EQ(!log.empty(), c.inside) << c.at.x << "," << c.at.y;
    }
}

TEST_F(PhysicsTest, UnusablePathsAreReportedAndTheRestStillWorks) {
    engine::PolygonCollider* collider = nullptr;
    load([&](engine::Screen& s) {
        auto& zone = s.createObject("damage_1");
        // Path 0 has only two points and path 1 has three on one line, so neither encloses an
        // area; path 2 is a usable square and must give the single piece.
        collider = &zone.addComponent<engine::PolygonCollider>(
            std::vector<std::vector<Vec2>>{{{0, 0}, {1, 0}}, {{0, 0}, {1, 1}, {2, 2}}, square(1)},
            true);
    });
    EXPECT_NE(collider->lastError().find("path 0"), std::string::npos) << collider->lastError();
    EXPECT_NE(collider->lastError().find("path 1"), std::string::npos) << collider->lastError();
    EXPECT_EQ(collider->pieceCount(), 1);
    // New paths replace the old ones and the error with them, so lastError() speaks only of the
    // latest set.
    collider->setPaths({square(1)});
    EXPECT_TRUE(collider->lastError().empty());
}

TEST_F(PhysicsTest, ChainWallsHoldFromBothSidesWhateverTheirWinding) {
    const std::vector<Vec2> box{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    const std::vector<Vec2> reversed(box.rbegin(), box.rend());
    // A Box2D chain can collide on one side only, chosen by its winding, so both point orders are
    // tried from both sides.
    for (const auto& points : {box, reversed}) {
        for (Vec2 start : {Vec2{0, 0}, Vec2{-40, -5}}) {  // inside the loop, then outside it
            load([&](engine::Screen& s) {
                s.createObject("walls").addComponent<engine::ChainCollider>(points, true);
                addCar(s, start);
            });
            // A step covers 90 * 0.02 = 1.8 units, or about 1.93 on the slanted heading, just
            // under the cap of 2. That is more than the car's own width of 1, so a wall that is
            // not checked along the path could be jumped.
            const Vec2 heading =
                start.x < 0 ? Vec2{90, 0} : Vec2{90, 35};  // near Box2D's travel cap
            e().find("Car")->body()->setVelocity(heading);
            step(100);
            const Vec2 p = e().find("Car")->position();
            const bool inside = std::abs(p.x) < 20 && std::abs(p.y) < 20;
            EXPECT_EQ(inside, start.x == 0)
                << "from " << start.x << " ended at " << p.x << "," << p.y;
        }
    }
}

TEST_F(PhysicsTest, BodyApiSpeaksDegreesAndKeepsAnExplicitMass) {
    load([&](engine::Screen& s) { addCar(s, {0, 0}); });
    auto* body = e().find("Car")->body();
    // The mass is set before the second collider goes on because Box2D recomputes a body's mass
    // from its shapes when one is added; the explicit value has to survive that.
    body->setMass(4);
    e().find("Car")->addComponent<engine::PolygonCollider>(
        std::vector<std::vector<Vec2>>{square(2)});
    EXPECT_FLOAT_EQ(body->mass(), 4);  // a new collider does not undo it
    body->setAngularVelocity(90);
    EXPECT_NEAR(body->angularVelocity(), 90, 1e-3);
    step(50);  // one second
    EXPECT_NEAR(e().find("Car")->rotation(), 90, 0.5);
    const Vec2 up = e().find("Car")->up();
    EXPECT_NEAR(up.x, -1, 1e-2);  // a quarter turn counter-clockwise points the nose at -x
    EXPECT_NEAR(up.y, 0, 1e-2);
}

}  // namespace
