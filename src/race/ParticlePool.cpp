/*
 * Runs short-lived sprites out of a fixed set of adopted objects. Emitting fills a slot and lists
 * its index among the living; the frame step ages those listed, then moves, resizes and fades them
 * until their life ends and the slot is free again. The living list and the slots' alive flags
 * must agree, so both change together.
 */
#include "race/ParticlePool.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/media/SpriteRenderer.h"

void ParticlePool::adopt(engine::GameObject& object) {
    Particle p;
    p.object = &object;
    p.sprite = object.getComponent<engine::SpriteRenderer>();
    object.setActive(false);
    particles_.push_back(p);
    // Room for every slot to be alive at once, so emit can add to the list without allocating.
    living_.reserve(particles_.capacity());
}

std::size_t ParticlePool::alive() const {
    return living_.size();
}

void ParticlePool::emit(const Look& look, engine::Vec2 at, engine::Vec2 velocity,
                        float spinDegrees) {
    if (particles_.empty()) return;
    // A free one after the last taken; when all are alive, the oldest gives way.
    Particle* chosen = nullptr;
    Particle* oldest = &particles_[0];
    for (std::size_t k = 0; k < particles_.size(); ++k) {
        Particle& p = particles_[(next_ + k) % particles_.size()];
        if (!p.alive) {
            chosen = &p;
            next_ = (next_ + k + 1) % particles_.size();
            break;
        }
        // Age is compared as a share of life: 0.3 of 0.4 seconds (0.75) gives way before 0.6 of
        // 1.2 (0.5).
        if (p.age / p.look.life > oldest->age / oldest->look.life) oldest = &p;
    }
    if (chosen == nullptr) chosen = oldest;
    // A slot taken over while alive is already listed; listing it twice would move and age it
    // twice a frame.
    if (!chosen->alive) living_.push_back(static_cast<std::size_t>(chosen - particles_.data()));
    chosen->look = look;
    chosen->velocity = velocity;
    chosen->age = 0.0f;
    chosen->spin = spinDegrees;
    chosen->alive = true;
    chosen->object->setPosition(at);
    if (!look.faceMotion) chosen->object->setRotation(0.0f);
    chosen->object->setActive(true);
    place(*chosen);
}

void ParticlePool::onFrame(float dt) {
    // Only the living are visited (most of a pool rests most of the race); each moves on
    // its own, so the order they are visited in changes nothing.
    for (std::size_t k = 0; k < living_.size();) {
        Particle& p = particles_[living_[k]];
        p.age += dt;
        if (p.age >= p.look.life) {
            p.alive = false;
            p.object->setActive(false);
            // The last entry fills the gap and k stays put, so the moved one is still visited this
            // frame.
            living_[k] = living_.back();
            living_.pop_back();
            continue;
        }
        ++k;
        // Drag of 2.5 over 0.02 seconds leaves 0.95 of the speed; the floor at zero stops a long
        // frame from reversing it.
        p.velocity = p.velocity * std::max(0.0f, 1.0f - p.look.drag * dt);
        p.object->setPosition(p.object->position() + p.velocity * dt);
        if (!p.look.faceMotion && p.spin != 0.0f)
            p.object->setRotation(p.object->rotation() + p.spin * dt);
        place(p);
    }
}

void ParticlePool::place(Particle& p) {
    const float t = std::clamp(p.age / p.look.life, 0.0f, 1.0f);
    const float size = p.look.sizeFrom + (p.look.sizeTo - p.look.sizeFrom) * t;
    if (p.sprite == nullptr) return;
    if (p.look.faceMotion) {
        const float speed = p.velocity.length();
        // Zero degrees points up, so a velocity to the right gives -90. At rest the last rotation
        // is kept.
        if (speed > 0.0f)
            p.object->setRotation(std::atan2(-p.velocity.x, p.velocity.y) * 57.2957795f);
        p.sprite->setSize({size * 0.33f, size});
    } else {
        p.sprite->setSize({size, size});
    }
    // Opacity is zero at birth, in full by an eighth of the life, and zero again at its end.
    engine::Color c = p.look.color;
    // In quickly, out slowly.
    c.a *= std::min(1.0f, t * 8.0f) * (1.0f - t) * (1.0f - t * 0.3f);
    p.sprite->setColor(c);
}
