#include "screens/LevelSelectScreen.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UiSystem.h"
#include "frontend/Car_Select.h"
#include "frontend/Level_Slide.h"
#include "frontend/StripCardLift.h"
#include "screens/CardInk.h"
#include "screens/PriceLook.h"
#include "screens/RaceScreen.h"
#include "screens/Theme.h"
#include "screens/TrackMap.h"
#include "screens/UiBuilder.h"
#include "screens/UnearnedStarCover.h"

namespace {

constexpr float kCardSpacing = 330.0f;
constexpr engine::Vec2 kCardSize{300.0f, 330.0f};
constexpr float kStripCentreY = 345.0f;  // the designed strip, under the header

using engine::TextAlign;

// One track card. The controller finds its texts and pictures by their order in the
// card's hierarchy: labels title, laps, best lap, best race, stars to unlock, next target;
// pictures backdrop, three stars, lock.
// Where a card's texts go: designed for a desktop, restacked on a small phone where text
// at its least readable size needs a wider, taller card.
struct CardLayout {
    engine::Vec2 size = kCardSize;
    float spacing = kCardSpacing;
    float titleY = 64, lapsY = 94, bestLapY = 122, bestTrackY = 148, mapY = 28;
    float rowH = 26, wideRowH = 40, titleH = 30;
    float unlockY = -70, nextY = -36;
    float starsY = 50, lockY = -40;

    // The longest line the controller writes, at the least readable size.
    static float longestLineWidth(const UiBuilder& ui) {
        return ui.boldTextWidth("Fastest Track Time: 00:00:00", 18.0f) * (0.6f / 0.66f) + 40.0f;
    }

    // The designed card, widened where the least readable text is larger than designed.
    static CardLayout designed(const UiBuilder& ui) {
        CardLayout c;
        if (ui.screen().engine().ui().readableTextSize(18.0f) <= 18.0f) return c;
        c.size.x = std::max(kCardSize.x, longestLineWidth(ui));
        c.spacing = std::max(kCardSpacing, c.size.x * (1.0f + StripCardLift{}.grow * 0.5f) + 30.0f);
        return c;
    }

