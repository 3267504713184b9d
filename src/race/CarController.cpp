#include "race/CarController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/TimeString.h"
#include "state/compareTime.h"
#include "state/passingData.h"

namespace {

constexpr engine::Color kStarYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr engine::Color kStarBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kHitCost = 2.5f;
constexpr int kStarBonus = 1500;
// Steps the cash label must count before a tap may skip to the total.
constexpr float kCountSkipAfter = 50;

void setShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->setActive(shown);
}
void setShown(const engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject().setActive(shown);
}
void setText(engine::Label* label, std::string text) {
    if (label != nullptr) label->setText(std::move(text));
}
void setColor(engine::Image* image, engine::Color color) {
    if (image != nullptr) image->color = color;
}
void setEmitting(engine::GameObject* wheel, bool emitting) {
    if (wheel == nullptr) return;
    if (auto* trail = wheel->getComponent<engine::Trail>()) trail->setEmitting(emitting);
}
void startIfStopped(engine::SoundSource* source) {
    if (source != nullptr && !source->isPlaying()) source->start();
}
void stopIfPlaying(engine::SoundSource* source) {
    if (source != nullptr && source->isPlaying()) source->stop();
}

std::string decimal(int value) { return std::to_string(value); }
int rounded(float value) { return SaveEncoding::roundHalfEven(static_cast<double>(value)); }

// One carry of a clock: a full hundred of hundredths becomes one second (or one minute
// from the 59th second); the rest above 100 is dropped.
void carry(float& minutes, float& seconds, float& hundredths) {
    if (hundredths < 100) return;
    if (seconds >= 59) {
        minutes += 1;
        seconds = 0;
    } else {
        seconds += 1;
    }
    hundredths = 0;
}

// The lap time of the clock's field texts, rebuilt from its numbers; nothing when the
// clock has not ticked yet (its texts are still empty).
std::optional<std::string> lapTimeOf(const std::string& m, const std::string& s, const std::string& h) {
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
    setShown(crashPanel, false);
    setShown(start3, false);
    setShown(start2, false);
    setShown(start1, false);
    setShown(startGO, false);
    setShown(fire, false);
    setShown(finishPanel, false);
    setShown(Pause_Menu, false);

    driftTotal = 0;
    minutes = 0;
    seconds = 0;
    milliseconds = 0;

    refreshSpeedLabel();
    setText(lapTopScoreText, "Best Track Time: " + passingData::best_track_time);
    setText(timerText, "Lap Time: 00:00:00");
    setText(driftText, "Drift Score: 0");
    setText(track_time, "Time: 00:00:00");
    lapstodo = passingData::lapstodo;
    refreshLapLabel();
    setText(star1Score, passingData::scoretobeat1);
    setText(star2Score, passingData::scoretobeat2);
    setText(star3Score, passingData::scoretobeat3);

    Load();
    updateScores();

    if (Sounds_On && AudioS != nullptr) {
        if (AudioS->Startup != nullptr) AudioS->Startup->start();
        if (AudioS->Idle != nullptr) AudioS->Idle->start();
    }
}

void CarController::Load() {
    auto* renderer = gameObject().getComponent<engine::SpriteRenderer>();
    if (renderer == nullptr) renderer = &gameObject().addComponent<engine::SpriteRenderer>();
    renderer->setSprite("car_" + decimal(passingData::car_index));

    driftTopScore = static_cast<float>(passingData::best_drift_score);
    lapTopScore = TimeString::kNoTime;
    lapstodo = passingData::lapstodo;
    MaxStickyVelocity = 30.0f / passingData::currentcarTraction;
    Damage = passingData::currentcarDamage;
    if (damageSlider != nullptr) {
        damageSlider->setMaxValue(Damage);
        damageSlider->setValue(damageSlider->maxValue());
    }
    CarInSand = false;
    startRoutine(start_race());
}

void CarController::onFrame(float /*dt*/) {
    if (Game_Playing) Timer();
}

void CarController::onPhysicsStep(float /*dt*/) {
    if (!Game_Playing) return;
    updateScores();
    SortSounds();
    applyHandling();
    refreshLabels();
}

// ---------------------------------------------------------------- handling

engine::Vec2 CarController::ForwardVelocity() const {
    const engine::Vec2 f = gameObject().up();
    return f * bodyVelocity().dot(f);
}

engine::Vec2 CarController::RightVelocity() const {
    const engine::Vec2 r = gameObject().right();
    return r * bodyVelocity().dot(r);
}

