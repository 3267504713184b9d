/*
 * Runs the game in an SDL window. A WindowSession builds the libraries, window, files, audio,
 * game, renderer and input in that order, and takes them down with the game ahead of what it
 * borrows. Its frame method polls input, steps the engine and logs; the paced loop, the
 * screenshots and the browser page all go through it. runWindowed turns the command line into
 * session options, starts the first screen and then takes one frame, a picture or the full run.
 * Builds without SDL get a stub.
 */
#include "app/WindowMain.h"

#include <iostream>

#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/WebMain.h"

#ifdef SIDEWAYS_HAS_SDL

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/DisplayCommand.h"
#include "app/DisplayOption.h"
#include "app/FrameLog.h"
#include "app/Game.h"
#include "app/SaveWatch.h"
#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFileSystem.h"
#include "platform/sdl/SdlFrameLoop.h"
#include "platform/sdl/SdlLeavingWatch.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

// Single frames and screenshots use this fixed step, so their game time doesn't depend on how fast
// the machine draws.
constexpr float kScriptedStep = 1.0f / 60.0f;

// SIDEWAYS_WINDOW_SIZE=WxH opens the window at another size (screenshots of other aspects).
void windowSizeFromEnvironment(int& width, int& height) {
    // Both numbers must be read and lie within 320x200 to 8192x8192, or the size passed in stays
    // as it was: "1024x768" is taken, "300x800" is ignored.
    const char* text = std::getenv("SIDEWAYS_WINDOW_SIZE");
    int w = 0, h = 0;
    if (text != nullptr && std::sscanf(text, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 200 &&
        w <= 8192 && h <= 8192) {
        width = w;
        height = h;
    }
}

}  // namespace

engine::SdlInput::Bindings WindowSession::gameBindings() {
    engine::SdlInput::Bindings b;
    b.pedals[engine::SdlInput::Accelerate] = {"AccelDown"};
    b.pedals[engine::SdlInput::Brake] = {"BrakeDown"};
    b.pedals[engine::SdlInput::SteerLeft] = {"TurnLeft"};
    b.pedals[engine::SdlInput::SteerRight] = {"TurnRight"};
    // While paused the resume button is the one shown; otherwise the pause button.
    b.pause = {"ResumeClicked", "PauseClicked"};
    // The screen's main button: race or buy on the menus; on a race, resume when paused and
    // restart from the results or the wreck (those panels are hidden while racing).
    b.confirm = {"raceButton", "ResumeClicked", "RestartRace"};
    // ResumeClicked is left out here, unlike in `pause`, so that losing the focus doesn't ask a
    // paused game to resume.
    b.pauseOnFocusLoss = {"PauseClicked"};
    return b;
}

