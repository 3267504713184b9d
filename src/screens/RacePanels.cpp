/*
 * Builds the four overlays of a race: countdown, results, wreck and pause menu. Each builder
 * creates its panel and stores the outermost object in the CarController, so the controller can
 * act on a whole overlay through one pointer. Captions, stars and result labels that the race
 * needs later are stored there too. Button presses go back to the controller through callbacks
 * that hold it by reference, so it must outlive the buttons. The three modal panels share
 * leaveButtons for the ways out of the race.
 */
#include "screens/RacePanels.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "race/CarController.h"
#include "screens/UiBuilder.h"
#include "screens/UnearnedStarCover.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlign;
using engine::Vec2;

// With x at 0.5, offsets count from the parent's middle and negative values go left. Items placed
// by kTopLeft count from the card's left edge instead, as the computed button rows need.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 0.0f};
constexpr Vec2 kTopLeft{0.0f, 0.0f};

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSoft{0.8f, 0.84f, 0.9f, 1.0f};
constexpr Color kGold{1.0f, 0.84f, 0.22f, 1.0f};
constexpr Color kCardColor{0.07f, 0.08f, 0.12f, 0.94f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kWreckDim{0.25f, 0.0f, 0.0f, 0.5f};
constexpr Color kGreenButton{0.18f, 0.66f, 0.3f, 1.0f};
constexpr Color kGoldButton{0.95f, 0.62f, 0.1f, 1.0f};
constexpr Color kWreckRed{0.95f, 0.25f, 0.2f, 1.0f};

UiTextStyle centred(float size, Color color = kWhite, bool bold = false) {
    return {size, color, TextAlign::Center, bold};
}

// A centred card on its modal layer.
GameObject* card(UiBuilder& ui, const char* name, GameObject& layer, Vec2 size) {
    // The empty offset puts the card exactly in the middle of its layer. The results card is
    // raised, so it is built without this helper.
    return &ui.panel(name, &layer, {kCentre, {}, size, kCentre}, kCardColor).gameObject();
}

// The four ways out of a race, as a row (columns 4) or a 2 x 2 grid (columns 2), from
// `top` down in a card of width `cardWidth`.
void leaveButtons(UiBuilder& ui, CarController& c, GameObject* parent, float cardWidth, float top,
                  int columns, Vec2 size) {
    // Pairs an object name and a caption with a member function, so one loop can make all four
    // buttons.
    struct Way {
        const char* name;
        const char* text;
        void (CarController::*operation)();
    };
    const Way ways[] = {{"RestartRace", "Restart", &CarController::RestartRace},
                        {"trackSelectScreen", "Tracks", &CarController::trackSelectScreen},
                        {"CarSelectScreen", "Garage", &CarController::CarSelectScreen},
                        {"upgradeCarScreen", "Upgrade", &CarController::upgradeCarScreen}};
    constexpr float kGap = 14.0f;
    // Centres the row, gaps included. Four buttons of 172 make 688 + 42 = 730, which leaves 25 on
    // each side of the 780 card; two of 250 make 514, which leaves 43 in the 600 card and 33 in
    // the 580 one.
    const float rowWidth =
        static_cast<float>(columns) * size.x + static_cast<float>(columns - 1) * kGap;
    const float left = (cardWidth - rowWidth) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row: with two columns, button 3
        // lands in column 1 of row 1. With four columns the row stays 0.
        const float x = left + static_cast<float>(i % columns) * (size.x + kGap);
        const float y = top + static_cast<float>(i / columns) * (size.y + kGap);
        // Copied out because the table is local to this call, while the callback runs later and
        // needs its own member pointer.
        auto operation = ways[i].operation;
        ui.button(ways[i].name, parent, {kTopLeft, {x, y}, size, kTopLeft}, ways[i].text,
                  [&c, operation] { (c.*operation)(); });
    }
}

// The camera holds the car in the middle of the screen, so the countdown sits just below it
// (the car stays in sight while the player waits) and clear of the pedals and the HUD cards
// on every window shape.
void buildCountdown(UiBuilder& ui, CarController& c) {
    GameObject* panel =
        &ui.panel("startpanel", nullptr, {kCentre, {0.0f, 125.0f}, {290.0f, 160.0f}, kCentre},
                  {0.05f, 0.06f, 0.09f, 0.7f})
             .gameObject();
    // The last member says which controller field receives the label, so the loop can fill four
    // different fields.
    struct Caption {
        const char* name;
        const char* text;
        Color color;
        engine::Label* CarController::*field;
    };
    const Caption captions[] = {
        {"start3", "3", {0.95f, 0.3f, 0.25f, 1.0f}, &CarController::start3},
        {"start2", "2", {1.0f, 0.62f, 0.15f, 1.0f}, &CarController::start2},
        {"start1", "1", {1.0f, 0.9f, 0.2f, 1.0f}, &CarController::start1},
        {"startGO", "GO!", {0.35f, 0.95f, 0.4f, 1.0f}, &CarController::startGO}};
    // All four captions share one centred rectangle and would cover each other, so they are meant
    // to show one at a time.
    for (const Caption& caption : captions)
        c.*caption.field = &ui.label(caption.name, panel, {kCentre, {}, {280.0f, 150.0f}, kCentre},
                                     centred(110.0f, caption.color, true), caption.text);
    c.startpanel = panel;
}

