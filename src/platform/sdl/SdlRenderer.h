#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/Vec2.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/GroundCache.h"
#include "platform/sdl/TiledMesh.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Component;
class FilledPolygon;
class Polyline;
class GameObject;
class Notices;
class SdlFonts;
class SdlPictureCache;
class SdlTextCache;
class SdlTranslucentFills;
class SdlTextures;
class SdlWindow;
class Label;
class Trail;

// Where and how a world object is drawn this frame.
struct Pose {
    Vec2 position;
    float rotation = 0.0f;  // degrees, counter-clockwise
};

// Draws a screen through SDL_Renderer: first the world from the screen's camera (track
// surfaces with their repeating textures, skid marks, sprites and animation frames; bodies
// where they were between the last two physics steps), then the UI on the 720-high canvas
// scaled to the window, then the player's notices on top. Presents with VSync.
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
    float pixelWidth() const override;
    float pixelHeight() const override;
    float dpi() const override;
    float windowWidth() const override;
    float windowHeight() const override;

    // Keeps the pixels of the next rendered frame, as the player sees them.
    void captureNextFrame() { captureRequested_ = true; }
    // The last captured frame (ARGB8888), or null before any.
    const SDL_Surface* capture() const { return capture_; }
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
    void setGroundCache(bool on) { groundCacheOn_ = on; }
    const GroundCache* groundCache() const { return groundCache_.get(); }

    // Where an object is drawn at `alpha` between the last two physics steps: a body
    // between its previous and current transform; an object riding on a body (a wheel, the
    // fire) moved with it; anything else where it is.
    static Pose interpolatedPose(const GameObject& object, float alpha);
    // The notice banner on the canvas while `count` notices wait (a tap there dismisses them).
    static CanvasRect noticeArea(Vec2 canvas, std::size_t count);

  private:
    struct Mesh {
        std::vector<Vec2> points;
        std::string texture;
        float tile = 0.0f;
        TiledMesh mesh;
        bool used = true;
    };
    struct View {
        Vec2 center;
        float unit = 1.0f;  // pixels per world unit
        float width = 0.0f, height = 0.0f;
        Vec2 toPixels(Vec2 world) const {
            return {width * 0.5f + (world.x - center.x) * unit,
                    height * 0.5f - (world.y - center.y) * unit};
        }
    };

    // What the world draws, kept between frames: the screen's objects change seldom.
    enum class DrawableKind { Polygon, Sprite, Trail };
    struct Drawable {
        DrawableKind kind;
        const Component* component;
        const GameObject* object;
        bool animated;      // the object has an Animator: its sprite's picture changes
        std::size_t index;  // place in the screen's creation order
        int order = 0;      // its draw order when last sorted
    };

    void drawWorld(const Screen& screen, float alpha);
    // The world drawables of the screen, in creation order, and the objects with a body.
    void findDrawables(const Screen& screen);
    void drawPolygon(const View& view, const FilledPolygon& polygon, const Pose& pose);
    void drawTrail(const View& view, const Trail& trail, double now);
    void drawImage(const View& view, const std::string& image, const Pose& pose, Vec2 size,
                   Color color, bool shadow);
    void drawUi(const Screen& screen);
    void drawNotices(const Screen& screen);
    void drawLabel(const Label& label, const CanvasRect& rect, float scale, Color tint);
    void drawNineSlice(SDL_Texture* texture, int textureWidth, int textureHeight, int border,
                       SDL_FRect dst, float corner, Color color);
    void drawStretched(SDL_Texture* texture, int textureWidth, int textureHeight, SDL_FRect dst,
                       Color color);
    void fillRoundedRect(float x, float y, float w, float h, float radius, Color color);
    // A UI line through fractions of the pixel rectangle (x, y, w, h).
    void drawPolyline(const Polyline& line, float x, float y, float w, float h, float scale);

    SdlWindow& window_;
    FileSystem& files_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlTextCache> text_;
    std::unique_ptr<SdlTextures> textures_;
    std::unique_ptr<SdlPictureCache> pictures_;
    std::unique_ptr<SdlTranslucentFills> fills_;
    std::map<const FilledPolygon*, Mesh> meshes_;
    std::unique_ptr<GroundCache> groundCache_;
    std::vector<GroundCache::Piece> ground_;
    std::uint64_t drawablesRevision_ = 0;  // the screen's revision they were found at
    std::vector<Drawable> drawables_;      // in draw order (then creation order)
    std::vector<const GameObject*> bodies_;
    std::vector<const Drawable*> shown_;
    bool groundCacheOn_ = true;
    bool captureRequested_ = false;
    SDL_Surface* capture_ = nullptr;
    std::string error_;
};

}  // namespace engine
