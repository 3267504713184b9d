// Draws and synthesises every sprite and sound of the game into an asset folder.
//
//   generate_assets [DIR]     DIR defaults to the repository's assets/ folder
//   generate_assets --preview SHEET.png SCENE.png
//                             draws every sprite on a sheet and a small race scene
//   generate_assets --look OUT.png SCALE NAME...
//                             the named sprites alone, enlarged SCALE times
//   generate_assets --icons DIR NAME
//                             the game's icon at every desktop size, as
//                             DIR/hicolor/<size>x<size>/apps/NAME.png
//   generate_assets --icon OUT.png SIZE
//                             the same icon at one size (the web page's home-screen icon)
//
// The output is the same, byte for byte, on every run; the files are committed, so the game
// never needs this tool to run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolUsage.h"
#include "assetgen/AssetGenerator.h"
#include "assetgen/IconArt.h"
#include "assetgen/Preview.h"

int main(int argc, char** argv) {
    if (answeredHelp(argc, argv,
                     "usage: generate_assets [DIR]     (DIR defaults to " SIDEWAYS_ASSET_DIR ")\n"
                     "       generate_assets --preview SHEET.png SCENE.png\n"
                     "       generate_assets --look OUT.png SCALE NAME...\n"))
        return 0;
    if (argc >= 5 && std::string(argv[1]) == "--look") {
        std::vector<assetgen::SpriteArt> chosen;
        for (auto& art : assetgen::drawSprites())
            for (int i = 4; i < argc; ++i)
                if (art.name == argv[i]) chosen.push_back(std::move(art));
        std::string error;
        if (chosen.empty() || !assetgen::contactSheet(chosen, std::max(1, std::atoi(argv[3])))
                                   .savePng(argv[2], error)) {
            std::fprintf(stderr, "generate_assets: %s\n",
                         chosen.empty() ? "no such sprite" : error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--icons") {
        std::string error;
        for (const int size : assetgen::kIconSizes) {
            const std::string edge = std::to_string(size);
            const auto folder =
                std::filesystem::path(argv[2]) / "hicolor" / (edge + "x" + edge) / "apps";
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            if (!assetgen::drawIcon(size).savePng(folder / (std::string(argv[3]) + ".png"),
                                                  error)) {
                std::fprintf(stderr, "generate_assets: %s\n", error.c_str());
                return 1;
            }
        }
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        const int size = std::atoi(argv[3]);
        std::string error = size < 16 || size > 4096 ? "the icon's size must be 16 to 4096" : "";
        if (error.empty() && assetgen::drawIcon(size).savePng(argv[2], error)) return 0;
        std::fprintf(stderr, "generate_assets: %s\n", error.c_str());
        return 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--preview") {
        const auto sprites = assetgen::drawSprites();
        std::string error;
        if (!assetgen::contactSheet(sprites, 2).savePng(argv[2], error) ||
            !assetgen::sceneSheet(sprites).savePng(argv[3], error)) {
            std::fprintf(stderr, "generate_assets: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [DIR]   (DIR defaults to %s)\n", argv[0],
                     SIDEWAYS_ASSET_DIR);
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? argv[1] : SIDEWAYS_ASSET_DIR;
    std::vector<std::filesystem::path> written;
    std::string error;
    if (!assetgen::generateAssets(root, written, error)) {
        std::fprintf(stderr, "generate_assets: %s\n", error.c_str());
        return 1;
    }
    std::printf("generate_assets: wrote %zu files under %s\n", written.size(),
                root.string().c_str());
    return 0;
}
