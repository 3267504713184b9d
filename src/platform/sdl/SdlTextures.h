#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FileSystem;
class Notices;

// Sprite images by file name ("car_3.png" is sprites/car_3.png), decoded by SDL2_image from
// bytes read through the game's FileSystem and kept as textures for the run. A file that is
// missing or broken is reported once and remembered as missing (the renderer then draws a
// placeholder).
class SdlTextures {
  public:
    SdlTextures(SDL_Renderer* renderer, FileSystem& files, Notices& notices);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // The texture of an image in sprites/, or nullptr when it cannot be had. A missing image
    // is reported to the player unless it is only a refinement (`optional`).
    SDL_Texture* get(std::string_view image, bool optional = false);
    // The corner size in pixels of a sprite drawn as a backdrop in nine slices (the sidecar's
    // "border"), 0 for a sprite that stretches whole.
    int sliceBorder(std::string_view spriteName);
    // Whether every pixel of the image is fully opaque: such a texture, drawn untinted by
    // alpha, needs no blending (much the cheaper way to fill the screen with ground).
    bool opaque(SDL_Texture* texture) const { return opaque_.contains(texture); }
    // Size in pixels of a texture this cache gave out.
    static void size(SDL_Texture* texture, int& width, int& height);

    // Textures decoded so far (for tests: each file is decoded once).
    int decodeCount() const { return decodes_; }

  private:
    SDL_Renderer* renderer_;
    FileSystem& files_;
    Notices& notices_;
    std::map<std::string, SDL_Texture*, std::less<>> textures_;
    std::map<std::string, int, std::less<>> borders_;
    std::set<SDL_Texture*> opaque_;
    int decodes_ = 0;
};

}  // namespace engine