void buildFinish(UiBuilder& ui, CarController& c) {
    GameObject& layer = ui.modalBackdrop("finishPanel", nullptr, kDim).gameObject();
    // Raised by half the banner the finish asks for, so the banner never hides its foot.
    const Vec2 size{780.0f, 640.0f};
    // On the 720-high canvas the 640-high card, raised by 26, runs from 14 to 654 and leaves 66
    // free below it.
    GameObject* panel =
        &ui.panel("finishCard", &layer, {kCentre, {0.0f, -26.0f}, size, kCentre}, kCardColor)
             .gameObject();
    ui.label("finishTitle", panel, {kTop, {0.0f, 26.0f}, {700.0f, 50.0f}, kTop},
             centred(40.0f, kWhite, true), "Race Complete!");

    // Pointers to members let the loop fill the numbered star and target fields by index.
    engine::Image* CarController::*stars[] = {&CarController::star1, &CarController::star2,
                                              &CarController::star3};
    engine::Label* CarController::*targets[] = {&CarController::finstar1Score,
                                                &CarController::finstar2Score,
                                                &CarController::finstar3Score};
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        // Gives x offsets of -150, 0 and 150 from the card's middle. The 146-wide target labels
        // then stand 4 apart, so they have hardly any room to grow.
        const float x = 150.0f * static_cast<float>(k - 1);
        c.*stars[k] =
            &ui.image("star" + n, panel, {kTop, {x, 84.0f}, {88.0f, 88.0f}, kTop}, "star_full");
        // The cover has the star's exact rectangle, comes after it so that it draws on top, and
        // starts with zero alpha, which leaves the full star visible at first.
        auto& cover = ui.image("star" + n + "Unearned", panel, {kTop, {x, 84.0f}, {88.0f, 88.0f}, kTop},
                               "star_empty", {1.0f, 1.0f, 1.0f, 0.0f});
        // Reads the field filled just above, so the star has to be made before its cover.
        cover.gameObject().addComponent<UnearnedStarCover>().star = c.*stars[k];
        c.*targets[k] =
            &ui.label("finstar" + n + "Score", panel, {kTop, {x, 174.0f}, {146.0f, 28.0f}, kTop},
                      centred(20.0f, kSoft));
    }

    c.raceSummary = &ui.label("raceSummary", panel, {kTop, {0.0f, 210.0f}, {700.0f, 136.0f}, kTop},
                              centred(22.0f));
    // Earned cash and stars share a row: 40 to 380 and 400 to 740, which leaves equal margins of
    // 40 in the 780 card.
    c.earnedCash =
        &ui.label("earnedCash", panel, {kTopLeft, {40.0f, 350.0f}, {340.0f, 34.0f}, kTopLeft},
                  centred(25.0f, kWhite, true));
    c.earnedStars =
        &ui.label("earnedStars", panel, {kTopLeft, {400.0f, 350.0f}, {340.0f, 34.0f}, kTopLeft},
                  centred(25.0f, kWhite, true));
    c.totalCash = &ui.label("totalCash", panel, {kTop, {0.0f, 388.0f}, {700.0f, 50.0f}, kTop},
                            centred(40.0f, kGold, true));
    c.doubleButton = &ui.button(
        "doubleButton", panel, {kTop, {0.0f, 444.0f}, {520.0f, 80.0f}, kTop}, "Double Drift Cash",
        [&c] { c.DoublePointsClicked(); }, kGoldButton);
    // One row from 546 to 622 fits under the double-cash button, which ends at 524, and leaves 18
    // to the card's foot.
    leaveButtons(ui, c, panel, size.x, 546.0f, 4, {172.0f, 76.0f});
    // The controller gets the backdrop and not the card, so the dim layer and everything on it go
    // together.
    c.finishPanel = &layer;
}

void buildWreck(UiBuilder& ui, CarController& c) {
    GameObject& layer = ui.modalBackdrop("crashPanel", nullptr, kWreckDim).gameObject();
    const Vec2 size{600.0f, 430.0f};
    GameObject* panel = card(ui, "crashCard", layer, size);
    ui.label("crashTitle", panel, {kTop, {0.0f, 34.0f}, {540.0f, 70.0f}, kTop},
             centred(56.0f, kWreckRed, true), "Wrecked!");
    ui.label("crashMessage", panel, {kTop, {0.0f, 110.0f}, {540.0f, 60.0f}, kTop},
             centred(24.0f, kSoft),
             "Your car took too much damage.\nRepair it in the garage or try again.");
    // Two rows of 92 with a gap of 14 run from 192 to 390 in the 430-high card.
    leaveButtons(ui, c, panel, size.x, 192.0f, 2, {250.0f, 92.0f});
    c.crashPanel = &layer;
}

void buildPause(UiBuilder& ui, CarController& c) {
    GameObject& layer = ui.modalBackdrop("Pause_Menu", nullptr, kDim).gameObject();
    const Vec2 size{580.0f, 450.0f};
    GameObject* panel = card(ui, "pauseCard", layer, size);
    ui.label("pauseTitle", panel, {kTop, {0.0f, 32.0f}, {520.0f, 56.0f}, kTop},
             centred(44.0f, kWhite, true), "Paused");
    // Resume is 514 wide to match the two-column grid below it, and ends at 202, so the grid at
    // 216 follows after the same gap of 14. Change these numbers together with the grid's.
    ui.button(
        "ResumeClicked", panel, {kTop, {0.0f, 102.0f}, {514.0f, 100.0f}, kTop}, "Resume",
        [&c] { c.ResumeClicked(); }, kGreenButton);
    leaveButtons(ui, c, panel, size.x, 216.0f, 2, {250.0f, 92.0f});
    c.Pause_Menu = &layer;
}

}  // namespace

// Objects draw in creation order, so this has to run after the HUD is built, and a later panel
// covers an earlier one.
void RacePanels::build(engine::Screen& screen, CarController& controller) {
    UiBuilder ui(screen);
    buildCountdown(ui, controller);
    buildFinish(ui, controller);
    buildWreck(ui, controller);
    buildPause(ui, controller);
}
