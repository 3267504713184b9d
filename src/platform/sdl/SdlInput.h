#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Vec2.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class Engine;
class SdlWindow;

// Turns SDL's events into the game's input. Fingers are separate pointers and the mouse is
// one more; both are queued on engine::Input and routed by the UI like any touch.
// Keyboard and game controller drive the very same on-screen controls: holding a key
// presses the control bound to it through UiSystem with a pointer of its own, letting go
// releases it, so a pedal cannot tell a key from a thumb.
class SdlInput {
  public:
    enum Pedal { Accelerate, Brake, SteerLeft, SteerRight, kPedalCount };

    // Controls by object name; the first active one of each list is used.
    struct Bindings {
        std::array<std::vector<std::string>, kPedalCount> pedals;
        std::vector<std::string> pause;    // Escape, the controller's Start, Android's Back
        std::vector<std::string> confirm;  // Enter, the controller's A
        std::vector<std::string> pauseOnFocusLoss;  // pressed when the window loses focus
    };

    static constexpr int kMousePointer = 1;
    static constexpr int kFirstFingerPointer = 10;
    static constexpr int kPedalPointerBase = 2'000'000;
    static constexpr int kClickPointer = 2'000'100;

    SdlInput(Engine& engine, SdlWindow& window, Bindings bindings);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Handles every waiting event. Returns false once the player has asked to quit.
    bool poll();
    void handle(const SDL_Event& event);
    bool quitRequested() const { return quit_; }

    // Whether a pedal is held by a key or the controller (not by touch).
    bool pedalHeld(Pedal pedal) const;

  private:
    enum PadSource : unsigned { kTrigger = 1u, kStick = 2u, kDpad = 4u };

    void pointer(int id, PointerPhase phase, Vec2 canvas, bool touch);
    Vec2 windowToCanvas(float x, float y) const;
    void key(const SDL_Event& event, bool down);
    void setPedalKey(Pedal pedal, int scancode, bool down);
    void setPedalPad(Pedal pedal, PadSource source, bool down);
    void updatePedal(Pedal pedal);
    void releaseAllPedals();
    void click(const std::vector<std::string>& names);
    void axis(int axis, int value);
    void padButton(int button, bool down);
    int fingerPointer(long long finger, bool create);

    Engine& engine_;
    SdlWindow& window_;
    Bindings bindings_;
    bool quit_ = false;
    std::array<std::set<int>, kPedalCount> keysHeld_;
    std::array<unsigned, kPedalCount> padHeld_{};
    std::array<bool, kPedalCount> pressed_{};
    std::map<long long, int> fingers_;
    std::set<int> swallowed_;  // pointers whose press closed the notices
    bool mouseDown_ = false;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace engine
