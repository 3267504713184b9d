#pragma once

#include <string_view>

// What the program calls itself where the player or the system sees it: its data folder,
// the prefix of its messages on stderr, the name of its saved progress.
inline constexpr std::string_view kAppName = "sideways";
inline constexpr std::string_view kProgressFileName = "progress.db";
