/*
 * Turns sprite files into textures or plain ARGB pixels and keeps the outcome by image name, a
 * failure as a null entry. get() and pixels() look in their own maps first, then take a prefetched
 * job, and only then read and decode on the calling thread. prefetch() reads the file on the
 * caller's thread and queues its bytes for the decoder threads, which work on jobs alone and leave
 * the renderer and the caches be. The mutex guards the queue, the jobs and the stop flag; the
 * caches have no lock, so the public methods belong on one thread.
 */
#include "platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "engine/Notices.h"
#include "engine/Platform.h"
#include "engine/media/ImageHeader.h"

namespace engine {

namespace {

// Formats with neither alpha nor a palette are answered without a scan. A palette's colours can
// carry alpha of their own, so such surfaces are converted and looked at pixel by pixel. A failed
// conversion counts as not opaque, which costs only the blending.
bool fullyOpaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && surface->format->palette == nullptr)
        return true;
    const OwnedSurface argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (argb == nullptr) return false;
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        // The pitch is in bytes and may include padding, so the row is found through a byte
        // pointer and only then read as words. The top byte of a word is its alpha: 0x80FF0000 >>
        // 24 gives 0x80, not opaque.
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

SdlTextures::~SdlTextures() {
    {
        // Set under the lock, so a decoder that has just found nothing to do cannot fall asleep
        // and miss the wake-up. Jobs not yet begun are dropped; one being decoded is finished
        // before its thread sees the flag, and join() waits for that because the thread still uses
        // this object's members.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& decoder : decoders_) decoder.join();
}

void SdlTextures::dropTextures() {
    // Null entries stay, so a missing image is not looked for again. The opaque set holds bare
    // pointers and has to go with the textures: a new texture could be given an old one's address.
    std::erase_if(textures_, [](const auto& entry) { return entry.second != nullptr; });
    opaque_.clear();
}

std::optional<std::string> SdlTextures::read(std::string_view image, std::string& error) {
    const std::string path = "sprites/" + std::string(image);
    auto data = files_.readFile(path, error);
    if (!data) return std::nullopt;
    // A small file may claim a picture of gigabytes: its header is read before the decoder
    // is let near it.
    const std::optional<ImageHeader> header = ImageHeader::read(*data);
    if (!header) {
        error = "not a PNG, JPEG, BMP or GIF image";
        return std::nullopt;
    }
    // Two sides may each pass while their area is too large, so both are tested. The product is
    // widened first: 50000 by 50000 is 2,500,000,000, more than a 32-bit int holds.
    if (header->width <= 0 || header->height <= 0 || header->width > ImageHeader::kMaxSide ||
        header->height > ImageHeader::kMaxSide ||
        static_cast<long long>(header->width) * header->height > ImageHeader::kMaxPixels) {
        error = "it claims to be " + std::to_string(header->width) + " by " +
                std::to_string(header->height) + " pixels; the game draws images of at most " +
                std::to_string(ImageHeader::kMaxSide) + " pixels a side and " +
                std::to_string(ImageHeader::kMaxPixels / 1'000'000) + " million pixels";
        return std::nullopt;
    }
    return data;
}

namespace {

// Uses no members, so decoder threads can run it without the lock. The stream reads straight from
// `bytes` without copying them, so they must live until the load returns; the 1 has SDL2_image
// close the stream, on failure too.
OwnedSurface decodeSurface(const std::string& bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    OwnedSurface surface(rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr);
    if (surface == nullptr) error = std::string("not a readable image (") + IMG_GetError() + ")";
    return surface;
}

}  // namespace

OwnedSurface SdlTextures::decode(std::string_view image, std::string& error) {
    const auto data = read(image, error);
    if (!data) return nullptr;
    // Counted once the file has passed read(), whether or not the decoding then succeeds.
    ++decodes_;
    return decodeSurface(*data, error);
}

std::unique_ptr<SdlTextures::Pixels> SdlTextures::toPixels(OwnedSurface surface,
                                                           std::string& error) {
    const OwnedSurface argb(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // The source is let go before the packed copy is allocated, so no more than two full-size
    // pictures are held at once.
    surface.reset();
    if (argb == nullptr) {
        error = std::string("could not be converted (") + SDL_GetError() + ")";
        return nullptr;
    }
    auto pixels = std::make_unique<Pixels>();
    pixels->width = argb->w;
    pixels->height = argb->h;
    pixels->argb.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    pixels->opaque = true;
    for (int y = 0; y < argb->h; ++y) {
        // Rows are copied without the surface's padding, because Pixels::at() reckons with the
        // width alone: in a picture 3 wide, row 2 starts at word 6.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        std::uint32_t* out =
            pixels->argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w);
        for (int x = 0; x < argb->w; ++x) {
            out[x] = row[x];
            if ((row[x] >> 24) != 0xFF) pixels->opaque = false;
        }
    }
    if (pixels->argb.empty()) {
        error = "it has no pixels";
        return nullptr;
    }
    return pixels;
}

std::unique_ptr<SdlTextures::Pixels> SdlTextures::decodeBytes(const std::string& bytes,
                                                              std::string& error) {
    OwnedSurface surface = decodeSurface(bytes, error);
    return surface != nullptr ? toPixels(std::move(surface), error) : nullptr;
}

void SdlTextures::startDecoders() {
    if (triedDecoders_) return;
    // Set before trying, so a platform that refuses threads is asked only once and not at every
    // prefetch.
    triedDecoders_ = true;
    // Two, so a loaded machine still has one going; where none can be had, nothing is
    // prefetched.
    constexpr int kDecoders = 2;
    // SDL finds out what the processor can do the first time it is asked, and not safely
    // for two threads at once: a thread asking while a decoder's blit finds out gets a
    // half-made answer (the sound mixer then picks no sample converters at all and every
    // sound fails to load). Asked here first, before any decoder runs.
    SDL_HasSSE2();
    SDL_SIMDGetAlignment();
    // Threads started before a failure stay in the vector and do the work alone; with none,
    // prefetch() sees an empty vector and gives up.
    try {
        for (int i = 0; i < kDecoders; ++i) decoders_.emplace_back([this] { decoderLoop(); });
    } catch (const std::system_error&) {
    }
}

// Holds the lock at all times except while decoding, so other decoders and the calling thread can
// go on meanwhile.
void SdlTextures::decoderLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        // The job stays alive while unlocked: jobs_ owns it, and takePrefetched() erases a job
        // that has left the queue only once it is done.
        Job* job = queue_.front();
        queue_.pop_front();
        lock.unlock();
        std::string error;
        std::unique_ptr<Pixels> pixels = decodeBytes(job->bytes, error);
        lock.lock();
        job->pixels = std::move(pixels);
        job->error = std::move(error);
        // Frees the file's bytes now, since the job may sit a while before it is taken.
        job->bytes = std::string();
        job->done = true;
        done_.notify_all();
    }
}

