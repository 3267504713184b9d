#include "screens/LevelSelectScreen.h"

#include <algorithm>
#include <string>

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
#include "screens/MenuWidgets.h"
#include "screens/PriceLook.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"
#include "screens/UnearnedStarCover.h"

namespace {

constexpr float kCardSpacing = 330.0f;
constexpr engine::Vec2 kCardSize{300.0f, 330.0f};

using MW = MenuWidgets;

// One track card. The controller finds its texts and pictures by their order in the
// card's hierarchy: labels title, laps, best lap, best race, stars to unlock, next target;
// pictures backdrop, three stars, lock.
engine::GameObject& trackCard(engine::Screen& screen, engine::GameObject& content, int index,
                              Car_Select& cs, const std::string& mapTitle) {
    const std::string number = std::to_string(index + 1);
    auto& backdrop = MW::panel(screen, "Button_Level_" + number, &content, {0.5f, 0.5f},
                               {index * kCardSpacing, 0}, kCardSize, MW::kCard);
    auto& card = backdrop.gameObject();
    auto& button = card.addComponent<engine::Button>();
    button.onClick = [&cs] { cs.Level_Clicked(); };
    const std::string id = "_" + number;
    // The map's own name heads every card, locked or not; the controller's texts follow.
    MW::label(screen, "Level_Title" + id, &card, {0.5f, 0}, {0, 64}, {270, 30}, "", 22, MW::kInk,
              true);
    MW::label(screen, "Level_Laps" + id, &card, {0.5f, 0}, {0, 94}, {270, 26}, "", 20, MW::kInk);
    MW::label(screen, "Level_Best_Lap" + id, &card, {0.5f, 0}, {0, 122}, {280, 26}, "", 18,
              MW::kInk);
    MW::label(screen, "Level_Best_Track" + id, &card, {0.5f, 0}, {0, 148}, {280, 26}, "", 18,
              MW::kInk);
    // Written on cards still to unlock: dimmed while the stars are short, light once they
    // are enough, so its colour follows the card's.
    auto& unlock = MW::label(screen, "Level_Unlock" + id, &card, {0.5f, 1}, {0, -70}, {280, 40}, "",
                             26, MW::kText, true);
    MW::label(screen, "Level_Next" + id, &card, {0.5f, 1}, {0, -36}, {280, 34}, "", 22, MW::kInk,
              true);
    auto& map = MW::label(screen, "Level_Map" + id, &card, {0.5f, 0}, {0, 28}, {280, 40}, mapTitle,
                          28, MW::kInk, true);
    for (engine::Label* label : {&unlock, &map}) {
        auto& ink = label->gameObject().addComponent<CardInk>();
        ink.card = &button;
        ink.onLight = MW::kInk;
        ink.onDim = MW::kText;
    }
    engine::Image* stars[3] = {};
    for (int s = 0; s < 3; ++s)
        stars[s] = &MW::picture(screen, "Level_Star_" + std::to_string(s + 1) + id, &card,
                                "star_full", {0.5f, 0.5f}, {(s - 1) * 64.0f, 50}, {56, 56});
    MW::picture(screen, "Level_Lock" + id, &card, "lock", {0.5f, 0.5f}, {0, -40}, {96, 96});
    // After the lock: the controller reads the card's pictures by their order.
    for (int s = 0; s < 3; ++s) {
        auto& cover =
            MW::picture(screen, "Level_Star_" + std::to_string(s + 1) + id + "_unearned", &card,
                        "star_empty", {0.5f, 0.5f}, {(s - 1) * 64.0f, 50}, {56, 56});
        cover.color.a = 0.0f;
        cover.gameObject().addComponent<UnearnedStarCover>().star = stars[s];
    }
    return card;
}

// The name a track's map gives itself; empty when its file cannot be read (the race screen
// says why when it is chosen).
std::string mapTitle(engine::Screen& screen, int level) {
    try {
        return loadTrackMap(screen.engine().files(), RaceScreen::trackFile(level)).title;
    } catch (const std::exception&) {
        return {};
    }
}

// The rules page, shown by sliding the strip aside.
void helpPage(engine::Screen& screen, engine::GameObject& page) {
    // As wide as the screen allows: the longest rule then keeps its designed size.
    const float width = std::clamp(screen.engine().ui().canvasSize().x - 80.0f, 860.0f, 1200.0f);
    auto& box =
        MW::panel(screen, "help_panel", &page, {0.5f, 0.5f}, {0, 10}, {width, 400}, MW::kPanel);
    const char* lines[] = {
        "Race a track against the clock: beat its target times to earn stars.",
        "A lap counts only after all four checkpoints, in order.",
        "Drift for score: every 20 points of drift pays $1, each new star $1500.",
        "Stars unlock new tracks: tap a locked track's card.",
        "Or buy the centred track with cash through the button below.",
        "Spend cash in the garage on new cars and upgrades.",
    };
    float y = 60.0f;
    for (const char* line : lines) {
        MW::label(screen, "help_line", &box.gameObject(), {0, 0}, {40, y}, {width - 80.0f, 40},
                  line, 24, MW::kText, false, {0, 0.5f});
        y += 56.0f;
    }
}

}  // namespace