engine::Vec2 CarController::bodyVelocity() const {
    const engine::RigidBody* body = gameObject().body();
    return body != nullptr ? body->velocity() : engine::Vec2{};
}

void CarController::applyHandling() {
    engine::RigidBody* body = gameObject().body();
    if (body == nullptr) return;

    const float speedFactor = CarInSand ? 0.25f : 0.5f;
    const float turnFactor = CarInSand ? 2.5f : 5.0f;
    speedForce = speedFactor * passingData::currentcarTopSpeed;
    torqueForce = turnFactor * passingData::currentcarHandling;

    // A long unbroken slide scores faster and faster; any grip resets the multiplier.
    if (RightVelocity().length() > MaxStickyVelocity) {
        setEmitting(leftWheel, true);
        setEmitting(rightWheel, true);
        driftRate = driftRate + 0.1f;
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
        body->addForce(u >= p ? f * p : f * (u + p / 3.0f));
    }
    if (brakeDown) body->addForce((f * -speedForce) / 2.0f);

    body->setVelocity(ForwardVelocity() + RightVelocity() * driftFactorSlippy);

    const float u = body->velocity().length();
    const float w = torqueForce * std::clamp(u * 0.5f, 0.0f, 1.0f);
    if (rightDown) body->setAngularVelocity(-w);
    if (leftDown) body->setAngularVelocity(w);
    if (!leftDown && !rightDown) body->setAngularVelocity(0);
}

void CarController::refreshLabels() {
    refreshSpeedLabel();
    refreshLapLabel();
    setText(track_time, "Time: " + TotalRaceTime);
}

void CarController::refreshSpeedLabel() {
    const engine::RigidBody* body = gameObject().body();
    const float speed = body != nullptr ? body->velocity().length() : 0.0f;
    const float shown = speed * 5.0f;
    setText(speedText, "Speed: " + decimal(SaveEncoding::roundHalfEven(static_cast<double>(shown))) + "km/h");
}

void CarController::refreshLapLabel() {
    setText(laps, "Lap " + decimal(lapcount) + "/" + decimal(lapstodo));
}

// ---------------------------------------------------------------- sounds

void CarController::SortSounds() {
    if (!Sounds_On || AudioS == nullptr) return;
    const float u = bodyVelocity().length();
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

void CarController::Timer() { Timer(engine().frameDeltaTime()); }

void CarController::Timer(float step) {
    carry(minutes, seconds, milliseconds);
    milliseconds += step * 100.0f;
    minutesS = TimeString::wholeField(minutes);
    secondsS = TimeString::wholeField(seconds);
    millisecondsS = TimeString::hundredthsField(milliseconds);

    carry(lapminutes, lapseconds, lapmilliseconds);
    lapmilliseconds += step * 100.0f;
    lapminutesS = TimeString::wholeField(lapminutes);
    lapsecondsS = TimeString::wholeField(lapseconds);
    lapmillisecondsS = TimeString::hundredthsField(lapmilliseconds);

    setText(timerText, "Lap Time: " + TimeString::join(lapminutesS, lapsecondsS, lapmillisecondsS));
    setText(driftText, "Drift Score: " + decimal(rounded(driftTotal)));
    TotalRaceTime = TimeString::join(minutesS, secondsS, millisecondsS);
}

// ---------------------------------------------------------------- laps and checkpoints

void CarController::Checkpoint(int i) {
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
            CheckpointsCompleted = true;
            break;
        default:
            break;
    }
}

void CarController::finish_line(engine::Engine& engine) {
    CarController* car = find(engine);
    if (car == nullptr) return;
    const bool completed = car->CheckpointsCompleted;
    const int32_t done = car->lapcount;

    if (!completed) {
        // Crossing without the chain (reversing over the line) takes a lap back.
        if (done != 0) car->lapcount = done - 1;
        return;
    }
    if (done == car->lapstodo) return;

    car->Checkpoint1 = false;
    car->Checkpoint2 = false;
    car->Checkpoint3 = false;
    car->CheckpointsCompleted = false;
    car->lapcount += 1;
    car->check_lap_time();
    car->Check_Top_Scores();
    car->updateScores();
    car->lapminutes = 0;
    car->lapseconds = 0;
    car->lapmilliseconds = 0;
    if (car->lapcount == car->lapstodo) {
        car->refreshLapLabel();
        car->check_lap_time();
        car->updateScores();
        car->Check_Top_Scores();
        car->FinishRace();
        reset_timer(engine);
    }
}

