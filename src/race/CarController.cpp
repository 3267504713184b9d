/*
 * Runs one race from the countdown to the payout. onCreate() hides the panels, fills the labels
 * and calls Load(), which starts the start_race() routine; at its end Game_Playing lets onFrame()
 * advance the clocks and onPhysicsStep() handle the car, its sounds and its labels. Checkpoint()
 * and finish_line() count laps towards FinishRace(), while IncurrDamage() may lead to
 * Max_Damage_Reached(); both endings clear Game_Playing. passingData brings in the chosen car, the
 * track and the balances, and takes back new records, stars and cash, which are also written to
 * the engine's store.
 */
#include "race/CarController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/media/Animator.h"
#include "engine/media/SoundSource.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/Trail.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "race/AdvertHooks.h"
#include "race/AudioScript.h"
#include "race/GhostRecorder.h"
#include "state/CashAmount.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/SavedBalances.h"
#include "state/StarColors.h"
#include "state/TimeString.h"
#include "state/compareTime.h"
#include "state/passingData.h"

namespace {

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kHitCost = 2.5f;
constexpr int kStarBonus = 1500;
// Steps the cash label must count before a press may skip to the total.
constexpr float kCountSkipAfter = 50;

// The set helpers accept null, so a screen may leave out a panel, label or image without the race
// code having to ask.
void setShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->setActive(shown);
}
void setShown(const engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject().setActive(shown);
}
void setText(engine::Label* label, std::string_view text) {
    if (label != nullptr) label->setText(text);
}
// A label's text joined from pieces in `scratch`, which keeps its room from step to step:
// the physics step allocates nothing, also where a text outgrows the short-string buffer
// (10 characters with a 32-bit libc++, as on the web and 32-bit phones).
void setJoined(engine::Label* label, std::string& scratch,
               std::initializer_list<std::string_view> parts) {
    if (label == nullptr) return;
    // Cleared before the parts are read, so no part may be a view of scratch itself.
    scratch.clear();
    for (std::string_view part : parts) scratch += part;
    label->setText(scratch);
}
// An int's digits without a string.
struct Digits {
    // Twelve characters hold the longest int, "-2147483648" with its 11. No closing zero is
    // written, so the text must be read through view().
    explicit Digits(int value)
        : size(static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr -
                                        text)) {}
    // Points into this object. In a call such as setJoined(..., {Digits(n).view()}) the temporary
    // lives until the call is over, but a view kept longer would dangle.
    std::string_view view() const { return {text, size}; }
    char text[12];
    std::size_t size;
};
void setColor(engine::Image* image, engine::Color color) {
    if (image != nullptr) image->color = color;
}
// SortSounds asks for the same sound step after step; the check leaves one that is already playing
// alone.
void startIfStopped(engine::SoundSource* source) {
    if (source != nullptr && !source->isPlaying()) source->start();
}
void stopIfPlaying(engine::SoundSource* source) {
    if (source != nullptr && source->isPlaying()) source->stop();
}

std::string decimal(int value) {
    return std::to_string(value);
}
// The payout, its doubling and the shown drift score share this rounding, so the same figure never
// appears as two different amounts.
int rounded(float value) {
    return SaveEncoding::roundHalfEven(static_cast<double>(value));
}

// A clock's shown fields from its real time: whole minutes, seconds 0..59 and whole
// hundredths. The tolerance (10 microseconds) absorbs the rounding of float frame steps
// summed over a race, far below a hundredth.
void showClock(double elapsed, float& minutes, float& seconds, float& hundredths) {
    // Counted in hundredths: 83.456 seconds become 8345, which splits into 1 minute, 23 seconds
    // and 45 hundredths. A negative time shows as zero.
    const double count = std::floor(std::max(elapsed, 0.0) * 100.0 + 1e-3);
    // Every frame, twice: in whole numbers while the count is one exactly (far beyond any
    // race), which gives the very figures of the floating-point form below.
    if (count < 1e15) {
        const auto whole = static_cast<std::int64_t>(count);
        minutes = static_cast<float>(whole / 6000);
        seconds = static_cast<float>(whole / 100 % 60);
        hundredths = static_cast<float>(whole % 100);
        return;
    }
    minutes = static_cast<float>(std::floor(count / 6000.0));
    seconds = static_cast<float>(std::fmod(std::floor(count / 100.0), 60.0));
    hundredths = static_cast<float>(std::fmod(count, 100.0));
}

// How close to its end a countdown second may wake and count as over.
constexpr double kCountdownSlack = 1e-6;

// The lap time of the clock's field texts, rebuilt from its numbers; nothing when the
// clock has not ticked yet (its texts are still empty).
std::optional<std::string> lapTimeOf(const std::string& m, const std::string& s,
                                     const std::string& h) {
    // Goes through numbers and back, so the lap is compared and saved in the one form that rebuild
    // gives.
    std::optional<TimeString::Parts> lap = TimeString::parse(TimeString::join(m, s, h));
    if (!lap) return std::nullopt;
    return TimeString::rebuild(lap->minutes, lap->seconds, lap->hundredths);
}

nlohmann::json nameOf(const engine::GameObject* object) {
    return object != nullptr ? nlohmann::json(object->name()) : nlohmann::json(nullptr);
}
nlohmann::json nameOf(const engine::Component* component) {
    return component != nullptr ? nameOf(&component->gameObject()) : nlohmann::json(nullptr);
}

}  // namespace

// ---------------------------------------------------------------- set-up and loops

