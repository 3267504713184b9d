#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {

class Bar;
class Image;
class Label;
class Screen;

// The full-screen overlay of a simulated rewarded video: a "video" that counts down its
// seconds, a progress bar and a close button. It covers the whole canvas and takes every
// touch, so the screen under it cannot be played while it shows.
class AdvertOverlay : public Component {
  public:
    static constexpr const char* kObjectName = "advertOverlay";
    static constexpr const char* kCloseButtonName = "advertClose";

    // Makes the overlay's objects (hidden) on top of everything else on `screen`.
    static AdvertOverlay& build(Screen& screen);

    // Shows the overlay and plays a video of that many seconds from the start.
    void play(double seconds);
    // Takes the overlay down without reporting anything.
    void stop();
    bool playing() const { return playing_; }
    double remaining() const;

    // The video came to its end (true) or the player closed it first (false).
    std::function<void(bool watched)> onFinished;
    // The overlay's screen ended; a video playing then counts as closed first.
    std::function<void()> onGone;

    void onFrame(float dt) override;
    void onDestroy() override;

  private:
    void finish(bool watched);
    void refresh();

    Label* countdown_ = nullptr;
    Image* video_ = nullptr;
    Bar* progress_ = nullptr;
    double length_ = 0.0;
    double elapsed_ = 0.0;
    bool playing_ = false;
};

}  // namespace engine
