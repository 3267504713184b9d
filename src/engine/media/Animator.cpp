/*
 * Steps a named animation through time and tells the drawing code which image to show. play()
 * looks up the state and resets the clock, onFrame() adds each frame's seconds and turns the total
 * into a frame index, and currentFrameImage() maps that index to an image. The animation is looked
 * up anew in each of these calls, so a sprite swapped in between is noticed.
 */
#include "engine/media/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/media/SpriteRenderer.h"

namespace engine {

void Animator::setSprite(std::string name) {
    spriteName_ = std::move(name);
    std::string error;
    sprite_ = engine().sprites().get(spriteName_, error);
    if (sprite_ == nullptr) engine().notices().post(error);
}

const Sprite* Animator::source() const {
    // Once a name is set, a failed lookup yields null here; it does not fall back to the
    // renderer's sprite.
    if (!spriteName_.empty()) return sprite_;
    const auto* renderer = gameObject().getComponent<SpriteRenderer>();
    return renderer != nullptr ? renderer->sprite() : nullptr;
}

const SpriteAnimation* Animator::animation() const {
    const Sprite* sprite = source();
    return sprite != nullptr && !state_.empty() ? sprite->animation(state_) : nullptr;
}

bool Animator::play(std::string state) {
    state_ = std::move(state);
    elapsed_ = 0.0;
    const SpriteAnimation* current = animation();
    if (current == nullptr) {
        frame_ = -1;
        playing_ = false;
        const Sprite* sprite = source();
        engine().notices().post(sprite == nullptr
                                    ? "Animation \"" + state_ + "\" on " + gameObject().name() +
                                          " has no sprite to play from."
                                    : "Sprite \"" + sprite->name + "\" has no animation \"" +
                                          state_ + "\".");
        return false;
    }
    frame_ = 0;
    playing_ = true;
    return true;
}

void Animator::onFrame(float dt) {
    if (!playing_) return;
    const SpriteAnimation* current = animation();
    if (current == nullptr) {  // the sprite was changed under us
        playing_ = false;
        frame_ = -1;
        return;
    }
    const double duration = current->duration();
    const int count = static_cast<int>(current->frames.size());
    elapsed_ += dt;
    if (current->loop) {
        elapsed_ = std::fmod(elapsed_, duration);  // stays small in a long race
    } else if (elapsed_ >= duration) {
        frame_ = count - 1;
        playing_ = false;
        return;
    }
    // At 10 fps, 0.25 s gives 2.5 and so frame 2. The min keeps rounding near the end from passing
    // the last frame.
    frame_ = std::min(static_cast<int>(elapsed_ * current->fps), count - 1);
}

std::string_view Animator::currentFrameImage() const {
    const SpriteAnimation* current = animation();
    // The sprite may have changed since frame_ was worked out, so the index is checked against the
    // present animation.
    if (current == nullptr || frame_ < 0 || frame_ >= static_cast<int>(current->frames.size()))
        return {};
    return current->frames[static_cast<std::size_t>(frame_)];
}

}  // namespace engine
