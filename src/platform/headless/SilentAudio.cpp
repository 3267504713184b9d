/*
 * Keeps the books of an audio backend without any sound. loadClip() hands out clip numbers, play()
 * turns a valid one into a voice, and the other calls find that voice in playing_ and use the same
 * index in states_. The two vectors must therefore grow and shrink together. Stopping or changing
 * a voice that is not playing does nothing.
 */
#include "platform/headless/SilentAudio.h"

#include <algorithm>

namespace engine {

// Numbers follow the order of first loading, and a repeat gets its old one: "a", "b", "a" gives 0,
// 1, 0.
int SilentAudio::loadClip(std::string_view name) {
    if (name.empty() || (known_ && !known_->contains(name))) return -1;
    auto it = clips_.find(name);
    if (it == clips_.end())
        it = clips_.emplace(std::string(name), static_cast<int>(clips_.size())).first;
    return it->second;
}

int SilentAudio::play(int clip, bool /*loop*/, float volume) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
    const int voice = nextVoice_++;
    playing_.push_back(voice);
    states_.push_back({volume, false});
    ++plays_;
    return voice;
}

void SilentAudio::stop(int voice) {
    auto it = std::find(playing_.begin(), playing_.end(), voice);
    if (it == playing_.end()) return;
    // The state goes first: its index comes from it, which erasing from playing_ makes invalid.
    states_.erase(states_.begin() + (it - playing_.begin()));
    playing_.erase(it);
}

void SilentAudio::setVolume(int voice, float volume) {
    auto it = std::find(playing_.begin(), playing_.end(), voice);
    if (it != playing_.end())
        states_[static_cast<std::size_t>(it - playing_.begin())].volume = volume;
}

void SilentAudio::setPaused(int voice, bool paused) {
    auto it = std::find(playing_.begin(), playing_.end(), voice);
    if (it != playing_.end())
        states_[static_cast<std::size_t>(it - playing_.begin())].paused = paused;
}

float SilentAudio::volumeOf(int voice) const {
    auto it = std::find(playing_.begin(), playing_.end(), voice);
    return it != playing_.end() ? states_[static_cast<std::size_t>(it - playing_.begin())].volume
                                : -1.0f;
}

bool SilentAudio::isPaused(int voice) const {
    auto it = std::find(playing_.begin(), playing_.end(), voice);
    return it != playing_.end() && states_[static_cast<std::size_t>(it - playing_.begin())].paused;
}

bool SilentAudio::isPlaying(int voice) const {
    return std::find(playing_.begin(), playing_.end(), voice) != playing_.end();
}

}  // namespace engine
