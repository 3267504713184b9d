/*
 * Loads the bytes of two faces once, at construction, and opens them from memory at each pixel
 * size asked for. The game's files are tried first and the system folder second, and a face that
 * cannot be loaded borrows the other's bytes. SDL_ttf must be initialised before construction,
 * because loading already opens each face as a test.
 */
#include "platform/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Platform.h"

namespace engine {

namespace {

// Whether the font library can open these bytes as a face.
bool opens(const std::string& bytes, std::string& why) {
    if (bytes.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* face = rw != nullptr ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
    if (face == nullptr) {
        why = std::string("it is damaged: ") + TTF_GetError();
        return false;
    }
    TTF_CloseFont(face);
    return true;
}

}  // namespace

SdlFonts::SdlFonts(FileSystem& files) {
    regular_ = read(kRegular, files);
    bold_ = read(kBold, files);
    // Plain text is better than none.
    if (bold_.empty() && !regular_.empty()) {
        bold_ = regular_;
        if (!error_.empty())
            warnings_.push_back(error_ + "; the regular face is used for bold text");
    }
    if (regular_.empty() && !bold_.empty()) {
        regular_ = bold_;
        if (!error_.empty()) warnings_.push_back(error_ + "; the bold face is used for all text");
    }
}

SdlFonts::~SdlFonts() {
    // Runs before the byte strings are destroyed, since open faces still read from them.
    for (auto& [key, face] : faces_)
        if (face != nullptr) TTF_CloseFont(face);
}

std::string SdlFonts::read(const char* file, FileSystem& files) {
    std::string why;
    bool damaged = false;
    if (auto data = files.readFile(std::string("fonts/") + file, why); data && !data->empty()) {
        if (opens(*data, why)) return *data;
        damaged = true;
    }
    std::ifstream in(std::string(kSystemFolder) + file, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    std::string systemWhy = "it is missing";
    if (opens(bytes.str(), systemWhy)) {
        // The game's own copy was there but would not open: the player sees the notice in
        // the system's copy.
        if (damaged)
            warnings_.push_back(std::string("The font fonts/") + file + " could not be opened (" +
                                why + "), so the system's copy in " + kSystemFolder + " is used");
        return bytes.str();
    }
    // Stays set when the other face stands in, which is where the constructor gets the wording of
    // its warning.
    error_ = std::string("font ") + file +
             (damaged ? " could not be opened from fonts/ (" : " is missing from fonts/ (") + why +
             ") and from " + kSystemFolder + " (" + systemWhy + ")";
    return {};
}

TTF_Font* SdlFonts::get(bool bold, int pixelSize) {
    if (!ok()) return nullptr;
    // Clamped before the key is made, so sizes 1 and 4 share one entry and each weight has at most
    // 397.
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
    // A failed open is stored as null too, so that size is not tried again on later calls.
    faces_.emplace(key, face);
    return face;
}

}  // namespace engine
