/*
 * Runs the game inside a browser page. runWebPage opens the saved progress, wraps it in a synced
 * store, builds a window session on it, loads the first screen and registers webFrame with the
 * browser. From then on webFrame steps the session, and sideways_run lets the page send commands
 * to the same game through theGame. Failures caught on the way are shown on the page. Outside the
 * browser build a stub reports the mistake.
 */
#include "app/WebMain.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppIdentity.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "platform/headless/SqliteStore.h"
#include "platform/web/SyncedStore.h"
#include "platform/web/WebPage.h"

namespace {

// The order of the members matters: the session uses the store, which refers to saved, and members
// are destroyed last to first.
struct WebGame {
    std::unique_ptr<engine::SqliteStore> saved;
    std::unique_ptr<engine::SyncedStore> store;
    std::unique_ptr<WindowSession> session;
    double lastMs = 0;
    bool drawn = false;
};

WebGame* theGame = nullptr;  // lives as long as the page

void stopWith(const std::string& message) {
    emscripten_cancel_main_loop();
    engine::WebPage::showError(message);
}

void webFrame(void* /*unused*/) {
    WebGame& game = *theGame;
    const double now = emscripten_get_now();
    // Milliseconds to seconds: a gap of 20 ms gives 0.02.
    const float dt = static_cast<float>((now - game.lastMs) / 1000.0);
    game.lastMs = now;
    try {
        game.session->frame(dt, true);
    } catch (const std::exception& e) {
        // The loop is cancelled as well as the error shown, so the browser doesn't call a game
        // that has thrown again.
        stopWith(std::string("The game stopped: ") + e.what());
        return;
    }
    // Told to the page once, after the first frame that finished without an exception.
    if (!game.drawn) {
        game.drawn = true;
        engine::WebPage::frameDrawn();
    }
}

}  // namespace

// window.sideways.run(LINE): one automation command on the live game, its JSON answer.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sideways_run(const char* line) {
    // Static so that the returned pointer stays valid after the call; the next call overwrites the
    // text, so the caller has to copy it before then.
    static std::string answer;
    // Both are tested because runWebPage sets theGame before it builds the session.
    if (theGame == nullptr || !theGame->session) {
        answer = R"({"error":"the game has not started"})";
        return answer.c_str();
    }
    try {
        answer = theGame->session->game().runner().execute(line);
    } catch (const std::exception& e) {
        // An exception becomes a JSON error here, so that it doesn't leave through the C
        // interface.
        answer = nlohmann::json{{"error", e.what()}}.dump();
    }
    return answer.c_str();
}

int runWebPage(const CommandLine& cl) {
    auto* game = new WebGame;
    theGame = game;
    // The page mounted IndexedDB on the data folder and loaded it before main() ran.
    const std::filesystem::path folder = cl.dataDir ? *cl.dataDir : engine::WebPage::kDataFolder;
    game->saved = engine::SqliteStore::open(folder / kProgressFileName);
    game->store = std::make_unique<engine::SyncedStore>(
        *game->saved, [] { engine::WebPage::flushData(); },
        [] { return engine::WebPage::dataTrouble(); });

    WindowSession::Options options;
    options.width = engine::WebPage::cssWidth();
    options.height = engine::WebPage::cssHeight();
    options.dataDir = folder;
    options.store = game->store.get();
    if (cl.assetDir) options.assetDir = *cl.assetDir;
    try {
        game->session = std::make_unique<WindowSession>(options);
    } catch (const std::exception& e) {
        engine::WebPage::showError(std::string("The game could not start: ") + e.what());
        return 1;
    }
    if (!game->session->ok()) {
        engine::WebPage::showError("The game could not start: " + game->session->error());
        return 1;
    }
    engine::Engine& engine = game->session->game().engine();
    game->session->game().start(cl.screen.value_or(Game::kFirstScreen));
    // start returns nothing, so a missing active screen is the sign of failure, and the latest
    // notice, if there is one, gives the reason.
    if (engine.activeScreen() == nullptr) {
        const auto& said = engine.notices().history();
        engine::WebPage::showError("The game could not build its first screen" +
                                   (said.empty() ? std::string() : ": " + said.back()));
        return 1;
    }
    // Set just before the loop starts, so the first frame's step leaves out the time spent
    // loading.
    game->lastMs = emscripten_get_now();
    // 0 frames a second: the browser's own frame callback paces the game.
    emscripten_set_main_loop_arg(webFrame, nullptr, 0, 0);
    return 0;
}

#else

#include <iostream>

int runWebPage(const CommandLine& /*commandLine*/) {
    std::cerr << "sideways: the page runs only in the browser build\n";
    return 2;
}

#endif