void CarController::onCreate() {
    // Hidden before Load() below starts the countdown, which shows the start labels one at a time.
    setShown(crashPanel, false);
    setShown(start3, false);
    setShown(start2, false);
    setShown(start1, false);
    setShown(startGO, false);
    setShown(fire, false);
    setShown(finishPanel, false);
    setShown(Pause_Menu, false);

    driftTotal = 0;
    raceElapsed = 0;
    minutes = 0;
    seconds = 0;
    milliseconds = 0;

    refreshSpeedLabel();
    setText(lapTopScoreText, "Best Track Time: " + passingData::best_track_time);
    setText(timerText, "Lap Time: 00:00:00");
    setText(driftText, "Drift Score: 0");
    setText(track_time, "Time: 00:00:00");
    // Set before the lap label is refreshed, since that label shows it.
    lapstodo = passingData::lapstodo;
    refreshLapLabel();
    setText(star1Score, passingData::scoretobeat1);
    setText(star2Score, passingData::scoretobeat2);
    setText(star3Score, passingData::scoretobeat3);

    // Load() has to come before updateScores(): it sets the driftTopScore that the label shows.
    Load();
    updateScores();

    if (Sounds_On && AudioS != nullptr) {
        if (AudioS->Startup != nullptr) AudioS->Startup->start();
        if (AudioS->Idle != nullptr) AudioS->Idle->start();
    }
}

void CarController::Load() {
    auto* renderer = gameObject().getComponent<engine::SpriteRenderer>();
    // A car object without a renderer gets one here, so the chosen car's picture always has a
    // place to go.
    if (renderer == nullptr) renderer = &gameObject().addComponent<engine::SpriteRenderer>();
    renderer->setSprite("car_" + decimal(passingData::car_index));

    driftTopScore = static_cast<float>(passingData::best_drift_score);
    // Holds the best lap of this race, so it starts out empty. Check_Top_Scores() compares it with
    // the saved best, which stays in passingData.
    lapTopScore = TimeString::kNoTime;
    lapstodo = passingData::lapstodo;
    // The sideways speed above which the car counts as sliding. More traction lowers it: 10 gives
    // 3, 15 gives 2.
    MaxStickyVelocity = 30.0f / passingData::currentcarTraction;
    Damage = passingData::currentcarDamage;
    if (damageSlider != nullptr) {
        // The range is set before the value, because the value is read back from the bar's own
        // maximum.
        damageSlider->setMaxValue(Damage);
        damageSlider->setValue(damageSlider->maxValue());
    }
    CarInSand = false;
    startRoutine(start_race());
}

void CarController::onFrame(float /*dt*/) {
    // Clocks advance per drawn frame, handling per physics step. Both stand still while
    // Game_Playing is false, so countdown and pause cost no race time.
    if (Game_Playing) Timer();
}

void CarController::onPhysicsStep(float /*dt*/) {
    if (!Game_Playing) return;
    updateScores();
    // Sounds are chosen from the velocity the step begins with; the labels come last and show the
    // one that applyHandling() leaves.
    SortSounds();
    applyHandling();
    refreshLabels();
}

// ---------------------------------------------------------------- handling

engine::Vec2 CarController::ForwardVelocity() const {
    // The part of the velocity along the car's nose, by projection. A car facing straight up with
    // velocity (3, 4) has (0, 4) here and (3, 0) in RightVelocity().
    const engine::Vec2 f = gameObject().up();
    return f * bodyVelocity().dot(f);
}

engine::Vec2 CarController::RightVelocity() const {
    const engine::Vec2 r = gameObject().right();
    return r * bodyVelocity().dot(r);
}

// A car without a body counts as standing still, so sounds and projections work without a check of
// their own.
engine::Vec2 CarController::bodyVelocity() const {
    const engine::RigidBody* body = gameObject().body();
    return body != nullptr ? body->velocity() : engine::Vec2{};
}

void CarController::applyHandling() {
    engine::RigidBody* body = gameObject().body();
    if (body == nullptr) return;

    // Sand halves both push and turning. They are worked out anew each step, so leaving the sand
    // takes effect at the next one.
    const float speedFactor = CarInSand ? 0.25f : 0.5f;
    const float turnFactor = CarInSand ? 2.5f : 5.0f;
    speedForce = speedFactor * passingData::currentcarTopSpeed;
    torqueForce = turnFactor * passingData::currentcarHandling;

    // A long unbroken slide scores faster and faster; any grip resets the multiplier.
    if (RightVelocity().length() > MaxStickyVelocity) {
        setEmitting(leftWheel, true);
        setEmitting(rightWheel, true);
        driftRate = driftRate + 0.1f;
        // After a step with grip the rate is 1, so the first sliding step uses 1.1: at speed 8 it
        // adds 1.1 * 8 * 0.25 = 2.2 points, and the next one 2.4. This counts per step, not per
        // second, so the score depends on the physics step's length.
        driftTotal = driftTotal + (driftRate * body->velocity().length()) * 0.25f;
    } else {
        setEmitting(leftWheel, false);
        setEmitting(rightWheel, false);
        driftRate = 1;
    }

    const engine::Vec2 f = gameObject().up();
    if (accelDown) {
        const float u = body->velocity().length();
        const float p = speedForce;
        // The push grows with speed until speed reaches speedForce, then stays at it. With
        // speedForce 12 the car gets 4 at rest, 10 at speed 6 and 12 from speed 12 on.
        body->addForce(u >= p ? f * p : f * (u + p / 3.0f));
    }
    // Half of speedForce against the nose, whatever way the car is moving, so holding the brake at
    // a standstill drives it backwards.
    if (brakeDown) body->addForce((f * -speedForce) / 2.0f);

    // Forward motion is kept whole and sideways motion is scaled, which sets how far the car
    // slides. The slide test above has to come before this, as it measures the sideways speed
    // before the scaling.
    body->setVelocity(ForwardVelocity() + RightVelocity() * driftFactorSlippy);

    const float u = body->velocity().length();
    // Turning needs motion: none at rest, half at speed 1, full from speed 2 on.
    const float w = torqueForce * std::clamp(u * 0.5f, 0.0f, 1.0f);
    if (rightDown) body->setAngularVelocity(-w);
    // Comes after the right turn, so left wins when both are held.
    if (leftDown) body->setAngularVelocity(w);
    // Without steering the spin is set to zero each step, so a knock does not leave the car
    // rotating.
    if (!leftDown && !rightDown) body->setAngularVelocity(0);
}

