#pragma once

// A fresh install of the whole game, in memory, driven through the automation runner the
// way a player drives it: the menu screens' tests share it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "frontend/Car_Select.h"
#include "state/passingData.h"

namespace fronttest {

inline Game::Options inMemory() {
    Game::Options o;
    o.inMemory = true;
    o.echoNotices = false;
    return o;
}

class MenuTest : public ::testing::Test {
  protected:
    MenuTest() : game(inMemory()) { passingData::resetForTests(); }

    nlohmann::json run(const std::string& command) { return game.runner().command(command); }
    nlohmann::json show(const std::string& name) { return run("show " + name); }
    std::string text(const std::string& name) { return show(name).value("text", "<none>"); }
    std::string tag(const std::string& name) { return show(name).value("tag", "<none>"); }
    bool pressable(const std::string& name) { return show(name).value("pressable", false); }
    bool active(const std::string& name) { return show(name).value("active", false); }
    void frames(int n = 1) { game.runner().runFrames(n, 1.0f / 60.0f); }
    void click(const std::string& name) { ASSERT_TRUE(run("click " + name).is_null()) << name; }
    // The saved entry as the runner reports it, "<absent>" when there is none.
    std::string stored(const std::string& key) {
        const nlohmann::json j = run("get " + key);
        if (j.contains("absent")) return "<absent>";
        return j["kind"] == "int" ? std::to_string(j["value"].get<int>())
                                  : j["value"].get<std::string>();
    }
    void open(const std::string& screen) {
        ASSERT_EQ(run("load " + screen), (nlohmann::json{{"screen", screen}}));
    }
    std::string screen() { return game.engine().activeScreenName(); }
    Car_Select& controller() {
        engine::GameObject* o = game.engine().find("Car_Select");
        EXPECT_NE(o, nullptr);
        return *o->getComponent<Car_Select>();
    }
    // Race screens stand-ins, so a test sees which one the menus asked for.
    void stubRaceScreens() {
        for (int n = 1; n <= 16; ++n)
            game.engine().registerScreen("Level " + std::to_string(n), [](engine::Screen&) {});
    }
    engine::KeyValueStore& store() { return game.store(); }

    Game game;
};

}  // namespace fronttest
