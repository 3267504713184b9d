#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/media/Sprite.h"

namespace engine {

class FileSystem;

// Sprites by resource name, read once from `sprites/<name>.json` and kept for the run.
// A failed load is kept too, so a broken sidecar is read (and reported) only once.
class SpriteLibrary {
  public:
    explicit SpriteLibrary(FileSystem& files);

    // The sprite, or nullptr when its sidecar is missing or broken. Pointers stay valid
    // for the library's lifetime.
    const Sprite* get(std::string_view name);
    // The same; on failure `error` gets a plain message naming the file and the fault,
    // which callers post to the notices.
    const Sprite* get(std::string_view name, std::string& error);

    // The sidecar path of a resource name: "car_3" -> "sprites/car_3.json".
    static std::string sidecarPath(std::string_view name);
    // Parses a sidecar's text. On failure returns nullopt and sets `error` to what is
    // wrong (without the file name). Tools check asset files with it.
    static std::optional<Sprite> parse(std::string_view name, std::string_view text,
                                       std::string& error);

  private:
    struct Entry {
        std::optional<Sprite> sprite;
        std::string error;
    };

    FileSystem& files_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
