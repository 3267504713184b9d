/*
 * Builds the race display out of labels, panels, images and one bar, and stores pointers to the
 * changing ones in the CarController it is given. RaceHud::build makes one UiBuilder and passes it
 * with the controller through the lap card, the speed card and the controls. Display flows from
 * the controller through those stored pointers; input flows the other way, from a component on
 * each pedal and from the pause button's callback. The controller must therefore exist before this
 * runs and outlive the buttons.
 */
#include "screens/RaceHud.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "race/AccelDown.h"
#include "race/BrakeDown.h"
#include "race/CarController.h"
#include "race/TurnLeft.h"
#include "race/TurnRight.h"
#include "screens/UiBuilder.h"

namespace {

using engine::Color;
using engine::TextAlign;
using engine::Vec2;

// Corners are fractions of the parent with y running down, so the top cards take positive y
// offsets and the bottom pedals negative ones. Placements here name the same corner first and
// last, which keeps an offset equal to the gap from that corner.
constexpr Vec2 kTopLeft{0.0f, 0.0f};
constexpr Vec2 kTopRight{1.0f, 0.0f};
constexpr Vec2 kBottomLeft{0.0f, 1.0f};
constexpr Vec2 kBottomRight{1.0f, 1.0f};

constexpr float kCardMargin = 20.0f;
constexpr float kCardPadding = 18.0f;
constexpr float kLeftCardWidth = 360.0f;
constexpr float kRightCardWidth = 320.0f;
// The right card keeps this clear of the pause button, which may grow on a small display.
constexpr float kPauseClearance = 24.0f;

constexpr Color kCardColor{0.05f, 0.06f, 0.09f, 0.62f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSoft{0.78f, 0.82f, 0.88f, 1.0f};
constexpr Color kGold{1.0f, 0.84f, 0.22f, 1.0f};
constexpr Color kPedalTint{1.0f, 1.0f, 1.0f, 0.88f};
constexpr Color kDamageFill{0.32f, 0.86f, 0.38f, 1.0f};

UiTextStyle text(float size, Color color = kWhite, bool bold = false) {
    return {size, color, TextAlign::Left, bold};
}

// A row of the cards: full inner width at height `y` from the card's top.
UiPlacement row(float y, float height, float width) {
    // Padding comes off both sides: the 360-wide lap card leaves rows of 360 - 36 = 324.
    return {kTopLeft, {kCardPadding, y}, {width - 2.0f * kCardPadding, height}, kTopLeft};
}

// The labels get no text here; their pointers go to the controller. Rows are placed by hand, so a
// taller one must push down those below it: the last row ends at 146, the stars start at 156 and
// their labels end at 181 of the card's 196.
void buildLapCard(UiBuilder& ui, CarController& c) {
    engine::GameObject* card =
        &ui.panel("hudLeft", nullptr,
                  {kTopLeft, {kCardMargin, kCardMargin}, {kLeftCardWidth, 196.0f}, kTopLeft},
                  kCardColor)
             .gameObject();
    const float w = kLeftCardWidth;
    c.laps = &ui.label("laps", card, row(10.0f, 44.0f, w), text(36.0f, kWhite, true));
    c.track_time = &ui.label("track_time", card, row(56.0f, 32.0f, w), text(26.0f));
    c.timerText = &ui.label("timerText", card, row(90.0f, 28.0f, w), text(22.0f, kSoft));
    c.lapTopScoreText =
        &ui.label("lapTopScoreText", card, row(120.0f, 26.0f, w), text(19.0f, kSoft));

    // The three target times, slowest first, each beside a gold star.
    engine::Label** targets[] = {&c.star1Score, &c.star2Score, &c.star3Score};
    // Three equal slots: (360 - 36) / 3 = 108, starting at x 18, 126 and 234. The star takes 22
    // and its label starts 25 in with a width of 81, which leaves 2 free before the next slot.
    const float slot = (w - 2.0f * kCardPadding) / 3.0f;
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        const float x = kCardPadding + slot * static_cast<float>(k);
        ui.image("targetStar" + n, card, {kTopLeft, {x, 156.0f}, {22.0f, 22.0f}, kTopLeft},
                 "star_full", kGold);
        *targets[k] = &ui.label("star" + n + "Score", card,
                                {kTopLeft, {x + 25.0f, 153.0f}, {slot - 27.0f, 28.0f}, kTopLeft},
                                text(17.0f, kWhite));
    }
}

void buildSpeedCard(UiBuilder& ui, CarController& c) {
    // Negative because the card hangs from the right edge: 20 + 112 + 24 = 156, so its right side
    // stays 24 clear of a pause button at its normal size.
    const float right = -(kCardMargin + RaceHud::kPauseSize + kPauseClearance);
    engine::GameObject* card =
        &ui.panel("hudRight", nullptr,
                  {kTopRight, {right, kCardMargin}, {kRightCardWidth, 170.0f}, kTopRight},
                  kCardColor)
             .gameObject();
    const float w = kRightCardWidth;
    c.speedText = &ui.label("speedText", card, row(10.0f, 44.0f, w), text(30.0f, kWhite, true));
    ui.label("damageCaption", card, {kTopLeft, {kCardPadding, 58.0f}, {80.0f, 24.0f}, kTopLeft},
             text(16.0f, kSoft), "Damage");
    // The bar starts at 100, just past the caption's end at 18 + 80 = 98, and is 320 - 100 - 18 =
    // 202 wide.
    c.damageSlider =
        &ui.bar("damageSlider", card,
                {kTopLeft, {100.0f, 61.0f}, {w - 100.0f - kCardPadding, 18.0f}, kTopLeft});
    c.damageSlider->fillColor = kDamageFill;
    c.damageSlider->setMinValue(0.0f);
    c.driftText = &ui.label("driftText", card, row(90.0f, 30.0f, w), text(24.0f));
    c.driftTopScoreText = &ui.label("driftTopScoreText", card, row(124.0f, 26.0f, w), text(19.0f));
}

// A touch control drawn by its icon: its whole square is the hit area and it never gets
// smaller than kMinTouchMm on the display. A pointer that went down on it stays with it
// when the thumb slides off.
engine::Button& touchControl(UiBuilder& ui, const char* name, const char* sprite,
                             const UiPlacement& at) {
    engine::Image& image = ui.image(name, nullptr, at, sprite, kPedalTint);
    engine::GameObject& object = image.gameObject();
    UiBuilder::rectOf(object).minPhysicalMm = RaceHud::kMinTouchMm;
    // The button sits on the image's own object, so a caller can set its callback or go back
    // through it to add another component there.
    return object.addComponent<engine::Button>();
}

// A pedal only records the press, in the car's controller.
template <class Pedal>
void pedal(UiBuilder& ui, const char* name, const char* sprite, Vec2 corner, float x) {
    const Vec2 size{RaceHud::kPedalSize, RaceHud::kPedalSize};
    touchControl(ui, name, sprite, {corner, {x, -RaceHud::kEdgeMargin}, size, corner})
        .gameObject()
        .addComponent<Pedal>();
}

void buildControls(UiBuilder& ui, CarController& c) {
    const float inner = RaceHud::kEdgeMargin;
    // The outer pedal clears the inner one: 24 + 170 + 18 = 212. On the left the pair covers 24 to
    // 194 and 212 to 382; the right side mirrors this with negated offsets.
    const float outer = RaceHud::kEdgeMargin + RaceHud::kPedalSize + RaceHud::kPedalGap;
    pedal<TurnLeft>(ui, "TurnLeft", "pedal_left", kBottomLeft, inner);
    pedal<TurnRight>(ui, "TurnRight", "pedal_right", kBottomLeft, outer);
    pedal<BrakeDown>(ui, "BrakeDown", "pedal_brake", kBottomRight, -outer);
    pedal<AccelDown>(ui, "AccelDown", "pedal_accel", kBottomRight, -inner);

    const Vec2 size{RaceHud::kPauseSize, RaceHud::kPauseSize};
    touchControl(ui, "PauseClicked", "pause",
                 {kTopRight, {-kCardMargin, kCardMargin}, size, kTopRight})
        .onClick = [&c] { c.PauseClicked(); };
}

}  // namespace

void RaceHud::build(engine::Screen& screen, CarController& controller) {
    UiBuilder ui(screen);
    buildLapCard(ui, controller);
    buildSpeedCard(ui, controller);
    buildControls(ui, controller);
}
