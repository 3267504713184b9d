/*
 * Loads named WAV clips and plays them on a fixed set of mixer channels, handing callers voice
 * numbers instead of channels. loadClip() turns a name into an index into chunks_, play() puts
 * that chunk on a free channel and notes the voice in channelVoice_, and later calls find the
 * channel by searching for the voice. When the device did not open, voices live only in
 * silentVoices_ and stay there until stopped.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

SdlAudio::SdlAudio(FileSystem& files) : files_(files) {
    // Room for every source a race holds, so a race's physics steps never allocate here.
    silentVoices_.reserve(64);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        deviceError_ = SDL_GetError();
    } else {
        subsystem_ = true;
        // 44.1 kHz stereo with a short buffer: the engine note follows the pedal closely.
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            deviceError_ = Mix_GetError();
        } else {
            open_ = true;
            Mix_AllocateChannels(kChannels);
            channelVoice_.assign(kChannels, 0);
            channelVolume_.assign(kChannels, 1.0f);
        }
    }
    if (!open_)
        std::fprintf(stderr, "sideways: no sound (%s); the game goes on silently\n",
                     deviceError_.c_str());
}

SdlAudio::~SdlAudio() {
    // Chunks are freed while the mixer is still open, and the audio subsystem quits last, only if
    // its start succeeded.
    if (open_) {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* chunk : chunks_)
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::clipPath(std::string_view name) {
    return "sounds/" + std::string(name) + ".wav";
}

int SdlAudio::loadClip(std::string_view name) {
    if (name.empty()) return -1;
    // Failures are remembered too: a name that once gave -1 gives -1 again without another read.
    if (auto it = clipIds_.find(name); it != clipIds_.end()) return it->second;
    std::string error;
    auto data = files_.readFile(clipPath(name), error);
    Mix_Chunk* chunk = nullptr;
    if (data && open_) {
        SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // the mixer copies the samples
        if (chunk == nullptr) {
            std::fprintf(stderr, "sideways: %s is not a readable WAV file (%s)\n",
                         clipPath(name).c_str(), Mix_GetError());
            // Dropping the data makes an undecodable file count as missing, so it gets -1 below
            // instead of an index.
            data.reset();
        }
    }
    // A missing or unreadable file is missing with or without a device; without one, a
    // file that is there plays silently.
    int id = -1;
    // Without a device the entry pushed is null, yet the index is valid, so play() can still hand
    // out a voice.
    if (data) {
        id = static_cast<int>(chunks_.size());
        chunks_.push_back(chunk);
    }
    clipIds_.emplace(std::string(name), id);
    return id;
}

int SdlAudio::play(int clip, bool loop, float volume) {
    if (clip < 0 || clip >= static_cast<int>(chunks_.size())) return -1;
    // The number is used up even when no channel is found, so voices may skip values but never
    // repeat.
    const int voice = nextVoice_++;
    if (!open_) {
        silentVoices_.push_back(voice);
        return voice;
    }
    Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(clip)];
    if (chunk == nullptr) return -1;
    const int free = Mix_GroupAvailable(-1);
    if (free < 0 || free >= kChannels) return -1;  // every channel busy
    // The volume is set before the sound starts, so a quiet loop never begins with a blip.
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    channelVolume_[static_cast<std::size_t>(free)] = v;
    applyVolume(free);
    const int channel = Mix_PlayChannel(free, chunk, loop ? -1 : 0);
    if (channel != free) return -1;
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlAudio::stop(int voice) {
    if (voice <= 0) return;
    if (!open_) {
        std::erase(silentVoices_, voice);
        return;
    }
    // A finished sound keeps its entry until play() reuses the channel, so a late stop() only
    // halts an idle channel.
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    if (it == channelVoice_.end()) return;  // long finished, its channel taken by another sound
    Mix_HaltChannel(static_cast<int>(it - channelVoice_.begin()));
    *it = 0;
}

bool SdlAudio::isPlaying(int voice) const {
    // Zero marks an empty channel in channelVoice_, so it must not reach the search, where it
    // would match one.
    if (voice <= 0) return false;
    if (!open_)
        return std::find(silentVoices_.begin(), silentVoices_.end(), voice) != silentVoices_.end();
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    // The entry outlasts the sound, so the mixer has to confirm that the channel is still running.
    return it != channelVoice_.end() &&
           Mix_Playing(static_cast<int>(it - channelVoice_.begin())) != 0;
}

int SdlAudio::channelOf(int voice) const {
    if (voice <= 0 || !open_) return -1;
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void SdlAudio::applyVolume(int channel) {
    // Own volume 0.5 under master 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
    const float v = channelVolume_[static_cast<std::size_t>(channel)] * master_;
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudio::setVolume(int voice, float volume) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    // NaN or infinity becomes full volume; NaN would pass through the clamp and have no valid
    // rounding.
    channelVolume_[static_cast<std::size_t>(channel)] =
        std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    applyVolume(channel);
}

void SdlAudio::setPaused(int voice, bool paused) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void SdlAudio::setMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (!open_) return;
    // Each channel is worked out afresh from its own stored volume, so repeated master changes do
    // not compound.
    for (int channel = 0; channel < kChannels; ++channel) applyVolume(channel);
}

}  // namespace engine
