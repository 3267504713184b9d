#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assetgen/SpriteArt.h"
#include "assetgen/Wav.h"

namespace assetgen {

// Draws every sprite of the game, in a fixed order.
std::vector<SpriteArt> drawSprites();

// The JSON sidecar of a sprite, as the game's sprite library reads it.
std::string sidecarJson(const SpriteArt& art);

// Writes all sprites (root/sprites/<name>.json, .png and animation frames) and sounds
// (root/sounds/<name>.wav). Every run writes the same bytes. Returns false with `error`
// set at the first file that cannot be written; `written` gets the paths written.
bool generateAssets(const std::filesystem::path& root, std::vector<std::filesystem::path>& written,
                    std::string& error);

}  // namespace assetgen
