/*
 * Creates the SDL renderer with its fonts and texture caches, and turns a screen into a presented
 * frame. Each render() first applies pending texture losses to the caches, then builds the draw
 * list, has the painter draw it, closes the frame in the caches and presents. prepare() and
 * settle() do work ahead of that and present nothing. When no renderer could be created, the
 * caches and the painter stay null and the drawing methods return early.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Notices.h"
#include "engine/Screen.h"
#include "engine/media/FilledPolygon.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/Trail.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "platform/sdl/GroundCache.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlPictureCache.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextures.h"
#include "platform/sdl/SdlTranslucentFills.h"
#include "platform/sdl/SdlWindow.h"

namespace engine {

// On failure error_ holds SDL's reason and no cache exists, so a caller must see ok() before using
// text(), textures(), pictures() or fills(), which dereference them.
SdlRenderer::SdlRenderer(SdlWindow& window, FileSystem& files, Notices& notices, Options options)
    : window_(window), files_(files) {
    Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync && !options.software) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window.raw(), -1, flags);
    if (renderer_ == nullptr && !options.software) {
        // No accelerated driver here: draw in software rather than not at all.
        renderer_ = SDL_CreateRenderer(window.raw(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        error_ = std::string("could not start drawing: ") + SDL_GetError();
        return;
    }
    // SDL's default for fills and lines is no blending, which would write a translucent colour
    // over the frame as if it were solid.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    fonts_ = std::make_unique<SdlFonts>(files_);
    if (!fonts_->ok())
        notices.post("No font could be loaded, so no text is shown: " + fonts_->error() + ".");
    for (const std::string& warning : fonts_->warnings()) notices.post(warning + ".");
    text_ = std::make_unique<SdlTextCache>(renderer_, *fonts_);
    textures_ = std::make_unique<SdlTextures>(renderer_, files_, notices);
    groundCache_ = std::make_unique<GroundCache>(renderer_, *textures_);
    pictures_ = std::make_unique<SdlPictureCache>(renderer_, *textures_);
    fills_ = std::make_unique<SdlTranslucentFills>(renderer_);
    using LostWith = SdlDeviceResets::LostWith;
    // Losing only the render targets leaves ordinary textures intact, so these four wait for the
    // loss of the whole device.
    resets_.add(LostWith::Device, [this] { textures_->dropTextures(); });
    resets_.add(LostWith::Device, [this] { text_->dropTextures(); });
    resets_.add(LostWith::Device, [this] { fills_->dropTextures(); });
    // painter_ is still null at this point and is read through `this` when called, so no reset may
    // be applied before the painter is made below.
    resets_.add(LostWith::Device, [this] { painter_->dropTextures(); });
    // Pictures are drawn into targets; chunks are cheap to paint again.
    resets_.add(LostWith::DeviceOrTargets, [this] { pictures_->dropTextures(); });
    resets_.add(LostWith::DeviceOrTargets, [this] { groundCache_->dropTextures(); });
    painter_ = std::make_unique<SdlPainter>(
        renderer_, SdlPainter::Caches{*textures_, *text_, *pictures_, *fills_, *groundCache_});
}

// SDL_DestroyRenderer() frees the textures still attached to it, and the members would otherwise
// be destroyed only after this body, freeing them a second time. So whatever holds textures goes
// first, and users go before what they use: the painter before the caches, the text cache before
// its fonts.
SdlRenderer::~SdlRenderer() {
    capture_.reset();
    painter_.reset();
    groundCache_.reset();
    fills_.reset();
    pictures_.reset();
    text_.reset();
    textures_.reset();
    fonts_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

std::uint64_t SdlRenderer::texturesMade() const {
    if (renderer_ == nullptr) return 0;
    return static_cast<std::uint64_t>(textures_->texturesMade()) +
           static_cast<std::uint64_t>(text_->texturesMade()) + pictures_->composed() +
           static_cast<std::uint64_t>(fills_->texturesMade()) + groundCache_->texturesMade();
}

std::uint64_t SdlRenderer::textureUploads() const {
    if (renderer_ == nullptr) return 0;
    return groundCache_->chunksBuilt() + static_cast<std::uint64_t>(text_->glyphsUploaded());
}

float SdlRenderer::pixelWidth() const {
    int w = 0, h = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float SdlRenderer::pixelHeight() const {
    int w = 0, h = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return 0.0f;
    return static_cast<float>(h);
}

float SdlRenderer::dpi() const {
    return window_.dpi();
}

float SdlRenderer::windowWidth() const {
    return static_cast<float>(window_.width());
}

float SdlRenderer::windowHeight() const {
    return static_cast<float>(window_.height());
}

void SdlRenderer::setGroundCache(bool on) {
    if (painter_ != nullptr) painter_->setGroundCache(on);
}

void SdlRenderer::prepare(const Screen& screen) {
    if (renderer_ == nullptr) return;
    SpriteLibrary& library = screen.engine().sprites();
    bool ground = false;
    std::vector<const Label*> labels;
    for (const auto& o : screen.objects()) {
        for (const auto& c : o->components()) {
            const Component* component = c.get();
            if (const auto* polygon = dynamic_cast<const FilledPolygon*>(component)) {
                ground = true;
                if (!polygon->texture().empty()) textures_->prefetch(polygon->texture() + ".png");
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
                textures_->prefetch(sprite->currentImage());
            } else if (const auto* image = dynamic_cast<const Image*>(component)) {
                if (image->sprite.empty()) continue;
                if (const Sprite* picture = library.get(image->sprite))
                    textures_->prefetch(picture->image);
            } else if (dynamic_cast<const Trail*>(component) != nullptr) {
                textures_->prefetch(SdlPainter::kSkidImage);
            } else if (const auto* label = dynamic_cast<const Label*>(component)) {
                // Images are fetched for inactive objects too, but their labels are passed over: a
                // text set here and never drawn is dropped at the second endFrame() from now.
                if (!label->text().empty() && o->activeInHierarchy()) labels.push_back(label);
            }
        }
    }
    // While the decoders work: the labels shown set in their font (drawn, they are only
    // composed), and textures for the ground in view.
    const float scale = pixelHeight() / UiSystem::kReferenceHeight;
    // Key, weight and pixel size have to match what is asked for when drawing, or get() sets the
    // text again. At a scale of 1.5 a font size of 25 gives 37.5, rounded to 38.
    for (const Label* label : labels)
        text_->get(label, label->text(), label->bold,
                   static_cast<int>(std::lround(label->fontSize * scale)), 0);
    if (ground && painter_->groundCacheOn())
        groundCache_->makeTexturesFor(static_cast<int>(pixelWidth()),
                                      static_cast<int>(pixelHeight()));
}

// No cache's endFrame() is called here, so whatever is asked of the text and picture caches stays
// marked as used and counts against the next render()'s allowances.
void SdlRenderer::settle(const Screen& screen) {
    if (renderer_ == nullptr) return;
    list_.build(screen, 1.0f, {pixelWidth(), pixelHeight()}, *painter_);
    painter_->paintAhead(list_);
}

void SdlRenderer::render(const Screen& screen, float alpha) {
    if (renderer_ == nullptr) return;
    // Comes before painting, so that no texture lost with the device is drawn in this frame.
    resets_.apply();
    list_.build(screen, alpha, {pixelWidth(), pixelHeight()}, *painter_);
    painter_->paint(list_);
    // Only after painting: the text and picture caches drop what went unused, then clear their
    // marks and per-frame allowances.
    text_->endFrame();
    pictures_->endFrame();
    fills_->endFrame();
    painter_->endFrame();

    // Read before presenting, since SDL leaves the back buffer undefined afterwards. The request
    // is spent even if the read fails, and capture_ then keeps the earlier picture.
    if (captureRequested_) {
        captureRequested_ = false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        OwnedSurface shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (shot != nullptr && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                    shot->pixels, shot->pitch) == 0)
            capture_ = std::move(shot);
    }
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::saveCapture(const std::string& path, std::string& error) const {
    if (capture_ == nullptr) {
        error = "no frame was captured";
        return false;
    }
    if (IMG_SavePNG(capture_.get(), path.c_str()) != 0) {
        error = std::string("could not write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
