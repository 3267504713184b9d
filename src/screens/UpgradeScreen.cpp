/*
 * Lays out the upgrade shop and hands the controller pointers to the widgets it will update. The
 * thumb's size in canvas units chooses between two layouts, a fixed one around the canvas centre
 * and a two-by-two grid measured from the top left, and the later sizes follow that choice. The
 * header comes first, then the car's card, then a group holding the four rows. The row loop leaves
 * a position for each buy button, so the buttons are made after it.
 */
#include "screens/UpgradeScreen.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "screens/Theme.h"
#include "screens/UiBuilder.h"
#include "upgrade/upgrade_Damage.h"
#include "upgrade/upgrade_Engine.h"
#include "upgrade/upgrade_Handling.h"
#include "upgrade/upgrade_Traction.h"
#include "upgrade/upgrade_car.h"

namespace {

using engine::TextAlign;

// A buy button whose click goes through its own component to the controller.
template <class Purchase>
engine::Button& buyButton(UiBuilder& ui, const char* name, engine::GameObject* parent,
                          engine::Vec2 at, float width) {
    // The pivot makes `at` the middle of the button's left edge, which is the point the row loop
    // stores in buyAt.
    auto& button =
        ui.button(name, parent, {{0, 0}, at, {width, 92}, {0, 0.5f}}, "", {}, Theme::kGo, 24);
    auto& purchase = button.gameObject().addComponent<Purchase>();
    button.onClick = [&purchase] { purchase.onClick(); };
    return button;
}

}  // namespace