void SdlTextures::prefetch(std::string_view image) {
    // A null entry counts as known too, so an image that failed before is not tried again.
    if (image.empty() || textures_.find(image) != textures_.end() ||
        pixels_.find(image) != pixels_.end() || jobs_.find(image) != jobs_.end())
        return;
    startDecoders();
    // Checked before the file is read: without decoders, get() or pixels() will do the whole work
    // later.
    if (decoders_.empty()) return;
    std::string error;
    std::optional<std::string> bytes = read(image, error);
    if (!bytes) return;  // said when it is drawn
    ++decodes_;
    auto job = std::make_unique<Job>();
    job->name = std::string(image);
    job->bytes = std::move(*bytes);
    {
        // Queued and entered in jobs_ under one lock, so no decoder can pick up a job that the
        // table does not own yet.
        std::lock_guard lock(mutex_);
        queue_.push_back(job.get());
        jobs_.emplace(job->name, std::move(job));
    }
    wake_.notify_one();
}

std::size_t SdlTextures::prefetching() {
    // The decoders write the done flags under this lock. Jobs done but not yet taken are not
    // counted.
    std::lock_guard lock(mutex_);
    std::size_t waiting = 0;
    for (const auto& [name, job] : jobs_)
        if (!job->done) ++waiting;
    return waiting;
}

