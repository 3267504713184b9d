/*
 * Opens the SDL window, answers its size in window units and in pixels, and works out the DPI of
 * its pixels. A window that cannot be opened leaves a null handle and a message in error_ instead
 * of throwing. A DPI comes from the options, then the environment, then the display, and
 * pixelDpi() replaces unusable figures.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

namespace {

constexpr float kFallbackDpi = 96.0f;
// Beyond these a display's figure is a driver's guess, not a measurement.
constexpr float kLeastDpi = 40.0f;
constexpr float kMostDpi = 1200.0f;

#ifdef __APPLE__
// On Apple systems the display's DPI counts points, not pixels, so pixelDpi() has to scale it.
constexpr bool kDpiInPoints = true;
#else
constexpr bool kDpiInPoints = false;
#endif

}  // namespace

SdlWindow::SdlWindow(const Options& options)
    : fullscreen_(options.fullscreen), forcedDpi_(options.dpi) {
    // High DPI lets the drawable have more pixels than the window has units, which is why the two
    // sizes are asked for separately.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window_ == nullptr) {
        error_ = std::string("could not open a window: ") + SDL_GetError();
        return;
    }
    // Anything smaller than a small phone in landscape cannot hold the race's controls.
    SDL_SetWindowMinimumSize(window_, 480, 270);
}

SdlWindow::~SdlWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

int SdlWindow::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int SdlWindow::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

int SdlWindow::drawableWidth() const {
    int w = 0;
    SDL_GetWindowSizeInPixels(window_, &w, nullptr);
    return w;
}

int SdlWindow::drawableHeight() const {
    int h = 0;
    SDL_GetWindowSizeInPixels(window_, nullptr, &h);
    return h;
}

float SdlWindow::pixelDpi(float reported, int pointsWide, int pixelsWide, bool reportsPoints) {
    // Written as a negated range so that NaN, which fails every comparison, also gets the
    // fallback. The range is tested before scaling: 110 reported for 1440 points over 2880 pixels
    // passes and becomes 220.
    if (!(reported >= kLeastDpi && reported <= kMostDpi)) return kFallbackDpi;
    if (reportsPoints && pointsWide > 0 && pixelsWide > 0)
        return reported * static_cast<float>(pixelsWide) / static_cast<float>(pointsWide);
    return reported;
}

float SdlWindow::dpi() const {
    // Zero or less means not forced. Forced figures count as pixels already, so no sizes are
    // passed and nothing is scaled.
    if (forcedDpi_ > 0.0f) return pixelDpi(forcedDpi_, 0, 0, false);
    if (const char* forced = std::getenv("SIDEWAYS_DPI"); forced != nullptr && *forced != '\0') {
        char* end = nullptr;
        const float value = std::strtof(forced, &end);
        // The whole value must be a number: "144dpi" is ignored and the display is asked, while
        // "5000" is taken but falls back to 96 as out of range.
        if (end != forced && *end == '\0') return pixelDpi(value, 0, 0, false);
    }
#ifdef __EMSCRIPTEN__
    // A browser reports no DPI; its CSS pixel is 1/96 inch, whatever the device's ratio.
    return pixelDpi(kFallbackDpi, width(), drawableWidth(), true);
#endif
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0)
        return kFallbackDpi;
    return pixelDpi(diagonal, width(), drawableWidth(), kDpiInPoints);
}

void SdlWindow::setFullscreen(bool on) {
    // The flag changes only when SDL reports success, so a refused switch leaves it as it was.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

void SdlWindow::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

}  // namespace engine
