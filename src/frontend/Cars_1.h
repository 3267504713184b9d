#pragma once

#include <cstdint>

// One car of the garage: its four figures, their upgrade limits, its price and whether the
// player owns it. A plain record, rebuilt from the saved progress each time the car-select
// screen starts.
class Cars_1 {
  public:
    Cars_1(int32_t speedFigure, int32_t handlingFigure, int32_t tractionFigure, bool owned,
           int32_t price, int32_t damageFigure, int32_t maxSpeed, int32_t maxHandling,
           int32_t maxTraction, int32_t maxDamage);

    int32_t speed = 15;
    // Steering figure; saved under the car's "acceleration" key.
    int32_t handling = 15;
    int32_t traction = 15;
    bool unlocked = false;
    int32_t unlockcost = 12000;
    int32_t damage = 200;
    int32_t max_speed = 100;
    int32_t max_handling = 100;
    int32_t max_traction = 100;
    int32_t max_damage = 100;

    // Properties: each reads and writes the field of the same meaning.
    int32_t& Speed() { return speed; }
    int32_t Speed() const { return speed; }
    int32_t& max_Speed() { return max_speed; }
    int32_t max_Speed() const { return max_speed; }
    int32_t& Handling() { return handling; }
    int32_t Handling() const { return handling; }
    int32_t& max_Handling() { return max_handling; }
    int32_t max_Handling() const { return max_handling; }
    int32_t& Traction() { return traction; }
    int32_t Traction() const { return traction; }
    int32_t& max_Traction() { return max_traction; }
    int32_t max_Traction() const { return max_traction; }
    int32_t& Damage() { return damage; }
    int32_t Damage() const { return damage; }
    int32_t& max_Damage() { return max_damage; }
    int32_t max_Damage() const { return max_damage; }
    int32_t& unlockCost() { return unlockcost; }
    int32_t unlockCost() const { return unlockcost; }
    bool& Unlocked() { return unlocked; }
    bool Unlocked() const { return unlocked; }
};
