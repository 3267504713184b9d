// What the layout tells the player: each map's name on its card and on the countdown, and
// track-card texts that can be read on the card under them in every state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RaceStage.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "screens/Theme.h"
#include "state/passingData.h"

namespace {

struct LayoutTexts : ::testing::Test {
    LayoutTexts() : game(options()) {
        passingData::resetForTests();
        game.start();
        game.runner().command("frames 1");
    }
    ~LayoutTexts() override { passingData::resetForTests(); }
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    nlohmann::json run(const std::string& line) { return game.runner().command(line); }
    engine::GameObject& object(const std::string& name) {
        engine::GameObject* o = game.engine().activeScreen()->findAny(name);
        if (o == nullptr) throw std::runtime_error("no " + name);
        return *o;
    }
    Game game;
};

float channel(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float luminance(engine::Color c) {
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float contrast(engine::Color a, engine::Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// A translucent colour as seen over `under`.
engine::Color over(engine::Color top, engine::Color under) {
    auto mix = [&](float t, float u) { return t * top.a + u * (1.0f - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1.0f};
}

TEST_F(LayoutTexts, EveryMapsNameIsOnItsCardAndOnTheCountdown) {
    run("load Level_Select");
    run("frames 2");
    EXPECT_EQ(run("show Level_Map_1")["text"], "Green Valley");
    EXPECT_EQ(run("show Level_Map_3")["text"], "Switchback Bay");
    EXPECT_EQ(run("show Level_Map_16")["text"], "Night Sprint");
    run("load Level 3");
    run("frames 2");
    const auto title = run("show startTitle");
    EXPECT_EQ(title["text"], "Switchback Bay");
    EXPECT_EQ(title["active"], true);
    run("seconds 4.5");  // the countdown goes with its title
    EXPECT_EQ(run("show startpanel")["active"], false);
}

// Track 2 (one star to unlock): dimmed while the player has none, light once they have
// one; track 1 open. Every text on each of those cards reads at 4.5 : 1 or better.
TEST_F(LayoutTexts, TrackCardTextsReadOnTheirCards) {
    for (const int stars : {0, 1}) {
        SCOPED_TRACE(stars);
        run("set stars int " + std::to_string(stars));
        run("load Level_Select");
        run("frames 2");
        for (const int card : {1, 2, 3}) {
            SCOPED_TRACE(card);
            engine::GameObject& c = object("Button_Level_" + std::to_string(card));
            const auto* image = c.getComponent<engine::Image>();
            const auto* button = c.getComponent<engine::Button>();
            engine::Color tint = image->color;
            const engine::Color state = button->stateColor();
            tint = {tint.r * state.r, tint.g * state.g, tint.b * state.b, tint.a * state.a};
            const engine::Color seen = over(tint, Theme::kBackground);
            std::vector<engine::Label*> labels;
            c.collectInHierarchy(labels);
            for (const engine::Label* label : labels) {
                if (label->text().empty() || !label->gameObject().activeInHierarchy()) continue;
                EXPECT_GE(contrast(label->color, seen), 4.5f)
                    << label->gameObject().name() << ": " << label->text();
            }
        }
    }
}

// A price the player cannot pay dims the button; it still takes the press, which buys
// nothing, and once the cash is there it looks as before and buys.
TEST_F(LayoutTexts, AnUnaffordablePriceLooksOutOfReachAndStillAnswers) {
    run("set cash text 100");
    run("load Home_Screen");
    run("frames 2");
    auto tint = [&] { return run("show raceButton")["tint"]; };
    auto bright = [](const nlohmann::json& t) {
        return t[0].get<float>() + t[1].get<float>() + t[2].get<float>();
    };
    ASSERT_EQ(run("show raceButton")["tag"], "Buy_Car");
    const float shortOfCash = bright(tint());
    EXPECT_EQ(run("show raceButton")["pressable"], true);
    run("click raceButton");
    EXPECT_EQ(run("get cash")["value"], "100");
    EXPECT_EQ(run("show raceButton")["tag"], "Buy_Car");

    run("set cash text 50000");
    run("load Home_Screen");
    run("frames 2");
    EXPECT_GT(bright(tint()), shortOfCash + 0.5f);
    run("click raceButton");
    EXPECT_EQ(run("show raceButton")["tag"], "Level_Select");  // bought, as before
}

// The results say all the race paid: drift cash and the new stars' bonus at the finish,
// and the doubled drift cash once the reward comes.
TEST(ResultsPanel, SaysEverythingTheRaceEarned) {
    racetest::chooseCarAndTrack();  // no star held yet: 01:00:00, 00:42:00, 00:25:00 to beat
    racetest::Stage stage;
    ASSERT_TRUE(stage.load());
    stage.startRace();
    CarController& car = stage.car();
    car.TotalRaceTime = "00:20:00";  // all three stars
    car.lapTopScore = "00:07:00";
    car.driftTotal = 1030.0f;  // $52 of drift cash
    car.FinishRace();
    EXPECT_EQ(stage.text("earnedCash"), "Cash Earned: $4552");
    CarController::DoublePoints(stage.engine());
    EXPECT_EQ(stage.text("earnedCash"), "Cash Earned: $4604");
    CarController::DoublePoints(stage.engine());  // a second reward pays nothing
    EXPECT_EQ(stage.text("earnedCash"), "Cash Earned: $4604");
    passingData::resetForTests();
}

}  // namespace