void CarController::refreshLabels() {
    refreshSpeedLabel();
    refreshLapLabel();
    setJoined(track_time, labelScratch_, {"Time: ", TotalRaceTime});
}

void CarController::refreshSpeedLabel() {
    const engine::RigidBody* body = gameObject().body();
    const float speed = body != nullptr ? body->velocity().length() : 0.0f;
    const float shown = speed * 5.0f;
    const int kmh = SaveEncoding::roundHalfEven(static_cast<double>(shown));
    // Most steps end here: the label is rebuilt only when the whole number changes or something
    // else has changed the label.
    if (speedShown_.holds(speedText, kmh)) return;
    setJoined(speedText, labelScratch_, {"Speed: ", Digits(kmh).view(), "km/h"});
    speedShown_.remember(speedText, kmh);
}

void CarController::refreshLapLabel() {
    // Packs both counts into one figure, laps done in the upper 32 bits and laps to do in the
    // lower. Lap 1 of 3 gives 4294967299, so a change in either is noticed.
    const long long figure = (static_cast<long long>(lapcount) << 32) ^ std::uint32_t(lapstodo);
    if (lapShown_.holds(laps, figure)) return;
    setJoined(laps, labelScratch_, {"Lap ", Digits(lapcount).view(), "/", Digits(lapstodo).view()});
    lapShown_.remember(laps, figure);
}

// A null label never holds, so the caller goes on to setJoined(), which ignores it. The revision
// tells when someone else has changed the label since.
bool CarController::ShownFigure::holds(const engine::Label* label, long long value) const {
    return label != nullptr && label == label_ && value == value_ && label->revision() == revision_;
}

void CarController::ShownFigure::remember(const engine::Label* label, long long value) {
    label_ = label;
    value_ = value;
    // Must be called after the text is set: the revision noted here has to be the one that the
    // write left behind.
    revision_ = label != nullptr ? label->revision() : 0;
}

void CarController::setEmitting(engine::GameObject* wheel, bool emitting) {
    if (wheel == nullptr) return;
    // The wheels are asked every step: their trails are looked up once.
    WheelTrail& held = wheel == leftWheel ? leftTrail_ : rightTrail_;
    // A wheel without a trail is remembered as well, so the search is not repeated. It also means
    // that a trail added to the same wheel later goes unnoticed.
    if (held.wheel != wheel) {
        held.wheel = wheel;
        held.trail = wheel->getComponent<engine::Trail>();
    }
    if (held.trail != nullptr) held.trail->setEmitting(emitting);
}

// ---------------------------------------------------------------- sounds

void CarController::SortSounds() {
    if (!Sounds_On || AudioS == nullptr) return;
    const float u = bodyVelocity().length();
    // Idle is left at speed 2 but comes back only below 1. A car wavering about 2 therefore keeps
    // its low revs instead of switching back and forth.
    if (u >= 2 && u < 3) {
        stopIfPlaying(AudioS->Idle);
        startIfStopped(AudioS->Low_Revs);
        stopIfPlaying(AudioS->High_Revs);
    } else if (u >= 3 && u < 10) {
        stopIfPlaying(AudioS->Idle);
        stopIfPlaying(AudioS->Low_Revs);
        startIfStopped(AudioS->High_Revs);
    } else if (u < 1) {
        startIfStopped(AudioS->Idle);
        stopIfPlaying(AudioS->Low_Revs);
        stopIfPlaying(AudioS->High_Revs);
    }
    // 1 <= u < 2 and u >= 10 keep whichever engine note was last chosen.
    if (RightVelocity().length() > MaxStickyVelocity)
        startIfStopped(AudioS->Skid);
    else
        stopIfPlaying(AudioS->Skid);
}

// ---------------------------------------------------------------- race clock

void CarController::Timer() {
    Timer(engine().frameDeltaTime());
}

void CarController::Timer(float step) {
    // Every frame: the texts are written into strings that keep their room.
    raceElapsed += static_cast<double>(step);
    // The fields are worked out from the running total each time rather than counted up
    // themselves, so rounding in one frame does not carry into the next.
    showClock(raceElapsed, minutes, seconds, milliseconds);
    TimeString::writeWholeField(minutesS, minutes);
    TimeString::writeWholeField(secondsS, seconds);
    TimeString::writeHundredthsField(millisecondsS, milliseconds);

    // Lap time has its own total, because finish_line() sets it back to zero at each lap while the
    // race time runs on.
    lapElapsed += static_cast<double>(step);
    showClock(lapElapsed, lapminutes, lapseconds, lapmilliseconds);
    TimeString::writeWholeField(lapminutesS, lapminutes);
    TimeString::writeWholeField(lapsecondsS, lapseconds);
    TimeString::writeHundredthsField(lapmillisecondsS, lapmilliseconds);

    setJoined(timerText, labelScratch_,
              {"Lap Time: ", lapminutesS, ":", lapsecondsS, ":", lapmillisecondsS});
    const int drift = rounded(driftTotal);
    if (!driftShown_.holds(driftText, drift)) {
        setJoined(driftText, labelScratch_, {"Drift Score: ", Digits(drift).view()});
        driftShown_.remember(driftText, drift);
    }
    // The joined race time is what the track label, the star targets and the saved track record
    // use later, so these agree with one another.
    TimeString::joinInto(TotalRaceTime, minutesS, secondsS, millisecondsS);
}

