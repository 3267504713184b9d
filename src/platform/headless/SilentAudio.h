#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace engine {

// Audio that makes no sound but keeps voice state like a real backend: a voice plays from
// play() until stop(), looping or not. Voice ids are never reused.
class SilentAudio : public AudioBackend {
public:
    // Knows every clip name.
    SilentAudio() = default;
    // Knows only these clips; others are missing, as on a platform without the file.
    explicit SilentAudio(std::set<std::string, std::less<>> clips) : known_(std::move(clips)) {}

    int loadClip(std::string_view name) override;
    int play(int clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;

    // For tests: voices playing now, and play() calls that gave a voice.
    std::size_t playingCount() const { return playing_.size(); }
    int playCount() const { return plays_; }

private:
    std::optional<std::set<std::string, std::less<>>> known_;
    std::map<std::string, int, std::less<>> clips_;
    std::set<int> playing_;
    int nextVoice_ = 1;
    int plays_ = 0;
};

}  // namespace engine
