#pragma once

#include "engine/Vec2.h"

// How a star image is tinted: yellow once earned, a black shadow until then. The garage's
// track cards, the race's finish card and the theme the screens are built from all take
// them from here, so a star earned on one screen is the same yellow on the next.
struct StarColors {
    StarColors() = delete;

    static constexpr engine::Color kEarned{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr engine::Color kUnearned{0.0f, 0.0f, 0.0f, 1.0f};
};
