#pragma once

#include <functional>
#include <string>

#include "engine/Vec2.h"
#include "engine/ui/Label.h"
#include "screens/Theme.h"

namespace engine {
class Bar;
class Button;
class GameObject;
class Image;
class RectTransform;
class Screen;
}  // namespace engine

// Where a UI rectangle sits: a fixed size at one anchor point of its parent (or the
// canvas), the pivot offset from it by `position`. Canvas units, y downwards.
struct UiPlacement {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position;
    engine::Vec2 size{100.0f, 100.0f};
    engine::Vec2 pivot{0.5f, 0.5f};
};

struct UiTextStyle {
    float size = 28.0f;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
};

// Makes the UI objects a screen builder lays out: each call creates one named object
// with its RectTransform and the component that shows it, under `parent` (null: the
// canvas). Screen builders share it so panels, buttons and labels look alike everywhere.
class UiBuilder {
  public:
    explicit UiBuilder(engine::Screen& screen) : screen_(screen) {}

    // A bare rectangle, for grouping.
    engine::GameObject& group(std::string name, engine::GameObject* parent, const UiPlacement& at);
    // A rounded backdrop ("panel" sprite) tinted `color`.
    engine::Image& panel(std::string name, engine::GameObject* parent, const UiPlacement& at,
                         engine::Color color);
    // A full-parent dim layer that also takes every pointer that reaches it, so the controls
    // under a modal panel cannot be pressed through it.
    engine::Image& modalBackdrop(std::string name, engine::GameObject* parent, engine::Color color);
    engine::Label& label(std::string name, engine::GameObject* parent, const UiPlacement& at,
                         const UiTextStyle& style, std::string text = {});
    engine::Image& image(std::string name, engine::GameObject* parent, const UiPlacement& at,
                         std::string sprite, engine::Color color = {});
    // A button on the "button" backdrop with one child label "<name>Text".
    engine::Button& button(std::string name, engine::GameObject* parent, const UiPlacement& at,
                           std::string text, std::function<void()> onClick,
                           engine::Color color = kButtonColor);
    engine::Bar& bar(std::string name, engine::GameObject* parent, const UiPlacement& at);

    static engine::RectTransform& rectOf(engine::GameObject& object);
    engine::Screen& screen() const { return screen_; }

    static constexpr engine::Color kButtonColor = Theme::kAction;

  private:
    engine::GameObject& rectObject(std::string name, engine::GameObject* parent,
                                   const UiPlacement& at);

    engine::Screen& screen_;
};
