#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// A mono sound clip, samples in -1..1.
struct SoundClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;
    bool loops = false;  // made to repeat without a click at the seam
};

// Writes the clip as a 16-bit PCM mono WAV; false with `error` set when it cannot.
bool writeWav(const std::filesystem::path& path, const SoundClip& clip, std::string& error);

}  // namespace assetgen
