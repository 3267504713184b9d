#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Screen;

// Reads the game's files (tracks, sprite sidecars, sounds, fonts) by path relative to the
// asset root; an Android build reads them from its package through the same interface.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // The whole file, or nullopt with `error` set to a plain reason.
    virtual std::optional<std::string> readFile(std::string_view path, std::string& error) = 0;
};

// Plays the clips behind sound sources. Handles are the backend's own.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int loadClip(std::string_view name) = 0;          // -1 when the clip is missing
    virtual int play(int clip, bool loop, float volume) = 0;  // returns a voice, -1 if none
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    // A sounding voice's volume, at once (music ducking under the countdown). A backend
    // that cannot change it keeps the volume the voice started with.
    virtual void setVolume(int /*voice*/, float /*volume*/) {}
    // Holds a voice where it is, or lets it go on from there; a held voice is playing. A
    // backend that cannot hold one lets it go on.
    virtual void setPaused(int /*voice*/, bool /*paused*/) {}
    // Every voice's volume is multiplied by this, those sounding now too (0: silence).
    virtual void setMasterVolume(float volume) { master_ = volume; }
    virtual float masterVolume() const { return master_; }

  protected:
    float master_ = 1.0f;
};

// Draws a screen. `alpha` is how far the frame lies between the last two physics steps
// (0..1), for interpolating bodies.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void render(const Screen& screen, float alpha) = 0;
    // A new screen is built and its creation hooks are about to run: what its first frame
    // needs may be begun now (images decoded on other threads while the hooks run).
    virtual void prepare(const Screen& /*screen*/) {}
    // The new screen's creation hooks have run and it stands as its first frame will show
    // it: that frame's slow work (the ground in view painted, the pictures its drawables
    // need) may be done now, drawing nothing, so the first frame keeps the usual pace.
    virtual void settle(const Screen& /*screen*/) {}
    // Pixels of the drawable area and dots per inch of the display.
    virtual float pixelWidth() const = 0;
    virtual float pixelHeight() const = 0;
    virtual float dpi() const = 0;
    // The window's size in the units its pointer events use (screen points where the
    // drawable holds more pixels than that; the pixels themselves elsewhere).
    virtual float windowWidth() const { return pixelWidth(); }
    virtual float windowHeight() const { return pixelHeight(); }
};

}  // namespace engine
