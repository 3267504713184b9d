#include "SessionProbe.h"

#include <cstdio>
#include <memory>

#include "BenchSupport.h"
#include "RenderStage.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "race/CarController.h"
#include "screens/RaceScreen.h"

namespace bench {

int runSessionProbe(int level, const std::string& dataDir) {
    constexpr float kFrame = 1.0f / 60.0f;
    prepareSdlEnvironment();
    WindowSession::Options o;
    o.hidden = true;
    o.vsync = false;
    o.software = true;
    o.dataDir = dataDir;
    o.echoNotices = false;
    WindowSession session(o);
    if (!session.ok()) {
        std::printf("{\"error\": \"no window\"}\n");
        return 1;
    }
    engine::Engine& engine = session.game().engine();
    const long base = peakResidentBytes();
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) session.frame(kFrame);
    };

    session.game().start();
    frames(120);
    engine.loadScreen("Level_Select");
    frames(120);
    // The race as the track-select screen starts it, driven all the way.
    prepareRace(level, benchCar());
    engine.loadScreen(RaceScreen::name(level));
    frames(1);
    bool finished = false;
    {
        Autopilot pilot(engine, racingLine(session.game(), level));
        // Every frame runs; one in kDrawEvery is drawn, which makes every texture the race
        // needs while keeping the run short.
        constexpr int kDrawEvery = 30;
        for (int i = 0; i < 5 * 60 * 60 && !finished; ++i) {
            if (i % kDrawEvery == 0) {
                session.frame(kFrame);
            } else {
                Undrawn undrawn(session);
                session.frame(kFrame);
            }
            const CarController* car = raceController(session.game());
            finished = car != nullptr && car->lapcount == car->lapstodo;
        }
        frames(120);  // the results panel counting the cash
    }
    engine.loadScreen("Home_Screen");
    frames(120);
    std::printf("{\"base\": %ld, \"peak\": %ld, \"finished\": %s}\n", base, peakResidentBytes(),
                finished ? "true" : "false");
    return finished ? 0 : 3;
}

}  // namespace bench
