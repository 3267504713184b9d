/*
 * Hands a dropped handle's texture or surface back to SDL's matching free function.
 */
#include "platform/sdl/SdlOwned.h"

#include <SDL.h>

namespace engine {

void SdlTextureRelease::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}

void SdlSurfaceRelease::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

}  // namespace engine
