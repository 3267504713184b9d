#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

// A fixed set of sprite objects reused as particles (tyre smoke, dust, sparks, the smoke of
// a wreck): emitting takes a free one (or the oldest) and the frame step moves, grows and
// fades those alive. Nothing is made or freed once the race runs.
class ParticlePool : public engine::Component {
  public:
    struct Look {
        engine::Color color;
        float sizeFrom = 0.5f, sizeTo = 1.0f;  // world units, over the life
        float life = 1.0f;                     // seconds
        float drag = 0.0f;                     // share of the speed lost per second
        bool faceMotion = false;               // turned along its velocity (sparks)
    };

    // Takes the object (with its SpriteRenderer) as one more particle, hidden.
    void adopt(engine::GameObject& object);
    std::size_t capacity() const { return particles_.size(); }
    std::size_t alive() const;

    // A puff is drawn unturned: a round cloud needs no turn, and an unturned copy is far
    // cheaper to draw than a turned one.
    void emit(const Look& look, engine::Vec2 at, engine::Vec2 velocity, float spinDegrees = 0.0f);

    void onFrame(float dt) override;

  private:
    struct Particle {
        engine::GameObject* object = nullptr;
        engine::SpriteRenderer* sprite = nullptr;
        Look look;
        engine::Vec2 velocity;
        float age = 0.0f;
        float spin = 0.0f;
        bool alive = false;
    };
    void place(Particle& p);

    std::vector<Particle> particles_;
    std::vector<std::size_t> living_;  // the places in particles_ of those alive
    std::size_t next_ = 0;             // where the search for a free one starts
};
