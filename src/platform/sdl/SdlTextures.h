#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdl/SdlOwned.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class FileSystem;
class Notices;

// Sprite images by file name ("car_3.png" is sprites/car_3.png), decoded by SDL2_image from
// bytes read through the game's FileSystem and kept as textures for the run, or as plain
// pixels for drawing on the CPU. A file that is missing or broken is reported once and
// remembered as missing (the renderer then draws a placeholder).
//
// Images a screen is about to show can be asked for ahead (prefetch): their files are read
// at once and decoded by threads of their own, so a new screen's first frame finds them
// decoded instead of decoding them all itself. Where no thread can be had (a page without
// them) an image is decoded when it is first asked for, as always.
class SdlTextures {
  public:
    // An image's pixels as ARGB8888 words, rows top first, no padding.
    struct Pixels {
        int width = 0, height = 0;
        std::vector<std::uint32_t> argb;
        bool opaque = false;  // every pixel fully opaque
        std::uint32_t at(int x, int y) const {
            return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)];
        }
    };

    SdlTextures(SDL_Renderer* renderer, FileSystem& files, Notices& notices);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // The texture of an image in sprites/, or nullptr when it cannot be had. A missing image
    // is reported to the player unless it is only a refinement (`optional`).
    SDL_Texture* get(std::string_view image, bool optional = false);
    // The decoded pixels of an image in sprites/, decoded once and kept; nullptr (reported
    // as for get()) when it cannot be had.
    const Pixels* pixels(std::string_view image, bool optional = false);
    // Starts decoding an image in sprites/ that is soon to be drawn, unless it is known
    // already: its file is read now, its pixels decoded by another thread. get() and pixels()
    // then take them, waiting for the decoder when it is not done.
    void prefetch(std::string_view image);
    // Images asked for ahead whose decoding is not yet done.
    std::size_t prefetching();

    // Whether every pixel of the image is fully opaque: such a texture, drawn untinted by
    // alpha, needs no blending (much the cheaper way to fill the screen with ground).
    bool opaque(SDL_Texture* texture) const { return opaque_.contains(texture); }
    // Textures made so far: one for each image the first time it is drawn.
    int texturesMade() const { return made_; }
    // Size in pixels of a texture this cache gave out.
    static void size(SDL_Texture* texture, int& width, int& height);

    // Files decoded so far (for tests: each file is decoded once for each use).
    int decodeCount() const { return decodes_; }
    // Lets go of every texture (the device lost them): each is made again when next asked for.
    // The decoded pixels stay, and a missing image stays missing.
    void dropTextures();

  private:
    // An image handed to the decoders: its file's bytes in, its pixels or an error out.
    struct Job {
        std::string name;
        std::string bytes;
        std::unique_ptr<Pixels> pixels;
        std::string error;
        bool done = false;
    };

    // The image's file read and its header checked, or nullopt with `error` said.
    std::optional<std::string> read(std::string_view image, std::string& error);
    // The image read and decoded, or nullptr with `error` said.
    OwnedSurface decode(std::string_view image, std::string& error);
    // Its pixels as ARGB8888 words, or nullptr with `error` said.
    static std::unique_ptr<Pixels> toPixels(OwnedSurface surface, std::string& error);
    static std::unique_ptr<Pixels> decodeBytes(const std::string& bytes, std::string& error);
    // The pixels of a prefetched image, waited for; false when it was not prefetched.
    bool takePrefetched(std::string_view image, std::unique_ptr<Pixels>& pixels,
                        std::string& error);
    void decoderLoop();
    void startDecoders();
    void reportOnce(std::string_view image, const std::string& error);

    SDL_Renderer* renderer_;
    FileSystem& files_;
    Notices& notices_;
    std::map<std::string, OwnedTexture, std::less<>> textures_;  // null: cannot be had
    std::set<SDL_Texture*> opaque_;
    std::map<std::string, std::unique_ptr<Pixels>, std::less<>> pixels_;
    std::set<std::string, std::less<>> reported_;
    int decodes_ = 0;
    int made_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;  // a job for the decoders, or stopping
    std::condition_variable done_;  // a job decoded
    std::map<std::string, std::unique_ptr<Job>, std::less<>> jobs_;  // prefetched, not taken
    std::deque<Job*> queue_;                                         // not yet begun
    bool stopping_ = false;
    bool triedDecoders_ = false;
    std::vector<std::thread> decoders_;
};

}  // namespace engine