// ---------------------------------------------------------------- laps and checkpoints

void CarController::Checkpoint(int i) {
    // The checkpoints form a chain in which each needs the one before. Passing an earlier one
    // again clears those after it: going back over 2 after 3 means that 3 and 4 must be driven
    // again before the lap counts.
    switch (i) {
        case 1:
            if (!started) return;
            Checkpoint1 = true;
            Checkpoint2 = false;
            Checkpoint3 = false;
            CheckpointsCompleted = false;
            break;
        case 2:
            if (!Checkpoint1) return;
            Checkpoint2 = true;
            Checkpoint3 = false;
            CheckpointsCompleted = false;
            break;
        case 3:
            if (!Checkpoint2) return;
            Checkpoint3 = true;
            CheckpointsCompleted = false;
            break;
        case 4:
            if (!Checkpoint3) return;
            // The fourth checkpoint is recorded by this flag alone, the one finish_line() reads.
            CheckpointsCompleted = true;
            break;
        default:
            break;
    }
}

void CarController::finish_line(engine::Engine& engine) {
    CarController* car = find(engine);
    // A wrecked car coasting over the line finishes nothing.
    if (car == nullptr || car->wrecked) return;
    // Both values are read before anything below changes them.
    const bool completed = car->CheckpointsCompleted;
    const int32_t done = car->lapcount;

    if (!completed) {
        // Crossing without the chain (reversing over the line) takes a lap back.
        if (done != 0) car->lapcount = done - 1;
        return;
    }
    // Keeps the count from going past the laps to do.
    if (done == car->lapstodo) return;

    // The chain is cleared with the lap it paid for, so the next lap needs its own four
    // checkpoints.
    car->Checkpoint1 = false;
    car->Checkpoint2 = false;
    car->Checkpoint3 = false;
    car->CheckpointsCompleted = false;
    car->lapcount += 1;
    // Reads the lap from the clock's texts, so it has to happen before Timer() writes the next
    // lap's figures into them.
    car->check_lap_time();
    car->Check_Top_Scores();
    car->updateScores();
    // Only the numbers go back to zero here; the texts keep the finished lap until the next
    // Timer(). That is why the second check_lap_time() below still sees this lap and not an empty
    // one.
    car->lapElapsed = 0;
    car->lapminutes = 0;
    car->lapseconds = 0;
    car->lapmilliseconds = 0;
    if (car->lapcount == car->lapstodo) {
        // FinishRace() stops the physics step from refreshing labels, so the last lap is put on
        // its label here.
        car->refreshLapLabel();
        car->check_lap_time();
        car->updateScores();
        car->Check_Top_Scores();
        // Has to run before reset_timer(), which clears the driftTotal that the payout and the
        // summary are made from.
        car->FinishRace();
        reset_timer(engine);
    }
}

void CarController::check_lap_time() {
    std::optional<std::string> lap = lapTimeOf(lapminutesS, lapsecondsS, lapmillisecondsS);
    // No tick yet means no lap time, and the best of the race stays as it was.
    if (!lap) return;
    if (lapTopScore == TimeString::kNoTime || compareTime::Check_Time_is_Lower(lapTopScore, *lap))
        lapTopScore = *lap;
}

void CarController::reset_timer(engine::Engine& engine) {
    CarController* car = find(engine);
    if (car == nullptr) return;
    // Clears the lap clock, the drift score and the checkpoint chain. The race's own total and the
    // texts are left alone, so the finish panel can go on showing them.
    car->lapElapsed = 0;
    car->lapminutes = 0;
    car->lapseconds = 0;
    car->lapmilliseconds = 0;
    car->driftTotal = 0;
    car->Checkpoint1 = false;
    car->Checkpoint2 = false;
    car->Checkpoint3 = false;
    car->CheckpointsCompleted = false;
}

// ---------------------------------------------------------------- records

void CarController::updateScores() {
    if (driftTopScoreText == nullptr) return;
    // Every physics step asks: the text is made again only when the figure (or the label,
    // from elsewhere) changed, on the stack, so a running step allocates nothing.
    const int best = rounded(driftTopScore);
    if (bestDriftShown_.holds(driftTopScoreText, best)) return;
    // The words and the longest int need 30 characters with the closing zero, so 48 leaves room.
    char text[48];
    std::snprintf(text, sizeof text, "Best Drift Score: %d", best);
    if (driftTopScoreText->text() != text) driftTopScoreText->setText(text);
    bestDriftShown_.remember(driftTopScoreText, best);
}

void CarController::Check_Top_Scores() {
    // A lap counted before the clock ever ticked leaves no lap time: "00:00:00" is no
    // record, and would otherwise beat every saved best.
    if (lapTopScore == TimeString::kNoTime || !TimeString::parse(lapTopScore)) return;
    // An empty saved best loses to any real lap, so the first lap ever driven on a track becomes
    // its record.
    if (passingData::best_lap_time == TimeString::kNoTime ||
        compareTime::Check_Time_is_Lower(passingData::best_lap_time, lapTopScore)) {
        startRoutine(flash_lap());
        updateScores();
        Save();
    }
}

