#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The folder where a desktop program named `appName` keeps its data: `overrideDir` when
// it is given (the --data option), else $XDG_DATA_HOME/<appName>, else
// ~/.local/share/<appName>.
std::filesystem::path dataFolder(std::string_view appName,
                                 const std::filesystem::path& overrideDir = {});

}  // namespace engine
