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
#include "screens/MenuWidgets.h"
#include "upgrade/upgrade_Damage.h"
#include "upgrade/upgrade_Engine.h"
#include "upgrade/upgrade_Handling.h"
#include "upgrade/upgrade_Traction.h"
#include "upgrade/upgrade_car.h"

namespace {

using MW = MenuWidgets;

// A buy button whose click goes through its own component to the controller.
template <class Purchase>
engine::Button& buyButton(engine::Screen& screen, const char* name, engine::GameObject* parent,
                          engine::Vec2 at, float width) {
    auto& button =
        MW::button(screen, name, parent, {0, 0}, at, {width, 92}, "", 24, MW::kGo, {0, 0.5f});
    auto& purchase = button.gameObject().addComponent<Purchase>();
    button.onClick = [&purchase] { purchase.onClick(); };
    return button;
}

}  // namespace

void buildUpgradeScreen(engine::Screen& screen) {
    screen.setBackground(MW::kBackground);
    auto& controller = screen.createObject("controller");
    auto& shop = controller.addComponent<upgrade_car>();
    const engine::UiSystem& ui = screen.engine().ui();
    const engine::Vec2 canvas = ui.canvasSize();
    const float touch = ui.millimetresToCanvas(MW::kTouchMm);
    // On a small phone four thumb-tall rows do not fit one above the other: they stand two
    // by two, each row's texts stacked beside its button, and the car sits under back.
    const bool grid = touch > 100.0f;
    const float margin = 24.0f, gap = 16.0f;
    const float backW =
        grid ? std::max(touch, MW::boldTextWidth(screen, "< Garage", 26) + 30.0f) : 180.0f;

    auto& back = MW::button(screen, "backClicked", nullptr, {0, 0},
                            grid ? engine::Vec2{margin, 22} : engine::Vec2{32, 22}, {backW, 60},
                            "< Garage", 26, MW::kQuiet, {0, 0});
    back.onClick = [&shop] { shop.backClicked(); };
    const float titleX = grid ? margin + backW + gap : 232.0f;
    const float headH = grid ? ui.readableTextSize(44) * 1.3f : 60.0f;
    MW::label(screen, "title", nullptr, {0, 0}, {titleX, 22}, {240, headH}, "Upgrades", 44,
              MW::kText, true, {0, 0});
    const float cashW =
        grid ? std::max(440.0f, MW::boldTextWidth(screen, "Available Cash $000000", 32)) : 440.0f;
    shop.txtCash = &MW::label(screen, "txtCash", nullptr, {1, 0}, {-40, 26},
                              {cashW, grid ? ui.readableTextSize(32) * 1.3f : 52.0f}, "", 32,
                              MW::kGold, true, {1, 0});

    // The car on its card, and the four rows beside it, centred as one group.
    const float cardTop = 22.0f + touch + gap;
    auto& card = grid ? MW::panel(screen, "car_card", nullptr, {0, 0}, {margin, cardTop},
                                  {backW, canvas.y - margin - cardTop}, MW::kCard, {0, 0})
                      : MW::panel(screen, "car_card", nullptr, {0.5f, 0.5f}, {-366, 40}, {170, 500},
                                  MW::kCard);
    const engine::Vec2 carSize =
        grid ? engine::Vec2{backW - 20.0f, canvas.y - margin - cardTop - 20.0f}
             : engine::Vec2{150, 380};
    shop.carImage =
        &MW::picture(screen, "carImage", &card.gameObject(), "", {0.5f, 0.5f}, {0, 0}, carSize);

    const float gridLeft = margin + backW + gap;
    const float gridTop = 22.0f + headH + 12.0f;
    const float cellW = (canvas.x - gridLeft - margin - gap) * 0.5f;
    const float cellH = touch + 16.0f;
    auto& rows = grid ? MW::rect(screen, "upgrade_rows", nullptr, {0, 0}, {gridLeft, gridTop},
                                 {cellW * 2.0f + gap, cellH * 2.0f + gap}, {0, 0})
                      : MW::rect(screen, "upgrade_rows", nullptr, {0.5f, 0.5f}, {-265, 40},
                                 {716, 500}, {0, 0.5f});
    engine::GameObject* group = &rows.gameObject();
    // A buy button says its price over what it buys ("$1000" over "Handling + 1").
    const float buyW =
        grid ? std::max(touch, MW::boldTextWidth(screen, "Handling + 1", 24) + 16.0f) : 200.0f;
    const float textW = cellW - 12.0f - 8.0f - buyW - 12.0f;
    const float line = std::max(34.0f, ui.readableTextSize(24) * 1.25f);
    // A car's figures ("80 / 100") whole at their readable size: the bars give up the room.
    const float figureW = std::max(90.0f, MW::boldTextWidth(screen, "100 / 100", 22));
    const float barW = 260.0f - (figureW - 90.0f);
    shop.slideleft = &MW::rect(screen, "slideleft", group, {0, 0}, {grid ? 12.0f : 140.0f, 0},
                               {grid ? textW : barW, 4}, {0, 0});
    struct Row {
        const char* caption;
        const char* bar;
        engine::Color fill;
    };
    const Row table[] = {
        {"Speed", "speedBar", {0.96f, 0.45f, 0.18f, 1.0f}},
        {"Handling", "handlingBar", {0.25f, 0.72f, 0.95f, 1.0f}},
        {"Traction", "tractBar", {0.45f, 0.85f, 0.35f, 1.0f}},
        {"Damage", "damageBar", {0.93f, 0.30f, 0.36f, 1.0f}},
    };
    engine::Bar** bars[] = {&shop.speedBar, &shop.handlingBar, &shop.tractBar, &shop.damageBar};
    engine::Vec2 buyAt[4];
    for (int x = 0; x < 4; ++x) {
        if (!grid) {
            const float y = 62.0f + 125.0f * static_cast<float>(x);
            MW::panel(screen, std::string(table[x].bar) + "_row", group, {0, 0}, {0, y}, {716, 110},
                      MW::kPanel, {0, 0.5f});
            MW::label(screen, std::string(table[x].bar) + "_caption", group, {0, 0}, {16, y},
                      {122, 34}, table[x].caption, 22, MW::kMuted, true, {0, 0.5f});
            *bars[x] = &MW::bar(screen, table[x].bar, group, {140, y}, barW, table[x].fill,
                                {148.0f + barW, y}, {figureW, 30.0f});
            buyAt[x] = {500, y};
            continue;
        }
        // Caption, figure and bar one under the other, the button on the right.
        const float left = static_cast<float>(x % 2) * (cellW + gap);
        const float top = static_cast<float>(x / 2) * (cellH + gap);
        MW::panel(screen, std::string(table[x].bar) + "_row", group, {0, 0}, {left, top},
                  {cellW, cellH}, MW::kPanel, {0, 0});
        const float middle = top + cellH * 0.5f;
        MW::label(screen, std::string(table[x].bar) + "_caption", group, {0, 0},
                  {left + 12.0f, middle - line}, {textW, line}, table[x].caption, 22, MW::kMuted,
                  true, {0, 0.5f});
        *bars[x] = &MW::bar(screen, table[x].bar, group, {left + 12.0f, middle + line}, textW,
                            table[x].fill, {left + 12.0f, middle}, {textW, line});
        buyAt[x] = {left + cellW - 12.0f - buyW, middle};
    }
    shop.upgrade_Engine =
        &buyButton<upgrade_Engine>(screen, "upgrade_Engine", group, buyAt[0], buyW);
    shop.upgrade_Handling =
        &buyButton<upgrade_Handling>(screen, "upgrade_Handling", group, buyAt[1], buyW);
    shop.upgrade_Traction =
        &buyButton<upgrade_Traction>(screen, "upgrade_Traction", group, buyAt[2], buyW);
    shop.upgrade_Damage =
        &buyButton<upgrade_Damage>(screen, "upgrade_Damage", group, buyAt[3], buyW);
}