void CarController::Save() {
    engine::KeyValueStore& store = engine().store();
    const int track = trackIndex();
    // The drift record is compared unrounded but stored as a whole number, both in the store and
    // in passingData.
    if (driftTotal > driftTopScore) {
        driftTopScore = driftTotal;
        const int best = rounded(driftTopScore);
        ProgressKeys::levelBestDriftScore(track).write(store, best);
        passingData::best_drift_score = best;
        startRoutine(flash_drift());
    }
    // Written without a comparison: Check_Top_Scores() has already found that this lap is valid
    // and beats the saved one. Another caller would have to make the same check first.
    passingData::best_lap_time = lapTopScore;
    ProgressKeys::levelBestLapTime(track).write(store, lapTopScore);
    updateScores();
}

engine::Routine CarController::flash_lap() {
    co_await engine::WaitSeconds{1};
}

// A new best drift score lights its label up for a second, then gives back the label's own
// colour (white unless the screen chose another).
engine::Routine CarController::flash_drift() {
    if (driftTopScoreText == nullptr) co_return;
    // A label already in the earned colour may still be in an earlier flash. Taking that colour as
    // its own would leave it lit for good, so white is used instead.
    const engine::Color own =
        driftTopScoreText->color == StarColors::kEarned ? kWhite : driftTopScoreText->color;
    driftTopScoreText->color = StarColors::kEarned;
    co_await engine::WaitSeconds{1};
    driftTopScoreText->color = own;
}

// ---------------------------------------------------------------- finish and rewards

void CarController::FinishRace() {
    // Stops the clocks and the handling first, so the time and drift score used below no longer
    // move.
    Game_Playing = false;
    // Judged here, on its own: the track record does not depend on the stars counted below.
    check_final_time();
    setText(totalCash, "$" + CashAmount::text(passingData::Cash));
    // Twenty drift points pay one: a drift total of 2400 earns 120. The amount shown now is
    // replaced further down, once the star bonus is known.
    const int driftCash = rounded(driftTotal / 20.0f);
    setText(earnedCash, "Cash Earned: $" + decimal(driftCash));
    setColor(star1, StarColors::kUnearned);
    setColor(star2, StarColors::kUnearned);
    setColor(star3, StarColors::kUnearned);
    setText(finstar1Score, passingData::scoretobeat1);
    setText(finstar2Score, passingData::scoretobeat2);
    setText(finstar3Score, passingData::scoretobeat3);

    engine::KeyValueStore& store = engine().store();
    const int track = trackIndex();
    // Pointers to the flags themselves, so setting one below marks the star as held in passingData
    // at once.
    bool* held[3] = {&passingData::currentlevelstar1, &passingData::currentlevelstar2,
                     &passingData::currentlevelstar3};
    const std::string* targets[3] = {&passingData::scoretobeat1, &passingData::scoretobeat2,
                                     &passingData::scoretobeat3};
    int earned = 0;
    for (int k = 0; k < 3; ++k) {
        // A star already held is passed over, so each star pays its bonus once however often the
        // track is raced.
        if (*held[k] || !compareTime::Check_Time_is_Lower(*targets[k], TotalRaceTime)) continue;
        *held[k] = true;
        // Stars are numbered from 1 in the store, while k counts from 0.
        ProgressKeys::levelStar(track, k + 1).write(store, true);
        ++earned;
    }

    std::string summary = "Race Completed in: " + TotalRaceTime + "\nFastest Lap: " + lapTopScore +
                          "\nDrift Score: " + decimal(rounded(driftTotal));
    if (earned >= 1) summary += "\nStar Bonus: $" + decimal(earned * kStarBonus);
    setText(raceSummary, summary);
    setText(earnedStars, "Stars Earned: " + decimal(earned));
    // Adds only the stars new in this race. With earned at 0 the same balance is simply written
    // again.
    passingData::Stars = SavedBalances::plusStars(passingData::Stars, earned);
    ProgressKeys::stars().write(store, passingData::Stars);

    engine::Image* images[3] = {star1, star2, star3};
    // Goes by what is held, not by what was earned now, so stars from earlier races light up as
    // well.
    for (int k = 0; k < 3; ++k)
        if (*held[k]) setColor(images[k], StarColors::kEarned);
    setShown(finishPanel, true);
    // Known only now the stars are counted: the figure says all the race pays.
    cashEarned = driftCash + earned * kStarBonus;
    // With 120 for drifting and two new stars this shows 120 + 2 * 1500 = 3120.
    setText(earnedCash, "Cash Earned: $" + decimal(cashEarned));
    if (RaceAdverts* ads = adverts()) ads->requestBanner();
    // The drift cash and the star bonus are added by separate routines, each with its own count.
    // An amount of zero ends its routine without counting.
    startRoutine(updateTotalCash(driftCash));
    startRoutine(updateTotalCash(earned * kStarBonus));
    // Kept for a later doubling, which covers the drift cash but not the star bonus. It has to be
    // taken now, because reset_timer() clears driftTotal as soon as this returns.
    totalscore = driftTotal / 20.0f;
}

void CarController::check_final_time() {
    // A race finished before its clock ever ticked has no time to keep: an empty text
    // must not become the track's saved best.
    if (!TimeString::parse(TotalRaceTime) || TotalRaceTime == TimeString::kNoTime) return;
    if (passingData::best_track_time == TimeString::kNoTime ||
        compareTime::Check_Time_is_Lower(passingData::best_track_time, TotalRaceTime)) {
        passingData::best_track_time = TotalRaceTime;
        ProgressKeys::levelBestTrackTime(trackIndex()).write(engine().store(), TotalRaceTime);
        // The run that set the time goes into the same commit.
        if (auto* ghost = gameObject().getComponent<GhostRecorder>()) ghost->keepAsBest();
    }
}

