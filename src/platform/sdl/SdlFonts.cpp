/*
 * Reads the bytes of two font files once, at construction, then opens SDL_ttf faces from that
 * memory on demand and keeps one for each weight and clamped size. An open face goes on reading
 * those bytes, so the two strings must stay unchanged while faces_ holds any face.
 */
#include "platform/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Platform.h"

namespace engine {

SdlFonts::SdlFonts(FileSystem& files) {
    regular_ = read(kRegular, files);
    bold_ = read(kBold, files);
    if (bold_.empty()) bold_ = regular_;  // plain text is better than none
    if (regular_.empty()) regular_ = bold_;
}

// The body runs before the members are destroyed, so each face closes while its bytes still exist.
// This has to happen before TTF_Quit.
SdlFonts::~SdlFonts() {
    for (auto& [key, face] : faces_)
        if (face != nullptr) TTF_CloseFont(face);
}

std::string SdlFonts::read(const char* file, FileSystem& files) {
    std::string why;
    if (auto data = files.readFile(std::string("fonts/") + file, why); data && !data->empty())
        return *data;
    std::ifstream in(std::string(kSystemFolder) + file, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (bytes.str().empty())
        error_ = std::string("font ") + file + " is missing from fonts/ (" + why + ") and from " +
                 kSystemFolder;
    return bytes.str();
}

TTF_Font* SdlFonts::get(bool bold, int pixelSize) {
    if (!ok()) return nullptr;
    // Clamped before the key is made, so sizes 1 and 4 share one face.
    pixelSize = std::clamp(pixelSize, kSmallestSize, kLargestSize);
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    const std::string& bytes = bold ? bold_ : regular_;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* face = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (face != nullptr)
        TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    else
        error_ = std::string("the font could not be opened: ") + TTF_GetError();
    // A failed open is stored as nullptr too, so that size is not tried again on later calls.
    faces_.emplace(key, face);
    return face;
}

}  // namespace engine
