/*
 * Draws the game's sprites, synthesizes its sounds and writes both under one root folder.
 * generateAssets makes the two folders first, then takes each sprite from drawSprites and writes
 * its PNG, its animation frames and last its JSON sidecar; the sounds follow the sprites. The
 * sidecar and the frame files get their names from the same helper, so the frame list in the JSON
 * matches the files on disk. A failure ends the run at once and leaves the files written before it
 * in place.
 */
#include "assetgen/AssetGenerator.h"

#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "assetgen/CarArt.h"
#include "assetgen/FireArt.h"
#include "assetgen/PropArt.h"
#include "assetgen/SoundArt.h"
#include "assetgen/TextureArt.h"
#include "assetgen/UiArt.h"

namespace assetgen {

namespace {

// Keeps three decimals. The value is widened to double before the division, so 0.86f comes out as
// 0.86 in the JSON and not as the longer decimal of its float.
double rounded(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// A state named like the sprite is left out of the file name: sprite "a" with state "a" gives
// a_0.png, with state "b" it gives a_b_0.png.
std::string frameName(const SpriteArt& art, const AnimationArt& anim, std::size_t i) {
    return art.name + (anim.state == art.name ? "" : "_" + anim.state) + "_" + std::to_string(i) +
           ".png";
}

bool writeText(const std::filesystem::path& path, const std::string& text, std::string& error) {
    // Binary mode keeps each newline as one byte, so the text is the same on every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

std::vector<SpriteArt> drawSprites() {
    std::vector<SpriteArt> out;
    for (int i = 0; i < kCarCount; ++i) out.push_back(drawCar(i));
    out.push_back(drawFire());
    for (auto& art : drawTextures()) out.push_back(std::move(art));
    for (auto& art : drawProps()) out.push_back(std::move(art));
    for (auto& art : drawUi()) out.push_back(std::move(art));
    return out;
}

std::string sidecarJson(const SpriteArt& art) {
    nlohmann::ordered_json root;
    root["image"] = art.name + ".png";
    root["width"] = art.image.width();
    root["height"] = art.image.height();
    root["pixelsPerUnit"] = rounded(art.pixelsPerUnit);
    // Shapes go in last by hand, one shape a line, so that a person can read them.
    constexpr const char* kShapesMark = "@shapes@";
    // The mark holds the place of the shapes between the scale and the border, since an ordered
    // object dumps its keys in the order they were added.
    if (!art.shapes.empty()) root["shapes"] = kShapesMark;
    if (art.border > 0) root["border"] = art.border;
    if (art.tiles) root["tiles"] = true;
    if (!art.animations.empty()) {
        auto& anims = root["animations"] = nlohmann::ordered_json::object();
        for (const auto& anim : art.animations) {
            auto frames = nlohmann::ordered_json::array();
            for (std::size_t i = 0; i < anim.frames.size(); ++i)
                frames.push_back(frameName(art, anim, i));
            anims[anim.state] = {
                {"frames", frames}, {"fps", rounded(anim.fps)}, {"loop", anim.loop}};
        }
    }
    std::string text = root.dump(2);
    if (!art.shapes.empty()) {
        std::string shapes = "[";
        for (std::size_t s = 0; s < art.shapes.size(); ++s) {
            shapes += s == 0 ? "\n    [" : ",\n    [";
            for (std::size_t i = 0; i < art.shapes[s].size(); ++i) {
                const auto& p = art.shapes[s][i];
                shapes += (i == 0 ? "" : ", ") +
                          nlohmann::json::array({rounded(p.x), rounded(p.y)}).dump();
            }
            shapes += "]";
        }
        shapes += "\n  ]";
        // dump wrote the mark as a quoted string, so the search and the length take in both
        // quotes: 8 characters plus 2. Left behind, the quotes would turn the list into a string.
        text.replace(text.find(std::string("\"") + kShapesMark + "\""),
                     std::string(kShapesMark).size() + 2, shapes);
    }
    return text + "\n";
}

bool generateAssets(const std::filesystem::path& root, std::vector<std::filesystem::path>& written,
                    std::string& error) {
    const auto spriteDir = root / "sprites";
    const auto soundDir = root / "sounds";
    std::error_code ec;
    for (const auto& dir : {spriteDir, soundDir}) {
        // A folder that is already there sets no error, so a second run carries on.
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            error = "cannot make " + dir.string() + ": " + ec.message();
            return false;
        }
    }
    IMG_Init(IMG_INIT_PNG);

    for (const SpriteArt& art : drawSprites()) {
        const auto png = spriteDir / (art.name + ".png");
        if (!art.image.savePng(png, error)) return false;
        written.push_back(png);
        for (const auto& anim : art.animations) {
            for (std::size_t i = 0; i < anim.frames.size(); ++i) {
                const auto frame = spriteDir / frameName(art, anim, i);
                if (!anim.frames[i].savePng(frame, error)) return false;
                written.push_back(frame);
            }
        }
        const auto json = spriteDir / (art.name + ".json");
        if (!writeText(json, sidecarJson(art), error)) return false;
        written.push_back(json);
    }
    for (const SoundClip& clip : synthesizeSounds()) {
        const auto wav = soundDir / (clip.name + ".wav");
        if (!writeWav(wav, clip, error)) return false;
        written.push_back(wav);
    }
    return true;
}

}  // namespace assetgen