// True means only that the image had been prefetched: if its decoding failed, `pixels` is null and
// `error` says why, and callers do not decode it again.
bool SdlTextures::takePrefetched(std::string_view image, std::unique_ptr<Pixels>& pixels,
                                 std::string& error) {
    if (jobs_.empty()) return false;
    std::unique_lock lock(mutex_);
    const auto it = jobs_.find(image);
    if (it == jobs_.end()) return false;
    Job* job = it->second.get();
    if (!job->done) {
        // Not begun yet: decoded here rather than waited for behind the others.
        if (const auto queued = std::find(queue_.begin(), queue_.end(), job);
            queued != queue_.end()) {
            // Once off the queue no decoder can reach the job, so it is decoded without the lock.
            queue_.erase(queued);
            lock.unlock();
            job->pixels = decodeBytes(job->bytes, job->error);
            lock.lock();
            job->done = true;
        } else {
            // A decoder already has it. The signal is shared by all jobs, so the wait tests this
            // job's own flag.
            done_.wait(lock, [job] { return job->done; });
        }
    }
    pixels = std::move(job->pixels);
    error = std::move(job->error);
    // Destroys the job, so its pixels and error are moved out first.
    jobs_.erase(it);
    return true;
}

void SdlTextures::reportOnce(std::string_view image, const std::string& error) {
    // get() and pixels() share this set, so an image that fails in both is reported once.
    if (!reported_.emplace(image).second) return;
    notices_.post("Image sprites/" + std::string(image) + " could not be loaded: " + error + ".");
}

SDL_Texture* SdlTextures::get(std::string_view image, bool optional) {
    if (image.empty()) return nullptr;
    if (auto it = textures_.find(image); it != textures_.end()) return it->second.get();

    std::string error;
    OwnedTexture texture;
    // Decoded already (prefetched, or for the ground): made from those pixels, which stay
    // kept for the ground, rather than decoded again.
    const Pixels* decoded = nullptr;
    // A null kept by pixels() leaves both `decoded` and `error` empty, so the file is read again
    // below and gives its reason anew.
    if (auto it = pixels_.find(image); it != pixels_.end()) {
        decoded = it->second.get();
    } else if (std::unique_ptr<Pixels> prefetched; takePrefetched(image, prefetched, error)) {
        decoded = pixels_.emplace(std::string(image), std::move(prefetched)).first->second.get();
    }
    if (decoded != nullptr) {
        // SDL_UpdateTexture takes the row length in bytes: 100 pixels wide is 400. If the upload
        // fails the texture is dropped, so a blank one is never kept.
        texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STATIC, decoded->width, decoded->height));
        if (texture != nullptr &&
            SDL_UpdateTexture(texture.get(), nullptr, decoded->argb.data(),
                              decoded->width * static_cast<int>(sizeof(std::uint32_t))) != 0)
            texture.reset();
        if (texture != nullptr) ++made_;
        if (texture != nullptr && decoded->opaque) opaque_.insert(texture.get());
        if (texture == nullptr)
            error = std::string("could not be made a texture (") + SDL_GetError() + ")";
    } else if (!error.empty()) {
        // The decoder said why it could not be had.
    } else if (const OwnedSurface surface = decode(image, error)) {
        // The surface is not kept, so a later pixels() call for this image decodes the file again.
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
    // Stored even when null, so a failed image costs one map lookup on later frames rather than
    // another read.
    return textures_.emplace(std::string(image), std::move(texture)).first->second.get();
}

const SdlTextures::Pixels* SdlTextures::pixels(std::string_view image, bool optional) {
    if (image.empty()) return nullptr;
    if (auto it = pixels_.find(image); it != pixels_.end()) return it->second.get();

    std::string error;
    std::unique_ptr<Pixels> pixels;
    // A prefetched image that failed is not decoded a second time; its error goes straight to the
    // report.
    if (!takePrefetched(image, pixels, error))
        if (OwnedSurface surface = decode(image, error))
            pixels = toPixels(std::move(surface), error);
    if (pixels == nullptr && !optional) reportOnce(image, error);
    // Entries are never erased and each Pixels has its own allocation, so the pointer given out
    // stays good as long as this object.
    return pixels_.emplace(std::string(image), std::move(pixels)).first->second.get();
}

void SdlTextures::size(SDL_Texture* texture, int& width, int& height) {
    width = height = 0;
    if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
}

}  // namespace engine