void CarController::check_lap_time() {
    std::optional<std::string> lap = lapTimeOf(lapminutesS, lapsecondsS, lapmillisecondsS);
    if (!lap) return;
    if (lapTopScore == TimeString::kNoTime || compareTime::Check_Time_is_Lower(lapTopScore, *lap)) lapTopScore = *lap;
}

void CarController::reset_timer(engine::Engine& engine) {
    CarController* car = find(engine);
    if (car == nullptr) return;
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
    // Every physics step asks: the text is made on the stack, and the label gets a new
    // string only when the figure changed, so a running step allocates nothing.
    char text[48];
    std::snprintf(text, sizeof text, "Best Drift Score: %d", rounded(driftTopScore));
    if (driftTopScoreText->text() != text) driftTopScoreText->setText(text);
}

void CarController::Check_Top_Scores() {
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
    if (driftTotal > driftTopScore) {
        driftTopScore = driftTotal;
        const int best = rounded(driftTopScore);
        store.writeInt(ProgressKeys::levelBestDriftScore(track), best);
        passingData::best_drift_score = best;
        startRoutine(flash_drift());
    }
    passingData::best_lap_time = lapTopScore;
    store.writeText(ProgressKeys::levelBestLapTime(track), lapTopScore);
    updateScores();
}

engine::Routine CarController::flash_lap() { co_await engine::WaitSeconds{1}; }

// A new best drift score lights its label up for a second, then gives back the label's own
// colour (white unless the screen chose another).
engine::Routine CarController::flash_drift() {
    if (driftTopScoreText == nullptr) co_return;
    const engine::Color own = driftTopScoreText->color == kStarYellow ? kWhite : driftTopScoreText->color;
    driftTopScoreText->color = kStarYellow;
    co_await engine::WaitSeconds{1};
    driftTopScoreText->color = own;
}

// ---------------------------------------------------------------- finish and rewards

void CarController::FinishRace() {
    Game_Playing = false;
    check_final_time();
    setText(totalCash, "$" + SaveEncoding::generalFloatText(passingData::Cash));
    const int driftCash = rounded(driftTotal / 20.0f);
    setText(earnedCash, "Cash Earned: $" + decimal(driftCash));
    setColor(star1, kStarBlack);
    setColor(star2, kStarBlack);
    setColor(star3, kStarBlack);
    setText(finstar1Score, passingData::scoretobeat1);
    setText(finstar2Score, passingData::scoretobeat2);
    setText(finstar3Score, passingData::scoretobeat3);

    engine::KeyValueStore& store = engine().store();
    const int track = trackIndex();
    bool* held[3] = {&passingData::currentlevelstar1, &passingData::currentlevelstar2,
                     &passingData::currentlevelstar3};
    const std::string* targets[3] = {&passingData::scoretobeat1, &passingData::scoretobeat2,
                                     &passingData::scoretobeat3};
    int earned = 0;
    for (int k = 0; k < 3; ++k) {
        if (*held[k] || !compareTime::Check_Time_is_Lower(*targets[k], TotalRaceTime)) continue;
        *held[k] = true;
        store.writeText(ProgressKeys::levelStar(track, k + 1), SaveEncoding::truthText(true));
        ++earned;
    }

    std::string summary = "Race Completed in: " + TotalRaceTime + "\nFastest Lap: " + lapTopScore +
                          "\nDrift Score: " + decimal(rounded(driftTotal));
    if (earned >= 1) summary += "\nStar Bonus: $" + decimal(earned * kStarBonus);
    setText(raceSummary, summary);
    setText(earnedStars, "Stars Earned: " + decimal(earned));
    passingData::Stars += earned;
    store.writeInt(ProgressKeys::stars(), passingData::Stars);

    engine::Image* images[3] = {star1, star2, star3};
    for (int k = 0; k < 3; ++k)
        if (*held[k]) setColor(images[k], kStarYellow);
    setShown(finishPanel, true);
    // Known only now the stars are counted: the figure says all the race pays.
    cashEarned = driftCash + earned * kStarBonus;
    setText(earnedCash, "Cash Earned: $" + decimal(cashEarned));
    if (RaceAdverts* ads = adverts()) ads->requestBanner();
    startRoutine(updateTotalCash(driftCash));
    startRoutine(updateTotalCash(earned * kStarBonus));
    totalscore = driftTotal / 20.0f;
}

void CarController::check_final_time() {
    // A race finished before its clock ever ticked has no time to keep: an empty text
    // must not become the track's saved best.
    if (!TimeString::parse(TotalRaceTime)) return;
    if (passingData::best_track_time == TimeString::kNoTime ||
        compareTime::Check_Time_is_Lower(passingData::best_track_time, TotalRaceTime)) {
        passingData::best_track_time = TotalRaceTime;
        engine().store().writeText(ProgressKeys::levelBestTrackTime(trackIndex()), TotalRaceTime);
    }
}

