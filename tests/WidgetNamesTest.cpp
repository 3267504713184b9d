// The labels the screen builder makes for controls are found by name: on every screen, the
// menus and the race with its hidden cards alike, a button's caption is "<button>Text" and a
// bar's figure "<bar>Figure".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frontend/BarFigure.h"
#include "state/passingData.h"

namespace {

struct WidgetNames : ::testing::TestWithParam<const char*> {
    WidgetNames() : game(options()) {
        passingData::resetForTests();
        game.start();
        game.runner().command("frames 1");
    }
    ~WidgetNames() override { passingData::resetForTests(); }
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    // Every object of the screen, shown or not (the race's cards wait hidden).
    std::vector<engine::GameObject*> everyObject() {
        std::vector<engine::GameObject*> all;
        for (const auto& o : game.engine().activeScreen()->objects()) all.push_back(o.get());
        return all;
    }
    Game game;
};

bool isBuiltButton(const engine::GameObject& o) {
    const auto* image = o.getComponent<engine::Image>();
    return o.getComponent<engine::Button>() != nullptr && image != nullptr &&
           image->sprite == "button";
}

TEST_P(WidgetNames, ButtonCaptionsAndBarFiguresAreNamedAfterTheirControl) {
    ASSERT_EQ(game.runner().command(std::string("load ") + GetParam())["screen"], GetParam());
    game.runner().command("frames 2");
    int buttons = 0;
    for (engine::GameObject* o : everyObject()) {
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

TEST(WidgetNamesFigures, TheGarageAndTheShopShowEachBarsFigure) {
    Game game(WidgetNames::options());
    passingData::resetForTests();
    game.start();
    for (const char* screen : {"Home_Screen", "upgrade_car"}) {
        SCOPED_TRACE(screen);
        game.runner().command(std::string("load ") + screen);
        game.runner().command("frames 2");
        for (const char* bar : {"speedBar", "tractBar", "damageBar"}) {
            const auto figure = game.runner().command(std::string("show ") + bar + "Figure");
            EXPECT_NE(figure.value("absent", false), true) << bar;
            EXPECT_NE(figure.value("text", std::string()).find(" / "), std::string::npos) << bar;
        }
    }
    passingData::resetForTests();
}

}  // namespace
