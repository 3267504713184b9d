#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The folder of the saved progress: `overrideDir` when it is given (the --data option, or
// SDL_GetPrefPath's folder on the SDL platform), else $XDG_DATA_HOME/sideways, else
// ~/.local/share/sideways.
std::filesystem::path dataFolder(const std::filesystem::path& overrideDir = {});

// The name of the progress file inside that folder.
inline constexpr std::string_view kProgressFileName = "progress.db";

}  // namespace engine
