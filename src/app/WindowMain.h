#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct CommandLine;

#ifdef SIDEWAYS_HAS_SDL
#include "platform/sdl/SdlFrameLoop.h"
#include "platform/sdl/SdlInput.h"

class FrameLog;
class Game;
namespace engine {
class KeyValueStore;
class SdlAudio;
class SdlFileSystem;
class SdlLeavingWatch;
class SdlLibraries;
class SdlRenderer;
class SdlWindow;
}  // namespace engine

// The game in a window: SDL started, the window, its renderer, sound, input and the game
// wired together. The executable runs one; window tests make their own.
class WindowSession {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        float dpi = 0.0f;  // 0: the display's own
        bool fullscreen = false;
        bool hidden = false;
        bool vsync = true;
        bool software = false;  // draw in software: the same pixels on every machine
        std::filesystem::path dataDir;
        bool inMemory = false;
        engine::KeyValueStore* store = nullptr;  // a store of the caller's (the web page's)
        std::filesystem::path assetDir;          // empty: the game's own
        bool echoNotices = true;
        bool watchSaves = false;  // tell the frames that saved (for a frame log)
    };

    explicit WindowSession(const Options& options);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // False when SDL, the window or the renderer could not be started; error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    Game& game() { return *game_; }
    engine::SdlWindow& window() { return *window_; }
    engine::SdlRenderer& renderer() { return *renderer_; }
    engine::SdlInput& input() { return *input_; }
    // Writes a line for each frame from now on to `log` (opened).
    void setFrameLog(std::unique_ptr<FrameLog> log);
    FrameLog* frameLog() { return frameLog_.get(); }

    // Handles waiting events and runs one frame of `dt` seconds. False once the player
    // has asked to quit.
    bool frame(float dt, bool realClock = false);
    // Runs fixed 1/60 s frames until `seconds` of game time have passed, then keeps the
    // frame as drawn and writes it to `path` as a PNG.
    bool screenshot(const std::string& path, float seconds, std::string& error);
    // Runs until the player quits, with real frame times, VSync pacing the frames.
    void run();
    // One frame of run(): the real time since the last, then a wait for the display's
    // next frame where VSync does not wait. False once the player has asked to quit.
    bool pacedFrame();

    // The keys, buttons and controller's bindings to the game's on-screen controls.
    static engine::SdlInput::Bindings gameBindings();

  private:
    std::unique_ptr<engine::SdlLibraries> libraries_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::SdlFileSystem> files_;
    std::unique_ptr<engine::SdlAudio> audio_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<engine::SdlLeavingWatch> leavingWatch_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<engine::SdlInput> input_;
    std::unique_ptr<FrameLog> frameLog_;
    std::unique_ptr<engine::SdlFrameLoop> pacer_;
    std::string error_;
};
#endif

// Runs the game in a window on the SDL platform (or explains why it cannot).
int runWindowed(const CommandLine& commandLine);
