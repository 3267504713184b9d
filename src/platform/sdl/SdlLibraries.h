#pragma once

#include <string>

namespace engine {

// SDL and its image and font libraries, started for as long as this object lives. Sound
// is started by SdlAudio on its own, since a machine without a sound device still plays.
class SdlLibraries {
  public:
    SdlLibraries();
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    // False when video could not be started; error() says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = false;
    bool sdl_ = false;
    bool ttf_ = false;
    bool image_ = false;
    std::string error_;
};

}  // namespace engine
