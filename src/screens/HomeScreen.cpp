#include "screens/HomeScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UiSystem.h"
#include "frontend/CarCardView.h"
#include "frontend/Car_Select.h"
#include "frontend/Car_Stats.h"
#include "frontend/StripCardLift.h"
#include "screens/PriceLook.h"
#include "screens/ScreenSound.h"
#include "screens/SoundSwitch.h"
#include "screens/Theme.h"
#include "screens/UiBuilder.h"

namespace {

constexpr float kCardSpacing = 280.0f;
constexpr float kStripCentreY = 292.0f;
constexpr float kStripHeight = 300.0f;
constexpr float kEdge = 40.0f;  // header items from the screen's sides
constexpr float kHeaderTop = 22.0f;
constexpr float kItemGap = 20.0f;  // between header items, and beside the figures
constexpr float kRowGap = 4.0f;    // between the header's lines
constexpr float kCashWidth = 440.0f;
constexpr float kSwitchText = 24.0f;
constexpr float kCaptionInsets = 16.0f;  // a button's caption box inside its edges
// The figures and the race button either side of the centre, off the bottom edge.
constexpr float kBottomRowSide = 440.0f;
constexpr float kBottomEdge = 28.0f;
constexpr engine::Vec2 kCardSize{236.0f, 270.0f};

// The four figure rows: caption, bar field, fill colour.
struct StatRow {
    const char* caption;
    // A pointer to member, so the row loop can store each new bar in its own controller field.
    engine::Bar* Car_Select::*bar;
    const char* name;
    engine::Color fill;
};
constexpr StatRow kStatRows[] = {
    {"Speed", &Car_Select::speedBar, "speedBar", Theme::kSpeedFill},
    {"Handling", &Car_Select::accelBar, "accelBar", Theme::kHandlingFill},
    {"Traction", &Car_Select::tractBar, "tractBar", Theme::kTractionFill},
    {"Damage", &Car_Select::damageBar, "damageBar", Theme::kDamageFill},
};

constexpr float kStatsWidth = 560.0f;
constexpr float kStatsHeight = 214.0f;
constexpr float kStatsSide = 20.0f;        // the panel's texts from its sides
constexpr float kStatsEnd = 8.0f;          // ... and from its top and bottom, stacked
constexpr float kLeastBarBeside = 220.0f;  // shorter beside its texts, a bar reads as a stub
constexpr float kLeastBottomEdge = 8.0f;   // how far stacked figures may grow downwards
constexpr float kGaugeHeight = 8.0f;
constexpr float kGaugeGap = 3.0f;    // a gauge under its texts
constexpr float kColumnGap = 16.0f;  // between stacked columns
constexpr float kCellGap = 8.0f;     // between stacked rows

// Where the figure rows go. As designed, each row is caption, bar and figure side by side;
// where the readable texts leave the bar too short to read (a small dense phone), the bar
// lies under its caption and figure as a thin gauge, in one column where the four rows fit
// the panel's height (grown downwards into the bottom margin), else in two.
struct StatsLayout {
    struct Cell {
        engine::Vec2 caption, bar, figure;  // each box's left middle
    };
    bool stacked = false;
    int columns = 1;
    bool oneLine = true;  // stacked: the caption and the figure share a line
    float captionW = 0, figureW = 0, figureH = 0, line = 0, barX = 0, barW = 0, barH = 26;
    float cellW = 0, cellH = 0, height = kStatsHeight, bottomEdge = kBottomEdge;

