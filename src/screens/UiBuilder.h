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
class Scroller;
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

// Makes the UI objects every screen builder lays out, the menus and the race's cards alike:
// each call creates one named object with its RectTransform and the component that shows
// it, under `parent` (null: the canvas), in the colours and sizes of screens/Theme.h. A
// label the builder makes for a control is named after it: a button's caption
// "<button>Text", a bar's figure "<bar>Figure".
class UiBuilder {
  public:
    explicit UiBuilder(engine::Screen& screen) : screen_(screen) {}

    // Sizes as drawn on this display: a control grown to a thumb's width, the width a bold
    // one-line text of a designed size takes (an average glyph of the game's face).
    float touchSize(float designed) const;
    float boldTextWidth(const std::string& text, float fontSize) const;

    // A bare rectangle, for grouping, an anchor point or a width reference.
    engine::GameObject& group(std::string name, engine::GameObject* parent, const UiPlacement& at);
    // A rounded backdrop ("panel" sprite, framed) tinted `color`.
    engine::Image& panel(std::string name, engine::GameObject* parent, const UiPlacement& at,
                         engine::Color color);
    // A rounded backdrop of one plain colour, no frame: it keeps its shape on a wide card,
    // where the framed sprite would stretch.
    engine::Image& plainPanel(std::string name, engine::GameObject* parent, const UiPlacement& at,
                              engine::Color color);
    // A full-parent dim layer that also takes every pointer that reaches it, so the controls
    // under a modal panel cannot be pressed through it.
    engine::Image& modalBackdrop(std::string name, engine::GameObject* parent, engine::Color color);
    engine::Label& label(std::string name, engine::GameObject* parent, const UiPlacement& at,
                         const UiTextStyle& style, std::string text = {});
    // A sprite kept in proportion inside its rectangle (empty sprite: a plain rectangle).
    engine::Image& image(std::string name, engine::GameObject* parent, const UiPlacement& at,
                         std::string sprite, engine::Color color = {});
    // A button on the "button" backdrop, never smaller than a thumb on the display, with one
    // bold child label "<name>Text" whose text is `textSize` (0: from the button's height).
    engine::Button& button(std::string name, engine::GameObject* parent, const UiPlacement& at,
                           std::string text, std::function<void()> onClick = {},
                           engine::Color color = kButtonColor, float textSize = 0.0f);
    engine::Bar& bar(std::string name, engine::GameObject* parent, const UiPlacement& at);
    // A bar filled with `fill` and its figure ("16 / 30") in a label "<name>Figure" at
    // `figureAt`, beside it under the same parent.
    engine::Bar& barWithFigure(std::string name, engine::GameObject* parent, const UiPlacement& at,
                               engine::Color fill, const UiPlacement& figureAt);

    // A horizontal strip of cards: a full-width scroller ("scrollpanel") holding the moving
    // content ("panel") and a fixed centre marker ("center") under the middle card. Cards
    // go into `content` at (i * spacing, 0) from its origin.
    struct Strip {
        engine::Scroller* scroller;
        engine::RectTransform* content;
        engine::RectTransform* center;
    };
    Strip strip(engine::GameObject* parent, float centreY, float height);

    static engine::RectTransform& rectOf(engine::GameObject& object);
    engine::Screen& screen() const { return screen_; }

    static constexpr engine::Color kButtonColor = Theme::kAction;

  private:
    engine::GameObject& rectObject(std::string name, engine::GameObject* parent,
                                   const UiPlacement& at);

    engine::Screen& screen_;
};