// A step that fails stores its reason in error_ and returns, which leaves the later members null.
// The caller has to check ok() before it uses the game or draws a frame.
WindowSession::WindowSession(const Options& options) {
    libraries_ = std::make_unique<engine::SdlLibraries>();
    if (!libraries_->ok()) {
        error_ = libraries_->error();
        return;
    }
    engine::SdlWindow::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.hidden = options.hidden;
    windowOptions.dpi = options.dpi;
    window_ = std::make_unique<engine::SdlWindow>(windowOptions);
    if (!window_->ok()) {
        error_ = window_->error();
        return;
    }
    // Resolved once, so the file system and the game are given the same folder.
    const auto assets = options.assetDir.empty() ? Game::defaultAssetDir() : options.assetDir;
    files_ = std::make_unique<engine::SdlFileSystem>(assets.string());
    audio_ = std::make_unique<engine::SdlAudio>(*files_);

    // The game borrows files and audio as plain pointers, so the session has to keep them until
    // the game is gone. Passing an audio backend also makes the game treat its adverts as those of
    // a windowed run, not a headless one.
    Game::Options gameOptions;
    gameOptions.dataDir = options.dataDir;
    gameOptions.inMemory = options.inMemory;
    gameOptions.store = options.store;
    gameOptions.assetDir = assets;
    gameOptions.files = files_.get();
    gameOptions.audio = audio_.get();
    gameOptions.echoNotices = options.echoNotices;
    gameOptions.watchSaves = options.watchSaves;
    game_ = std::make_unique<Game>(gameOptions);
    // Going to the background or being ended may stop the process soon after: the frames
    // already handed to the store's writer are in the file before it goes on.
    leavingWatch_ = std::make_unique<engine::SdlLeavingWatch>(
        [game = game_.get()] { game->store().waitForWrites(); });

    // Made after the game because it is given the engine's notices.
    renderer_ = std::make_unique<engine::SdlRenderer>(
        *window_, *files_, game_->engine().notices(),
        engine::SdlRenderer::Options{options.vsync, options.software});
    if (!renderer_->ok()) {
        error_ = renderer_->error();
        return;
    }
    // Set before the first screen is built, so its layout sees the real window.
    game_->engine().setRenderer(renderer_.get());
    input_ = std::make_unique<engine::SdlInput>(game_->engine(), *window_, gameBindings());
    // The runner's `display` resizes the window itself, as the player would.
    game_->runner().addCommand(
        "display", "display WxH@DPI",
        displayCommand(game_->engine(), [this](const DisplayOption& size, std::string&) {
            window_->setDpi(size.dpi);
            window_->resize(size.width, size.height);
            // This form doesn't refuse a size, so an error answer from `display` here comes from
            // its arguments.
            return true;
        }));
}

// Takes over the log; frames run before this call are not in it, and a null log turns logging off.
void WindowSession::setFrameLog(std::unique_ptr<FrameLog> log) {
    frameLog_ = std::move(log);
}

WindowSession::~WindowSession() {
    // The game's screen goes first: its sound sources stop their voices on the way out.
    frameLog_.reset();
    input_.reset();
    // Its callback holds a plain pointer to the game, so the watch has to go before the game does.
    leavingWatch_.reset();
    // game_ is null when the constructor stopped early. Otherwise the engine lets go of the
    // renderer while both still exist.
    if (game_) game_->engine().setRenderer(nullptr);
    game_.reset();
    renderer_.reset();
    audio_.reset();
    files_.reset();
    window_.reset();
    libraries_.reset();
}

// Returns false once the player has asked to quit. The log is begun before the input is polled, so
// its work time covers input as well as the engine. `realClock` picks realFrame for steps measured
// from a clock and frame for the scripted ones.
bool WindowSession::frame(float dt, bool realClock) {
    if (frameLog_) frameLog_->beginFrame();
    input_->poll();
    if (realClock)
        game_->engine().realFrame(dt);
    else
        game_->engine().frame(dt);
    if (frameLog_) {
        // The watch is null unless watchSaves was set when the session was built; the log then
        // gets 0 saves throughout.
        const SaveWatch* saves = game_->saveWatch();
        frameLog_->endFrame({saves != nullptr ? saves->saves() : 0, renderer_->texturesMade(),
                             renderer_->textureUploads()});
    }
    return !input_->quitRequested();
}

// Steps to one frame short of the end and captures the last frame. With 0.05 s, two steps of 1/60
// s run first and the third is the picture; with 0 s the very next frame is. The 1e-9 absorbs
// rounding in the summed time, which could otherwise add a frame.
bool WindowSession::screenshot(const std::string& path, float seconds, std::string& error) {
    engine::Engine& engine = game_->engine();
    const double end = engine.time() + seconds;
    while (engine.time() + kScriptedStep + 1e-9 < end) frame(kScriptedStep);
    // The capture has to be requested before the frame is drawn, and can be saved only after it.
    renderer_->captureNextFrame();
    frame(kScriptedStep);
    return renderer_->saveCapture(path, error);
}

void WindowSession::run() {
    while (pacedFrame()) {
    }
}

bool WindowSession::pacedFrame() {
    // Made at the first paced frame, so a run that takes just a picture or a single frame has no
    // pacer.
    if (!pacer_) pacer_ = std::make_unique<engine::SdlFrameLoop>(*window_);
    return pacer_->frame([this](float dt) { return frame(dt, true); });
}

