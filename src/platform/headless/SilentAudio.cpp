/*
 * Hands out clip and voice numbers and keeps a list of playing voices, without producing sound.
 */
#include "platform/headless/SilentAudio.h"

#include <algorithm>

namespace engine {

int SilentAudio::loadClip(std::string_view name) {
    if (name.empty() || (known_ && !known_->contains(name))) return -1;
    auto it = clips_.find(name);
    // A new clip's number is the count of clips before it: 0, then 1. A repeated name gets its
    // earlier number back.
    if (it == clips_.end()) it = clips_.emplace(std::string(name), static_cast<int>(clips_.size())).first;
    return it->second;
}

int SilentAudio::play(int clip, bool /*loop*/, float /*volume*/) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
    const int voice = nextVoice_++;
    playing_.push_back(voice);
    ++plays_;
    return voice;
}

// An unknown or already stopped voice is simply not found, so nothing changes.
void SilentAudio::stop(int voice) { std::erase(playing_, voice); }

bool SilentAudio::isPlaying(int voice) const {
    return std::find(playing_.begin(), playing_.end(), voice) != playing_.end();
}

}  // namespace engine
