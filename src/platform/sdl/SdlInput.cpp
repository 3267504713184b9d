/*
 * Drains SDL's event queue and turns each event into a queued pointer, a held pedal or a one-off
 * click on a named control. Mouse and finger events pass through a filter that lets a press close
 * pending notices, then go to the engine's input queue. Keys and controller parts instead record
 * what is held for each pedal, and one edge detector presses or releases the on-screen control
 * when that record changes between empty and not empty. Losing focus clears the record, so no
 * pedal stays down waiting for a key-up.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Notices.h"
#include "engine/media/DrawList.h"
#include "engine/ui/UiSystem.h"
#include "platform/sdl/SdlWindow.h"

namespace engine {

namespace {

// Trigger and stick travel (of 32767) that presses a pedal, and the lower one that lets go
// again, so a stick resting near the line does not flicker the pedal.
constexpr int kPressTravel = 12000;
// Between the two limits the pedal keeps its state: travel 10000 does not press it, but after
// 13000 has, 10000 still holds it and 7000 lets go.
constexpr int kReleaseTravel = 8000;

// Returns -1 for a key that drives no pedal, which sends the caller on to the menu keys.
int pedalForKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return SdlInput::Accelerate;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return SdlInput::Brake;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return SdlInput::SteerLeft;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return SdlInput::SteerRight;
        default:
            return -1;
    }
}

}  // namespace

SdlInput::SdlInput(Engine& engine, SdlWindow& window, Bindings bindings)
    : engine_(engine), window_(window), bindings_(std::move(bindings)) {}

SdlInput::~SdlInput() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

// Empties the whole queue even after a quit event; quit_ is not cleared again, so later calls
// return false too.
bool SdlInput::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
    return !quit_;
}

// Scales by the window's share of the canvas: in an 800x600 window over a 1600x1200 canvas, (400,
// 300) becomes (800, 600). Sizes below 1 count as 1 to avoid dividing by zero.
Vec2 SdlInput::windowToCanvas(float x, float y) const {
    const Vec2 canvas = engine_.ui().canvasSize();
    const float w = static_cast<float>(std::max(window_.width(), 1));
    const float h = static_cast<float>(std::max(window_.height(), 1));
    return {x / w * canvas.x, y / h * canvas.y};
}

void SdlInput::pointer(int id, PointerPhase phase, Vec2 canvas, bool touch) {
    Notices& notices = engine_.notices();
    if (phase == PointerPhase::Began && !notices.pending().empty() &&
        DrawList::noticeArea(engine_.ui().canvasSize(), notices.pending().size())
            .contains(canvas)) {
        // Closing the notices is all this press does.
        notices.dismissAll();
        // The rest of this press must be dropped as well, or the UI would get moves and an end for
        // a pointer it never saw begin.
        swallowed_.insert(id);
        return;
    }
    if (swallowed_.contains(id)) {
        // Forgetting the id at its end lets the next press with the same number through, which
        // matters because the mouse and fingers reuse theirs.
        if (phase == PointerPhase::Ended) swallowed_.erase(id);
        return;
    }
    engine_.input().queue(
        PointerInput{.id = id, .phase = phase, .position = canvas, .isTouch = touch});
}

// Maps SDL's finger id to a small pointer number, or returns -1 for an unknown finger when create
// is false. With 10 and 11 in use, lifting 10 gives the next finger 10 again.
int SdlInput::fingerPointer(long long finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free number, so ids stay small however many touches a session has.
    int id = kFirstFingerPointer;
    std::set<int> used;
    // Collected in a set because the map is ordered by finger, not by the numbers handed out.
    for (const auto& [f, p] : fingers_) used.insert(p);
    while (used.contains(id)) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            click(bindings_.pauseOnFocusLoss);
            releaseAllPedals();
            break;
        case SDL_WINDOWEVENT:
            // A page gone to the background is hidden without always losing focus.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                click(bindings_.pauseOnFocusLoss);
                releaseAllPedals();  // the key-up events will go to another window
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id; taking them would queue each
            // touch twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            if ((event.type == SDL_MOUSEBUTTONDOWN) == mouseDown_) break;  // already in that state
            mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
            pointer(kMousePointer, mouseDown_ ? PointerPhase::Began : PointerPhase::Ended,
                    windowToCanvas(static_cast<float>(event.button.x),
                                   static_cast<float>(event.button.y)),
                    false);
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only as a drag, so hovering with no button down queues nothing.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            pointer(kMousePointer, PointerPhase::Moved,
                    windowToCanvas(static_cast<float>(event.motion.x),
                                   static_cast<float>(event.motion.y)),
                    false);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window, so they scale straight to the
            // canvas without the window's size.
            const Vec2 canvas = engine_.ui().canvasSize();
            const Vec2 at{std::clamp(event.tfinger.x, 0.0f, 1.0f) * canvas.x,
                          std::clamp(event.tfinger.y, 0.0f, 1.0f) * canvas.y};
            const long long finger = static_cast<long long>(event.tfinger.fingerId);
            // Only a finger going down may claim a number; moves and lifts must find one already
            // given.
            const int id = fingerPointer(finger, event.type == SDL_FINGERDOWN);
            if (id < 0) break;  // a finger that went down before we were listening
            if (event.type == SDL_FINGERDOWN) {
                pointer(id, PointerPhase::Began, at, true);
            } else if (event.type == SDL_FINGERMOTION) {
                pointer(id, PointerPhase::Moved, at, true);
            } else {
                pointer(id, PointerPhase::Ended, at, true);
                // Erased after the end is queued, so the number stays taken until its last event
                // is out.
                fingers_.erase(finger);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event, event.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here the event carries a device index, while on removal it carries an instance id,
            // hence the different lookup below.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
                pads_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) ==
                    event.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads_.erase(it);
                    break;
                }
            }
            // The held bits do not record which controller set them, so removing one clears them
            // for all; a pedal also held by a key stays pressed.
            for (int p = 0; p < kPedalCount; ++p) {
                padHeld_[static_cast<std::size_t>(p)] = 0;
                updatePedal(static_cast<Pedal>(p));
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            axis(event.caxis.axis, event.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

// Pedal keys are handled first, on both down and up, since their release matters. Everything after
// them acts once, on the first down event.
void SdlInput::key(const SDL_Event& event, bool down) {
    const SDL_Scancode code = event.key.keysym.scancode;
    // Any key counts as a press here, bound or not, but its repeats do not.
    if (down && event.key.repeat == 0) engine_.input().notePress();
    if (const int pedal = pedalForKey(code); pedal >= 0) {
        setPedalKey(static_cast<Pedal>(pedal), code, down);  // repeats change nothing
        return;
    }
    if (!down || event.key.repeat != 0) return;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    switch (code) {
        case SDL_SCANCODE_F11:
            window_.toggleFullscreen();
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (alt)
                window_.toggleFullscreen();
            else
                click(bindings_.confirm);
            break;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            click(bindings_.pause);
            break;
        default:
            break;
    }
}

// Keeps the set of keys down for each pedal, so with W and Up both held, letting go of W leaves
// the pedal pressed.
void SdlInput::setPedalKey(Pedal pedal, int scancode, bool down) {
    auto& held = keysHeld_[static_cast<std::size_t>(pedal)];
    if (down)
        held.insert(scancode);
    else
        held.erase(scancode);
    updatePedal(pedal);
}

void SdlInput::setPedalPad(Pedal pedal, PadSource source, bool down) {
    unsigned& held = padHeld_[static_cast<std::size_t>(pedal)];
    // Each source has its own bit: trigger and D-pad together give 5, and letting go of the D-pad
    // leaves 1, so the pedal stays held.
    held = down ? (held | source) : (held & ~static_cast<unsigned>(source));
    updatePedal(pedal);
}

bool SdlInput::pedalHeld(Pedal pedal) const {
    const auto i = static_cast<std::size_t>(pedal);
    return !keysHeld_[i].empty() || padHeld_[i] != 0;
}

// Acts only when the held state differs from pressed_, so it can be called after every change and
// repeated calls do nothing.
void SdlInput::updatePedal(Pedal pedal) {
    const auto i = static_cast<std::size_t>(pedal);
    const bool held = pedalHeld(pedal);
    // Each pedal has its own pointer, 2000000 for Accelerate to 2000003 for SteerRight, so several
    // can be held at once without ending each other.
    const int pointerId = kPedalPointerBase + static_cast<int>(pedal);
    if (held && !pressed_[i]) {
        // The names are in order of preference, and the first that exists and is reachable gets
        // the press.
        for (const std::string& name : bindings_.pedals[i]) {
            if (GameObject* control = engine_.find(name);
                control != nullptr && engine_.ui().reachable(*control)) {
                engine_.ui().pressObject(*control, pointerId);
                break;
            }
        }
        pressed_[i] = true;  // held from now, whether or not this screen has the pedal
    } else if (!held && pressed_[i]) {
        engine_.ui().releasePointer(pointerId, true);
        pressed_[i] = false;
    }
}

// The records are emptied first, so that updatePedal finds nothing held and releases each pedal
// that was pressed.
void SdlInput::releaseAllPedals() {
    for (auto& keys : keysHeld_) keys.clear();
    padHeld_.fill(0);
    for (int p = 0; p < kPedalCount; ++p) updatePedal(static_cast<Pedal>(p));
}

// Presses and releases the first reachable control in one go; when none is reachable, nothing
// happens.
void SdlInput::click(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (GameObject* control = engine_.find(name);
            control != nullptr && engine_.ui().reachable(*control)) {
            engine_.ui().pressObject(*control, kClickPointer);
            engine_.ui().releasePointer(kClickPointer, true);
            return;
        }
    }
}

void SdlInput::axis(int which, int value) {
    // Picks the limit from this source's own bit, so a pedal held by the trigger does not lower
    // the line for the stick.
    auto decide = [&](Pedal pedal, int travel) {
        const bool was = (padHeld_[static_cast<std::size_t>(pedal)] &
                          (which == SDL_CONTROLLER_AXIS_LEFTX || which == SDL_CONTROLLER_AXIS_LEFTY
                               ? kStick
                               : kTrigger)) != 0;
        return was ? travel > kReleaseTravel : travel > kPressTravel;
    };
    switch (which) {
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            setPedalPad(Accelerate, kTrigger, decide(Accelerate, value));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            setPedalPad(Brake, kTrigger, decide(Brake, value));
            break;
        case SDL_CONTROLLER_AXIS_LEFTX:
            // Both directions are updated on each event: at -20000 the left travel is 20000 and
            // presses, while the right travel is -20000 and lets go. Swinging across the centre
            // therefore needs no separate release.
            setPedalPad(SteerLeft, kStick, decide(SteerLeft, -value));
            setPedalPad(SteerRight, kStick, decide(SteerRight, value));
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // up is negative
            setPedalPad(Accelerate, kStick, decide(Accelerate, -value));
            setPedalPad(Brake, kStick, decide(Brake, value));
            break;
        default:
            break;
    }
}

// D-pad directions follow both down and up because they hold pedals; the other buttons click on
// the way down only.
void SdlInput::padButton(int button, bool down) {
    if (down) engine_.input().notePress();
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            setPedalPad(Accelerate, kDpad, down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            setPedalPad(Brake, kDpad, down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            setPedalPad(SteerLeft, kDpad, down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            setPedalPad(SteerRight, kDpad, down);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            if (down) click(bindings_.confirm);
            break;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
            if (down) click(bindings_.pause);
            break;
        default:
            break;
    }
}

}  // namespace engine