void buildUpgradeScreen(engine::Screen& screen) {
    UiBuilder ui(screen);
    screen.setBackground(Theme::kBackground);
    auto& controller = screen.createObject("controller");
    auto& shop = controller.addComponent<upgrade_car>();
    const engine::UiSystem& system = screen.engine().ui();
    const engine::Vec2 canvas = system.canvasSize();
    const float touch = system.millimetresToCanvas(Theme::kTouchMm);
    // On a small phone four thumb-tall rows do not fit one above the other: they stand two
    // by two, each row's texts stacked beside its button, and the car sits under back.
    const bool grid = touch > 100.0f;
    const float margin = 24.0f, gap = 16.0f;
    const float backW = grid ? std::max(touch, ui.boldTextWidth("< Garage", 26) + 30.0f) : 180.0f;

    ui.button(
        "backClicked", nullptr,
        {{0, 0}, grid ? engine::Vec2{margin, 22} : engine::Vec2{32, 22}, {backW, 60}, {0, 0}},
        "< Garage", [&shop] { shop.backClicked(); }, Theme::kQuiet, 26);
    // In the fixed layout the back button ends at 32 + 180 = 212, so the title starts 20 units
    // after it.
    const float titleX = grid ? margin + backW + gap : 232.0f;
    const float headH = grid ? system.readableTextSize(44) * 1.3f : 60.0f;
    ui.label("title", nullptr, {{0, 0}, {titleX, 22}, {240, headH}, {0, 0}},
             {44, Theme::kText, TextAlign::Left, true}, "Upgrades");
    // The sample text reserves room for six digits of cash in large type; 440 is the least width
    // in either layout.
    const float cashW =
        grid ? std::max(440.0f, ui.boldTextWidth("Available Cash $000000", 32)) : 440.0f;
    shop.txtCash = &ui.label(
        "txtCash", nullptr,
        {{1, 0}, {-40, 26}, {cashW, grid ? system.readableTextSize(32) * 1.3f : 52.0f}, {1, 0}},
        {32, Theme::kGold, TextAlign::Right, true});

    // The car on its card, and the four rows beside it, centred as one group.
    const float cardTop = 22.0f + touch + gap;
    // The grid's card is as wide as the back button and fills the column below it. In the fixed
    // layout the card spans -451 to -281 about the centre and the rows span -265 to 451, so the
    // pair is centred with 16 units between them.
    const UiPlacement cardAt =
        grid ? UiPlacement{{0, 0}, {margin, cardTop}, {backW, canvas.y - margin - cardTop}, {0, 0}}
             : UiPlacement{{0.5f, 0.5f}, {-366, 40}, {170, 500}};
    auto& card = ui.plainPanel("car_card", nullptr, cardAt, Theme::kCard);
    const engine::Vec2 carSize =
        grid ? engine::Vec2{backW - 20.0f, canvas.y - margin - cardTop - 20.0f}
             : engine::Vec2{150, 380};
    shop.carImage = &ui.image("carImage", &card.gameObject(), {{0.5f, 0.5f}, {0, 0}, carSize}, "");

    const float gridLeft = margin + backW + gap;
    const float gridTop = 22.0f + headH + 12.0f;
    // Two cells and one gap fill the space from the card to the right margin: a canvas 1280 wide
    // with backW 200 gives gridLeft 240 and cells of 500.
    const float cellW = (canvas.x - gridLeft - margin - gap) * 0.5f;
    // Beside a thumb-wide button the texts leave a bar no room: it runs under the whole
    // row as a thin gauge.
    constexpr float kGaugeH = 10.0f, kGaugeGap = 8.0f;
    // The 16 leaves 8 units above and below a thumb-tall button. With touch at 110, cellTop is 126
    // and cellH 144, gauge included.
    const float cellTop = touch + 16.0f;  // the texts and the button
    const float cellH = cellTop + kGaugeH + kGaugeGap;
    engine::GameObject* group =
        &ui.group("upgrade_rows", nullptr,
                  grid ? UiPlacement{{0, 0},
                                     {gridLeft, gridTop},
                                     {cellW * 2.0f + gap, cellH * 2.0f + gap},
                                     {0, 0}}
                       : UiPlacement{{0.5f, 0.5f}, {-265, 40}, {716, 500}, {0, 0.5f}});
    // A buy button says its price over what it buys ("$1000" over "Handling + 1").
    const float buyW =
        grid ? std::max(touch, ui.boldTextWidth("Handling + 1", 24) + 16.0f) : 200.0f;
    // Takes off 12 of padding at each side and 8 between texts and button: a 500 cell with a 170
    // button leaves 298.
    const float textW = cellW - 12.0f - 8.0f - buyW - 12.0f;
    const float line = std::max(34.0f, system.readableTextSize(24) * 1.25f);
    // A car's figures ("80 / 100") whole at their readable size: the bars give up the room.
    const float figureW = std::max(90.0f, ui.boldTextWidth("100 / 100", 22));
    // What the figure gains over 90 the bar loses, so the figure still ends at 148 + 260 + 90 =
    // 498, just short of the button at 500.
    const float barW = 260.0f - (figureW - 90.0f);
    // An empty rectangle with the left edge and width of the bars in the chosen layout; change it
    // together with them.
    shop.slideleft = &UiBuilder::rectOf(
        ui.group("slideleft", group,
                 {{0, 0}, {grid ? 12.0f : 140.0f, 0}, {grid ? cellW - 24.0f : barW, 4}, {0, 0}}));
    const UiTextStyle caption{22, Theme::kMuted, TextAlign::Left, true};
    struct Row {
        const char* caption;
        const char* bar;
        engine::Color fill;
    };
    // The order here is shared with bars and with the buyAt indices below: row 0, "Speed", is the
    // one upgrade_Engine buys.
    const Row table[] = {
        {"Speed", "speedBar", Theme::kSpeedFill},
        {"Handling", "handlingBar", Theme::kHandlingFill},
        {"Traction", "tractBar", Theme::kTractionFill},
        {"Damage", "damageBar", Theme::kDamageFill},
    };
    // Addresses of the controller's own fields, so the loop's assignments fill them directly.
    engine::Bar** bars[] = {&shop.speedBar, &shop.handlingBar, &shop.tractBar, &shop.damageBar};
    engine::Vec2 buyAt[4];
    for (int x = 0; x < 4; ++x) {
        if (!grid) {
            // Row centres fall at 62, 187, 312 and 437; at 110 tall they leave 15 between rows and
            // stay inside the group's 500.
            const float y = 62.0f + 125.0f * static_cast<float>(x);
            ui.plainPanel(std::string(table[x].bar) + "Row", group,
                          {{0, 0}, {0, y}, {716, 110}, {0, 0.5f}}, Theme::kPanel);
            ui.label(std::string(table[x].bar) + "Caption", group,
                     {{0, 0}, {16, y}, {122, 34}, {0, 0.5f}}, caption, table[x].caption);
            *bars[x] = &ui.barWithFigure(table[x].bar, group,
                                         {{0, 0}, {140, y}, {barW, 26}, {0, 0.5f}}, table[x].fill,
                                         {{0, 0}, {148.0f + barW, y}, {figureW, 30}, {0, 0.5f}});
            buyAt[x] = {500, y};
            continue;
        }
        // Caption over figure beside the button, the gauge under both.
        const float left = static_cast<float>(x % 2) * (cellW + gap);
        // Integer division gives the grid row and the remainder above gives the column, so x = 2
        // starts the second row at the left.
        const float top = static_cast<float>(x / 2) * (cellH + gap);
        ui.plainPanel(std::string(table[x].bar) + "Row", group,
                      {{0, 0}, {left, top}, {cellW, cellH}, {0, 0}}, Theme::kPanel);
        const float middle = top + cellTop * 0.5f;
        // Caption and figure are centred half a line above and below the middle, so their boxes
        // meet there without overlapping.
        ui.label(std::string(table[x].bar) + "Caption", group,
                 {{0, 0}, {left + 12.0f, middle - line * 0.5f}, {textW, line}, {0, 0.5f}}, caption,
                 table[x].caption);
        *bars[x] = &ui.barWithFigure(
            table[x].bar, group,
            {{0, 0}, {left + 12.0f, top + cellTop}, {cellW - 24.0f, kGaugeH}, {0, 0}},
            table[x].fill,
            {{0, 0}, {left + 12.0f, middle + line * 0.5f}, {textW, line}, {0, 0.5f}});
        // Keeps the button 12 units inside the cell's right edge and level with the middle of the
        // texts, not of the whole cell.
        buyAt[x] = {left + cellW - 12.0f - buyW, middle};
    }
    shop.upgrade_Engine = &buyButton<upgrade_Engine>(ui, "upgrade_Engine", group, buyAt[0], buyW);
    shop.upgrade_Handling =
        &buyButton<upgrade_Handling>(ui, "upgrade_Handling", group, buyAt[1], buyW);
    shop.upgrade_Traction =
        &buyButton<upgrade_Traction>(ui, "upgrade_Traction", group, buyAt[2], buyW);
    shop.upgrade_Damage = &buyButton<upgrade_Damage>(ui, "upgrade_Damage", group, buyAt[3], buyW);
}