engine::Routine CarController::updateTotalCash(int x) {
    // The balance before this amount, from which the label counts up.
    const int64_t tmpCash = passingData::Cash;
    passingData::Cash = CashAmount::plus(passingData::Cash, x);
    // The full amount is added and stored before the first wait. Leaving the screen or skipping
    // the count therefore loses no money; the rest of the routine is only display.
    SavedBalances::saveCash(engine().store(), passingData::Cash);
    float i = 0;
    if (!(i < static_cast<float>(x))) co_return;
    co_await engine::WaitSeconds{0.01};
    for (;;) {
        setText(totalCash,
                "$" + CashAmount::text(CashAmount::plus(tmpCash, static_cast<int64_t>(i))));
        // Any press that began in this frame skips the count: a touch, a mouse click, a
        // key or a button (a long bonus would count for over a minute).
        if (engine().input().pressedThisFrame() && i >= kCountSkipAfter) break;
        i += 1;
        if (!(i < static_cast<float>(x))) break;
        co_await engine::WaitSeconds{0.01};
    }
    // Reads the balance afresh instead of using tmpCash + x, because another routine may have
    // added its amount in the meantime.
    setText(totalCash, "$" + CashAmount::text(passingData::Cash));
}

void CarController::DoublePoints(engine::Engine& engine) {
    // Does nothing when find() gives no active car, so a reward arriving after the race screen has
    // gone is dropped.
    if (CarController* car = find(engine)) car->dblepnts();
}

void CarController::dblepnts() {
    // Uses the same rounding as the payout, so the amount added equals the drift cash paid before.
    cashEarned += rounded(totalscore);
    setText(earnedCash, "Cash Earned: $" + decimal(cashEarned));
    startRoutine(updateTotalCash(rounded(totalscore)));
    // Cleared after use: a second reward for the same race adds nothing.
    totalscore = 0;
}

void CarController::DoublePointsClicked() {
    // No points are added here; they come through DoublePoints() when the reward is granted. The
    // button is hidden even when no advert component is found.
    if (RaceAdverts* ads = adverts()) ads->ShowRewardAd();
    setShown(doubleButton, false);
}

// ---------------------------------------------------------------- damage, sand, pit stop

void CarController::updateCarCollider() {
    polyCar = gameObject().getComponent<engine::PolygonCollider>();
    const auto* renderer = gameObject().getComponent<engine::SpriteRenderer>();
    // With the collider, renderer or picture missing, the outline in use is left as it is.
    if (polyCar == nullptr || renderer == nullptr || renderer->sprite() == nullptr) return;
    std::vector<std::vector<engine::Vec2>> paths;
    std::vector<engine::Vec2> points;
    // One collider path for each of the picture's shapes, so a car drawn in several parts keeps
    // them apart. The points buffer is reused, as push_back stores a copy.
    for (const auto& shape : renderer->sprite()->shapes) {
        points.clear();
        points.insert(points.end(), shape.begin(), shape.end());
        paths.push_back(points);
    }
    polyCar->setPaths(std::move(paths));
}

void CarController::IncurrDamage(engine::Engine& engine) {
    CarController* car = find(engine);
    if (car == nullptr) return;
    // Damage counts what the car can still take, not what it has taken. A capacity of 10 is used
    // up by the fourth hit of 2.5.
    car->Damage = car->Damage - kHitCost;
    if (car->damageSlider == nullptr) return;
    car->damageSlider->setValue(car->Damage);
    // The bar, not Damage, decides: a capacity that is no multiple of a hit goes below 0.
    if (car->damageSlider->value() == 0) car->Max_Damage_Reached();
}

void CarController::Max_Damage_Reached() {
    // Hits during the countdown, a pause or after the end cannot wreck the car, and further hits
    // after the wreck do not start the crash a second time.
    if (!Game_Playing) return;
    if (fire != nullptr) {
        setShown(fire, true);
        fire->play("fire");
    }
    Game_Playing = false;
    // Game_Playing alone would not be enough: ResumeClicked() sets it again after a pause, and
    // this flag stops that for a wrecked car.
    wrecked = true;
    if (RaceAdverts* ads = adverts()) ads->requestBanner();
    startRoutine(Crashed_Race());
}

engine::Routine CarController::Crashed_Race() {
    // The fire burns in view for three seconds before the panel appears.
    co_await engine::WaitSeconds{3};
    setShown(crashPanel, true);
}

void CarController::PitStop() {
    if (damageSlider == nullptr) return;
    // Repairs to the bar's maximum, which Load() set from the car's full capacity.
    Damage = damageSlider->maxValue();
    damageSlider->setValue(Damage);
}

void CarController::InSand(engine::Engine& engine, bool isit) {
    // Only the flag changes here; applyHandling() reads it at its next step.
    if (CarController* car = find(engine)) car->CarInSand = isit;
}

// ---------------------------------------------------------------- countdown, pause, leaving

