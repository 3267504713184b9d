#include "screens/UpgradeScreen.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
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
                          float y) {
    auto& button =
        MW::button(screen, name, parent, {0, 0}, {500, y}, {200, 92}, "", 24, MW::kGo, {0, 0.5f});
    auto& purchase = button.gameObject().addComponent<Purchase>();
    button.onClick = [&purchase] { purchase.onClick(); };
    return button;
}

}  // namespace

void buildUpgradeScreen(engine::Screen& screen) {
    screen.setBackground(MW::kBackground);
    auto& controller = screen.createObject("controller");
    auto& shop = controller.addComponent<upgrade_car>();

    auto& back = MW::button(screen, "backClicked", nullptr, {0, 0}, {32, 22}, {180, 60}, "< Garage",
                            26, MW::kQuiet, {0, 0});
    back.onClick = [&shop] { shop.backClicked(); };
    MW::label(screen, "title", nullptr, {0, 0}, {232, 22}, {240, 60}, "Upgrades", 44, MW::kText,
              true, {0, 0});
    shop.txtCash = &MW::label(screen, "txtCash", nullptr, {1, 0}, {-40, 26}, {440, 52}, "", 32,
                              MW::kGold, true, {1, 0});

    // The car on its card, and the four rows beside it, centred as one group.
    auto& card =
        MW::panel(screen, "car_card", nullptr, {0.5f, 0.5f}, {-366, 40}, {170, 500}, MW::kCard);
    shop.carImage =
        &MW::picture(screen, "carImage", &card.gameObject(), "", {0.5f, 0.5f}, {0, 0}, {150, 380});

    auto& rows =
        MW::rect(screen, "upgrade_rows", nullptr, {0.5f, 0.5f}, {-265, 40}, {716, 500}, {0, 0.5f});
    engine::GameObject* group = &rows.gameObject();
    shop.slideleft = &MW::rect(screen, "slideleft", group, {0, 0}, {140, 0}, {260, 4}, {0, 0});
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
    for (int x = 0; x < 4; ++x) {
        const float y = 62.0f + 125.0f * static_cast<float>(x);
        MW::panel(screen, std::string(table[x].bar) + "_row", group, {0, 0}, {0, y}, {716, 110},
                  MW::kPanel, {0, 0.5f});
        MW::label(screen, std::string(table[x].bar) + "_caption", group, {0, 0}, {16, y}, {122, 34},
                  table[x].caption, 22, MW::kMuted, true, {0, 0.5f});
        *bars[x] = &MW::bar(screen, table[x].bar, group, {140, y}, 260, table[x].fill, {408, y});
    }
    shop.upgrade_Engine = &buyButton<upgrade_Engine>(screen, "upgrade_Engine", group, 62.0f);
    shop.upgrade_Handling = &buyButton<upgrade_Handling>(screen, "upgrade_Handling", group, 187.0f);
    shop.upgrade_Traction = &buyButton<upgrade_Traction>(screen, "upgrade_Traction", group, 312.0f);
    shop.upgrade_Damage = &buyButton<upgrade_Damage>(screen, "upgrade_Damage", group, 437.0f);
}