engine::Routine CarController::updateTotalCash(int x) {
    const float tmpCash = passingData::Cash;
    passingData::Cash += static_cast<float>(x);
    engine().store().writeText(ProgressKeys::cash(), SaveEncoding::roundTripFloatText(passingData::Cash));
    float i = 0;
    if (!(i < static_cast<float>(x))) co_return;
    co_await engine::WaitSeconds{0.01};
    for (;;) {
        setText(totalCash, "$" + SaveEncoding::generalFloatText(tmpCash + i));
        // A tap skips the count: exactly one touch, and it began in this frame.
        const engine::Input& input = engine().input();
        const engine::Input::Touch* touch = input.touch(0);
        const bool freshTap =
            input.touchCount() == 1 && touch != nullptr && touch->beganFrame == engine().frameCount();
        if (freshTap && i >= kCountSkipAfter) break;
        i += 1;
        if (!(i < static_cast<float>(x))) break;
        co_await engine::WaitSeconds{0.01};
    }
    setText(totalCash, "$" + SaveEncoding::generalFloatText(passingData::Cash));
}

void CarController::DoublePoints(engine::Engine& engine) {
    if (CarController* car = find(engine)) car->dblepnts();
}

void CarController::dblepnts() {
    cashEarned += rounded(totalscore);
    setText(earnedCash, "Cash Earned: $" + decimal(cashEarned));
    startRoutine(updateTotalCash(rounded(totalscore)));
    totalscore = 0;
}

void CarController::DoublePointsClicked() {
    if (RaceAdverts* ads = adverts()) ads->ShowRewardAd();
    setShown(doubleButton, false);
}

// ---------------------------------------------------------------- damage, sand, pit stop

void CarController::updateCarCollider() {
    polyCar = gameObject().getComponent<engine::PolygonCollider>();
    const auto* renderer = gameObject().getComponent<engine::SpriteRenderer>();
    if (polyCar == nullptr || renderer == nullptr || renderer->sprite() == nullptr) return;
    std::vector<std::vector<engine::Vec2>> paths;
    std::vector<engine::Vec2> points;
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
    car->Damage = car->Damage - kHitCost;
    if (car->damageSlider == nullptr) return;
    car->damageSlider->setValue(car->Damage);
    // The bar, not Damage, decides: a capacity that is no multiple of a hit goes below 0.
    if (car->damageSlider->value() == 0) car->Max_Damage_Reached();
}

void CarController::Max_Damage_Reached() {
    if (!Game_Playing) return;
    if (fire != nullptr) {
        setShown(fire, true);
        fire->play("fire");
    }
    Game_Playing = false;
    if (RaceAdverts* ads = adverts()) ads->requestBanner();
    startRoutine(Crashed_Race());
}

engine::Routine CarController::Crashed_Race() {
    co_await engine::WaitSeconds{3};
    setShown(crashPanel, true);
}

void CarController::PitStop() {
    if (damageSlider == nullptr) return;
    Damage = damageSlider->maxValue();
    damageSlider->setValue(Damage);
}

void CarController::InSand(engine::Engine& engine, bool isit) {
    if (CarController* car = find(engine)) car->CarInSand = isit;
}

// ---------------------------------------------------------------- countdown, pause, leaving

engine::Routine CarController::start_race() {
    totalscore = 0;
    setShown(startpanel, true);
    setShown(start3, true);
    co_await engine::WaitSeconds{1};
    setShown(start3, false);
    setShown(start2, true);
    co_await engine::WaitSeconds{1};
    setShown(start2, false);
    setShown(start1, true);
    co_await engine::WaitSeconds{1};
    setShown(start1, false);
    setShown(startGO, true);
    co_await engine::WaitSeconds{1};
    setShown(startGO, false);
    setShown(startpanel, false);
    Game_Playing = true;
}

void CarController::RestartRace() { engine().loadScreen(engine().activeScreenName()); }
void CarController::CarSelectScreen() { engine().loadScreen("Home_Screen"); }
void CarController::upgradeCarScreen() { engine().loadScreen("upgrade_car"); }
void CarController::trackSelectScreen() { engine().loadScreen("Level_Select"); }

void CarController::ResumeClicked() {
    setShown(Pause_Menu, false);
    Game_Playing = true;
}

void CarController::PauseClicked() {
    Game_Playing = false;
    setShown(Pause_Menu, true);
}

