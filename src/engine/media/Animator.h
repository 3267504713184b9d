#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {

struct Sprite;
struct SpriteAnimation;

// Plays a frame animation state by name ("fire") from the sprite of the object's
// SpriteRenderer, or from a sprite set here. Advances with the frame step while the object
// is active; a looping state wraps, a one-shot one stops on its last frame and holds it.
class Animator : public Component {
  public:
    // Takes the animations from this sprite instead of the SpriteRenderer's. A missing
    // sprite posts a notice.
    void setSprite(std::string name);

    // Starts the state from its first frame, also when it is already playing. A state the
    // sprite lacks posts a notice, plays nothing and returns false.
    bool play(std::string state);
    // Stops advancing; the current frame stays shown.
    void stop() { playing_ = false; }

    const std::string& currentState() const { return state_; }
    bool isPlaying() const { return playing_; }
    // Index of the frame to draw now, -1 before anything played.
    int currentFrame() const { return frame_; }
    // Image file (in sprites/) of the frame to draw now; empty before anything played.
    std::string_view currentFrameImage() const;

    void onFrame(float dt) override;

  private:
    const Sprite* source() const;
    const SpriteAnimation* animation() const;

    std::string spriteName_;
    const Sprite* sprite_ = nullptr;  // the one set here; else the SpriteRenderer's
    std::string state_;
    double elapsed_ = 0.0;  // seconds into the state (wrapped for a looping one)
    int frame_ = -1;
    bool playing_ = false;
};

}  // namespace engine
