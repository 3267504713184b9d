#include "WindowRace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "BenchSupport.h"
#include "app/Autopilot.h"
#include "app/FrameLog.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "race/CarController.h"
#include "screens/RaceScreen.h"

namespace bench {

namespace {

// Private pages of this process now (what it costs the machine besides shared libraries).
long privateBytes() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    long kb = 0;
    std::string line;
    while (std::getline(rollup, line))
        if (line.rfind("Private_", 0) == 0) kb += std::stol(line.substr(line.find(':') + 1));
    return kb * 1024;
}

struct LoggedFrame {
    double interval = 0, work = 0, cpu = 0;
    int save = 0;
};

std::vector<LoggedFrame> readLog(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // the heading
    std::vector<LoggedFrame> frames;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long index = 0;
        LoggedFrame f;
        fields >> index >> f.interval >> f.work >> f.cpu >> f.save;
        if (fields) frames.push_back(f);
    }
    return frames;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

}  // namespace

int runWindowRace(int level, const std::string& dataDir, const std::string& logPath, bool empty) {
    constexpr double kRaceSeconds = 20;
    WindowSession::Options o;
    o.dataDir = dataDir;
    o.echoNotices = false;
    o.watchSaves = true;
    WindowSession session(o);
    if (!session.ok()) {
        std::printf("{\"error\": \"no window: %s\"}\n", session.error().c_str());
        return 1;
    }
    auto log = std::make_unique<FrameLog>();
    std::string error;
    if (!log->open(logPath, error)) {
        std::printf("{\"error\": \"no frame log\"}\n");
        return 1;
    }
    session.setFrameLog(std::move(log));
    Game& game = session.game();
    engine::Engine& engine = game.engine();
    engine.registerScreen("Empty", [](engine::Screen&) {});

    long frames = 0, peakPrivate = 0;
    const auto frame = [&] {
        session.pacedFrame();
        if (++frames % 30 == 0) peakPrivate = std::max(peakPrivate, privateBytes());
    };
    const auto seconds = [&](double s) {
        const double end = engine.time() + s;
        while (engine.time() < end) frame();
    };

    long measuredFrom = 0, purchaseFrame = -1, racingFrom = -1, lapSaves = 0, loadFrame = -1;
    long jumpFrame = -1;
    if (empty) {
        game.start("Empty");
        seconds(1);
        measuredFrom = frames;
        seconds(2 + kRaceSeconds);
        racingFrom = measuredFrom;
    } else {
        game.start();
        seconds(1);
        // The first car, bought from the starting cash: its frame saves.
        std::istringstream press("down raceButton\nup raceButton\n");
        std::ostringstream answers;
        game.runner().run(press, answers);
        measuredFrom = frames;
        purchaseFrame = frames;
        frame();
        if (game.store().readText("car0unlocked", "") != "True") {
            std::printf("{\"error\": \"the car was not bought\"}\n");
            return 3;
        }
        seconds(1);
        // A second on the track select, as a player choosing a track spends at least.
        engine.loadScreen("Level_Select");
        seconds(1);
        prepareRace(level, benchCar());
        engine.loadScreen(RaceScreen::name(level));
        loadFrame = frames;
        frame();  // loads at its end
        CarController* car = raceController(game);
        if (car == nullptr) {
            std::printf("{\"error\": \"the race did not load\"}\n");
            return 3;
        }
        // The countdown's first frame as a player sees it, the car on the start line.
        frame();
        // A lap takes longer than the race is timed for: the car is moved seven tenths of
        // the way round, and the checkpoints behind it are passed for it when the countdown
        // ends, so the lap is counted, and saved, some seconds in. The frame after the move
        // paints a whole new view, which no player's countdown does: it is left out of the
        // countdown's figures (the race's frame times still count it).
        const std::vector<engine::Vec2> line = racingLine(game, level);
        const engine::GameObject* finish = engine.find("finishLine");
        if (line.size() < 2 || finish == nullptr) {
            std::printf("{\"error\": \"the track has no racing line or finish line\"}\n");
            return 3;
        }
        std::size_t atFinish = 0;
        for (std::size_t i = 0; i < line.size(); ++i)
            if ((line[i] - finish->position()).length() <
                (line[atFinish] - finish->position()).length())
                atFinish = i;
        const std::size_t from = (atFinish + line.size() * 7 / 10) % line.size();
        const engine::Vec2 ahead = line[(from + 1) % line.size()] - line[from];
        const float angle = std::atan2(-ahead.x, ahead.y) * 180.0f / 3.14159265f;
        std::istringstream place("place " + std::to_string(line[from].x) + " " +
                                 std::to_string(line[from].y) + " " + std::to_string(angle) + "\n");
        game.runner().run(place, answers);
        jumpFrame = frames;
        frame();
        Autopilot pilot(engine, line);
        engine.setPhysicsStepHook([&] { pilot.step(*car); });
        const double end = engine.time() + kRaceSeconds;
        int laps = 0;
        while (engine.time() < end) {
            frame();
            if (racingFrom < 0 && car->Game_Playing) {
                racingFrom = frames;
                for (int k = 1; k <= 4; ++k) car->Checkpoint(k);
            }
            laps = std::max(laps, car->lapcount);
        }
        engine.setPhysicsStepHook({});
        lapSaves = laps;
        if (laps < 1) {
            std::printf("{\"error\": \"no lap was counted in the race\"}\n");
            return 3;
        }
    }
    const long peak = peakResidentBytes();
    peakPrivate = std::max(peakPrivate, privateBytes());
    session.setFrameLog(nullptr);

    const std::vector<LoggedFrame> logged = readLog(logPath);
    if (static_cast<long>(logged.size()) != frames || racingFrom < 0) {
        std::printf("{\"error\": \"the frame log has %zu frames of %ld\"}\n", logged.size(),
                    frames);
        return 3;
    }
    std::vector<double> intervals, cpu;
    long saves = 0;
    // A frame's interval is the time its picture waited for the next: the one after it.
    for (long i = measuredFrom + 1; i < frames; ++i) intervals.push_back(logged[i].interval * 1e-3);
    for (long i = racingFrom; i < frames; ++i) cpu.push_back(logged[i].cpu * 1e-3);
    for (long i = measuredFrom; i < frames; ++i) saves += logged[i].save;
    // Entering the race: the frame that loads it, and the worst of the countdown's frames
    // (from the race's first frame to the one before it starts), by their own wall time.
    double loadWork = 0, countdownWork = 0, countdownCpu = 0;
    if (loadFrame >= 0) {
        loadWork = logged[loadFrame].work * 1e-3;
        for (long i = loadFrame + 1; i < racingFrom - 1; ++i) {
            if (i == jumpFrame) continue;
            countdownWork = std::max(countdownWork, logged[i].work * 1e-3);
            countdownCpu = std::max(countdownCpu, logged[i].cpu * 1e-3);
        }
    }
    double cpuMean = 0;
    for (double c : cpu) cpuMean += c / static_cast<double>(cpu.size());
    const double purchaseWork = purchaseFrame >= 0 ? logged[purchaseFrame].work * 1e-3 : 0;
    const double purchaseCpu = purchaseFrame >= 0 ? logged[purchaseFrame].cpu * 1e-3 : 0;
    std::printf(
        "{\"frames\": %zu, \"p50\": %.6f, \"p99\": %.6f, \"max\": %.6f, \"cpu\": %.7f, \"peak\": "
        "%ld, "
        "\"private\": %ld, \"saves\": %ld, \"laps\": %ld, \"purchase_work\": %.6f, "
        "\"purchase_cpu\": %.6f, \"load_work\": %.6f, \"countdown_work\": %.6f, "
        "\"countdown_cpu\": %.6f}\n",
        intervals.size(), quantile(intervals, 0.5), quantile(intervals, 0.99),
        quantile(intervals, 1.0), cpuMean, peak, peakPrivate, saves, lapSaves, purchaseWork,
        purchaseCpu, loadWork, countdownWork, countdownCpu);
    return 0;
}

}  // namespace bench
