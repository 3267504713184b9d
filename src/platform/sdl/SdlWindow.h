#pragma once

#include <string>

struct SDL_Window;

namespace engine {

// The game's window: resizable, landscape, 1280 x 720 by default, high-DPI aware (its
// drawable may hold more pixels than its size in screen points), with a fullscreen toggle.
class SdlWindow {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool hidden = false;  // tests draw without showing anything
        float dpi = 0.0f;     // lay out as on a display this dense (0: the display's own)
        std::string title = "Sideways";
    };

    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False when the window could not be made; error() says why.
    bool ok() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* raw() const { return window_; }

    // Size in screen points (what the mouse reports) and in drawable pixels.
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per inch of the display the window is on. SIDEWAYS_DPI overrides it
    // (to check a phone's layout on the desktop); 96 when the display does not say.
    float dpi() const;

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void resize(int width, int height);
    // Lays out as on a display this dense from now on (0: the display's own).
    void setDpi(float dpi) { forcedDpi_ = dpi; }

    // Pixels per inch from what a display reports. `reported` is SDL's figure (in screen
    // points on macOS, in pixels elsewhere); out-of-range figures fall back to 96.
    static float pixelDpi(float reported, int pointsWide, int pixelsWide, bool reportsPoints);

  private:
    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
    float forcedDpi_ = 0.0f;
    std::string error_;
};

}  // namespace engine