    Cell cell(std::size_t i) const {
        const float n = static_cast<float>(i);
        if (!stacked) {
            const float y = 36.0f + 48.0f * n;
            return {{kStatsSide, y}, {barX, y}, {kStatsWidth - 18.0f - figureW, y}};
        }
        const auto col = static_cast<float>(i % static_cast<std::size_t>(columns));
        const auto row = static_cast<float>(i / static_cast<std::size_t>(columns));
        const float left = kStatsSide + col * (cellW + kColumnGap);
        const float top = kStatsEnd + row * (cellH + kCellGap);
        const float middle = top + line * 0.5f;
        const engine::Vec2 figure = oneLine ? engine::Vec2{left + cellW - figureW, middle}
                                            : engine::Vec2{left, middle + line};
        const float textLines = oneLine ? 1.0f : 2.0f;
        return {{left, middle},
                {left, top + textLines * line + kGaugeGap + kGaugeHeight * 0.5f},
                figure};
    }
};

StatsLayout statsLayout(const UiBuilder& ui, float readableText) {
    StatsLayout l;
    l.captionW = std::max(128.0f, ui.boldTextWidth("Handling", 24) + 8.0f);
    l.figureW = std::max(90.0f, ui.boldTextWidth("00 / 00", 22) + 6.0f);
    l.line = std::max(34.0f, readableText * 1.1f);
    l.figureH = std::max(30.0f, l.line - 4.0f);
    l.barX = kStatsSide + l.captionW + 4.0f;
    l.barW = kStatsWidth - 18.0f - l.figureW - 10.0f - l.barX;
    if (l.barW >= kLeastBarBeside) return l;

    // Stacked, a text's box is as tall as its line and no taller.
    l.stacked = true;
    l.line = std::max(30.0f, readableText * 1.04f);
    l.barH = kGaugeHeight;
    l.figureH = l.line;
    const float tallest = kStatsHeight + kBottomEdge - kLeastBottomEdge;
    for (int columns = 1; columns <= 2; ++columns) {
        l.columns = columns;
        l.cellW = (kStatsWidth - 2.0f * kStatsSide - static_cast<float>(columns - 1) * kColumnGap) /
                  static_cast<float>(columns);
        l.oneLine = l.captionW + kColumnGap + l.figureW <= l.cellW;
        l.cellH = (l.oneLine ? 1.0f : 2.0f) * l.line + kGaugeGap + kGaugeHeight;
        const float rows = 4.0f / static_cast<float>(columns);
        l.height = 2.0f * kStatsEnd + rows * l.cellH + (rows - 1.0f) * kCellGap;
        if (l.height <= tallest) break;
    }
    l.barX = kStatsSide;
    l.barW = l.cellW;
    // Taller than designed, the panel keeps its top and takes from the bottom margin.
    l.bottomEdge =
        std::max(kLeastBottomEdge, kBottomEdge - std::max(0.0f, l.height - kStatsHeight));
    return l;
}

}  // namespace

