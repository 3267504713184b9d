#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Platform.h"
#include "engine/media/DrawList.h"
#include "platform/sdl/GroundCache.h"
#include "platform/sdl/SdlDeviceResets.h"
#include "platform/sdl/SdlOwned.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Notices;
class SdlFonts;
class SdlPainter;
class SdlPictureCache;
class SdlTextCache;
class SdlTranslucentFills;
class SdlTextures;
class SdlWindow;

// Draws a screen through SDL_Renderer: the frame's draw list, worked out by the engine from
// the screen and its camera, painted by an SdlPainter from the caches of textures, text and
// pictures kept here. Presents with VSync. A lost device has every cache drop its textures
// before the next frame, which makes them again.
class SdlRenderer : public Renderer {
  public:
    struct Options {
        bool vsync = true;
        bool software = false;  // identical pixels everywhere (tests, screenshots)
    };

    SdlRenderer(SdlWindow& window, FileSystem& files, Notices& notices, Options options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    void render(const Screen& screen, float alpha) override;
    // Has the images of the screen's drawables decoded ahead, off this thread, and the
    // labels shown set in their font.
    void prepare(const Screen& screen) override;
    void settle(const Screen& screen) override;
    float pixelWidth() const override;
    float pixelHeight() const override;
    float dpi() const override;
    float windowWidth() const override;
    float windowHeight() const override;

    // Keeps the pixels of the next rendered frame, as the player sees them.
    void captureNextFrame() { captureRequested_ = true; }
    // The last captured frame (ARGB8888), or null before any.
    const SDL_Surface* capture() const { return capture_.get(); }
    // Writes the last captured frame as a PNG; false with `error` set when it cannot.
    bool saveCapture(const std::string& path, std::string& error) const;

    SdlTextCache& text() { return *text_; }
    SdlTextures& textures() { return *textures_; }
    const SdlPictureCache& pictures() const { return *pictures_; }
    const SdlTranslucentFills& fills() const { return *fills_; }
    SDL_Renderer* raw() const { return renderer_; }
    // Textures made so far by every cache, and uploads of pixels into textures made (ground
    // chunks painted, glyphs added to an atlas): what a frame log says of each frame.
    std::uint64_t texturesMade() const;
    std::uint64_t textureUploads() const;
    // The ground that never moves is kept in chunk textures (on by default); off draws every
    // shape each frame, as a reference for the cached pixels.
    void setGroundCache(bool on);
    const GroundCache* groundCache() const { return groundCache_.get(); }
    // The watch that has every cache drop its textures when the device loses them.
    const SdlDeviceResets& deviceResets() const { return resets_; }

  private:
    SdlWindow& window_;
    FileSystem& files_;
    SDL_Renderer* renderer_ = nullptr;
    SdlDeviceResets resets_;
    std::unique_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlTextCache> text_;
    std::unique_ptr<SdlTextures> textures_;
    std::unique_ptr<SdlPictureCache> pictures_;
    std::unique_ptr<SdlTranslucentFills> fills_;
    std::unique_ptr<GroundCache> groundCache_;
    std::unique_ptr<SdlPainter> painter_;
    DrawList list_;
    bool captureRequested_ = false;
    OwnedSurface capture_;
    std::string error_;
};

}  // namespace engine
