/*
 * Picks the folder the game reads its assets from and explains in one line why a folder will not
 * serve. find collects the inputs of the running process and passes them to choose, which holds
 * the order of preference and works equally on made-up inputs. The choice does not check that the
 * folder is usable; problem does that and has to be asked separately.
 */
#include "app/AssetFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Compares whole path components after resolving links and "..", so /a/build2/game is not inside
// /a/build although the text begins alike. A path that cannot be resolved counts as outside.
bool isInside(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(folder, ec);
    if (ec || d.empty()) return false;
    auto fi = f.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
        if (di->empty()) continue;  // the trailing "" of a folder path
        if (fi == f.end() || *fi != *di) return false;
    }
    return true;
}

std::string describe(AssetFolder::Source source) {
    switch (source) {
        case AssetFolder::Source::CommandLine:
            return "given by --assets";
        case AssetFolder::Source::Environment:
            return "given by SIDEWAYS_ASSETS";
        case AssetFolder::Source::BuildTree:
            return "the source tree's assets";
        case AssetFolder::Source::Installed:
            return "where an installed game keeps them";
    }
    return {};
}

// What is wrong with `folder` as an assets folder, or empty.
std::string fault(const fs::path& folder) {
    std::error_code ec;
    const auto status = fs::status(folder, ec);
    // Tested before ec, which may be set for a missing folder as well, so that the plainer message
    // wins.
    if (status.type() == fs::file_type::not_found) return "there is no such folder";
    if (ec) return "it cannot be reached (" + ec.message() + ")";
    if (!fs::is_directory(status)) return "it is not a folder";
    // The listing itself is not used; opening it shows whether the folder may be read.
    fs::directory_iterator list(folder, ec);
    if (ec) return "it cannot be read (" + ec.message() + ")";
    // The files every start reads: a folder without them is not the game's.
    for (const char* needed : {"sprites/car_0.json", "tracks/level1.json"}) {
        const fs::path file = folder / needed;
        if (!fs::exists(file, ec))
            return std::string("it holds no game assets (no ") + needed + ")";
        if (!std::ifstream(file, std::ios::binary))
            return std::string("its files cannot be read (") + needed + ")";
    }
    return {};
}

}  // namespace

AssetFolder AssetFolder::choose(const Inputs& inputs) {
    // An empty path counts as not given here and for the environment, so the next source is tried.
    if (inputs.commandLine && !inputs.commandLine->empty())
        return {*inputs.commandLine, Source::CommandLine};
    if (inputs.environment && !inputs.environment->empty())
        return {*inputs.environment, Source::Environment};
    if (inputs.executable.empty() || isInside(inputs.executable, inputs.buildTree))
        return {inputs.sourceAssets, Source::BuildTree};
    // Worked out on the text of the path alone: /usr/bin/sideways gives /usr/share/sideways.
    return {(inputs.executable.parent_path() / ".." / "share" / "sideways").lexically_normal(),
            Source::Installed};
}

AssetFolder AssetFolder::find(const std::optional<fs::path>& commandLine) {
    Inputs inputs;
    inputs.commandLine = commandLine;
    if (const char* env = std::getenv("SIDEWAYS_ASSETS"); env != nullptr)
        inputs.environment = fs::path(env);
    inputs.executable = executablePath();
    inputs.buildTree = SIDEWAYS_BUILD_TREE;
    inputs.sourceAssets = SIDEWAYS_ASSET_DIR;
    return choose(inputs);
}

fs::path AssetFolder::executablePath() {
#ifdef __linux__
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self;
#endif
    // An empty path means unknown, which choose treats like a binary in the build tree.
    return {};
}

std::string AssetFolder::problem() const {
    const std::string why = fault(path);
    if (why.empty()) return {};
    return "the game's assets are not usable in " + path.string() + " (" + describe(source) +
           "): " + why + "; point to them with --assets DIR or SIDEWAYS_ASSETS=DIR" +
           (source == Source::Installed ? ", or install the game again" : "");
}
