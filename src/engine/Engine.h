#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Notices.h"
#include "engine/Platform.h"
#include "engine/RoutineScheduler.h"
#include "engine/Screen.h"

namespace engine {

class KeyValueStore;
class AdvertSdk;
class SpriteLibrary;
class UiSystem;

// Lays out a screen's objects and wires their references. Throws ScreenLoadError when the
// screen cannot be built (a broken track file); the engine then stays on the old screen.
using ScreenBuilder = std::function<void(Screen&)>;

struct ScreenLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the platform gives the engine. Everything but the store may be a silent stand-in.
struct Services {
    FileSystem* files = nullptr;
    AudioBackend* audio = nullptr;
    Renderer* renderer = nullptr;  // nullptr: nothing is drawn (headless)
    KeyValueStore* store = nullptr;
    AdvertSdk* adverts = nullptr;
};

// The host: screens, the frame loop with its fixed physics step, routines and input.
class Engine {
  public:
    static constexpr float kPhysicsStep = 0.02f;
    static constexpr float kMaxFrameStep = 0.25f;

    explicit Engine(Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- screens
    void registerScreen(std::string name, ScreenBuilder builder);
    bool hasScreen(std::string_view name) const;
    // Loads at the end of the current frame (or of the next one, outside a frame).
    void loadScreen(std::string name);
    // Loads now: destroys the old screen, builds the new one and runs its creation hooks.
    // Returns false (and posts a notice) when the builder failed; the old screen stays.
    bool loadScreenNow(const std::string& name);
    Screen* activeScreen() const { return screen_.get(); }
    // The display screens are laid out for now (the renderer's, else the reference canvas).
    Screen::Display display() const;
    // A screen that relays out is built again once the display has held a new size for
    // this long (a window dragged to a new size is built once, not every frame).
    static constexpr float kRelayoutAfter = 0.2f;
    std::string activeScreenName() const { return screen_ ? screen_->name() : std::string(); }
    // First active object of that name in the active screen.
    GameObject* find(std::string_view name) const;

    // --- time
    // Runs one frame of exactly `dt` seconds of game time, as scripts and tests ask.
    void frame(float dt);
    // A frame of the real clock: after a stall (a debugger, the app in the background)
    // the step is capped, so the game does not jump ahead or run hundreds of steps.
    void realFrame(float measuredDt);
    double time() const { return time_; }
    float frameDeltaTime() const { return frameDt_; }
    long frameCount() const { return frameCount_; }
    long physicsStepCount() const { return physicsSteps_; }
    // Optional hook run inside each physics step, before the world integrates (the
    // autopilot uses it to press pedals step by step, as a player would).
    void setPhysicsStepHook(std::function<void()> hook) { physicsHook_ = std::move(hook); }
    // One fixed physics step of the active screen, exactly as a frame runs it, with no
    // frame around it (benchmarks time the step alone).
    void stepPhysics() {
        if (screen_) runPhysicsStep();
    }

    // --- services
    Input& input() { return input_; }
    UiSystem& ui() { return *ui_; }
    RoutineScheduler& routines() { return routines_; }
    Notices& notices() { return notices_; }
    KeyValueStore& store() const { return *services_.store; }
    FileSystem& files() const { return *services_.files; }
    AudioBackend& audio() const { return *services_.audio; }
    AdvertSdk* adverts() const { return services_.adverts; }
    Renderer* renderer() const { return services_.renderer; }
    SpriteLibrary& sprites() { return *sprites_; }
    void setRenderer(Renderer* renderer) { services_.renderer = renderer; }

    // Called between frames by whoever delivers outside notifications (the advert SDK).
    void post(std::function<void()> task) { posted_.push_back(std::move(task)); }

  private:
    void runPhysicsStep();
    void runPosted();
    // `settled`: returns only once every commit so far is in the file.
    void commitStore(bool settled = false);
    void destroyScreen();
    bool buildScreen(const std::string& name, ScreenKeep kept);
    // Builds the active screen again where it relays out and the display has changed.
    void followDisplay(float dt);

    Services services_;
    std::map<std::string, ScreenBuilder, std::less<>> builders_;
    std::unique_ptr<Screen> screen_;
    std::string pendingLoad_;
    bool hasPendingLoad_ = false;
    Screen::Display displaySeen_;  // the last display that differed from the screen's
    float displayHeldFor_ = 0.0f;
    double time_ = 0.0;
    float frameDt_ = 0.0f;
    float accumulator_ = 0.0f;
    long frameCount_ = 0;
    long physicsSteps_ = 0;
    std::function<void()> physicsHook_;
    Input input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<SpriteLibrary> sprites_;
    RoutineScheduler routines_;
    Notices notices_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace engine
