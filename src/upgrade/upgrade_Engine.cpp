/*
 * Forwards a click to the shop as upgrade 0, and drops it when the controller or its shop
 * component is absent.
 */
#include "upgrade/upgrade_Engine.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "upgrade/upgrade_car.h"

void upgrade_Engine::onClick() {
    engine::GameObject* controller = engine().find("controller");
    if (controller == nullptr) return;
    if (auto* shop = controller->getComponent<upgrade_car>()) shop->upgrade_Clicked(0);
}
