#pragma once

// The game in a hidden 1280 x 720 window drawn by SDL's software renderer, made once for
// every benchmark that draws and closed before the program ends. SDL's dummy video driver
// holds the window's pixels in memory; sound goes to SDL's dummy driver.

namespace engine {
class Engine;
}
class WindowSession;

namespace bench {

// The shared window, or null (with `error` set) when SDL cannot give one here.
WindowSession* renderStage(const char*& error);
void closeRenderStage();

// The renderer stays out of `engine` while the object lives: frames that set things up
// (a countdown) are not drawn.
class Undrawn {
  public:
    explicit Undrawn(WindowSession& session);
    ~Undrawn();
    Undrawn(const Undrawn&) = delete;
    Undrawn& operator=(const Undrawn&) = delete;

  private:
    WindowSession& session_;
};

// Points SDL at software pixels, a dummy sound card and the dummy video driver; whatever
// the caller already chose stays.
void prepareSdlEnvironment();

}  // namespace bench
