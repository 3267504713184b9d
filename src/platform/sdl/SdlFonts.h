#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FileSystem;

// DejaVu Sans, regular and bold, opened at whatever pixel sizes the labels need. The faces
// come from fonts/ in the game's files, or from the system's DejaVu folder when the game's
// copy is missing.
class SdlFonts {
  public:
    static constexpr const char* kRegular = "DejaVuSans.ttf";
    static constexpr const char* kBold = "DejaVuSans-Bold.ttf";
    static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu/";
    static constexpr int kSmallestSize = 4;
    static constexpr int kLargestSize = 400;

    explicit SdlFonts(FileSystem& files);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // The face at a size in pixels (clamped to a sane range), or nullptr without any font.
    TTF_Font* get(bool bold, int pixelSize);
    // False when neither the game's nor the system's font could be read; error() says why.
    bool ok() const { return !regular_.empty(); }
    const std::string& error() const { return error_; }
    // A face that would not open and what was used instead, for the player to be told.
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    std::string read(const char* file, FileSystem& files);

    std::string regular_;  // the font files' bytes, alive while faces use them
    std::string bold_;
    std::map<std::pair<bool, int>, TTF_Font*> faces_;
    std::string error_;
    std::vector<std::string> warnings_;
};

}  // namespace engine
