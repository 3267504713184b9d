#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace engine {

// Reads the game's files from a folder on disk (the asset folder, or a test's fixtures).
// Paths are relative and stay inside the folder: absolute paths and ".." are refused.
class DirectoryFileSystem : public FileSystem {
  public:
    static constexpr std::size_t kDefaultMaxFileSize = 16u << 20;

    explicit DirectoryFileSystem(std::filesystem::path root,
                                 std::size_t maxFileSize = kDefaultMaxFileSize);

    std::optional<std::string> readFile(std::string_view path, std::string& error) override;

    const std::filesystem::path& root() const { return root_; }

    // Why a path may not be read, or empty when it is a plain relative path.
    static std::string checkPath(std::string_view path);

  private:
    std::filesystem::path root_;
    std::size_t maxFileSize_;
};

}  // namespace engine
