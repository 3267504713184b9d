/*
 * Takes the program from its arguments to an exit code. runSideways deals with parse errors, help
 * and version first, then finds the assets, and only after that passes the command line to the
 * headless or the windowed run. The headless run builds a game, loads the first screen and feeds
 * the runner from a file, from standard input or with a fixed number of frames.
 */
#include "app/Main.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "app/AssetFolder.h"
#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "platform/headless/HeadlessDisplay.h"

namespace {

int runHeadless(const CommandLine& cl) {
    Game::Options options;
    if (cl.dataDir) options.dataDir = *cl.dataDir;
    if (cl.assetDir) options.assetDir = *cl.assetDir;
    // Declared before the game: the engine holds it until its last screen is gone.
    std::unique_ptr<engine::HeadlessDisplay> display;
    if (cl.display)
        display = std::make_unique<engine::HeadlessDisplay>(static_cast<float>(cl.display->width),
                                                            static_cast<float>(cl.display->height),
                                                            cl.display->dpi);
    Game game(options);
    // The display is set before start, so the first screen is already built with it.
    if (display) game.engine().setRenderer(display.get());
    game.start(cl.screen.value_or(Game::kFirstScreen));
    // The 180 steps of 1/60 s make 3 seconds of game time.
    if (!cl.script) {
        // Headless without a script: run a few seconds of the first screen and stop.
        game.runner().runFrames(180, 1.0f / 60.0f);
        return 0;
    }
    if (*cl.script == "-") {
        game.runner().run(std::cin, std::cout);
        return 0;
    }
    std::ifstream file(*cl.script);
    // The first screen has been loaded by now, so an unreadable script ends the run after that
    // work, with code 2.
    if (!file) {
        std::cerr << "sideways: cannot read the script " << *cl.script << "\n";
        return 2;
    }
    game.runner().run(file, std::cout);
    return 0;
}

}  // namespace

int runSideways(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::parse(args, error);
    if (!cl) {
        std::cerr << "sideways: " << error << "\n" << CommandLine::usage();
        return 2;
    }
    if (cl->help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (cl->version) {
        std::cout << BuildInfo::versionLine() << "\n";
        return 0;
    }
    // Checked before either mode starts, so missing assets end the program with a message and code
    // 1 instead of failing inside the game.
    const auto assets = AssetFolder::find(
        cl->assetDir ? std::optional<std::filesystem::path>(*cl->assetDir) : std::nullopt);
    if (const std::string problem = assets.problem(); !problem.empty()) {
        std::cerr << "sideways: " << problem << "\n";
        return 1;
    }
    // The folder found is written back, so both modes use the one that was checked.
    cl->assetDir = assets.path.string();
    if (cl->headless) return runHeadless(*cl);
    return runWindowed(*cl);
}
