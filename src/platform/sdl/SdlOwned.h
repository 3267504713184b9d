#pragma once

#include <memory>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Owning handles of SDL's textures and surfaces: whatever holds one lets it go by dropping
// the handle, on every path, and no cache frees a texture by hand.
struct SdlTextureRelease {
    void operator()(SDL_Texture* texture) const;
};
struct SdlSurfaceRelease {
    void operator()(SDL_Surface* surface) const;
};
using OwnedTexture = std::unique_ptr<SDL_Texture, SdlTextureRelease>;
using OwnedSurface = std::unique_ptr<SDL_Surface, SdlSurfaceRelease>;

}  // namespace engine
