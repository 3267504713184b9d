// The labels the screen builder makes for controls are found by name: on every screen, the
// menus and the race with its hidden cards alike, a button's caption is "<button>Text" and a
// bar's figure "<bar>Figure".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frontend/BarFigure.h"

namespace {

struct WidgetNames : fronttest::MenuTest, ::testing::WithParamInterface<const char*> {};
using BarFigures = fronttest::MenuTest;

bool isBuiltButton(const engine::GameObject& o) {
    const auto* image = o.getComponent<engine::Image>();
    return o.getComponent<engine::Button>() != nullptr && image != nullptr &&
           image->sprite == "button";
}

TEST_P(WidgetNames, ButtonCaptionsAndBarFiguresAreNamedAfterTheirControl) {
    open(GetParam());
    frames(2);
    int buttons = 0;
    // Every object of the screen, shown or not (the race's cards wait hidden).
    for (const auto& object : game.engine().activeScreen()->objects()) {
        engine::GameObject* o = object.get();
        if (isBuiltButton(*o)) {
            ++buttons;
            std::vector<std::string> captions;
            for (engine::GameObject* child : o->children())
                if (child->getComponent<engine::Label>() != nullptr)
                    captions.push_back(child->name());
            EXPECT_EQ(captions, std::vector<std::string>{o->name() + "Text"}) << o->name();
        }
        if (const auto* figure = o->getComponent<BarFigure>()) {
            ASSERT_NE(figure->bar, nullptr) << o->name();
            EXPECT_EQ(o->name(), figure->bar->gameObject().name() + "Figure");
        }
    }
    EXPECT_GT(buttons, 0) << "no button built on " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, WidgetNames,
                         ::testing::Values("Home_Screen", "Level_Select", "upgrade_car", "Level 1"),
                         [](const auto& param) {
                             std::string name = param.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST_F(BarFigures, TheGarageAndTheShopShowEachBarsFigure) {
    for (const char* screen : {"Home_Screen", "upgrade_car"}) {
        SCOPED_TRACE(screen);
        open(screen);
        frames(2);
        for (const char* bar : {"speedBar", "tractBar", "damageBar"}) {
            EXPECT_TRUE(active(std::string(bar) + "Figure")) << bar;
            EXPECT_NE(text(std::string(bar) + "Figure").find(" / "), std::string::npos) << bar;
        }
    }
}

}  // namespace
