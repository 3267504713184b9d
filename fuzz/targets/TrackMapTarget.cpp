/*
 * Feeds any text to the track map parser and accepts two outcomes: a refusal whose message starts
 * with the file's name, or a map that passes the checks here, builds into a screen and runs three
 * frames. The text is parsed directly first, then given to the engine through a file system that
 * returns it for one path, so the screen is built from the same bytes. The engine and its services
 * are made on the first call and shared by later ones.
 */
#include <cmath>
#include <memory>
#include <string>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/store/MemoryStore.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/headless/DirectoryFileSystem.h"
#include "platform/headless/SilentAudio.h"
#include "screens/TrackBuilder.h"
#include "screens/TrackMap.h"

namespace fuzzing {

namespace {

constexpr const char* kFile = "tracks/fuzz.json";

// The game's assets, with the map under test in place of one track file.
class OneTrackFiles : public engine::FileSystem {
  public:
    std::optional<std::string> readFile(std::string_view path, std::string& error) override {
        // An empty track is still returned as a file with no content, not as a missing one.
        if (path == kFile) return track;
        return assets_.readFile(path, error);
    }
    std::string track;

  private:
    engine::DirectoryFileSystem assets_{Game::defaultAssetDir()};
};

// One engine for the whole run: each input is built as a screen of its own, which
// destroys the one before, as the game does.
struct Harness {
    OneTrackFiles files;
    engine::SilentAudio audio;
    engine::MemoryStore store;
    // Declared last so that it is destroyed first, while the services it points to still exist.
    std::unique_ptr<engine::Engine> engine;

    Harness() {
        engine::Services services;
        services.files = &files;
        services.audio = &audio;
        services.store = &store;
        engine = std::make_unique<engine::Engine>(services);
        engine->notices().setEcho(false);
        // The builder captures this, so a Harness must stay where it was constructed.
        engine->registerScreen(
            "track", [this](engine::Screen& screen) { buildTrack(screen, files, kFile); });
    }
};

bool usable(engine::Vec2 p) {
    // A NaN fails these comparisons, so it needs no test of its own.
    return std::abs(p.x) <= TrackMapLimits::kMaxCoordinate &&
           std::abs(p.y) <= TrackMapLimits::kMaxCoordinate;
}

std::string checkShape(const std::string& label, const std::vector<engine::Vec2>& points,
                       std::size_t least) {
    if (points.size() < least) return label + " has too few points";
    for (engine::Vec2 p : points)
        if (!usable(p)) return label + " has a point that is not finite or too far out";
    return {};
}

std::string checkMap(const TrackMap& map) {
    for (const char* gate : kTrackGateNames)
        if (map.zone(gate) == nullptr) return std::string("no zone ") + gate;
    if (!usable(map.startPosition) || !std::isfinite(map.startAngle))
        return "the start is not usable";
    // Written as a negation so that a NaN zoom is caught too.
    if (!(map.cameraZoom > 0)) return "the camera zoom is not positive";
    for (const auto& s : map.surfaces)
        if (auto fault = checkShape(s.label, s.points, 3); !fault.empty()) return fault;
    // A closed wall needs three points to enclose anything; an open one needs two to make a line.
    for (const auto& w : map.walls)
        if (auto fault = checkShape(w.label, w.points, w.loop ? 3 : 2); !fault.empty())
            return fault;
    // The outline is checked before the centre, so contains is asked only about at least three
    // usable points.
    for (const auto& z : map.zones) {
        if (auto fault = checkShape(z.label, z.points, 3); !fault.empty()) return fault;
        if (!trackgeom::contains(z.points, z.centre))
            return z.label + ": its centre lies outside it";
    }
    for (const auto& p : map.props)
        if (!usable(p.position) || !std::isfinite(p.rotation) || !(p.size >= 0))
            return p.label + " is not usable";
    return {};
}

}  // namespace

// Any text as a track map: it is refused with a message that names the file, or it reads
// as a usable track that builds into a screen whose physics then runs.
std::string trackMap(std::string_view input) {
    static Harness harness;
    const std::string prefix = std::string(kFile) + ": ";
    try {
        const TrackMap map = parseTrackMap(input, kFile);
        if (auto fault = checkMap(map); !fault.empty())
            return "accepted a map with a fault: " + fault;
    } catch (const engine::ScreenLoadError& error) {
        if (std::string_view(error.what()).substr(0, prefix.size()) != prefix)
            return std::string("a refusal that does not name the file: ") + error.what();
        // A proper refusal is a pass, and the engine keeps the screen of an earlier input.
        return {};
    } catch (const std::exception& error) {
        return std::string("an error other than a refusal: ") + error.what();
    }
    harness.files.track = std::string(input);
    // Taken before loading, so that a notice left by an earlier input is not reported as the
    // reason for this failure.
    const std::size_t noticesBefore = harness.engine->notices().history().size();
    if (!harness.engine->loadScreenNow("track")) {
        const auto& history = harness.engine->notices().history();
        return "a map that reads does not build: " +
               (history.size() > noticesBefore ? history.back() : std::string("(no notice)"));
    }
    for (int i = 0; i < 3; ++i) harness.engine->frame(1.0f / 60.0f);
    return {};
}

}  // namespace fuzzing
