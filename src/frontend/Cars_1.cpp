/*
 * Fills one car record from the figures it is given, in place of the field defaults. Nothing is
 * checked here, so a figure above its limit is stored unchanged.
 */
#include "frontend/Cars_1.h"

Cars_1::Cars_1(int32_t speedFigure, int32_t handlingFigure, int32_t tractionFigure, bool owned,
               int32_t price, int32_t damageFigure, int32_t maxSpeed, int32_t maxHandling,
               int32_t maxTraction, int32_t maxDamage) {
    speed = speedFigure;
    handling = handlingFigure;
    traction = tractionFigure;
    unlocked = owned;
    unlockcost = price;
    damage = damageFigure;
    max_speed = maxSpeed;
    max_handling = maxHandling;
    max_traction = maxTraction;
    max_damage = maxDamage;
}
