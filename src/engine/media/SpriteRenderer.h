#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

struct Sprite;

// Draws a sprite centred on a world object, turned with it. The renderer draws the
// object's Animator frame instead of the still image while one is set.
class SpriteRenderer : public Component {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string spriteName) : spriteName_(std::move(spriteName)) {}

    // Looks the sprite up in the engine's library; a missing or broken one posts a notice
    // and leaves sprite() null, while the name stays so the renderer can show a placeholder.
    void setSprite(std::string name);
    const std::string& spriteName() const { return spriteName_; }
    const Sprite* sprite() const { return sprite_; }

    // The image to draw now: the Animator's current frame if there is one, else the
    // sprite's image; empty when there is neither (placeholder).
    std::string_view currentImage() const;

    // Size in world units: the one set, else the sprite's own, else 1 x 1 (placeholder).
    Vec2 size() const;
    void setSize(Vec2 size) { size_ = size; }
    void useSpriteSize() { size_.reset(); }

    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    // Draw order among world drawables: higher on top.
    int order() const { return order_; }
    void setOrder(int order) { order_ = order; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

  protected:
    void onAttached() override;

  private:
    std::string spriteName_;
    const Sprite* sprite_ = nullptr;
    std::optional<Vec2> size_;
    Color color_;
    int order_ = 0;
    bool visible_ = true;
};

}  // namespace engine