// Returns 0 on success, 2 when the frame log can't be written or the screen name is unknown, and 1
// when the display, the window, a screen or the picture fails.
int runWindowed(const CommandLine& cl) {
#ifdef __EMSCRIPTEN__
    // In the browser build this returns at once, and nothing below it runs.
    return runWebPage(cl);
#endif
    WindowSession::Options options;
    options.fullscreen = cl.fullscreen;
    if (cl.dataDir) options.dataDir = *cl.dataDir;
    if (cl.assetDir) options.assetDir = *cl.assetDir;
    if (cl.screenshot || cl.firstFrame) options.vsync = false;  // a picture needs no pacing
    std::unique_ptr<FrameLog> frameLog;
    // The log is opened ahead of the window, so a path that can't be written ends the run before a
    // window appears. watchSaves has to be set by now too, because the game wraps its store while
    // it is being constructed.
    if (cl.frameLog) {
        frameLog = std::make_unique<FrameLog>();
        std::string error;
        if (!frameLog->open(*cl.frameLog, error)) {
            std::cerr << "sideways: " << error << "\n";
            return 2;
        }
        options.watchSaves = true;
    }
    // The environment goes first and --display overwrites it: with SIDEWAYS_WINDOW_SIZE=800x600
    // and --display 2400x1080@400 the window is asked for at 2400x1080.
    windowSizeFromEnvironment(options.width, options.height);
    if (cl.display) {
        options.width = cl.display->width;
        options.height = cl.display->height;
        options.dpi = cl.display->dpi;
    }
    // Asked before the session is built, so the player gets this message and not SDL's own error.
    if (const std::string missing = DisplayCheck::missingDisplay(); !missing.empty()) {
        std::cerr << missing << "\n";
        return 1;
    }
    WindowSession session(options);
    if (!session.ok()) {
        std::cerr << "sideways: " << session.error()
                  << "; without a display, run it in a virtual one (xvfb-run -a sideways) or use "
                     "--headless\n";
        return 1;
    }
    const std::string first = cl.screen.value_or(Game::kFirstScreen);
    // This check needs the session, because the screens are registered when its game is
    // constructed.
    if (!session.game().engine().hasScreen(first)) {
        std::cerr << "sideways: there is no screen called \"" << first << "\"\n";
        return 2;
    }
    if (frameLog) session.setFrameLog(std::move(frameLog));
    engine::Engine& engine = session.game().engine();
    session.game().start(first);
    // start reports nothing itself, so success is read from the active screen, and the last notice
    // is quoted as the reason.
    if (engine.activeScreen() == nullptr) {
        const auto& said = engine.notices().history();
        std::cerr << "sideways: the screen \"" << first << "\" could not be built"
                  << (said.empty() ? std::string() : ": " + said.back()) << "\n";
        // A picture of nothing helps nobody; a player is better off on the first screen.
        if (cl.screenshot || first == Game::kFirstScreen) return 1;
        // A failed screen other than the first one falls back to it; if that can't be built
        // either, the run ends.
        session.game().start(Game::kFirstScreen);
        if (engine.activeScreen() == nullptr) return 1;
    }
    // Tested before the screenshot, so with both options set one frame is drawn and no picture is
    // saved.
    if (cl.firstFrame) {
        session.frame(kScriptedStep);
        return 0;
    }
    if (cl.screenshot) {
        std::string error;
        if (!session.screenshot(*cl.screenshot, cl.screenshotAfter, error)) {
            std::cerr << "sideways: " << error << "\n";
            return 1;
        }
        return 0;
    }
    session.run();
    return 0;
}

#else

// Keeps runWindowed available to the entry code in a build without SDL, where a windowed start
// ends with code 2.
int runWindowed(const CommandLine& /*commandLine*/) {
    std::cerr << "sideways: this build has no window platform; run with --headless\n";
    return 2;
}

#endif
