#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/media/DrawList.h"
#include "engine/media/TextMeasure.h"
#include "platform/sdl/GroundCache.h"
#include "platform/sdl/TiledMesh.h"

struct SDL_FRect;
struct SDL_Vertex;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlPictureCache;
class SdlTextCache;
class SdlTextures;
class SdlTranslucentFills;

// Paints a frame's draw list through SDL_Renderer, request by request, from the caches of
// textures, text and pictures. It decides nothing of what is drawn, and of where only what
// needs what it alone holds (a picture fitted to its own pixel size, a text's lines as its
// fonts break them); the rest is how SDL draws it quickly: the ground from chunk textures,
// meshes of repeating textures with only their cells in view, pictures composed at the size
// they are copied. It also measures text for the list, with the fonts it draws with.
class SdlPainter : public TextMeasure {
  public:
    // The soft rubber dab that gives skid marks their edge.
    static constexpr const char* kSkidImage = "skid.png";

    struct Caches {
        SdlTextures& textures;
        SdlTextCache& text;
        SdlPictureCache& pictures;
        SdlTranslucentFills& fills;
        GroundCache& ground;
    };

    SdlPainter(SDL_Renderer* renderer, Caches caches);
    ~SdlPainter();  // where SDL_Vertex is known

    // Clears to the list's background and paints the world, the UI and the notices.
    void paint(const DrawList& list);
    // Does now, drawing nothing, what painting the list would do once: the textures of its
    // pictures made, the ground in its view painted into chunks.
    void paintAhead(const DrawList& list);
    // Lets go of what the last frames painted and this one did not.
    void endFrame();
    // The textures were lost: the pictures the screen may show are loaded again before the
    // next frame, not as each first shows.
    void dropTextures() { loadedRevision_ = 0; }

    std::optional<Extent> measure(const void* key, std::string_view text, bool bold, int pixelSize,
                                  int wrapWidth) override;

    // The ground that never moves is kept in chunk textures (on by default); off draws every
    // shape each frame, as a reference for the cached pixels.
    void setGroundCache(bool on) { groundCacheOn_ = on; }
    bool groundCacheOn() const { return groundCacheOn_; }

  private:
    struct Mesh {
        std::vector<Vec2> points;
        std::string texture;
        float tile = 0.0f;
        TiledMesh mesh;
        bool used = true;
    };

    void loadPictures(const DrawList& list);
    // The ground of the list as the chunk cache takes it, in ground_; false where the cache
    // is off or there is no ground.
    bool collectGround(const DrawList& list);
    GroundCache::View groundView(const DrawList& list) const;
    void paintWorld(const DrawList& list, const DrawRequest& request);
    void paintCanvas(const DrawList& list, const DrawRequest& request);
    void drawPolygon(const WorldView& view, const PolygonDraw& polygon);
    void drawTrail(const DrawList& list, const TrailDraw& trail);
    void drawSprite(const WorldView& view, const SpriteDraw& sprite);
    void drawPicture(const PictureDraw& picture);
    void drawText(const TextDraw& text);
    void drawLine(const DrawList& list, const LineDraw& line);
    void drawNineSlice(SDL_Texture* texture, int textureWidth, int textureHeight, int border,
                       SDL_FRect dst, float corner, Color color);
    void drawStretched(SDL_Texture* texture, int textureWidth, int textureHeight, SDL_FRect dst,
                       Color color);
    void fillRoundedRect(float x, float y, float w, float h, float radius, Color color);

    SDL_Renderer* renderer_;
    Caches caches_;
    std::map<const FilledPolygon*, Mesh> meshes_;
    std::vector<GroundCache::Piece> ground_;
    // The vertices of the shape being drawn, kept with their room from frame to frame.
    std::vector<SDL_Vertex> vertices_;
    std::uint64_t loadedRevision_ = 0;  // of the list's drawables whose pictures were loaded
    bool groundCacheOn_ = true;
};

}  // namespace engine