void buildLevelSelectScreen(engine::Screen& screen) {
    screen.setBackground(MW::kBackground);
    const engine::Vec2 canvas = screen.engine().ui().canvasSize();
    auto& controller = screen.createObject("Car_Select");
    auto& cs = controller.addComponent<Car_Select>();

    // The two pages and the three points they slide between.
    auto& slide = controller.addComponent<Level_Slide>();
    slide.right =
        &MW::rect(screen, "slide_right", nullptr, {1.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();
    slide.center =
        &MW::rect(screen, "slide_center", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();
    slide.left =
        &MW::rect(screen, "slide_left", nullptr, {-0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();
    auto& tracksPage = MW::rect(screen, "obj1", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    tracksPage.stretch({0, 0}, {1, 1});
    auto& helpPageRect = MW::rect(screen, "obj2", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    helpPageRect.stretch({0, 0}, {1, 1});
    helpPageRect.anchoredPosition.x = canvas.x;
    slide.obj1 = &tracksPage.gameObject();
    slide.obj2 = &helpPageRect.gameObject();

    const MW::Strip strip = MW::strip(screen, &tracksPage.gameObject(), 345.0f, 360.0f);
    cs.scrollpanel = &strip.scroller->gameObject();
    cs.panel = strip.content;
    cs.center = strip.center;
    strip.scroller->onDragBegin = [&cs] { cs.StartDrag(); };
    strip.scroller->onDragEnd = [&cs] { cs.EndDrag(); };
    for (int i = 0; i < Car_Select::levelCount; ++i) {
        auto& card = trackCard(screen, strip.content->gameObject(), i, cs, mapTitle(screen, i + 1));
        cs.bttn.push_back(card.getComponent<engine::Button>());
        auto& lift = card.addComponent<StripCardLift>();
        lift.center = strip.center;
        lift.spacing = kCardSpacing;
        lift.restColor = MW::kCard;
        lift.liftedColor = MW::kCardLifted;
    }
    // This screen's design supplies the strip's distance tables, one entry per card.
    cs.distance.assign(cs.bttn.size(), 0.0f);
    cs.distReposition.assign(cs.bttn.size(), 0.0f);
    helpPage(screen, helpPageRect.gameObject());

    // Header: back, title, the two page tabs, the star total and a star for testing.
    auto& back = MW::button(screen, "backClicked", nullptr, {0, 0}, {32, 22}, {180, 60}, "< Garage",
                            26, MW::kQuiet, {0, 0});
    back.onClick = [&cs] { cs.backClicked(); };
    // Sizes as drawn on this display: buttons grow to a thumb's width on a dense one.
    const engine::UiSystem& ui = screen.engine().ui();
    const float touch = ui.millimetresToCanvas(MW::kTouchMm);
    const float headerH = std::max(60.0f, touch);
    MW::label(screen, "title", nullptr, {0, 0}, {232, 22}, {200, 60}, "Tracks", 44, MW::kText, true,
              {0, 0});
    auto& moreStars = MW::button(screen, "up_stars", nullptr, {1, 0}, {-32, 22}, {100, 60}, "+1",
                                 28, MW::kQuiet, {1, 0});
    moreStars.onClick = [&cs] { cs.up_stars(); };
    // The star total right-aligned just left of "+1", its star before it.
    const float starsRight = 32.0f + std::max(100.0f, touch) + 12.0f;
    cs.Starstxt = &MW::label(screen, "Starstxt", nullptr, {1, 0}, {-starsRight, 22}, {96, 60}, "",
                             40, MW::kGold, true, {1, 0});
    MW::picture(screen, "stars_icon", nullptr, "star_full", {1, 0}, {-(starsRight + 96 + 30), 52},
                {52, 52})
        .color = {1.0f, 0.92156863f, 0.015686275f, 1.0f};

    // The page tabs: in the header's middle where it is wide enough, else a row below it.
    const float tabW = std::max(190.0f, touch);
    const float headerLeft = 232.0f + 200.0f + 12.0f;
    const float headerRight = canvas.x - (starsRight + 96 + 56 + 12);
    const bool tabsInHeader =
        2.0f * tabW + 10.0f <=
        std::min(canvas.x * 0.5f - headerLeft, headerRight - canvas.x * 0.5f) * 2.0f;
    const float tabY = tabsInHeader ? 22.0f + headerH * 0.5f
                                    : 22.0f + headerH + 8.0f + std::max(52.0f, touch) * 0.5f;
    auto& tracksTab =
        MW::button(screen, "btright", nullptr, {0.5f, 0}, {-(tabW * 0.5f + 5.0f), tabY}, {190, 52},
                   "Tracks", 24, MW::kAction);
    tracksTab.onClick = [&slide] { slide.right_click(); };
    slide.btright = &tracksTab;
    auto& helpTab = MW::button(screen, "btleft", nullptr, {0.5f, 0}, {tabW * 0.5f + 5.0f, tabY},
                               {190, 52}, "How to play", 24, MW::kAction);
    helpTab.onClick = [&slide] { slide.left_click(); };
    slide.btleft = &helpTab;

    auto& race = MW::button(screen, "raceButton", nullptr, {0.5f, 1}, {0, -28}, {320, 110}, "Race",
                            36, MW::kGo, {0.5f, 1});
    race.onClick = [&cs] { cs.start_race(); };
    cs.raceButton = &race;
    race.gameObject().addComponent<PriceLook>().price = [&cs, &race]() -> std::optional<float> {
        const auto i = static_cast<std::size_t>(cs.current_level_index);
        if (race.gameObject().tag() != "Buy_Level" || i >= cs.levels.size()) return std::nullopt;
        return static_cast<float>(cs.levels[i].unlockCost());
    };
}
