/*
 * Copies the target's position to the camera object and the screen's camera each frame; without a
 * target it changes nothing.
 */
#include "race/Camera.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

void Camera::onFrame(float /*dt*/) {
    if (target == nullptr) return;
    const engine::Vec2 where = target->position();
    gameObject().setPosition(where);
    gameObject().setDepth(-10.0f);
    engine::Screen& screen = gameObject().screen();
    screen.setCameraCenter(where);
    if (viewHeight > 0.0f) screen.setCameraViewHeight(viewHeight);
}
