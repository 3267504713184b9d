#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {

// A sound on an object: a clip, a loop flag and a volume, played through the engine's
// audio backend. The clip is loaded when the screen's objects are created (a source added
// later, or given another clip, loads it at its next start), so a race never reads a
// sound file in the middle of a physics step.
//
// Playing state, the same with or without sound so that game logic behaves alike:
// start() makes the source playing and stop() ends it. In between, a source with a real
// voice asks the backend, so a one-shot clip that reached its end reports not playing; a
// source without a voice (missing clip, no voice free) stays playing until stopped.
class SoundSource : public Component {
  public:
    SoundSource() = default;
    explicit SoundSource(std::string clip, bool loop = false, float volume = 1.0f)
        : clip_(std::move(clip)), loop_(loop), volume_(volume) {}

    // Plays from the beginning; a voice still sounding is stopped first.
    void start();
    // Stops the voice; harmless when not playing.
    void stop();
    bool isPlaying() const;

    const std::string& clip() const { return clip_; }
    // Stops the source; the new clip is loaded at the next start.
    void setClip(std::string clip);
    // The loop flag takes effect at the next start; the volume at once.
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void setVolume(float volume);
    // Holds the sound where it is (it stays playing) or lets it go on; start() lets go.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // The backend's voice while one is sounding, else -1 (for tests and tools).
    int voice() const { return voice_; }

    // Music that goes on from one screen into the next: a source asked to carry on leaves
    // its voice sounding when its screen ends, and the next screen's source takes the voice
    // over (false, and nothing changed, when that voice no longer plays).
    void carryOn(bool carry) { carryOn_ = carry; }
    bool takeOver(int voice);

    void onCreate() override { load(); }
    // A voice must not outlive its screen, unless it was asked to carry on.
    void onDestroy() override {
        if (!carryOn_) stop();
    }

  private:
    void load();

    std::string clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool loaded_ = false;  // loadClip asked once, whatever it answered
    int clipHandle_ = -1;
    int voice_ = -1;
    bool playing_ = false;
    bool paused_ = false;
    bool carryOn_ = false;
};

}  // namespace engine
