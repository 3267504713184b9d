#include "screens/RaceHud.h"

#include <algorithm>
#include <iterator>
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
#include "screens/TextWidth.h"
#include "screens/Theme.h"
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

constexpr Color kCardColor = Theme::kHudCard;
constexpr Color kWhite = Theme::kWhite;
constexpr Color kSoft = Theme::kSoft;
constexpr Color kGold = Theme::kGold;
constexpr Color kPedalTint{1.0f, 1.0f, 1.0f, 0.88f};
constexpr Color kDamageFill{0.32f, 0.86f, 0.38f, 1.0f};

UiTextStyle text(float size, Color color = kWhite, bool bold = false) {
    return {size, color, TextAlign::Left, bold};
}

// A text row's height per em where its least readable size outgrows the designed row.
constexpr float kRowPerEm = 1.2f;
// The widest texts the controller writes in each card (a best drift score of four digits).
constexpr const char* kLapCardLines[] = {"Time: 00:00:00", "Lap Time: 00:00:00",
                                         "Best Track Time: 00:00:00"};
constexpr float kLapCardSizes[] = {26.0f, 22.0f, 19.0f};
constexpr const char* kTargetTime = "00:00:00";
constexpr float kTargetSize = 17.0f;
constexpr float kStarIcon = 22.0f;
constexpr float kDamageBarLeast = 100.0f;

// The cards are designed at 720p on a desktop; on a denser display they grow by `k` so
// their text keeps its size in millimetres, as far as both fit beside the pause button.
// Where the least readable text is wider still, a card widens to hold it, and the lap
// card's three target times stand under their stars rather than beside them.
struct HudPlan {
    float k = 1.0f;
    float pause = RaceHud::kPauseSize;
    float padding = kCardPadding;
    float leftWidth = kLeftCardWidth;
    float rightWidth = kRightCardWidth;
    bool targetsStacked = false;
};

HudPlan planHud(const engine::UiSystem& system) {
    HudPlan p;
    constexpr float kSmallestText = 17.0f;
    const float readable = system.readableTextSize(kSmallestText) / kSmallestText;
    p.pause = std::max(RaceHud::kPauseSize, system.millimetresToCanvas(Theme::kTouchMm));
    const float room = system.canvasSize().x - 3.0f * kCardMargin - p.pause - kPauseClearance;
    p.k = std::clamp(readable, 1.0f,
                     std::max(1.0f, room / (kLeftCardWidth + kRightCardWidth + kCardMargin)));
    const float k = p.k;
    // The padding grows less than the text: on a small phone every unit goes to the text.
    p.padding = kCardPadding * std::min(k, 1.25f);
    const auto font = [&](float designed) { return system.readableTextSize(designed * k); };

    float lines = textWidth("Lap 00/00", font(36.0f), true);
    for (std::size_t i = 0; i < std::size(kLapCardLines); ++i)
        lines = std::max(lines, textWidth(kLapCardLines[i], font(kLapCardSizes[i])));
    const float target = textWidth(kTargetTime, font(kTargetSize));
    const float besideStars = std::max(lines, 3.0f * (target + (kStarIcon + 5.0f) * k));
    const float underStars = std::max(lines, 3.0f * (target + 2.0f * k));
    const float right = std::max({textWidth("Speed: 000km/h", font(30.0f), true),
                                  textWidth("Drift Score: 0000", font(24.0f)),
                                  textWidth("Best Drift Score: 0000", font(19.0f)),
                                  textWidth("Damage", font(16.0f)) + (2.0f + kDamageBarLeast) * k});
    const float pads = 2.0f * p.padding;
    const float rightWidth = std::max(kRightCardWidth * k, right + pads);
    p.targetsStacked = std::max(kLeftCardWidth * k, besideStars + pads) + rightWidth > room;
    p.leftWidth =
        std::max(kLeftCardWidth * k, (p.targetsStacked ? underStars : besideStars) + pads);
    // The right card gives up its designed width first, then the text its size: the cards
    // never overlap.
    p.rightWidth = std::max(right + pads, std::min(kRightCardWidth * k, room - p.leftWidth));
    if (p.leftWidth + p.rightWidth > room) {
        const float fit = room / (p.leftWidth + p.rightWidth);
        p.leftWidth *= fit;
        p.rightWidth *= fit;
    }
    return p;
}

// A card's rows, top to bottom, from their designed places: each grown by the card's k,
// and taller where its text's least readable size is larger still, pushing the rows below
// it down. The card's height follows its last row.
class CardRows {
  public:
    CardRows(UiBuilder& ui, engine::GameObject& card, const HudPlan& plan, float width)
        : ui_(ui), card_(card), k_(plan.k), padding_(plan.padding), width_(width) {}

    float k() const { return k_; }
    float padding() const { return padding_; }
    float inner() const { return width_ - 2.0f * padding_; }
    float font(float designed) const {
        return ui_.screen().engine().ui().readableTextSize(designed * k_);
    }
    // The next row, `gap` designed units below the last, for text of that designed size
    // (0: a row of pictures, as designed).
    float next(float gap, float height, float designedText) {
        top_ = bottom_ + gap * k_;
        height_ =
            std::max(height * k_, designedText > 0.0f ? font(designedText) * kRowPerEm : 0.0f);
        bottom_ = top_ + height_;
        return top_;
    }
    float top() const { return top_; }
    float height() const { return height_; }
    // A label filling the next row.
    engine::Label* label(const char* name, float gap, float height, UiTextStyle style) {
        next(gap, height, style.size);
        return place(name, padding_, inner(), style);
    }
    // A label in the current row, `width` from `x` (canvas units from the card's edge).
    engine::Label* place(const std::string& name, float x, float width, UiTextStyle style) {
        style.size *= k_;
        return &ui_.label(name, &card_, {kTopLeft, {x, top_}, {width, height_}, kTopLeft}, style);
    }
    // Ends the card `gap` designed units below its last row.
    void close(float gap) { UiBuilder::rectOf(card_).sizeDelta.y = bottom_ + gap * k_; }

