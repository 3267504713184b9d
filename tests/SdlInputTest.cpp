// Input from SDL: keys, fingers, the mouse and a game controller, all pressing the same
// on-screen controls, as the window game binds them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SdlTestStage.h"
#include "app/WindowMain.h"
#include "engine/GameObject.h"
#include "engine/media/DrawList.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/sdl/SdlInput.h"
#include "race/AccelDown.h"
#include "race/BrakeDown.h"
#include "race/CarController.h"
#include "race/TurnLeft.h"
#include "race/TurnRight.h"
#include "state/passingData.h"

namespace {

using engine::SdlInput;

// A race reduced to what input touches: the car with its controller, the four pedals in
// the corners, the pause and resume buttons and a main button.
struct InputStage {
    // Set by the build callback, so it stays null until the screen has been built; the tests use
    // it only after load(). It and mainClicks are declared before stage, so they are initialised
    // before the stage takes the callback that captures them and outlive the stage on the way out.
    CarController* car = nullptr;
    int mainClicks = 0;
    sdltest::Stage stage;
    // Made in the constructor's body because it needs the stage's engine and window. Being
    // declared last it is destroyed first, while both still exist.
    std::unique_ptr<SdlInput> input;

    // The callback holds this, so the fixture must stay where it was constructed; each test keeps
    // it as a local and never moves it.
    InputStage()
        : stage(1280, 720, [this](engine::Screen& s) {
              engine::GameObject& carObject = s.createObject("Car");
              carObject.setTag("Car");
              auto& body = carObject.addComponent<engine::RigidBody>();
              carObject.addComponent<engine::PolygonCollider>(
                  std::vector<std::vector<engine::Vec2>>{
                      {{-0.5f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {-0.5f, 1.0f}}});
              body.setMass(1.0f);
              car = &carObject.addComponent<CarController>();
              // Canvas y grows downwards, so {1, 1} is the bottom right corner and {0, 1} the
              // bottom left. The two pedals of a corner are 200 apart and 160 wide, which leaves
              // 40 between them and no press that could count for both. The names must match
              // kPedalNames, since the tests find the pedals by them.
              pedal<AccelDown>(s, "AccelDown", {1, 1}, {-60, -60});
              pedal<BrakeDown>(s, "BrakeDown", {1, 1}, {-260, -60});
              pedal<TurnLeft>(s, "TurnLeft", {0, 1}, {60, -60});
              pedal<TurnRight>(s, "TurnRight", {0, 1}, {260, -60});
              button(s, "PauseClicked", {1, 0}, [this] { car->PauseClicked(); });
              // The resume button is a child of the menu object that pausing makes active and
              // resuming makes inactive, so it comes and goes with the menu.
              engine::GameObject& menu = s.createObject("Pause_Menu");
              car->Pause_Menu = &menu;
              button(
                  s, "ResumeClicked", {0.5f, 0.5f}, [this] { car->ResumeClicked(); }, &menu);
              button(s, "raceButton", {0.5f, 0}, [this] { ++mainClicks; });
          }) {
        // These values are static and would carry over from one test to the next. The reset comes
        // first so that it cannot undo the values set below it.
        passingData::resetForTests();
        passingData::currentcarTopSpeed = 16;
        passingData::currentcarHandling = 20;
        passingData::currentcarTraction = 12;
        passingData::currentcarDamage = 40;
        passingData::lapstodo = 3;
        // The tests use the game's own bindings, not a table of their own, so a changed key or
        // button there shows up as a failure here.
        input =
            std::make_unique<SdlInput>(*stage.engine, *stage.window, WindowSession::gameBindings());
    }

    template <class Pedal>
    static void pedal(engine::Screen& s, const char* name, engine::Vec2 anchor, engine::Vec2 at) {
        engine::GameObject& o = s.createObject(name);
        o.addComponent<engine::RectTransform>().place(anchor, at, {160, 160});
        o.addComponent<engine::Image>();
        o.addComponent<engine::Button>();
        o.addComponent<Pedal>();
    }
    static void button(engine::Screen& s, const char* name, engine::Vec2 anchor,
                       std::function<void()> onClick, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = s.createObject(name, parent);
        o.addComponent<engine::RectTransform>().place(anchor, {0, 0}, {120, 120}, anchor);
        o.addComponent<engine::Image>();
        o.addComponent<engine::Button>().onClick = std::move(onClick);
    }

    // Builds the screen; what it had to say (no car sprite here) is closed, as a player would.
    bool load() {
        // The result is kept before the notices are dismissed, so a failed load is still reported.
        // A notice left open would take the first tap on raceButton, which lies under the notices,
        // as the last test shows.
        const bool loaded = stage.load();
        stage.engine->notices().dismissAll();
        return loaded;
    }

    // Puts an event on SDL's queue and lets the input and one frame handle it.
    void send(SDL_Event event) {
        // SDL copies the event into its queue, so the local one may go. The poll comes before the
        // frame so that the frame already sees the press. Each send advances the engine by exactly
        // one frame, which is what the checks of pressedThisFrame() count on.
        SDL_PushEvent(&event);
        input->poll();
        stage.engine->frame(1.0f / 60.0f);
    }
    // Only the type, scancode and repeat flag are filled in. The key symbol and the state field
    // stay zero even for a press, so the input has to go by the event type and the scancode.
    void key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        send(e);
    }
    // A finger on the centre of a control (or anywhere, in window fractions).
    void finger(SDL_FingerID id, Uint32 type, const std::string& control) {
        // SDL gives finger positions as fractions of the window, so the control's centre in canvas
        // units is divided by the canvas size: a centre halfway across gives x = 0.5. The name
        // must belong to an object with a RectTransform.
        const engine::Vec2 at =
            stage.engine->find(control)->getComponent<engine::RectTransform>()->rect().center();
        const engine::Vec2 canvas = stage.engine->ui().canvasSize();
        finger(id, type, at.x / canvas.x, at.y / canvas.y);
    }
    void finger(SDL_FingerID id, Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    // The value must fit SDL's signed 16 bits, -32768 to 32767; the tests stay within 30000 either
    // way. The controller's id is left at zero.
    void axis(SDL_GameControllerAxis which, int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(which);
        e.caxis.value = static_cast<Sint16>(value);
        send(e);
    }
    void padButton(SDL_GameControllerButton which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(which);
        send(e);
    }
    // Reads the car's own flag, not the button's state, so a true result shows that the press went
    // all the way through the pedal. Any value not listed reads as steering right.
    bool flag(int pedal) const {
        switch (pedal) {
            case SdlInput::Accelerate:
                return car->accelDown;
            case SdlInput::Brake:
                return car->brakeDown;
            case SdlInput::SteerLeft:
                return car->leftDown;
            default:
                return car->rightDown;
        }
    }
};

// Indexed by SdlInput's pedal values, so the order must be that of Accelerate, Brake, SteerLeft
// and SteerRight.
const char* const kPedalNames[] = {"AccelDown", "BrakeDown", "TurnLeft", "TurnRight"};

TEST(SdlInput, KeysPressTheSamePedalsAsFingers) {
    struct Case {
        SDL_Scancode key;
        int pedal;
    };
    const Case cases[] = {
        {SDL_SCANCODE_UP, SdlInput::Accelerate},    {SDL_SCANCODE_W, SdlInput::Accelerate},
        {SDL_SCANCODE_DOWN, SdlInput::Brake},       {SDL_SCANCODE_S, SdlInput::Brake},
        {SDL_SCANCODE_LEFT, SdlInput::SteerLeft},   {SDL_SCANCODE_A, SdlInput::SteerLeft},
        {SDL_SCANCODE_RIGHT, SdlInput::SteerRight}, {SDL_SCANCODE_D, SdlInput::SteerRight}};
    // One stage serves all eight keys, so each round has to release what it pressed; a pedal left
    // down would make the next key for it pass without doing anything.
    InputStage s;
    ASSERT_TRUE(s.stage.ok()) << s.stage.error();
    ASSERT_TRUE(s.load());
    for (const Case& c : cases) {
        const char* name = kPedalNames[c.pedal];
        // The finger first, as the player would on a phone...
        s.finger(7, SDL_FINGERDOWN, name);
        EXPECT_TRUE(s.flag(c.pedal)) << name;
        EXPECT_TRUE(s.stage.engine->find(name)->getComponent<engine::Button>()->held());
        s.finger(7, SDL_FINGERUP, name);
        EXPECT_FALSE(s.flag(c.pedal)) << name;
        // ...then the key, which must set the very same flag and show the pedal held.
        s.key(c.key, true);
        EXPECT_TRUE(s.flag(c.pedal)) << SDL_GetScancodeName(c.key);
        EXPECT_TRUE(s.stage.engine->find(name)->getComponent<engine::Button>()->held());
        s.key(c.key, true, true);  // the key repeating changes nothing
        EXPECT_TRUE(s.flag(c.pedal));
        s.key(c.key, false);
        EXPECT_FALSE(s.flag(c.pedal)) << SDL_GetScancodeName(c.key);
        EXPECT_FALSE(s.stage.engine->find(name)->getComponent<engine::Button>()->held());
    }
}

TEST(SdlInput, TwoKeysOnOnePedalHoldItUntilBothAreUp) {
    InputStage s;
    ASSERT_TRUE(s.stage.ok()) << s.stage.error();
    ASSERT_TRUE(s.load());
    s.key(SDL_SCANCODE_UP, true);
    s.key(SDL_SCANCODE_W, true);
    // W is still down here, so the pedal must stay held. An input that let go at any key's
    // release, without looking for others on the same pedal, would fail at this point.
    s.key(SDL_SCANCODE_UP, false);
    EXPECT_TRUE(s.car->accelDown);
    s.key(SDL_SCANCODE_W, false);
    EXPECT_FALSE(s.car->accelDown);
}

TEST(SdlInput, TwoThumbsDriveAndSteerAtOnce) {
    InputStage s;
    ASSERT_TRUE(s.stage.ok()) << s.stage.error();
    ASSERT_TRUE(s.load());
    // Without damping the car keeps the speed it gains, so the distance checked below does not
    // hang on drag.
    s.stage.engine->find("Car")->getComponent<engine::RigidBody>()->setLinearDamping(0.0f);
    s.car->Game_Playing = s.car->countdownOver = true;  // past the countdown
    s.finger(1, SDL_FINGERDOWN, "AccelDown");
    s.finger(2, SDL_FINGERDOWN, "TurnLeft");
    EXPECT_TRUE(s.car->accelDown);
    EXPECT_TRUE(s.car->leftDown);
    // The steering thumb slides off its button: still held until it lifts.
    s.finger(2, SDL_FINGERMOTION, 0.5f, 0.5f);
    // Sixty frames of 1/60 make one simulated second. The car starts at the origin, so the length
    // of its position is how far it got, and rotation grows counter-clockwise, so a left turn is
    // positive.
    for (int i = 0; i < 60; ++i) s.stage.engine->frame(1.0f / 60.0f);
    engine::GameObject& car = *s.stage.engine->find("Car");
    EXPECT_GT(car.position().length(), 0.5f) << "the car drove";
    EXPECT_GT(car.rotation(), 5.0f) << "and turned left";
    EXPECT_TRUE(s.car->leftDown);
    // The lift is in the middle of the window, away from the button. It must be matched to its
    // press by the finger's id, 2, not by where it happens.
    s.finger(2, SDL_FINGERUP, 0.5f, 0.5f);
    EXPECT_FALSE(s.car->leftDown);
    EXPECT_TRUE(s.car->accelDown) << "lifting one thumb leaves the other";
    s.finger(1, SDL_FINGERUP, "AccelDown");
    EXPECT_FALSE(s.car->accelDown);
}

TEST(SdlInput, MouseIsOnePointer) {
    InputStage s;
    ASSERT_TRUE(s.stage.ok()) << s.stage.error();
    ASSERT_TRUE(s.load());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // Mouse positions are in window pixels, unlike a finger's fractions: 640 is half of the 1280
    // wide window.
    e.button.x = 640;  // the main button sits at the top centre
    e.button.y = 30;
    s.send(e);
    EXPECT_TRUE(s.stage.engine->find("raceButton")->getComponent<engine::Button>()->held());
    EXPECT_EQ(s.stage.engine->input().touchCount(), 0) << "the mouse is not a touch";
    // Only the type changes, so the release has the same button and position as the press and
    // completes a click.
    e.type = SDL_MOUSEBUTTONUP;
    s.send(e);
    EXPECT_EQ(s.mainClicks, 1);
    // A mouse press that SDL made up from a touch is not a second pointer.
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes from touches with this id. Taking them as well would
    // have one finger press a control twice, once as a touch and once as the mouse.
    e.button.which = SDL_TOUCH_MOUSEID;
    s.send(e);
    EXPECT_FALSE(s.stage.engine->find("raceButton")->getComponent<engine::Button>()->held());
}

// Whatever goes down counts as a press of that frame (the cash count skips on any);
// a held key's repeats and a release do not.
TEST(SdlInput, KeysAndButtonsCountAsPressesOfTheirFrame) {
    InputStage s;
    ASSERT_TRUE(s.stage.ok()) << s.stage.error();
    ASSERT_TRUE(s.load());
    s.key(SDL_SCANCODE_SPACE, true);
    EXPECT_TRUE(s.stage.engine->input().pressedThisFrame());
    // Every send runs a new frame, so the first press has already expired here and a true result
    // could only come from the repeat.
    s.key(SDL_SCANCODE_SPACE, true, true);
    EXPECT_FALSE(s.stage.engine->input().pressedThisFrame());
    s.key(SDL_SCANCODE_SPACE, false);
    EXPECT_FALSE(s.stage.engine->input().pressedThisFrame());
    s.key(SDL_SCANCODE_UP, true);  // a pedal key too
    EXPECT_TRUE(s.stage.engine->input().pressedThisFrame());
    s.key(SDL_SCANCODE_UP, false);
    s.padButton(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(s.stage.engine->input().pressedThisFrame());
}

TEST(SdlInput, EscapePausesAndResumesEnterPressesTheMainButton) {
    InputStage s;
    ASSERT_TRUE(s.stage.ok()) << s.stage.error();
    ASSERT_TRUE(s.load());
    s.car->Game_Playing = s.car->countdownOver = true;
    s.key(SDL_SCANCODE_ESCAPE, true);
    EXPECT_FALSE(s.car->Game_Playing);
    EXPECT_TRUE(s.car->Pause_Menu->active());
    // The key is released in between so that the second Escape is a new press. The same key pauses
    // a running race and resumes a paused one.
    s.key(SDL_SCANCODE_ESCAPE, false);
    s.key(SDL_SCANCODE_ESCAPE, true);
    EXPECT_TRUE(s.car->Game_Playing);
    EXPECT_FALSE(s.car->Pause_Menu->active());
    s.key(SDL_SCANCODE_ESCAPE, false);

    s.key(SDL_SCANCODE_RETURN, true);
    s.key(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(s.mainClicks, 1);
    // Losing the window pauses the race and lets go of every held key.
    s.key(SDL_SCANCODE_UP, true);
    // Up is still down and no release is ever sent, so only the lost focus can clear the flag. The
    // race was resumed above, so the pause checked below comes from this event too.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    s.send(focus);
    EXPECT_FALSE(s.car->Game_Playing);
    EXPECT_FALSE(s.car->accelDown);
}

TEST(SdlInput, KeysPressNothingUnderAPanelThatTakesEveryTouch) {
    InputStage s;
    ASSERT_TRUE(s.stage.ok()) << s.stage.error();
    ASSERT_TRUE(s.load());
    // A full-screen layer made last, as the advert video and the modal panels are.
    engine::GameObject& cover = s.stage.engine->activeScreen()->createObject("cover");
    // Stretched from corner to corner it covers every control, and being made after them it lies
    // on top. Its button has no onClick: it takes the press and does nothing with it.
    cover.addComponent<engine::RectTransform>().stretch({0, 0}, {1, 1});
    cover.addComponent<engine::Button>();
    s.key(SDL_SCANCODE_RETURN, true);
    s.key(SDL_SCANCODE_RETURN, false);
    s.key(SDL_SCANCODE_UP, true);
    EXPECT_EQ(s.mainClicks, 0);
    EXPECT_FALSE(s.car->accelDown);
    // Released while the layer is still there, so the Up press further down is a fresh one and not
    // a key held since before.
    s.key(SDL_SCANCODE_UP, false);
    cover.setActive(false);  // the layer goes: keys reach the controls again
    s.key(SDL_SCANCODE_RETURN, true);
    s.key(SDL_SCANCODE_RETURN, false);
    s.key(SDL_SCANCODE_UP, true);
    EXPECT_EQ(s.mainClicks, 1);
    EXPECT_TRUE(s.car->accelDown);
}

TEST(SdlInput, ControllerTriggersSticksAndButtons) {
    InputStage s;
    ASSERT_TRUE(s.stage.ok()) << s.stage.error();
    ASSERT_TRUE(s.load());
    struct Case {
        SDL_GameControllerAxis axis;
        int value;
        int pedal;
    };
    const Case cases[] = {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, SdlInput::Accelerate},
                          {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, SdlInput::Brake},
                          {SDL_CONTROLLER_AXIS_LEFTX, -30000, SdlInput::SteerLeft},
                          {SDL_CONTROLLER_AXIS_LEFTX, 30000, SdlInput::SteerRight},
                          {SDL_CONTROLLER_AXIS_LEFTY, -30000, SdlInput::Accelerate}};
    for (const Case& c : cases) {
        // A tenth of 30000 is 3000, which must not press. A third is 10000, which must still hold
        // a pedal already pressed. The press point therefore lies above 3000 and the release point
        // below 10000, so a trigger eased off a little does not flicker.
        s.axis(c.axis, c.value / 10);  // resting near the middle: nothing
        EXPECT_FALSE(s.flag(c.pedal)) << c.axis;
        s.axis(c.axis, c.value);
        EXPECT_TRUE(s.flag(c.pedal)) << c.axis;
        s.axis(c.axis, c.value / 3);  // eased off, but past the release point
        EXPECT_TRUE(s.flag(c.pedal)) << c.axis;
        // Back to rest before the next case, because steering left and right share one axis and
        // the right trigger and the stick pushed up share one pedal.
        s.axis(c.axis, 0);
        EXPECT_FALSE(s.flag(c.pedal)) << c.axis;
    }
    // The stick and the trigger hold the pedal together.
    s.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    s.padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    s.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_TRUE(s.car->accelDown);
    s.padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    EXPECT_FALSE(s.car->accelDown);

    s.car->Game_Playing = s.car->countdownOver = true;
    s.padButton(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_FALSE(s.car->Game_Playing);
    s.padButton(SDL_CONTROLLER_BUTTON_START, false);
    s.padButton(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(s.car->Game_Playing);
    // No release is sent, so the click has to count as soon as the button goes down.
    s.padButton(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(s.mainClicks, 1);
}

TEST(SdlInput, ATapOnTheNoticesClosesThemAndPressesNothing) {
    InputStage s;
    ASSERT_TRUE(s.stage.ok()) << s.stage.error();
    ASSERT_TRUE(s.load());
    // Posted after load(), which dismisses whatever notices the build left, so this is the only
    // one and the area below is worked out for one.
    s.stage.engine->notices().post("Your saved progress could not be read.");
    const engine::CanvasRect area =
        engine::DrawList::noticeArea(s.stage.engine->ui().canvasSize(), 1);
    const engine::Vec2 canvas = s.stage.engine->ui().canvasSize();
    // The main button lies under the notices.
    ASSERT_TRUE(area.contains(s.stage.engine->find("raceButton")
                                  ->getComponent<engine::RectTransform>()
                                  ->rect()
                                  .center()));
    s.finger(3, SDL_FINGERDOWN, "raceButton");
    // The touch going down is enough to close the notices; they do not wait for the lift.
    EXPECT_TRUE(s.stage.engine->notices().pending().empty());
    // By now the notices are gone and nothing covers the button, yet this lift must not click it,
    // because the finger's press belonged to the notices.
    s.finger(3, SDL_FINGERUP, area.center().x / canvas.x, area.center().y / canvas.y);
    EXPECT_EQ(s.mainClicks, 0);
    // A new finger with its own press, so nothing remains of the tap that the notices took.
    s.finger(4, SDL_FINGERDOWN, "raceButton");
    s.finger(4, SDL_FINGERUP, "raceButton");
    EXPECT_EQ(s.mainClicks, 1) << "with the notices gone, the button works again";
}

}  // namespace
