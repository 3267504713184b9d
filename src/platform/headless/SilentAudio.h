#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Platform.h"

namespace engine {

// Audio that makes no sound but keeps voice state like a real backend: a voice plays from
// play() until stop(), looping or not. Voice ids are never reused.
class SilentAudio : public AudioBackend {
  public:
    // Knows every clip name.
    SilentAudio() {
        playing_.reserve(kVoices);
        states_.reserve(kVoices);
    }
    // Knows only these clips; others are missing, as on a platform without the file.
    explicit SilentAudio(std::set<std::string, std::less<>> clips) : known_(std::move(clips)) {
        playing_.reserve(kVoices);
        states_.reserve(kVoices);
    }

    int loadClip(std::string_view name) override;
    int play(int clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setPaused(int voice, bool paused) override;

    // For tests: a playing voice's volume (-1 when it is not playing), and whether it is held.
    float volumeOf(int voice) const;
    bool isPaused(int voice) const;

    // For tests: voices playing now, and play() calls that gave a voice.
    std::size_t playingCount() const { return playing_.size(); }
    int playCount() const { return plays_; }
    // For tests: whether a clip of this name was loaded.
    bool loaded(std::string_view name) const { return clips_.contains(name); }

  private:
    static constexpr std::size_t kVoices = 32;
    std::optional<std::set<std::string, std::less<>>> known_;
    std::map<std::string, int, std::less<>> clips_;
    // Voices playing now: a handful at most, kept in reserved room so that playing and
    // stopping allocate nothing.
    std::vector<int> playing_;
    struct VoiceState {
        float volume = 1.0f;
        bool paused = false;
    };
    std::vector<VoiceState> states_;  // beside playing_, one for each
    int nextVoice_ = 1;
    int plays_ = 0;
};

}  // namespace engine
