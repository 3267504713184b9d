#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace engine {

// Reads the game's files through SDL_RWops: from a folder on the desktop, and from the
// package's assets on Android (where SDL_RWFromFile resolves relative paths inside the
// APK). Paths stay relative to the asset root: absolute paths and ".." are refused.
class SdlFileSystem : public FileSystem {
  public:
    static constexpr std::size_t kDefaultMaxFileSize = 16u << 20;

    // `root` is prefixed to every path; empty reads relative paths as SDL resolves them.
    explicit SdlFileSystem(std::string root, std::size_t maxFileSize = kDefaultMaxFileSize);

    std::optional<std::string> readFile(std::string_view path, std::string& error) override;

    const std::string& root() const { return root_; }

  private:
    std::string root_;
    std::size_t maxFileSize_;
};

}  // namespace engine
