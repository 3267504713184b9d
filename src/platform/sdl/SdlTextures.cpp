#include "platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/Notices.h"
#include "engine/Platform.h"
#include "engine/media/ImageHeader.h"

namespace engine {

namespace {

bool fullyOpaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->palette == nullptr)
        return true;
    const OwnedSurface argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (argb == nullptr) return false;
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    return opaque;
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer, FileSystem& files, Notices& notices)
    : renderer_(renderer), files_(files), notices_(notices) {}

SdlTextures::~SdlTextures() = default;

void SdlTextures::dropTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second != nullptr; });
    opaque_.clear();
}

OwnedSurface SdlTextures::decode(std::string_view image, std::string& error) {
    const std::string path = "sprites/" + std::string(image);
    auto data = files_.readFile(path, error);
    if (!data) return nullptr;
    // A small file may claim a picture of gigabytes: its header is read before the decoder
    // is let near it.
    const std::optional<ImageHeader> header = ImageHeader::read(*data);
    if (!header) {
        error = "not a PNG, JPEG, BMP or GIF image";
        return nullptr;
    }
    if (header->width <= 0 || header->height <= 0 || header->width > ImageHeader::kMaxSide ||
        header->height > ImageHeader::kMaxSide ||
        static_cast<long long>(header->width) * header->height > ImageHeader::kMaxPixels) {
        error = "it claims to be " + std::to_string(header->width) + " by " +
                std::to_string(header->height) + " pixels; the game draws images of at most " +
                std::to_string(ImageHeader::kMaxSide) + " pixels a side and " +
                std::to_string(ImageHeader::kMaxPixels / 1'000'000) + " million pixels";
        return nullptr;
    }
    ++decodes_;
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    OwnedSurface surface(rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr);
    if (surface == nullptr) error = std::string("not a readable image (") + IMG_GetError() + ")";
    return surface;
}

void SdlTextures::reportOnce(std::string_view image, const std::string& error) {
    if (!reported_.emplace(image).second) return;
    notices_.post("Image sprites/" + std::string(image) + " could not be loaded: " + error + ".");
}

SDL_Texture* SdlTextures::get(std::string_view image, bool optional) {
    if (image.empty()) return nullptr;
    if (auto it = textures_.find(image); it != textures_.end()) return it->second.get();

    std::string error;
    OwnedTexture texture;
    if (const OwnedSurface surface = decode(image, error)) {
        texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (texture != nullptr) ++made_;
        if (texture != nullptr && fullyOpaque(surface.get())) opaque_.insert(texture.get());
        if (texture == nullptr)
            error = std::string("could not be made a texture (") + SDL_GetError() + ")";
    }
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    } else if (!optional) {
        reportOnce(image, error);
    }
    return textures_.emplace(std::string(image), std::move(texture)).first->second.get();
}

const SdlTextures::Pixels* SdlTextures::pixels(std::string_view image, bool optional) {
    if (image.empty()) return nullptr;
    if (auto it = pixels_.find(image); it != pixels_.end()) return it->second.get();

    std::string error;
    std::unique_ptr<Pixels> pixels;
    if (const OwnedSurface surface = decode(image, error)) {
        const OwnedSurface argb(
            SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (argb == nullptr) {
            error = std::string("could not be converted (") + SDL_GetError() + ")";
        } else {
            pixels = std::make_unique<Pixels>();
            pixels->width = argb->w;
            pixels->height = argb->h;
            pixels->argb.resize(static_cast<std::size_t>(argb->w) *
                                static_cast<std::size_t>(argb->h));
            pixels->opaque = true;
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                std::uint32_t* out = pixels->argb.data() + static_cast<std::size_t>(y) *
                                                               static_cast<std::size_t>(argb->w);
                for (int x = 0; x < argb->w; ++x) {
                    out[x] = row[x];
                    if ((row[x] >> 24) != 0xFF) pixels->opaque = false;
                }
            }
            if (pixels->argb.empty()) {
                pixels.reset();
                error = "it has no pixels";
            }
        }
    }
    if (pixels == nullptr && !optional) reportOnce(image, error);
    return pixels_.emplace(std::string(image), std::move(pixels)).first->second.get();
}

void SdlTextures::size(SDL_Texture* texture, int& width, int& height) {
    width = height = 0;
    if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
}

}  // namespace engine
