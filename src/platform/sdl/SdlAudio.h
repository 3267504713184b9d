#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Platform.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer. Clip "idle" is the file sounds/idle.wav, read through the
// game's FileSystem. Each play gets a voice id of its own (never reused), mapped to a mixer
// channel, so a source that kept an old voice can never stop another source's sound.
//
// Without a sound device the game still runs: voices then keep their playing state as on a
// real device (playing until stopped, one-shots included), so the race behaves the same.
class SdlAudio : public AudioBackend {
  public:
    static constexpr int kChannels = 32;

    explicit SdlAudio(FileSystem& files);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int loadClip(std::string_view name) override;
    int play(int clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setPaused(int voice, bool paused) override;
    void setMasterVolume(float volume) override;

    // False when no sound device could be opened; deviceError() says why.
    bool hasDevice() const { return open_; }
    const std::string& deviceError() const { return deviceError_; }
    // The path of a clip's file: "idle" -> "sounds/idle.wav".
    static std::string clipPath(std::string_view name);

  private:
    int channelOf(int voice) const;  // -1 when the voice is not on a channel
    void applyVolume(int channel);

    FileSystem& files_;
    bool subsystem_ = false;
    bool open_ = false;
    std::string deviceError_;
    std::map<std::string, int, std::less<>> clipIds_;  // name -> index into chunks_
    std::vector<Mix_Chunk*> chunks_;                   // null where the file could not be read
    std::vector<int> channelVoice_;                    // voice now on each channel, 0: none
    std::vector<float> channelVolume_;                 // its own volume, before the master
    std::vector<int> silentVoices_;                    // voices held without a device
    int nextVoice_ = 1;
};

}  // namespace engine
