#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Describable.h"
#include "engine/Routine.h"
#include "engine/Vec2.h"

namespace engine {
class Animator;
class Bar;
class Button;
class Engine;
class GameObject;
class Image;
class Label;
class PolygonCollider;
class Trail;
}  // namespace engine

class AudioScript;
struct RaceAdverts;

// The race's single controller, a component of the object named "Car". It holds all
// per-race state and the references to the race screen's labels, panels, bars and images,
// sets the race up from `passingData` when the screen's objects are created, and drives
// the race from the frame step and the physics step while `Game_Playing` is true.
//
// Fields are in their declared order with their creation values. They are all public so
// the screen builder can wire them and tests can read them; no screen sets Checkpoint1..4,
// CheckpointsCompleted, started, driftTopScore, lapTopScore, lapCurrentScore, totalscore,
// driftRate or driftTotal: those are the race's own state.
// References are raw pointers to components (or objects) of the same screen; a panel is a
// GameObject shown and hidden with setActive, a label is shown and hidden through its
// object.
//
// Class-level (static) operations take the engine whose active screen they act on; they
// find the object named "Car" there at each call and do nothing when there is none (or it
// has no CarController). Race operations that need the advert component find the object
// named "adObject" and the first of its components implementing RaceAdverts
// (race/AdvertHooks.h); they skip the call when there is none.
class CarController : public engine::Component, public engine::Describable {
  public:
    // ---- fields, in declared order
    AudioScript* AudioS = nullptr;
    bool Sounds_On = false;
    // The clocks' real time in seconds, summed in double precision: a float sum of frame
    // steps runs slow (60 steps of 1/60 s come to less than a second).
    double raceElapsed = 0;
    double lapElapsed = 0;
    // race clock as shown: whole minutes, seconds 0..59, whole hundredths 0..99
    float minutes = 0;
    float seconds = 0;
    float milliseconds = 0;
    // lap clock
    float lapminutes = 0;
    float lapseconds = 0;
    float lapmilliseconds = 0;
    // the clocks' field texts as last built
    std::string minutesS;
    std::string secondsS;
    std::string millisecondsS;
    std::string lapminutesS;
    std::string lapsecondsS;
    std::string lapmillisecondsS;
    std::string TotalRaceTime;  // the race clock as a time string; empty until the first tick
    bool CarInSand = false;
    bool Checkpoint1 = false;
    bool Checkpoint2 = false;
    bool Checkpoint3 = false;
    bool Checkpoint4 = false;  // no operation reads or writes it
    bool CheckpointsCompleted = false;
    bool started = true;  // checkpoint 1 counts only while true; nothing sets it false
    int32_t lapcount = 0;
    int32_t lapstodo = 3;
    bool Game_Playing = false;
    engine::Label* timerText = nullptr;
    engine::Label* speedText = nullptr;
    engine::Label* driftText = nullptr;
    engine::Label* driftTopScoreText = nullptr;
    engine::Label* lapTopScoreText = nullptr;
    engine::Label* track_time = nullptr;
    engine::Label* laps = nullptr;
    engine::Bar* damageSlider = nullptr;
    engine::GameObject* crashPanel = nullptr;
    engine::GameObject* startpanel = nullptr;
    engine::GameObject* finishPanel = nullptr;
    engine::Label* startGO = nullptr;
    engine::Label* start1 = nullptr;
    engine::Label* start2 = nullptr;
    engine::Label* start3 = nullptr;
    engine::Label* totalCash = nullptr;
    engine::Label* earnedCash = nullptr;
    engine::Label* earnedStars = nullptr;
    engine::Label* raceSummary = nullptr;
    engine::Image* star1 = nullptr;
    engine::Image* star2 = nullptr;
    engine::Image* star3 = nullptr;
    engine::Label* star1Score = nullptr;
    engine::Label* star2Score = nullptr;
    engine::Label* star3Score = nullptr;
    engine::Label* finstar1Score = nullptr;
    engine::Label* finstar2Score = nullptr;
    engine::Label* finstar3Score = nullptr;
    float driftTopScore = 0;
    std::string lapTopScore;
    std::string lapCurrentScore;  // no operation reads or writes it
    float totalscore = 0;
    int cashEarned = 0;  // all this race has paid: drift cash, star bonus and a doubling
    engine::Button* doubleButton = nullptr;
    engine::GameObject* Pause_Menu = nullptr;
    bool accelDown = false;
    bool brakeDown = false;
    bool leftDown = false;
    bool rightDown = false;
    engine::GameObject* leftWheel = nullptr;   // carries an engine::Trail
    engine::GameObject* rightWheel = nullptr;  // carries an engine::Trail
    float driftRate = 1;
    float driftTotal = 0;
    float speedForce = 10;
    float torqueForce = 200;
    float driftFactorSlippy = 1;
    float driftFactorSticky = 0.9f;  // no operation reads it
    float MaxStickyVelocity = 2.5f;
    float MinSlippyVelocity = 1.5f;  // no operation reads it
    float Damage = 25;
    engine::Animator* fire = nullptr;
    engine::PolygonCollider* polyCar = nullptr;
    // Pause, countdown and wreck: resuming runs the race only once the countdown is over
    // and never after a wreck; a paused countdown holds.
    bool paused = false;
    bool countdownOver = false;
    bool wrecked = false;

