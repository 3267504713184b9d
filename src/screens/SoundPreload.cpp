/*
 * Adds up frame times until kAfter is reached, then loads one clip per frame.
 */
#include "screens/SoundPreload.h"

#include "engine/Engine.h"
#include "engine/Platform.h"

void SoundPreload::onFrame(float dt) {
    if (next_ >= clips_.size()) return;
    if (waited_ < kAfter) {
        waited_ += dt;
        return;
    }
    engine().audio().loadClip(clips_[next_]);
    ++next_;
}
