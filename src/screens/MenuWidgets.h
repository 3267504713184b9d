#pragma once

#include <string>

#include "engine/Vec2.h"
#include "screens/Theme.h"

namespace engine {
class Bar;
class Button;
class GameObject;
class Label;
class Image;
class RectTransform;
class Scroller;
class Screen;
}  // namespace engine

// The menu screens' building blocks, in one look: rounded panels, labels, buttons with a
// text, bars. Positions are canvas units from the anchor point, y growing downwards.
class MenuWidgets {
  public:
    MenuWidgets() = delete;

    // The menus' names for the game's colours (screens/Theme.h).
    static constexpr engine::Color kBackground = Theme::kBackground;
    static constexpr engine::Color kPanel = Theme::kPanel;
    static constexpr engine::Color kCard = Theme::kCard;
    static constexpr engine::Color kCardLifted = Theme::kCardLifted;
    static constexpr engine::Color kInk = Theme::kInk;
    static constexpr engine::Color kText = Theme::kText;
    static constexpr engine::Color kMuted = Theme::kMuted;
    static constexpr engine::Color kGold = Theme::kGold;
    static constexpr engine::Color kGo = Theme::kGo;
    static constexpr engine::Color kAction = Theme::kAction;
    static constexpr engine::Color kQuiet = Theme::kQuiet;
    // Touch controls are at least this big on any display.
    static constexpr float kTouchMm = 9.0f;

    // Sizes as drawn on this display: a control grown to a thumb's width, the width a bold
    // one-line text of a designed size takes (an average glyph of the game's face).
    static float touchSize(const engine::Screen& screen, float designed);
    static float boldTextWidth(const engine::Screen& screen, const std::string& text,
                               float fontSize);

    // An object with only a rectangle (an anchor point, a width reference, a group).
    static engine::RectTransform& rect(engine::Screen& screen, const std::string& name,
                                       engine::GameObject* parent, engine::Vec2 anchor,
                                       engine::Vec2 position, engine::Vec2 size,
                                       engine::Vec2 pivot = {0.5f, 0.5f});
    // A rounded backdrop of one colour.
    static engine::Image& panel(engine::Screen& screen, const std::string& name,
                                engine::GameObject* parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size, engine::Color color,
                                engine::Vec2 pivot = {0.5f, 0.5f});
    // A picture from a sprite, kept in proportion inside its rectangle.
    static engine::Image& picture(engine::Screen& screen, const std::string& name,
                                  engine::GameObject* parent, const std::string& sprite,
                                  engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
    static engine::Label& label(engine::Screen& screen, const std::string& name,
                                engine::GameObject* parent, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size, const std::string& text,
                                float fontSize, engine::Color color, bool bold = false,
                                engine::Vec2 pivot = {0.5f, 0.5f});
    // A button on a "button" backdrop with one label child (named name + "_text").
    static engine::Button& button(engine::Screen& screen, const std::string& name,
                                  engine::GameObject* parent, engine::Vec2 anchor,
                                  engine::Vec2 position, engine::Vec2 size, const std::string& text,
                                  float fontSize, engine::Color color,
                                  engine::Vec2 pivot = {0.5f, 0.5f});
    // A horizontal strip of cards: a full-width scroller ("scrollpanel") holding the moving
    // content ("panel") and a fixed centre marker ("center") under the middle card. Cards
    // go into `content` at (i * spacing, 0) from its origin.
    struct Strip {
        engine::Scroller* scroller;
        engine::RectTransform* content;
        engine::RectTransform* center;
    };
    static Strip strip(engine::Screen& screen, engine::GameObject* parent, float centreY,
                       float height);

    // A bar growing rightwards from its left edge, with a figure label beside it.
    static engine::Bar& bar(engine::Screen& screen, const std::string& name,
                            engine::GameObject* parent, engine::Vec2 position, float width,
                            engine::Color fill, engine::Vec2 figurePosition,
                            engine::Vec2 figureSize = {90.0f, 30.0f});
};