  private:
    UiBuilder& ui_;
    engine::GameObject& card_;
    float k_;
    float padding_;
    float width_;
    float top_ = 0.0f, height_ = 0.0f, bottom_ = 0.0f;
};

void buildLapCard(UiBuilder& ui, CarController& c, const HudPlan& plan) {
    engine::GameObject& card =
        ui.panel("hudLeft", nullptr,
                 {kTopLeft, {kCardMargin, kCardMargin}, {plan.leftWidth, 196.0f}, kTopLeft},
                 kCardColor)
            .gameObject();
    CardRows rows(ui, card, plan, plan.leftWidth);
    const float k = rows.k();
    c.laps = rows.label("laps", 10.0f, 44.0f, text(36.0f, kWhite, true));
    c.track_time = rows.label("track_time", 2.0f, 32.0f, text(26.0f));
    c.timerText = rows.label("timerText", 2.0f, 28.0f, text(22.0f, kSoft));
    c.lapTopScoreText = rows.label("lapTopScoreText", 2.0f, 26.0f, text(19.0f, kSoft));

    // The three target times, slowest first, each beside a gold star (under it where the
    // card is too narrow for both).
    engine::Label** targets[] = {&c.star1Score, &c.star2Score, &c.star3Score};
    const float slot = rows.inner() / 3.0f;
    const float star = kStarIcon * k;
    if (plan.targetsStacked) {
        rows.next(7.0f, kStarIcon, 0.0f);
        const float starTop = rows.top();
        rows.next(2.0f, 28.0f, kTargetSize);
        for (int n = 0; n < 3; ++n) {
            const std::string number = std::to_string(n + 1);
            const float x = rows.padding() + slot * static_cast<float>(n);
            ui.image("targetStar" + number, &card,
                     {kTopLeft, {x + (slot - star) * 0.5f, starTop}, {star, star}, kTopLeft},
                     "star_full", kGold);
            *targets[n] = rows.place("star" + number + "Score", x, slot,
                                     {kTargetSize, kWhite, TextAlign::Center, false});
        }
    } else {
        rows.next(7.0f, 28.0f, kTargetSize);
        for (int n = 0; n < 3; ++n) {
            const std::string number = std::to_string(n + 1);
            const float x = rows.padding() + slot * static_cast<float>(n);
            ui.image(
                "targetStar" + number, &card,
                {kTopLeft, {x, rows.top() + (rows.height() - star) * 0.5f}, {star, star}, kTopLeft},
                "star_full", kGold);
            *targets[n] = rows.place("star" + number + "Score", x + star + 3.0f * k,
                                     slot - star - 5.0f * k, text(kTargetSize));
        }
    }
    rows.close(15.0f);
}

void buildSpeedCard(UiBuilder& ui, CarController& c, const HudPlan& plan) {
    const float right = -(kCardMargin + plan.pause + kPauseClearance);
    engine::GameObject& card =
        ui.panel("hudRight", nullptr,
                 {kTopRight, {right, kCardMargin}, {plan.rightWidth, 170.0f}, kTopRight},
                 kCardColor)
            .gameObject();
    CardRows rows(ui, card, plan, plan.rightWidth);
    const float k = rows.k();
    c.speedText = rows.label("speedText", 10.0f, 44.0f, text(30.0f, kWhite, true));
    // "Damage" as wide as it is drawn, the bar in the rest of the row.
    rows.next(4.0f, 24.0f, 16.0f);
    const float caption = std::max(80.0f * k, textWidth("Damage", rows.font(16.0f)));
    rows.place("damageCaption", rows.padding(), caption, text(16.0f, kSoft))->setText("Damage");
    const float barHeight = 18.0f * k;
    const float barX = rows.padding() + caption + 2.0f * k;
    c.damageSlider = &ui.bar("damageSlider", &card,
                             {kTopLeft,
                              {barX, rows.top() + (rows.height() - barHeight) * 0.5f},
                              {rows.padding() + rows.inner() - barX, barHeight},
                              kTopLeft});
    c.damageSlider->fillColor = kDamageFill;
    c.damageSlider->setMinValue(0.0f);
    c.driftText = rows.label("driftText", 8.0f, 30.0f, text(24.0f));
    c.driftTopScoreText = rows.label("driftTopScoreText", 4.0f, 26.0f, text(19.0f));
    rows.close(20.0f);
}

// A touch control drawn by its icon: its whole square is the hit area and it never gets
// smaller than Theme::kTouchMm on the display. A pointer that went down on it stays with it
// when the thumb slides off.
engine::Button& touchControl(UiBuilder& ui, const char* name, const char* sprite,
                             const UiPlacement& at) {
    engine::Image& image = ui.image(name, nullptr, at, sprite, kPedalTint);
    engine::GameObject& object = image.gameObject();
    UiBuilder::rectOf(object).minPhysicalMm = Theme::kTouchMm;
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
    // A pedal grown to a thumb's size keeps its gap to the next one.
    const float pedalSize = std::max(
        RaceHud::kPedalSize, ui.screen().engine().ui().millimetresToCanvas(Theme::kTouchMm));
    const float outer = RaceHud::kEdgeMargin + pedalSize + RaceHud::kPedalGap;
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
    const HudPlan plan = planHud(screen.engine().ui());
    buildLapCard(ui, controller, plan);
    buildSpeedCard(ui, controller, plan);
    buildControls(ui, controller);
}