    // ---- operations, in declared order

    // Set-up, once when the race screen's objects are created.
    void onCreate() override;
    // Frame step: Timer() while Game_Playing.
    void onFrame(float dt) override;
    // Physics step: updateScores, SortSounds, the handling step and its labels, while
    // Game_Playing.
    void onPhysicsStep(float dt) override;
    // Engine and skid sounds.
    void SortSounds();
    // "Best Drift Score: " label.
    void updateScores();
    // The components of the body's velocity along the car's forward (up) and right axes.
    engine::Vec2 ForwardVelocity() const;
    engine::Vec2 RightVelocity() const;
    // Finish-line crossing on the controller of "Car".
    static void finish_line(engine::Engine& engine);
    void check_lap_time();
    // Ends the race: best time, stars, cash, results panel.
    void FinishRace();
    // Counting routine: adds x to the cash at its first step, then counts the label up.
    engine::Routine updateTotalCash(int x);
    // Clears the lap state of "Car"'s controller after the finish.
    static void reset_timer(engine::Engine& engine);
    void Check_Top_Scores();
    void check_final_time();
    // A new best lap: a one-second pause that shows nothing.
    engine::Routine flash_lap();
    // A new best drift score (started by Save): its label yellow for one second.
    engine::Routine flash_drift();
    // One tick of the race and lap clocks, with the frame's time step.
    void Timer();
    void Load();
    // The countdown.
    engine::Routine start_race();
    void Save();
    void Checkpoint(int i);
    void updateCarCollider();
    // One hit of damage to "Car".
    static void IncurrDamage(engine::Engine& engine);
    void Max_Damage_Reached();
    engine::Routine Crashed_Race();
    void RestartRace();
    void CarSelectScreen();
    void upgradeCarScreen();
    void trackSelectScreen();
    void PitStop();
    static void InSand(engine::Engine& engine, bool isit);
    // The rewarded video's reward: dblepnts() on "Car"'s controller.
    static void DoublePoints(engine::Engine& engine);
    void dblepnts();
    void DoublePointsClicked();
    void ResumeClicked();
    void PauseClicked();

    // ---- helpers

    // The CarController of the object named "Car" on the engine's active screen, or null.
    static CarController* find(engine::Engine& engine);
    // The handling step (force factors, drift, pedals, grip, turning) as the physics step
    // runs it; public so tests can drive it on a controlled body.
    void applyHandling();
    // The labels the running physics step refreshes: speed, laps and race time.
    void refreshLabels();
    // One tick of the clocks with a given time step in seconds (Timer() passes the frame's);
    // tests use it for steps longer than the engine lets a frame be.
    void Timer(float step);
    // The advert component on "adObject", or null.
    RaceAdverts* adverts() const;

    // engine::Describable: every field above by name, references as the object's name.
    void describe(nlohmann::json& fields) const override;
    // The names describe() gives, in its order: every public field of the controller.
    static std::vector<std::string_view> describedFields();

  private:
    // The track index of the saved keys: passingData.currentLevel - 1.
    static int trackIndex();
    // Seconds of countdown run, not counting the time it was held paused.
    double countdownElapsed() const;
    double countdownStartedAt_ = 0;
    double countdownHeldFor_ = 0;
    double pausedAt_ = 0;
    // The car body's velocity; zero when the car has no body.
    engine::Vec2 bodyVelocity() const;
    void refreshSpeedLabel();
    void refreshLapLabel();
    void setEmitting(engine::GameObject* wheel, bool emitting);

    std::string labelScratch_;  // where the step's label texts are joined
    // The figure a label was last given, and the label's revision then: while both hold,
    // the step need not build its text again.
    class ShownFigure {
      public:
        bool holds(const engine::Label* label, long long value) const;
        void remember(const engine::Label* label, long long value);

      private:
        const engine::Label* label_ = nullptr;
        long long value_ = 0;
        unsigned revision_ = 0;
    };
    ShownFigure speedShown_;
    ShownFigure lapShown_;
    ShownFigure bestDriftShown_;
    ShownFigure driftShown_;
    struct WheelTrail {
        const engine::GameObject* wheel = nullptr;
        engine::Trail* trail = nullptr;
    };
    WheelTrail leftTrail_;
    WheelTrail rightTrail_;
};
