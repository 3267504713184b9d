#include "frontend/Level_Slide.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"

namespace {

// Canvas units from its goal at which a sliding page stops: under two pixels on any display.
constexpr float kSettled = 1.5f;
constexpr const char* kKeptPlaced = "slidePlaced";  // kept when the screen is laid out again

}  // namespace

void Level_Slide::onCreate() {
    engine::KeyValueStore& s = engine().store();
    // Each default is the field's own value at this moment.
    check = ProgressKeys::check().read(s, check);
    check1 = ProgressKeys::check1().read(s, check1);
    check2 = ProgressKeys::check2().read(s, check2);
    count = ProgressKeys::count().read(s, count);
    // A screen built again for a new window does not slide its pages in a second time.
    if (gameObject().screen().kept().count(kKeptPlaced) != 0) {
        onFrame(1.0f / 1.5f);  // the whole way in one step
        onFrame(0.0f);
    }
}

void Level_Slide::keepForRelayout(engine::ScreenKeep& kept) const {
    kept[kKeptPlaced] = 1.0f;
}

void Level_Slide::onFrame(float dt) {
    const float t = std::clamp(dt * 1.5f, 0.0f, 1.0f);
    auto enable = [](engine::Button* button, bool on) {
        if (button != nullptr) button->pressable = on;
    };
    bool sliding = false;
    if (check) {
        enable(btright, false);
        enable(btleft, true);
        sliding = moveToward(obj1, right, t);
        sliding = moveToward(obj2, right, t) || sliding;
    } else if (check1) {
        enable(btright, false);
        enable(btleft, true);
        sliding = moveToward(obj1, center, t);
        sliding = moveToward(obj2, right, t) || sliding;
    } else if (check2) {
        enable(btright, true);
        enable(btleft, false);
        sliding = moveToward(obj1, left, t);
        sliding = moveToward(obj2, center, t) || sliding;
    }
    keepStripWhole(sliding);
}

bool Level_Slide::moveToward(engine::GameObject* moving, engine::GameObject* target, float t) {
    if (moving == nullptr || target == nullptr) return false;
    auto* from = moving->getComponent<engine::RectTransform>();
    auto* to = target->getComponent<engine::RectTransform>();
    if (from != nullptr && to != nullptr) {
        // Interface panels move on the canvas: shift the anchored position by the step the
        // canvas point has to make, whatever their parents are.
        const engine::Vec2 now = from->worldPosition();
        const engine::Vec2 goal = to->worldPosition();
        const engine::Vec2 step = goal - now;
        if (step.x == 0.0f && step.y == 0.0f) return false;
        // The approach never arrives by itself: within a pixel's breadth the page is there.
        const bool arriving = std::abs(step.x) < kSettled && std::abs(step.y) < kSettled;
        from->anchoredPosition += arriving ? step : step * t;
        return !arriving;
    }
    const engine::Vec2 now = moving->position();
    moving->setPosition(now + (target->position() - now) * t);
    moving->setDepth(moving->depth() + (target->depth() - moving->depth()) * t);
    return false;
}

void Level_Slide::keepStripWhole(bool sliding) {
    for (engine::GameObject* card : cutCards_) card->setActive(true);
    cutCards_.clear();
    if (!sliding || stripArea == nullptr || stripContent == nullptr) return;
    const engine::CanvasRect area = stripArea->rect();
    for (engine::GameObject* card : stripContent->gameObject().children()) {
        auto* rect = card->getComponent<engine::RectTransform>();
        if (rect == nullptr || !card->activeInHierarchy()) continue;
        const engine::CanvasRect r = rect->rect();
        const bool inside = r.x >= area.x && r.x + r.width <= area.x + area.width;
        const bool outside = r.x >= area.x + area.width || r.x + r.width <= area.x;
        if (inside || outside) continue;
        card->setActive(false);
        cutCards_.push_back(card);
    }
}

void Level_Slide::right_click() {
    // The counter moves by one; any stored value other than 0 or -1 becomes 1 (worked out
    // without the addition, which could overflow on a value from outside the game).
    const int32_t old = count;
    count = (old == 0 || old == -1) ? old + 1 : 1;
    // Only a real step touches the flags: from 0 the right position is shown, from -1 the middle.
    // At 1 the counter stays 1 and the flags keep what they had.
    if (old == 0) {
        check = true;
        check1 = false;
        check2 = false;
    } else if (old == -1) {
        check = false;
        check1 = true;
        check2 = false;
    }
    store();
}

// Mirror of right_click: 1 goes to 0 and 0 to -1, while -1 and values outside the range end at -1
// with the flags unchanged.
void Level_Slide::left_click() {
    const int32_t old = count;
    count = (old == 1 || old == 0) ? old - 1 : -1;
    if (old == 1) {
        check = false;
        check1 = true;
        check2 = false;
    } else if (old == 0) {
        check = false;
        check1 = false;
        check2 = true;
    }
    store();
}

void Level_Slide::store() {
    engine::KeyValueStore& s = engine().store();
    ProgressKeys::check().write(s, check);
    ProgressKeys::check1().write(s, check1);
    ProgressKeys::check2().write(s, check2);
    ProgressKeys::count().write(s, count);
}
