#include "screens/RaceHud.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "race/AccelDown.h"
#include "race/BrakeDown.h"
#include "race/CarController.h"
#include "race/TurnLeft.h"
#include "race/TurnRight.h"
#include "screens/Theme.h"
#include "screens/UiBuilder.h"

namespace {

using engine::Color;
using engine::TextAlign;
using engine::Vec2;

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

constexpr Color kCardColor = Theme::kHudCard;
constexpr Color kWhite = Theme::kWhite;
constexpr Color kSoft = Theme::kSoft;
constexpr Color kGold = Theme::kGold;
constexpr Color kPedalTint{1.0f, 1.0f, 1.0f, 0.88f};
constexpr Color kDamageFill{0.32f, 0.86f, 0.38f, 1.0f};

UiTextStyle text(float size, Color color = kWhite, bool bold = false) {
    return {size, color, TextAlign::Left, bold};
}

// A card's designed placement and text grown by its scale k (the card grows with density).
UiPlacement scaled(UiPlacement p, float k) {
    p.position = p.position * k;
    p.size = p.size * k;
    return p;
}

UiTextStyle scaled(UiTextStyle t, float k) {
    t.size *= k;
    return t;
}

// A row of the cards: full inner width at height `y` from the card's top.
UiPlacement row(float y, float height, float width) {
    return {kTopLeft, {kCardPadding, y}, {width - 2.0f * kCardPadding, height}, kTopLeft};
}

// The cards are designed at 720p on a desktop; on a denser display they grow by `k` so
// their text keeps its size in millimetres, as far as both fit beside the pause button.
float hudScale(UiBuilder& ui) {
    const engine::UiSystem& system = ui.screen().engine().ui();
    constexpr float kSmallestText = 17.0f;
    const float readable = system.readableTextSize(kSmallestText) / kSmallestText;
    const float pause =
        std::max(RaceHud::kPauseSize, system.millimetresToCanvas(RaceHud::kMinTouchMm));
    const float room = system.canvasSize().x - 3.0f * kCardMargin - pause - kPauseClearance;
    return std::clamp(readable, 1.0f,
                      std::max(1.0f, room / (kLeftCardWidth + kRightCardWidth + kCardMargin)));
}

void buildLapCard(UiBuilder& ui, CarController& c, float k) {
    engine::GameObject* card =
        &ui.panel(
               "hudLeft", nullptr,
               {kTopLeft, {kCardMargin, kCardMargin}, {kLeftCardWidth * k, 196.0f * k}, kTopLeft},
               kCardColor)
             .gameObject();
    const float w = kLeftCardWidth;
    const auto at = [k](UiPlacement p) { return scaled(p, k); };
    const auto style = [k](UiTextStyle t) { return scaled(t, k); };
    c.laps = &ui.label("laps", card, at(row(10.0f, 44.0f, w)), style(text(36.0f, kWhite, true)));
    c.track_time = &ui.label("track_time", card, at(row(56.0f, 32.0f, w)), style(text(26.0f)));
    c.timerText = &ui.label("timerText", card, at(row(90.0f, 28.0f, w)), style(text(22.0f, kSoft)));
    c.lapTopScoreText =
        &ui.label("lapTopScoreText", card, at(row(120.0f, 26.0f, w)), style(text(19.0f, kSoft)));

    // The three target times, slowest first, each beside a gold star.
    engine::Label** targets[] = {&c.star1Score, &c.star2Score, &c.star3Score};
    const float slot = (w - 2.0f * kCardPadding) / 3.0f;
    for (int n = 0; n < 3; ++n) {
        const std::string number = std::to_string(n + 1);
        const float x = kCardPadding + slot * static_cast<float>(n);
        ui.image("targetStar" + number, card, at({kTopLeft, {x, 156.0f}, {22.0f, 22.0f}, kTopLeft}),
                 "star_full", kGold);
        *targets[n] =
            &ui.label("star" + number + "Score", card,
                      at({kTopLeft, {x + 25.0f, 153.0f}, {slot - 27.0f, 28.0f}, kTopLeft}),
                      style(text(17.0f, kWhite)));
    }
}

void buildSpeedCard(UiBuilder& ui, CarController& c, float k) {
    const float pause = std::max(
        RaceHud::kPauseSize, ui.screen().engine().ui().millimetresToCanvas(RaceHud::kMinTouchMm));
    const float right = -(kCardMargin + pause + kPauseClearance);
    engine::GameObject* card =
        &ui.panel("hudRight", nullptr,
                  {kTopRight, {right, kCardMargin}, {kRightCardWidth * k, 170.0f * k}, kTopRight},
                  kCardColor)
             .gameObject();
    const float w = kRightCardWidth;
    const auto at = [k](UiPlacement p) { return scaled(p, k); };
    const auto style = [k](UiTextStyle t) { return scaled(t, k); };
    c.speedText =
        &ui.label("speedText", card, at(row(10.0f, 44.0f, w)), style(text(30.0f, kWhite, true)));
    ui.label("damageCaption", card, at({kTopLeft, {kCardPadding, 58.0f}, {80.0f, 24.0f}, kTopLeft}),
             style(text(16.0f, kSoft)), "Damage");
    c.damageSlider =
        &ui.bar("damageSlider", card,
                at({kTopLeft, {100.0f, 61.0f}, {w - 100.0f - kCardPadding, 18.0f}, kTopLeft}));
    c.damageSlider->fillColor = kDamageFill;
    c.damageSlider->setMinValue(0.0f);
    c.driftText = &ui.label("driftText", card, at(row(90.0f, 30.0f, w)), style(text(24.0f)));
    c.driftTopScoreText =
        &ui.label("driftTopScoreText", card, at(row(124.0f, 26.0f, w)), style(text(19.0f)));
}

// A touch control drawn by its icon: its whole square is the hit area and it never gets
// smaller than kMinTouchMm on the display. A pointer that went down on it stays with it
// when the thumb slides off.
engine::Button& touchControl(UiBuilder& ui, const char* name, const char* sprite,
                             const UiPlacement& at) {
    engine::Image& image = ui.image(name, nullptr, at, sprite, kPedalTint);
    engine::GameObject& object = image.gameObject();
    UiBuilder::rectOf(object).minPhysicalMm = RaceHud::kMinTouchMm;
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
    const float k = hudScale(ui);
    buildLapCard(ui, controller, k);
    buildSpeedCard(ui, controller, k);
    buildControls(ui, controller);
}
