#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Where the game's assets are, and whether that folder serves. In order: --assets, then
// $SIDEWAYS_ASSETS, then for a binary inside the build tree the source tree's assets/
// (as compiled in), else the installed layout: ../share/sideways beside the binary.
class AssetFolder {
  public:
    enum class Source { CommandLine, Environment, BuildTree, Installed };

    struct Inputs {
        std::optional<std::filesystem::path> commandLine;
        std::optional<std::filesystem::path> environment;  // $SIDEWAYS_ASSETS when set
        std::filesystem::path executable;                  // empty when unknown
        std::filesystem::path buildTree;
        std::filesystem::path sourceAssets;
    };

    std::filesystem::path path;
    Source source = Source::BuildTree;

    static AssetFolder choose(const Inputs& inputs);
    // The choice for this process: its environment, its own binary and this build.
    static AssetFolder find(const std::optional<std::filesystem::path>& commandLine = std::nullopt);
    // This process's binary, from /proc/self/exe; empty where that is not known.
    static std::filesystem::path executablePath();

    // Empty when the folder holds the game's assets and can be read; else one line that
    // names the folder, what is wrong with it and how to point the game elsewhere.
    std::string problem() const;
};
