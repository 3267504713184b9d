/*
 * Ties a sprite name to the library's entry and answers what to draw and how large, falling back
 * step by step when something is absent.
 */
#include "engine/media/SpriteRenderer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/media/SpriteLibrary.h"

namespace engine {

void SpriteRenderer::onAttached() {
    // A name given at construction is resolved as soon as the engine can be reached.
    if (!spriteName_.empty()) setSprite(spriteName_);
}

void SpriteRenderer::setSprite(std::string name) {
    spriteName_ = std::move(name);
    std::string error;
    // The library owns the sprite; this is a borrowed pointer, replaced even on failure so the
    // previous sprite does not linger.
    sprite_ = engine().sprites().get(spriteName_, error);
    if (sprite_ == nullptr) engine().notices().post(error);
}

std::string_view SpriteRenderer::currentImage() const {
    if (const auto* animator = gameObject().getComponent<Animator>()) {
        std::string_view frame = animator->currentFrameImage();
        // An empty frame name means the animator has nothing to show, so the still image is used.
        if (!frame.empty()) return frame;
    }
    return sprite_ != nullptr ? std::string_view(sprite_->image) : std::string_view();
}

Vec2 SpriteRenderer::size() const {
    if (size_) return *size_;
    if (sprite_ != nullptr) return sprite_->worldSize();
    return {1.0f, 1.0f};
}

}  // namespace engine
