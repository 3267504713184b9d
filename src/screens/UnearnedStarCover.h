#pragma once

#include "engine/Component.h"

namespace engine {
class Image;
}

// The game marks a star not yet earned by tinting its gold picture black, which reads as a
// blot. This sits over such a star, on an image of its own ("star_empty"), and shows only
// while the star under it is shown and tinted dark, so the player sees a grey "still to
// win" star instead. The star's own image, its colour and its place are left as they are.
class UnearnedStarCover : public engine::Component {
  public:
    const engine::Image* star = nullptr;

    void onFrame(float dt) override;

    // True when `star` is shown and tinted dark enough to read as a blot.
    bool covers() const;
};