    // Every line one text high, the map title on top and the two targets at the foot.
    static CardLayout stacked(const UiBuilder& ui, float height) {
        CardLayout c;
        const float em = ui.screen().engine().ui().readableTextSize(18.0f);
        const float line = em * 1.3f;
        const float width = std::max(kCardSize.x, longestLineWidth(ui));
        // The centre card grows and lifts: its neighbours keep clear of it.
        const StripCardLift lift;
        c.size = {width, (height * 0.5f - lift.lift - 4.0f) / (0.5f + lift.grow * 0.5f)};
        c.spacing = width * (1.0f + lift.grow * 0.5f) + 30.0f;
        c.titleH = line;
        c.rowH = line;
        c.wideRowH = line;
        c.mapY = 10.0f + line * 0.5f;
        c.titleY = c.mapY + line;
        c.lapsY = c.titleY + line;
        c.bestLapY = c.lapsY + line;
        c.bestTrackY = c.bestLapY + line;
        c.nextY = -(10.0f + line * 0.5f);
        c.unlockY = c.nextY - line;
        // The stars in what is left between the texts.
        const float top = c.bestTrackY + line * 0.5f;
        const float bottom = c.size.y + c.unlockY - line * 0.5f;
        c.starsY = (top + bottom) * 0.5f - c.size.y * 0.5f;
        c.lockY = c.starsY;
        return c;
    }
};

engine::GameObject& trackCard(UiBuilder& ui, engine::GameObject& content, int index, Car_Select& cs,
                              const std::string& mapTitle, const CardLayout& L) {
    const std::string number = std::to_string(index + 1);
    auto& backdrop = ui.plainPanel("Button_Level_" + number, &content,
                                   {{0.5f, 0.5f}, {index * L.spacing, 0}, L.size}, Theme::kCard);
    auto& card = backdrop.gameObject();
    auto& button = card.addComponent<engine::Button>();
    button.onClick = [&cs] { cs.Level_Clicked(); };
    const std::string id = "_" + number;
    // The map's own name heads every card, locked or not; the controller's texts follow.
    const float w = L.size.x - 30.0f;
    ui.label("Level_Title" + id, &card, {{0.5f, 0}, {0, L.titleY}, {w, L.titleH}},
             {22, Theme::kInk, TextAlign::Center, true});
    ui.label("Level_Laps" + id, &card, {{0.5f, 0}, {0, L.lapsY}, {w, L.rowH}}, {20, Theme::kInk});
    ui.label("Level_Best_Lap" + id, &card, {{0.5f, 0}, {0, L.bestLapY}, {w + 10, L.rowH}},
             {18, Theme::kInk});
    ui.label("Level_Best_Track" + id, &card, {{0.5f, 0}, {0, L.bestTrackY}, {w + 10, L.rowH}},
             {18, Theme::kInk});
    // Written on cards still to unlock: dimmed while the stars are short, light once they
    // are enough, so its colour follows the card's.
    auto& unlock =
        ui.label("Level_Unlock" + id, &card, {{0.5f, 1}, {0, L.unlockY}, {w + 10, L.wideRowH}},
                 {26, Theme::kText, TextAlign::Center, true});
    ui.label("Level_Next" + id, &card, {{0.5f, 1}, {0, L.nextY}, {w + 10, L.wideRowH - 6}},
             {22, Theme::kInk, TextAlign::Center, true});
    auto& map = ui.label("Level_Map" + id, &card, {{0.5f, 0}, {0, L.mapY}, {w + 10, L.wideRowH}},
                         {28, Theme::kInk, TextAlign::Center, true}, mapTitle);
    for (engine::Label* label : {&unlock, &map}) {
        auto& ink = label->gameObject().addComponent<CardInk>();
        ink.card = &button;
        ink.onLight = Theme::kInk;
        ink.onDim = Theme::kText;
    }
    engine::Image* stars[3] = {};
    for (int s = 0; s < 3; ++s)
        stars[s] = &ui.image("Level_Star_" + std::to_string(s + 1) + id, &card,
                             {{0.5f, 0.5f}, {(s - 1) * 64.0f, L.starsY}, {56, 56}}, "star_full");
    ui.image("Level_Lock" + id, &card, {{0.5f, 0.5f}, {0, L.lockY}, {96, 96}}, "lock");
    // After the lock: the controller reads the card's pictures by their order.
    for (int s = 0; s < 3; ++s) {
        auto& cover = ui.image("Level_Star_" + std::to_string(s + 1) + id + "_unearned", &card,
                               {{0.5f, 0.5f}, {(s - 1) * 64.0f, L.starsY}, {56, 56}}, "star_empty");
        cover.color.a = 0.0f;
        cover.gameObject().addComponent<UnearnedStarCover>().star = stars[s];
    }
    return card;
}

// The name a track's map gives itself; empty when it cannot be read (the race screen says
// why when it is chosen).
std::string mapTitle(engine::Screen& screen, int level) {
    return readTrackTitle(screen.engine().files(), RaceScreen::trackFile(level));
}

// The rules page, shown by sliding the strip aside.
// Breaks a rule at spaces into lines of at most `columns` characters.
std::string wrapped(const std::string& text, std::size_t columns) {
    std::string out, line, word;
    std::istringstream words(text);
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

// `left` and `right` are kept clear for the controls standing beside it; there the rules
// wrap to keep their readable size.
void helpPage(UiBuilder& ui, engine::GameObject& page, float left, float right) {
    const engine::UiSystem& system = ui.screen().engine().ui();
    const bool between = left + right > 0.0f;
    // As wide as the screen allows: the longest rule then keeps its designed size.
    const float room = system.canvasSize().x - left - right;
    const float width = between ? room : std::clamp(room - 80.0f, 860.0f, 1200.0f);
    const float em = system.readableTextSize(24);
    const auto columns = static_cast<std::size_t>((width - 80.0f) / (em * 0.6f));
    const char* rules[] = {
        "Race a track against the clock: beat its target times to earn stars.",
        "A lap counts only after all four checkpoints, in order.",
        "Drift for score: every 20 points of drift pays $1, each new star $1500.",
        "Stars unlock new tracks: tap a locked track's card.",
        between ? "Or buy the centred track with cash through the button on the right."
                : "Or buy the centred track with cash through the button below.",
        "Spend cash in the garage on new cars and upgrades.",
    };
    std::vector<std::string> lines;
    float height = 40.0f;
    for (const char* rule : rules) {
        lines.push_back(between ? wrapped(rule, columns) : rule);
        const auto rows = 1 + std::count(lines.back().begin(), lines.back().end(), '\n');
        height += between ? static_cast<float>(rows) * em * 1.2f + 8.0f : 56.0f;
    }
    height = between ? height : 400.0f;
    auto& box = ui.plainPanel(
        "help_panel", &page,
        {{0.5f, 0.5f}, {(left - right) * 0.5f, between ? 0.0f : 10.0f}, {width, height}},
        Theme::kPanel);
    float y = between ? 20.0f : 40.0f;
    for (const std::string& line : lines) {
        const auto rows = 1 + std::count(line.begin(), line.end(), '\n');
        const float h = between ? static_cast<float>(rows) * em * 1.2f : 40.0f;
        ui.label("help_line", &box.gameObject(),
                 {{0, 0}, {40, y + h * 0.5f}, {width - 80.0f, h}, {0, 0.5f}},
                 {24, Theme::kText, TextAlign::Left}, line);
        y += between ? h + 8.0f : 56.0f;
    }
}

}  // namespace

void buildLevelSelectScreen(engine::Screen& screen) {
    UiBuilder ui(screen);
    screen.setBackground(Theme::kBackground);
    const engine::Vec2 canvas = screen.engine().ui().canvasSize();
    auto& controller = screen.createObject("Car_Select");
    auto& cs = controller.addComponent<Car_Select>();

    // The two pages and the three points they slide between.
    auto& slide = controller.addComponent<Level_Slide>();
    slide.right = &ui.group("slide_right", nullptr, {{1.5f, 0.5f}, {0, 0}, {0, 0}});
    slide.center = &ui.group("slide_center", nullptr, {{0.5f, 0.5f}, {0, 0}, {0, 0}});
    slide.left = &ui.group("slide_left", nullptr, {{-0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& tracksPage = UiBuilder::rectOf(ui.group("obj1", nullptr, {{0.5f, 0.5f}, {0, 0}, {0, 0}}));
    tracksPage.stretch({0, 0}, {1, 1});
    auto& helpPageRect =
        UiBuilder::rectOf(ui.group("obj2", nullptr, {{0.5f, 0.5f}, {0, 0}, {0, 0}}));
    helpPageRect.stretch({0, 0}, {1, 1});
    helpPageRect.anchoredPosition.x = canvas.x;
    slide.obj1 = &tracksPage.gameObject();
    slide.obj2 = &helpPageRect.gameObject();

    // Sizes as drawn on this display: buttons grow to a thumb's width on a dense one.
    const engine::UiSystem& system = screen.engine().ui();
    const float touch = system.millimetresToCanvas(Theme::kTouchMm);
    const float headerH = std::max(60.0f, touch);
    const float starsRight = 32.0f + std::max(100.0f, touch) + 12.0f;
    // The page tabs: in the header's middle where it is wide enough, else a row below it.
    const float tabW = std::max(190.0f, touch);
    const float headerLeft = 232.0f + 200.0f + 12.0f;
    const float headerRight = canvas.x - (starsRight + 96 + 56 + 12);
    const bool tabsInHeader =
        2.0f * tabW + 10.0f <=
        std::min(canvas.x * 0.5f - headerLeft, headerRight - canvas.x * 0.5f) * 2.0f;
    // On a small phone a header of thumb-sized controls (the designed ones are 60 to 100
    // tall) leaves no room above the strip: the controls stand in a column on each side and
    // the strip takes the height between.
    const bool sideColumns = touch > 100.0f;
    const float margin = 22.0f, gap = 12.0f;
    const float leftW = std::max(
        {touch, ui.boldTextWidth("< Garage", 26) + 30.0f, ui.boldTextWidth("How to", 24) + 30.0f});
    // As wide as Race's longest caption ("Unlock" over a price).
    const float rightW = std::max(touch, ui.boldTextWidth("$00000", 36) + 40.0f);
    const float stripTop = margin;
    // The strip's centre marker hangs below it.
    const float stripBottom = canvas.y - 40.0f;
    const UiBuilder::Strip strip =
        sideColumns ? ui.strip(&tracksPage.gameObject(), (stripTop + stripBottom) * 0.5f,
                               stripBottom - stripTop)
                    : ui.strip(&tracksPage.gameObject(), kStripCentreY, 360.0f);
    const CardLayout cardLayout =
        sideColumns ? CardLayout::stacked(ui, stripBottom - stripTop) : CardLayout::designed(ui);
    if (sideColumns) {
        auto* area = strip.scroller->gameObject().getComponent<engine::RectTransform>();
        const float left = margin + leftW + gap, right = margin + rightW + gap;
        area->sizeDelta.x = -(left + right);
        area->anchoredPosition.x = (left - right) * 0.5f;
    }
    cs.scrollpanel = &strip.scroller->gameObject();
    slide.stripArea = strip.scroller->gameObject().getComponent<engine::RectTransform>();
    slide.stripContent = strip.content;
    cs.panel = strip.content;
    cs.center = strip.center;
    strip.scroller->onDragBegin = [&cs] { cs.StartDrag(); };
    strip.scroller->onDragEnd = [&cs] { cs.EndDrag(); };
    for (int i = 0; i < Car_Select::levelCount; ++i) {
        auto& card =
            trackCard(ui, strip.content->gameObject(), i, cs, mapTitle(screen, i + 1), cardLayout);
        cs.bttn.push_back(card.getComponent<engine::Button>());
        auto& lift = card.addComponent<StripCardLift>();
        lift.center = strip.center;
        lift.spacing = cardLayout.spacing;
        lift.restColor = Theme::kCard;
        lift.liftedColor = Theme::kCardLifted;
        if (!sideColumns) {
            // The centred card rises only as far as the header and the tabs under it let it.
            const float above =
                22.0f + headerH + (tabsInHeader ? 0.0f : 8.0f + std::max(52.0f, touch));
            const float restTop = kStripCentreY - cardLayout.size.y * (1.0f + lift.grow) * 0.5f;
            lift.lift = std::clamp(restTop - 4.0f - above, 0.0f, lift.lift);
        }
    }
    // This screen's design supplies the strip's distance tables, one entry per card.
    cs.distance.assign(cs.bttn.size(), 0.0f);
    cs.distReposition.assign(cs.bttn.size(), 0.0f);
    if (sideColumns)
        helpPage(ui, helpPageRect.gameObject(), margin + leftW + gap, margin + rightW + gap);
    else
        helpPage(ui, helpPageRect.gameObject(), 0.0f, 0.0f);

    // Header: back, title, the two page tabs, the star total and a star for testing.
    // Beside the strip on a small phone: back and the tabs on the left, the title, the star
    // total, "+1" and Race on the right.
    const float rightX = canvas.x - margin - rightW;
    const engine::Vec2 backAt = sideColumns ? engine::Vec2{margin, margin} : engine::Vec2{32, 22};
    ui.button(
        "backClicked", nullptr, {{0, 0}, backAt, {sideColumns ? leftW : 180.0f, 60}, {0, 0}},
        "< Garage", [&cs] { cs.backClicked(); }, Theme::kQuiet, 26);
    const float titleH = system.readableTextSize(44) * 1.3f;
    ui.label("title", nullptr,
             {{0, 0},
              sideColumns ? engine::Vec2{rightX, margin} : engine::Vec2{232, 22},
              {sideColumns ? rightW : 200.0f, sideColumns ? titleH : 60.0f},
              {0, 0}},
             {44, Theme::kText, TextAlign::Left, true}, "Tracks");
    const float starsY = sideColumns ? margin + titleH + 8.0f : 22.0f;
    const float starsH = sideColumns ? system.readableTextSize(40) * 1.3f : 60.0f;
    const float plusY = starsY + starsH + gap;
    ui.button(
        "up_stars", nullptr,
        {{1, 0},
         {-(sideColumns ? margin : 32.0f), sideColumns ? plusY : 22.0f},
         {sideColumns ? rightW : 100.0f, 60},
         {1, 0}},
        "+1", [&cs] { cs.up_stars(); }, Theme::kQuiet, 28);
    // The star total right-aligned just left of "+1" (above it in a column), its star before it.
    const float totalRight = sideColumns ? margin : starsRight;
    cs.Starstxt = &ui.label(
        "Starstxt", nullptr,
        {{1, 0}, {-totalRight, starsY}, {sideColumns ? rightW - 70.0f : 96.0f, starsH}, {1, 0}},
        {40, Theme::kGold, TextAlign::Right, true});
    ui.image("stars_icon", nullptr,
             {{1, 0},
              sideColumns ? engine::Vec2{-(canvas.x - rightX - 30.0f), starsY + starsH * 0.5f}
                          : engine::Vec2{-(starsRight + 96 + 30), 52},
              {52, 52}},
             "star_full", Theme::kStarEarned);

    const float tabY = tabsInHeader ? 22.0f + headerH * 0.5f
                                    : 22.0f + headerH + 8.0f + std::max(52.0f, touch) * 0.5f;
    const float tabX = tabW * 0.5f + 5.0f;
    // In a column: under back, one below the other, as wide as back.
    const engine::Vec2 tracksTabAt =
        sideColumns ? engine::Vec2{margin + leftW * 0.5f, margin + touch + gap + touch * 0.5f}
                    : engine::Vec2{-tabX, tabY};
    const engine::Vec2 helpTabAt = sideColumns
                                       ? engine::Vec2{tracksTabAt.x, tracksTabAt.y + touch + gap}
                                       : engine::Vec2{tabX, tabY};
    const engine::Vec2 tabAnchor = sideColumns ? engine::Vec2{0, 0} : engine::Vec2{0.5f, 0};
    const engine::Vec2 tabSize = sideColumns ? engine::Vec2{leftW, 52} : engine::Vec2{190, 52};
    slide.btright = &ui.button(
        "btright", nullptr, {tabAnchor, tracksTabAt, tabSize}, "Tracks",
        [&slide] { slide.right_click(); }, Theme::kAction, 24);
    slide.btleft = &ui.button(
        "btleft", nullptr, {tabAnchor, helpTabAt, tabSize},
        sideColumns ? "How to\nplay" : "How to play", [&slide] { slide.left_click(); },
        Theme::kAction, 24);

    const engine::Vec2 raceCorner = sideColumns ? engine::Vec2{1, 1} : engine::Vec2{0.5f, 1};
    auto& race = ui.button(
        "raceButton", nullptr,
        {raceCorner,
         {sideColumns ? -margin : 0.0f, sideColumns ? -margin : -28.0f},
         {sideColumns ? rightW : 320.0f, 110},
         raceCorner},
        "Race", [&cs] { cs.start_race(); }, Theme::kGo, 36);
    cs.raceButton = &race;
    race.gameObject().addComponent<PriceLook>().price = [&cs, &race]() -> std::optional<float> {
        const auto i = static_cast<std::size_t>(cs.current_level_index);
        if (race.gameObject().tag() != "Buy_Level" || i >= cs.levels.size()) return std::nullopt;
        return static_cast<float>(cs.levels[i].unlockCost());
    };
}