void buildHomeScreen(engine::Screen& screen) {
    using engine::TextAlign;
    UiBuilder ui(screen);
    screen.setBackground(Theme::kBackground);
    auto& controller = screen.createObject("Car_Select");
    auto& cs = controller.addComponent<Car_Select>();

    // The header: the title, "+ $1000" and the sound switch flow left to right at their
    // sizes as drawn here, the cash right-aligned on the same line. The row keeps its place
    // when it clears the strip, else it is centred above it; where a thumb's width is taller
    // than the whole header, it keeps its designed line.
    const float canvasWidth = screen.engine().ui().canvasSize().x;
    const float stripTop = kStripCentreY - kStripHeight * 0.5f;
    const float touchRow = ui.touchSize(60.0f);
    const bool rowFits = touchRow <= stripTop - 2.0f * kRowGap;
    const float rowHeight = rowFits ? touchRow : 60.0f;
    float rowTop = kHeaderTop;
    if (rowFits && rowTop + rowHeight > stripTop - kRowGap) rowTop = (stripTop - rowHeight) * 0.5f;
    const float rowMiddle = rowTop + rowHeight * 0.5f;
    ui.label("title", nullptr, {{0, 0}, {kEdge, rowMiddle}, {240, 60}, {0, 0.5f}},
             {46, Theme::kText, TextAlign::Left, true}, "Garage");
    cs.cash = &ui.label("cash", nullptr, {{1, 0}, {-kEdge, rowMiddle}, {kCashWidth, 56}, {1, 0.5f}},
                        {38, Theme::kGold, TextAlign::Right, true});
    constexpr float kMoreCashLeft = 300.0f;
    // Where a thumb-tall header would run into the strip, "+ $1000" stands on the bottom row
    // right of the race button, when there is room.
    const float moreCashW =
        std::max(ui.touchSize(170.0f), ui.boldTextWidth("+ $1000", 24) + kCaptionInsets);
    const bool moreCashBelow =
        !rowFits && canvasWidth * 0.5f - kBottomRowSide - kItemGap - moreCashW >= kEdge;
    const UiPlacement moreCashAt =
        moreCashBelow ? UiPlacement{{0.5f, 1},
                                    {kBottomRowSide + kItemGap, -kBottomEdge},
                                    {moreCashW, 60},
                                    {0, 1}}
                      : UiPlacement{{0, 0}, {kMoreCashLeft, rowTop}, {170, 60}, {0, 0}};
    ui.button(
        "Settings_Clicked", nullptr, moreCashAt, "+ $1000", [&cs] { cs.Settings_Clicked(); },
        Theme::kQuiet, 24);

    // The car strip.
    const UiBuilder::Strip strip = ui.strip(nullptr, kStripCentreY, kStripHeight);
    std::vector<StripCardLift*> lifts;
    cs.scrollpanel = &strip.scroller->gameObject();
    cs.panel = strip.content;
    cs.center = strip.center;
    strip.scroller->onDragBegin = [&cs] { cs.StartDrag(); };
    strip.scroller->onDragEnd = [&cs] { cs.EndDrag(); };
    // A card's two texts one readable line high.
    const float cardLine = std::max(40.0f, screen.engine().ui().readableTextSize(28) * 1.2f);
    for (int i = 0; i < Car_Select::carCount; ++i) {
        const std::string number = std::to_string(i + 1);
        auto& card = ui.plainPanel("Button_Car_" + number, &strip.content->gameObject(),
                                   {{0.5f, 0.5f}, {i * kCardSpacing, 0}, kCardSize}, Theme::kCard);
        auto& object = card.gameObject();
        cs.bttn.push_back(&object.addComponent<engine::Button>());
        auto& lift = object.addComponent<StripCardLift>();
        lifts.push_back(&lift);
        lift.center = strip.center;
        lift.spacing = kCardSpacing;
        lift.restColor = Theme::kCard;
        lift.liftedColor = Theme::kCardLifted;
        ui.label("Car_Name_" + number, &object, {{0.5f, 0}, {0, 30}, {200, cardLine}},
                 {28, Theme::kInk, TextAlign::Center, true}, "Car " + number);
        ui.image("Car_Picture_" + number, &object, {{0.5f, 0.5f}, {0, 2}, {96, 160}},
                 "car_" + std::to_string(i));
        auto& view = object.addComponent<CarCardView>();
        view.controller = &cs;
        view.index = i;
        view.price =
            &ui.label("Car_Price_" + number, &object, {{0.5f, 1}, {0, -30}, {200, cardLine}},
                      {28, Theme::kInk, TextAlign::Center, true});
        view.lockMark =
            &ui.image("Car_Lock_" + number, &object, {{1, 0}, {-30, 30}, {36, 36}}, "lock");
    }

    // The centred car's figures, centred as a group with the buttons on any aspect.
    const StatsLayout layout = statsLayout(ui, screen.engine().ui().readableTextSize(24));
    auto& stats = ui.plainPanel(
        "stats", nullptr,
        {{0.5f, 1}, {-kBottomRowSide, -layout.bottomEdge}, {kStatsWidth, layout.height}, {0, 1}},
        Theme::kPanel);
    stats.gameObject().addComponent<Car_Stats>();
    cs.slideleft = &UiBuilder::rectOf(ui.group(
        "slideleft", &stats.gameObject(), {{0, 0}, {layout.barX, 0}, {layout.barW, 4}, {0, 0}}));
    for (std::size_t i = 0; i < std::size(kStatRows); ++i) {
        const StatRow& row = kStatRows[i];
        const StatsLayout::Cell c = layout.cell(i);
        ui.label(std::string(row.name) + "Caption", &stats.gameObject(),
                 {{0, 0}, c.caption, {layout.captionW, layout.line}, {0, 0.5f}},
                 {24, Theme::kMuted, TextAlign::Left, true}, row.caption);
        cs.*row.bar = &ui.barWithFigure(
            row.name, &stats.gameObject(), {{0, 0}, c.bar, {layout.barW, layout.barH}, {0, 0.5f}},
            row.fill, {{0, 0}, c.figure, {layout.figureW, layout.figureH}, {0, 0.5f}});
    }

    auto& race = ui.button(
        "raceButton", nullptr, {{0.5f, 1}, {kBottomRowSide, -kBottomEdge}, {300, 124}, {1, 1}}, "",
        [&cs] { cs.start_race(); }, Theme::kGo, 34);
    cs.raceButton = &race;
    race.gameObject().addComponent<PriceLook>().price = [&cs, &race]() -> std::optional<float> {
        const auto i = static_cast<std::size_t>(cs.current_car_index);
        if (race.gameObject().tag() != "Buy_Car" || i >= cs.cars.size()) return std::nullopt;
        return static_cast<float>(cs.cars[i].unlockcost);
    };
    auto& upgrade = ui.button(
        "upgradeButton", nullptr, {{0.5f, 1}, {kBottomRowSide, -166}, {300, 76}, {1, 1}}, "Upgrade",
        [&cs] { cs.open_Upgrade_Screen(); }, Theme::kAction, 30);
    cs.upgradeButton = &upgrade;

    // The sound switch follows "+ $1000" on the header row; where it would meet the cash
    // (a 4:3 screen) it wraps under the title, and where neither line clears the strip (a
    // thumb's width is most of a small dense phone's header) it sits beside the figures.
    const float switchWidth = std::max(
        ui.touchSize(200.0f), std::max(ui.boldTextWidth(SoundSwitch::caption(true), kSwitchText),
                                       ui.boldTextWidth(SoundSwitch::caption(false), kSwitchText)) +
                                  kCaptionInsets);
    const float switchHeight = ui.touchSize(54.0f);
    const float rowLeft = kMoreCashLeft + ui.touchSize(170.0f) + kItemGap;
    const float cashLeft = canvasWidth - kEdge - kCashWidth;
    const float underTitle = rowTop + rowHeight + kRowGap;
    engine::Vec2 anchor{0, 0}, position{rowLeft, rowMiddle}, pivot{0, 0.5f};
    if (!rowFits || rowLeft + switchWidth + kItemGap > cashLeft) {
        if (underTitle + switchHeight <= stripTop - 2.0f) {
            position = {kEdge, underTitle};
            pivot = {0, 0};
        } else {
            anchor = {0.5f, 1};
            position = {-kBottomRowSide - kItemGap, -kBottomEdge};
            pivot = {1, 1};
        }
    }
    auto& sound = ui.button("soundToggle", nullptr, {anchor, position, {switchWidth, 54.0f}, pivot},
                            "", {}, Theme::kQuiet, kSwitchText);
    ScreenSound::makeSwitch(sound);

    // The centred card rises only as far as the header lets it: on a phone whose thumb-sized
    // header reaches down to the strip, it grows in place instead of riding over a control.
    float headerBottom = rowMiddle + 30.0f;
    if (!moreCashBelow) headerBottom = std::max(headerBottom, rowTop + ui.touchSize(60.0f));
    if (anchor.y == 0.0f)
        headerBottom = std::max(headerBottom, position.y + switchHeight * (1.0f - pivot.y));
    for (StripCardLift* lift : lifts) {
        const float restTop = kStripCentreY - kCardSize.y * (1.0f + lift->grow) * 0.5f;
        lift->lift = std::clamp(restTop - kRowGap - headerBottom, 0.0f, lift->lift);
    }
}
