#include "platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Notices.h"
#include "engine/Platform.h"

namespace engine {

SdlTextures::SdlTextures(SDL_Renderer* renderer, FileSystem& files, Notices& notices)
    : renderer_(renderer), files_(files), notices_(notices) {}

SdlTextures::~SdlTextures() {
    for (auto& [name, texture] : textures_)
        if (texture != nullptr) SDL_DestroyTexture(texture);
}

SDL_Texture* SdlTextures::get(std::string_view image) {
    if (image.empty()) return nullptr;
    if (auto it = textures_.find(image); it != textures_.end()) return it->second;

    const std::string path = "sprites/" + std::string(image);
    std::string error;
    SDL_Texture* texture = nullptr;
    if (auto data = files_.readFile(path, error)) {
        ++decodes_;
        SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        SDL_Surface* surface = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
        if (surface == nullptr) {
            error = std::string("not a readable image (") + IMG_GetError() + ")";
        } else {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            if (texture == nullptr) error = std::string("could not be made a texture (") + SDL_GetError() + ")";
        }
    }
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        notices_.post("Image " + path + " could not be loaded: " + error + ".");
    }
    textures_.emplace(std::string(image), texture);
    return texture;
}

void SdlTextures::size(SDL_Texture* texture, int& width, int& height) {
    width = height = 0;
    if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
}

}  // namespace engine