// ---------------------------------------------------------------- helpers

CarController* CarController::find(engine::Engine& engine) {
    engine::GameObject* car = engine.find("Car");
    return car != nullptr ? car->getComponent<CarController>() : nullptr;
}

RaceAdverts* CarController::adverts() const {
    engine::GameObject* holder = engine().find("adObject");
    if (holder == nullptr) return nullptr;
    for (const auto& component : holder->components())
        if (auto* ads = dynamic_cast<RaceAdverts*>(component.get())) return ads;
    return nullptr;
}

int CarController::trackIndex() { return passingData::currentLevel - 1; }

void CarController::describe(nlohmann::json& j) const {
    j["AudioS"] = nameOf(AudioS);
    j["Sounds_On"] = Sounds_On;
    j["minutes"] = minutes;
    j["seconds"] = seconds;
    j["milliseconds"] = milliseconds;
    j["lapminutes"] = lapminutes;
    j["lapseconds"] = lapseconds;
    j["lapmilliseconds"] = lapmilliseconds;
    j["minutesS"] = minutesS;
    j["secondsS"] = secondsS;
    j["millisecondsS"] = millisecondsS;
    j["lapminutesS"] = lapminutesS;
    j["lapsecondsS"] = lapsecondsS;
    j["lapmillisecondsS"] = lapmillisecondsS;
    j["TotalRaceTime"] = TotalRaceTime;
    j["CarInSand"] = CarInSand;
    j["Checkpoint1"] = Checkpoint1;
    j["Checkpoint2"] = Checkpoint2;
    j["Checkpoint3"] = Checkpoint3;
    j["Checkpoint4"] = Checkpoint4;
    j["CheckpointsCompleted"] = CheckpointsCompleted;
    j["started"] = started;
    j["lapcount"] = lapcount;
    j["lapstodo"] = lapstodo;
    j["Game_Playing"] = Game_Playing;
    j["timerText"] = nameOf(timerText);
    j["speedText"] = nameOf(speedText);
    j["driftText"] = nameOf(driftText);
    j["driftTopScoreText"] = nameOf(driftTopScoreText);
    j["lapTopScoreText"] = nameOf(lapTopScoreText);
    j["track_time"] = nameOf(track_time);
    j["laps"] = nameOf(laps);
    j["damageSlider"] = nameOf(damageSlider);
    j["crashPanel"] = nameOf(crashPanel);
    j["startpanel"] = nameOf(startpanel);
    j["finishPanel"] = nameOf(finishPanel);
    j["startGO"] = nameOf(startGO);
    j["start1"] = nameOf(start1);
    j["start2"] = nameOf(start2);
    j["start3"] = nameOf(start3);
    j["totalCash"] = nameOf(totalCash);
    j["earnedCash"] = nameOf(earnedCash);
    j["earnedStars"] = nameOf(earnedStars);
    j["raceSummary"] = nameOf(raceSummary);
    j["star1"] = nameOf(star1);
    j["star2"] = nameOf(star2);
    j["star3"] = nameOf(star3);
    j["star1Score"] = nameOf(star1Score);
    j["star2Score"] = nameOf(star2Score);
    j["star3Score"] = nameOf(star3Score);
    j["finstar1Score"] = nameOf(finstar1Score);
    j["finstar2Score"] = nameOf(finstar2Score);
    j["finstar3Score"] = nameOf(finstar3Score);
    j["driftTopScore"] = driftTopScore;
    j["lapTopScore"] = lapTopScore;
    j["lapCurrentScore"] = lapCurrentScore;
    j["totalscore"] = totalscore;
    j["doubleButton"] = nameOf(doubleButton);
    j["Pause_Menu"] = nameOf(Pause_Menu);
    j["accelDown"] = accelDown;
    j["brakeDown"] = brakeDown;
    j["leftDown"] = leftDown;
    j["rightDown"] = rightDown;
    j["leftWheel"] = nameOf(leftWheel);
    j["rightWheel"] = nameOf(rightWheel);
    j["driftRate"] = driftRate;
    j["driftTotal"] = driftTotal;
    j["speedForce"] = speedForce;
    j["torqueForce"] = torqueForce;
    j["driftFactorSlippy"] = driftFactorSlippy;
    j["driftFactorSticky"] = driftFactorSticky;
    j["MaxStickyVelocity"] = MaxStickyVelocity;
    j["MinSlippyVelocity"] = MinSlippyVelocity;
    j["Damage"] = Damage;
    j["fire"] = nameOf(fire);
    j["polyCar"] = nameOf(polyCar);
}