engine::Routine CarController::start_race() {
    totalscore = 0;
    // Each label's end is measured from this one moment, not from the end of the label before, so
    // late wake-ups do not add up over the four seconds.
    countdownStartedAt_ = engine().time();
    countdownHeldFor_ = 0;
    setShown(startpanel, true);
    engine::Label* steps[] = {start3, start2, start1, startGO};
    for (int k = 0; k < 4; ++k) {
        setShown(steps[k], true);
        // Each second counts only while the race is not paused: the race never starts
        // behind the pause panel, and no second of the countdown is lost to it.
        for (;;) {
            // Asked before the time is, because the length of the current pause is added to
            // countdownHeldFor_ only on resuming. Until then countdownElapsed() would count the
            // pause as running time.
            if (paused) {
                co_await engine::WaitSeconds{0};
                continue;
            }
            // Started at 10.0 and once paused for 2.5 seconds, the second label ends when the
            // engine's time reaches 10 + 2 + 2.5 = 14.5.
            const double left = (k + 1) - countdownElapsed();
            if (left <= kCountdownSlack) break;
            // The loop looks again after waking, since a pause may have begun during the wait and
            // moved the end.
            co_await engine::WaitSeconds{left};
        }
        setShown(steps[k], false);
    }
    setShown(startpanel, false);
    // Set together with Game_Playing; from here on ResumeClicked() may start the race again by
    // itself.
    countdownOver = true;
    Game_Playing = !wrecked;
}

double CarController::countdownElapsed() const {
    return engine().time() - countdownStartedAt_ - countdownHeldFor_;
}

void CarController::RestartRace() {
    // Loading the active screen again is the whole restart: a fresh controller sets itself up
    // through onCreate().
    engine().loadScreen(engine().activeScreenName());
}
void CarController::CarSelectScreen() {
    engine().loadScreen("Home_Screen");
}
void CarController::upgradeCarScreen() {
    engine().loadScreen("upgrade_car");
}
void CarController::trackSelectScreen() {
    engine().loadScreen("Level_Select");
}

void CarController::ResumeClicked() {
    setShown(Pause_Menu, false);
    if (paused) {
        paused = false;
        // Just pauses that fall within the countdown are added, once each, because paused is
        // cleared first and a second click skips this.
        if (!countdownOver) countdownHeldFor_ += engine().time() - pausedAt_;
    }
    // Before the countdown's end the countdown starts the race; a wrecked race stays over.
    Game_Playing = countdownOver && !wrecked;
}

void CarController::PauseClicked() {
    // A second press while paused keeps the first moment. Overwriting it would make the pause look
    // shorter, and the countdown would lose the difference.
    if (!paused) {
        paused = true;
        pausedAt_ = engine().time();
    }
    Game_Playing = false;
    setShown(Pause_Menu, true);
}

// ---------------------------------------------------------------- helpers

CarController* CarController::find(engine::Engine& engine) {
    // Asked every step and frame of a race. While the screen's revision holds (no object,
    // component or name added or changed) the one object called "Car" and its controller
    // stay the same; only whether it is active is asked again. Revisions are never the
    // same on two screens, so a new screen is always looked at afresh.
    struct Seen {
        std::uint64_t revision = 0;
        engine::GameObject* car = nullptr;
        CarController* controller = nullptr;
    };
    // One cache per thread, so threads never share these pointers.
    thread_local Seen seen;
    const engine::Screen* screen = engine.activeScreen();
    if (screen == nullptr) return nullptr;
    // The cached pointers are used only while the revision matches, so an object removed with its
    // screen is not reached through them.
    if (screen->revision() != seen.revision) {
        engine::GameObject* only = screen->findAny("Car");
        // With several objects of that name the answer may change without a new revision, for
        // example when one is switched off. The cache is emptied and the engine is asked each
        // time.
        if (only != nullptr && !screen->hasOneNamed("Car")) {
            seen = Seen{};
            engine::GameObject* car = engine.find("Car");
            return car != nullptr ? car->getComponent<CarController>() : nullptr;
        }
        // A screen without a car is remembered too, with null pointers, so asking again there
        // costs no search.
        seen = Seen{screen->revision(), only,
                    only != nullptr ? only->getComponent<CarController>() : nullptr};
    }
    return seen.car != nullptr && seen.car->activeInHierarchy() ? seen.controller : nullptr;
}

RaceAdverts* CarController::adverts() const {
    // Searched for afresh at each call, unlike the car: it is needed at the end of a race or on a
    // click, not in every step.
    engine::GameObject* holder = engine().find("adObject");
    if (holder == nullptr) return nullptr;
    for (const auto& component : holder->components())
        if (auto* ads = dynamic_cast<RaceAdverts*>(component.get())) return ads;
    return nullptr;
}

int CarController::trackIndex() {
    // Levels are counted from 1 in passingData and from 0 in the progress keys, so level 3 uses
    // index 2.
    return passingData::currentLevel - 1;
}

