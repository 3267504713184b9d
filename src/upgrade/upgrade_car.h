#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Bar;
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace engine

// Controller of the upgrade shop "upgrade_car", on the object named "controller". Sells
// single points of the chosen car's four figures; the k-th point of a figure costs k times
// its unit price. Levels and figures are saved per car; the figures reach the garage and
// the races through the saved progress only.
//
// Upgrade numbers: 0 speed, 1 handling, 2 traction, 3 damage capacity.
class upgrade_car : public engine::Component {
  public:
    // ---- fields; references are wired by the screen builder
    engine::Image* carImage = nullptr;
    engine::Button* upgrade_Engine = nullptr;
    engine::Button* upgrade_Handling = nullptr;
    engine::Button* upgrade_Traction = nullptr;
    engine::Button* upgrade_Damage = nullptr;
    int32_t upgrade_Engine_level = 1;
    int32_t upgrade_Handling_level = 1;
    int32_t upgrade_Traction_level = 1;
    int32_t upgrade_Damage_level = 1;
    engine::Bar* handlingBar = nullptr;
    engine::Bar* speedBar = nullptr;
    engine::Bar* tractBar = nullptr;
    engine::Bar* damageBar = nullptr;
    engine::RectTransform* slideleft = nullptr;  // its width is a bar at the reference maximum
    engine::Label* txtCash = nullptr;
    engine::GameObject* template_ = nullptr;  // unused by the shop

    void onCreate() override;
    void onFrame(float dt) override;

    // Buys upgrade x of the chosen car when canBuy(x); saves the cash either way.
    void upgrade_Clicked(int x);
    // Below the figure's limit, and the cash covers the price.
    bool canBuy(int x) const;
    void backClicked();

    // What upgrade x costs now: its level times its unit price (0 for another x).
    int32_t cost(int x) const;

  private:
    struct Upgrade {
        engine::Button* button;
        engine::Bar* bar;
        int32_t unitPrice;
        const char* suffix;
    };
    Upgrade upgrade(int x) const;
    int32_t& level(int x);
    int32_t level(int x) const { return const_cast<upgrade_car*>(this)->level(x); }
};
