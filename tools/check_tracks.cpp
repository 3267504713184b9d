// Checks track maps: that they read, and that the track checker finds nothing wrong.
//
//   check_tracks [ASSET_DIR] [tracks/levelN.json ...]
//
// With no files it checks tracks/level1.json .. level16.json. Prints each problem on its
// own line; the exit status is 0 only when every track is sound.

#include <cstdio>
#include <string>
#include <vector>

#include "ToolUsage.h"
#include "app/Game.h"
#include "platform/headless/DirectoryFileSystem.h"
#include "screens/TrackChecker.h"

int main(int argc, char** argv) {
    if (answeredHelp(argc, argv,
                     "usage: check_tracks [ASSET_DIR] [tracks/levelN.json ...]\n"
                     "Checks track maps (level1 to level16 when none is named); exit status 0 when "
                     "all are sound.\n"))
        return 0;
    std::string root = Game::defaultAssetDir().string();
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() > 5 && arg.substr(arg.size() - 5) == ".json")
            files.push_back(arg);
        else
            root = arg;
    }
    if (files.empty())
        for (int level = 1; level <= 16; ++level)
            files.push_back("tracks/level" + std::to_string(level) + ".json");
    engine::DirectoryFileSystem fs(root);
    int bad = 0;
    for (const auto& file : files) {
        const TrackCheck result = TrackChecker::checkFile(fs, file);
        if (result.ok()) std::printf("%s: ok\n", file.c_str());
        for (const auto& p : result.problems) std::printf("%s\n", p.c_str());
        bad += result.ok() ? 0 : 1;
    }
    return bad == 0 ? 0 : 1;
}