namespace {

// The controller's fields as the automation runner and bug reports see them, one entry
// each: references to other objects by their object's name, values as they are.
template <typename T>
nlohmann::json fieldJson(const T& value) {
    // Decided when compiling, so a pointer never reaches the plain conversion, and a null one
    // becomes a JSON null through nameOf().
    if constexpr (std::is_pointer_v<T>)
        return nameOf(value);
    else
        return value;
}

// The member is a template argument, so each field gets a function of its own with one common
// signature. That is what lets fields of different types share a table of plain function pointers.
template <auto Member>
nlohmann::json readField(const CarController& c) {
    return fieldJson(c.*Member);
}

struct DescribedField {
    const char* name;
    nlohmann::json (*read)(const CarController&);
};

// The one list behind describe() and describedFields(): a field added here appears in both. The
// names are the keys of the JSON object, so they have to differ from one another.
constexpr DescribedField kDescribedFields[] = {
    {"AudioS", readField<&CarController::AudioS>},
    {"Sounds_On", readField<&CarController::Sounds_On>},
    {"raceElapsed", readField<&CarController::raceElapsed>},
    {"lapElapsed", readField<&CarController::lapElapsed>},
    {"minutes", readField<&CarController::minutes>},
    {"seconds", readField<&CarController::seconds>},
    {"milliseconds", readField<&CarController::milliseconds>},
    {"lapminutes", readField<&CarController::lapminutes>},
    {"lapseconds", readField<&CarController::lapseconds>},
    {"lapmilliseconds", readField<&CarController::lapmilliseconds>},
    {"minutesS", readField<&CarController::minutesS>},
    {"secondsS", readField<&CarController::secondsS>},
    {"millisecondsS", readField<&CarController::millisecondsS>},
    {"lapminutesS", readField<&CarController::lapminutesS>},
    {"lapsecondsS", readField<&CarController::lapsecondsS>},
    {"lapmillisecondsS", readField<&CarController::lapmillisecondsS>},
    {"TotalRaceTime", readField<&CarController::TotalRaceTime>},
    {"CarInSand", readField<&CarController::CarInSand>},
    {"Checkpoint1", readField<&CarController::Checkpoint1>},
    {"Checkpoint2", readField<&CarController::Checkpoint2>},
    {"Checkpoint3", readField<&CarController::Checkpoint3>},
    {"Checkpoint4", readField<&CarController::Checkpoint4>},
    {"CheckpointsCompleted", readField<&CarController::CheckpointsCompleted>},
    {"started", readField<&CarController::started>},
    {"lapcount", readField<&CarController::lapcount>},
    {"lapstodo", readField<&CarController::lapstodo>},
    {"Game_Playing", readField<&CarController::Game_Playing>},
    {"timerText", readField<&CarController::timerText>},
    {"speedText", readField<&CarController::speedText>},
    {"driftText", readField<&CarController::driftText>},
    {"driftTopScoreText", readField<&CarController::driftTopScoreText>},
    {"lapTopScoreText", readField<&CarController::lapTopScoreText>},
    {"track_time", readField<&CarController::track_time>},
    {"laps", readField<&CarController::laps>},
    {"damageSlider", readField<&CarController::damageSlider>},
    {"crashPanel", readField<&CarController::crashPanel>},
    {"startpanel", readField<&CarController::startpanel>},
    {"finishPanel", readField<&CarController::finishPanel>},
    {"startGO", readField<&CarController::startGO>},
    {"start1", readField<&CarController::start1>},
    {"start2", readField<&CarController::start2>},
    {"start3", readField<&CarController::start3>},
    {"totalCash", readField<&CarController::totalCash>},
    {"earnedCash", readField<&CarController::earnedCash>},
    {"earnedStars", readField<&CarController::earnedStars>},
    {"raceSummary", readField<&CarController::raceSummary>},
    {"star1", readField<&CarController::star1>},
    {"star2", readField<&CarController::star2>},
    {"star3", readField<&CarController::star3>},
    {"star1Score", readField<&CarController::star1Score>},
    {"star2Score", readField<&CarController::star2Score>},
    {"star3Score", readField<&CarController::star3Score>},
    {"finstar1Score", readField<&CarController::finstar1Score>},
    {"finstar2Score", readField<&CarController::finstar2Score>},
    {"finstar3Score", readField<&CarController::finstar3Score>},
    {"driftTopScore", readField<&CarController::driftTopScore>},
    {"lapTopScore", readField<&CarController::lapTopScore>},
    {"lapCurrentScore", readField<&CarController::lapCurrentScore>},
    {"totalscore", readField<&CarController::totalscore>},
    {"cashEarned", readField<&CarController::cashEarned>},
    {"doubleButton", readField<&CarController::doubleButton>},
    {"Pause_Menu", readField<&CarController::Pause_Menu>},
    {"accelDown", readField<&CarController::accelDown>},
    {"brakeDown", readField<&CarController::brakeDown>},
    {"leftDown", readField<&CarController::leftDown>},
    {"rightDown", readField<&CarController::rightDown>},
    {"leftWheel", readField<&CarController::leftWheel>},
    {"rightWheel", readField<&CarController::rightWheel>},
    {"driftRate", readField<&CarController::driftRate>},
    {"driftTotal", readField<&CarController::driftTotal>},
    {"speedForce", readField<&CarController::speedForce>},
    {"torqueForce", readField<&CarController::torqueForce>},
    {"driftFactorSlippy", readField<&CarController::driftFactorSlippy>},
    {"driftFactorSticky", readField<&CarController::driftFactorSticky>},
    {"MaxStickyVelocity", readField<&CarController::MaxStickyVelocity>},
    {"MinSlippyVelocity", readField<&CarController::MinSlippyVelocity>},
    {"Damage", readField<&CarController::Damage>},
    {"fire", readField<&CarController::fire>},
    {"polyCar", readField<&CarController::polyCar>},
    {"paused", readField<&CarController::paused>},
    {"countdownOver", readField<&CarController::countdownOver>},
    {"wrecked", readField<&CarController::wrecked>},
};

}  // namespace

void CarController::describe(nlohmann::json& j) const {
    // Writes into the object it is given and leaves keys not in the table as they were.
    for (const DescribedField& field : kDescribedFields) j[field.name] = field.read(*this);
}

std::vector<std::string_view> CarController::describedFields() {
    std::vector<std::string_view> names;
    // The views point at the table's string literals, so they stay valid after the call.
    for (const DescribedField& field : kDescribedFields) names.push_back(field.name);
    return names;
}
