/*
 * Runs both menu screens from one component, whose entry points ask which screen is active and use
 * either the car or the track roster. onCreate loads the active screen's roster and places the
 * strip. After that each frame measures which button is nearest the centre, makes it current
 * through load_stats, and lets Sort_Buttons set the race button's text and tag. A press on that
 * button is then judged in start_race by the tag left from the last such pass, together with the
 * current roster entry. Purchases change the roster entry, the balance in passingData and the
 * store together, so the three must be kept in step. The chosen car travels to later screens
 * through passingData, which has to be filled before the next screen is loaded.
 */
#include "frontend/Car_Select.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/CarRoster.h"
#include "frontend/RaceEntry.h"
#include "frontend/TrackRoster.h"
#include "state/CashAmount.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/SavedBalances.h"
#include "state/StarColors.h"
#include "state/TimeString.h"
#include "state/passingData.h"

namespace {

constexpr const char* kCarScreen = "Home_Screen";
constexpr const char* kTrackScreen = "Level_Select";
constexpr const char* kTrackButtonPrefix = "Button_Level_";
constexpr const char* kKeptCard = "stripCard";  // kept when the screen is laid out again

// The largest limits among the cars: the best car's bars span the whole of `slideleft`.
constexpr float kHandlingReference = 60.0f;
// These four follow the limits in CarRoster::table(). If a car's limit there is raised above its
// reference, that car's bar becomes wider than `slideleft`.
constexpr float kSpeedReference = 65.0f;
constexpr float kTractionReference = 50.0f;
constexpr float kDamageReference = 100.0f;

// Panel, buttons and centre have different parents, so they are compared by world position. An
// object without a RectTransform gives its plain position instead.
float worldX(const engine::Component* c) {
    auto* rect = c->gameObject().getComponent<engine::RectTransform>();
    return rect != nullptr ? rect->worldPosition().x : c->gameObject().position().x;
}

// An index past the end is ignored, so a card built with fewer labels than OrganizeButtons writes
// to is still filled as far as it goes. The two image helpers below follow the same rule.
void setText(const std::vector<engine::Label*>& labels, std::size_t i, std::string text) {
    if (i < labels.size()) labels[i]->setText(std::move(text));
}

void showImage(const std::vector<engine::Image*>& images, std::size_t i, bool shown) {
    if (i < images.size()) images[i]->gameObject().setActive(shown);
}

void tintImage(const std::vector<engine::Image*>& images, std::size_t i, engine::Color color) {
    if (i < images.size()) images[i]->color = color;
}

// Makes a bar's length show the car's limit against the best car's. With a top speed limit of 38,
// a reference of 65 and a full length of 650, the bar is 38 / 65 * 650 = 380 wide.
void sizeBar(engine::Bar* bar, float reference, const engine::RectTransform* fullLength) {
    if (bar == nullptr || fullLength == nullptr) return;
    if (auto* rect = bar->gameObject().getComponent<engine::RectTransform>())
        rect->setWidthKeepingAnchors(bar->maxValue() / reference * fullLength->width());
}

// The number a track button's name ends in, or nothing when the name is not one.
std::optional<int32_t> trackNumberOf(std::string name) {
    const std::string prefix = kTrackButtonPrefix;
    // Removes the prefix wherever it occurs, so "Button_Level_12" leaves "12". A name without the
    // prefix goes to the parser unchanged.
    for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix))
        name.erase(at, prefix.size());
    // Passed as the parser's fallback, so that failed parsing can be told from a real number. Zero
    // would not do, since it can be written in a name.
    constexpr int32_t kNotANumber = INT32_MIN;
    const int32_t n = SaveEncoding::parseDecimal(name, kNotANumber);
    if (n == kNotANumber) return std::nullopt;
    return n;
}

}  // namespace

bool Car_Select::onCarScreen() const {
    return engine().activeScreenName() == kCarScreen;
}
bool Car_Select::onTrackScreen() const {
    return engine().activeScreenName() == kTrackScreen;
}

// The roster is loaded before the strip is placed. A card kept from a relayout is applied last and
// so overrides the position read from the store.
void Car_Select::onCreate() {
    if (onCarScreen()) {
        // The strip reopens where the player left it.
        lastposition = ProgressKeys::lastCarSelectPosition().read(engine().store());
        // The saved value is the panel's x that centres a card, as LerpToBttn wrote it, so the
        // strip opens at rest on that card and doesn't glide there from the start.
        if (panel != nullptr) panel->anchoredPosition.x = lastposition;
        load_cars();
        bttnLength = static_cast<int32_t>(bttn.size());
        distance.assign(bttn.size(), 0.0f);
        distReposition.assign(bttn.size(), 0.0f);
    } else if (onTrackScreen()) {
        Load_Levels();
    }
    // Present only when keepForRelayout ran before this screen was built again; otherwise the
    // position set above stands.
    const auto kept = gameObject().screen().kept().find(kKeptCard);
    if (kept != gameObject().screen().kept().end() && panel != nullptr) {
        const auto card = static_cast<std::size_t>(kept->second);
        if (card < bttn.size())
            if (auto* rect = bttn[card]->gameObject().getComponent<engine::RectTransform>()) {
                // A card is centred when the panel is shifted by the opposite of the card's own x:
                // a card at 600 in the panel needs the panel at -600. stripStep uses the same rule
                // for its target.
                panel->anchoredPosition.x = -rect->anchoredPosition.x;
                minButtonNum = static_cast<int32_t>(card);
            }
    }
}

void Car_Select::keepForRelayout(engine::ScreenKeep& kept) const {
    // The card's number is kept and not the panel's x, because onCreate then takes the card's x
    // from the new layout.
    kept[kKeptCard] = static_cast<float>(minButtonNum);
}

void Car_Select::onFrame(float /*dt*/) {
    if (onCarScreen() && cash != nullptr)
        cash->setText("Cash: $" + CashAmount::text(passingData::Cash));
    if (onTrackScreen()) {
        if (Starstxt != nullptr) Starstxt->setText(std::to_string(passingData::Stars));
        Check_Buttons_For_Stars();
    }
    if (onCarScreen() || onTrackScreen()) stripStep();
}

// ---------------------------------------------------------------- rosters

void Car_Select::load_cars() {
    engine::KeyValueStore& store = engine().store();
    passingData::Cash = SavedBalances::cash(store);
    passingData::lastusedCar = ProgressKeys::lastCarUsed().read(store);
    cars = CarRoster::load(store);
}

// Makes `index` the current car or track. An index outside the active screen's roster changes
// nothing, so a strip with more buttons than entries keeps the last valid choice.
void Car_Select::load_stats(int index) {
    if (onCarScreen() && index >= 0 && index < static_cast<int>(cars.size())) {
        const Cars_1& car = cars[static_cast<std::size_t>(index)];
        if (accelBar != nullptr) accelBar->setValue(static_cast<float>(car.handling));
        if (speedBar != nullptr) speedBar->setValue(static_cast<float>(car.speed));
        if (tractBar != nullptr) tractBar->setValue(static_cast<float>(car.traction));
        if (damageBar != nullptr) damageBar->setValue(static_cast<float>(car.damage));
        if (accelBar != nullptr) accelBar->setMaxValue(static_cast<float>(car.max_handling));
        if (speedBar != nullptr) speedBar->setMaxValue(static_cast<float>(car.max_speed));
        if (tractBar != nullptr) tractBar->setMaxValue(static_cast<float>(car.max_traction));
        if (damageBar != nullptr) damageBar->setMaxValue(static_cast<float>(car.max_damage));
        // The lengths are worked out from each bar's maximum, so they must come after the
        // setMaxValue calls; sized earlier, they would show the previous car's limits.
        sizeBar(accelBar, kHandlingReference, slideleft);
        sizeBar(speedBar, kSpeedReference, slideleft);
        sizeBar(tractBar, kTractionReference, slideleft);
        sizeBar(damageBar, kDamageReference, slideleft);
        // Set before Sort_Buttons, which reads the current index to choose the race button's text
        // and tag.
        current_car_index = index;
        Sort_Buttons();
    }
    if (onTrackScreen() && index >= 0 && index < static_cast<int>(levels.size())) {
        current_level_index = index;
        Sort_Buttons();
    }
}

void Car_Select::Load_Levels() {
    engine::KeyValueStore& store = engine().store();
    passingData::Stars = SavedBalances::stars(store);
    levels = TrackRoster::load(store);
    // Fills each card once from the loaded roster. Later only a card whose track has just been
    // unlocked is filled again, by the method that unlocked it.
    for (int index = 0; index < static_cast<int>(levels.size()); ++index) OrganizeButtons(index);
}

void Car_Select::Sort_Buttons() {
    if (raceButton == nullptr) return;
    engine::GameObject& button = raceButton->gameObject();
    // The default, which the branches below replace for a car or a locked track. An unlocked track
    // keeps it, and that is what lets start_race begin the race.
    button.setTag("Start_Race");
    engine::Label* label = nullptr;
    // Takes the first label found under the button's children. If no child has one, the last
    // assignment leaves `label` null and only the tag changes.
    for (auto* child : button.children())
        if ((label = child->getComponentInChildren<engine::Label>()) != nullptr) break;
    if (onCarScreen() && current_car_index >= 0 &&
        current_car_index < static_cast<int32_t>(cars.size())) {
        const Cars_1& car = cars[static_cast<std::size_t>(current_car_index)];
        if (car.unlocked) {
            if (label != nullptr) label->setText("Level Select");
            if (upgradeButton != nullptr) upgradeButton->gameObject().setActive(true);
            button.setTag("Level_Select");
        } else {
            if (label != nullptr) label->setText("Unlock\n$" + std::to_string(car.unlockcost));
            if (upgradeButton != nullptr) upgradeButton->gameObject().setActive(false);
            button.setTag("Buy_Car");
        }
    } else if (onTrackScreen() && current_level_index >= 0 &&
               current_level_index < static_cast<int32_t>(levels.size())) {
        const levels_record& track = levels[static_cast<std::size_t>(current_level_index)];
        if (!track.unlocked) {
            if (label != nullptr) label->setText("Unlock\n$" + std::to_string(track.unlockCost()));
            button.setTag("Buy_Level");
        } else if (label != nullptr) {
            // Without this the button would go on offering the last locked track's price.
            label->setText("Race");
        }
    }
}

// ---------------------------------------------------------------- buttons

void Car_Select::copyCar(const Cars_1& car, int32_t carIndex) {
    // The race and upgrade figures are handed over as a snapshot: later changes to the roster
    // entry don't reach passingData until this runs again.
    passingData::currentcarTopSpeed = static_cast<float>(car.speed);
    passingData::currentcarHandling = static_cast<float>(car.handling);
    passingData::currentcarTraction = static_cast<float>(car.traction);
    passingData::currentcarDamage = static_cast<float>(car.damage);
    passingData::currentcarMaxSpeed = static_cast<float>(car.max_speed);
    passingData::currentcarMaxHandling = static_cast<float>(car.max_handling);
    passingData::currentcarMaxTraction = static_cast<float>(car.max_traction);
    passingData::currentcarMaxDamage = static_cast<float>(car.max_damage);
    passingData::car_index = carIndex;
}

void Car_Select::copyTrack(const levels_record& track, int index) {
    passingData::lapstodo = track.laps;
    passingData::best_lap_time = track.best_lap_time;
    passingData::best_track_time = track.best_track_time;
    passingData::best_drift_score = track.best_drift_score;
    // Levels are counted from 1 here, while the roster and its save keys count from 0, so index 0
    // becomes level 1.
    passingData::currentLevel = index + 1;
    passingData::currentlevelstar1 = track.star1;
    passingData::currentlevelstar2 = track.star2;
    passingData::currentlevelstar3 = track.star3;
    // The targets go in the order b, s, g for stars 1, 2 and 3, the same order in which
    // OrganizeButtons names the next star's target.
    passingData::scoretobeat1 = track.time_to_beat_track_b;
    passingData::scoretobeat2 = track.time_to_beat_track_s;
    passingData::scoretobeat3 = track.time_to_beat_track_g;
}

void Car_Select::start_race() {
    if (raceButton == nullptr) return;
    engine::KeyValueStore& store = engine().store();
    const std::string tag = raceButton->gameObject().tag();
    if (onTrackScreen() && current_level_index >= 0 &&
        current_level_index < static_cast<int32_t>(levels.size())) {
        levels_record& track = levels[static_cast<std::size_t>(current_level_index)];
        // The tag is last frame's: a second press in the same frame finds the track
        // bought already, so each case tests the track itself.
        if (tag == "Start_Race" && track.unlocked) {
            // The hand-over takes the index counted from 0, while the screen's name counts from 1:
            // index 4 loads "Level 5". The car is the one copyCar left in passingData on the
            // garage screen.
            RaceEntry::handOver(store, passingData::car_index, current_level_index);
            engine().loadScreen("Level " + std::to_string(current_level_index + 1));
        } else if (tag == "Buy_Level" && !track.unlocked &&
                   passingData::Cash >= track.unlockCost()) {
            track.unlocked = true;
            passingData::Cash -= track.unlockCost();
            SavedBalances::saveCash(store, passingData::Cash);
            ProgressKeys::levelUnlocked(current_level_index).write(store, true);
            ProgressKeys::lastLevelUsed().write(store, current_level_index);
            // The card shows the bought track as open at once, as a star unlock does.
            OrganizeButtons(current_level_index);
        }
    }
    if (onCarScreen() && current_car_index >= 0 &&
        current_car_index < static_cast<int32_t>(cars.size())) {
        Cars_1& car = cars[static_cast<std::size_t>(current_car_index)];
        if (tag == "Level_Select") {
            // Must come before the screen change: the track screen takes its car from
            // passingData::car_index when it hands over a race.
            copyCar(car, current_car_index);
            engine().loadScreen(kTrackScreen);
        } else if (tag == "Buy_Car" && !car.unlocked && passingData::Cash >= car.unlockcost) {
            // The flag is set first, so a second press in the same frame fails the `unlocked` test
            // and isn't charged. The button's text and tag change when the strip step next runs
            // Sort_Buttons. The balance and flag written here are what load_cars reads back.
            car.unlocked = true;
            passingData::Cash -= car.unlockcost;
            SavedBalances::saveCash(store, passingData::Cash);
            ProgressKeys::carUnlocked(current_car_index).write(store, true);
            ProgressKeys::lastCarUsed().write(store, current_car_index);
        }
    }
}

void Car_Select::open_Upgrade_Screen() {
    // Only the index is tested here, since Sort_Buttons shows the upgrade button for owned cars
    // alone.
    if (current_car_index < 0 || current_car_index >= static_cast<int32_t>(cars.size())) return;
    copyCar(cars[static_cast<std::size_t>(current_car_index)], current_car_index);
    engine().loadScreen("upgrade_car");
}

// One handler serves every track card. It learns which card was pressed from the name of the UI's
// selected object, so the cards must keep the "Button_Level_" names: "Button_Level_3" gives n = 3
// and roster index 2.
void Car_Select::Level_Clicked() {
    engine::GameObject* pressed = engine().ui().selected();
    if (pressed == nullptr) return;
    const std::optional<int32_t> n = trackNumberOf(pressed->name());
    // Bounds the number before it is used as an index. A name that holds no number, or one past
    // the roster, makes the press do nothing.
    if (!n || *n < 1 || *n > static_cast<int32_t>(levels.size())) return;
    const int32_t i = *n - 1;
    levels_record& track = levels[static_cast<std::size_t>(i)];
    engine::KeyValueStore& store = engine().store();
    if (track.unlocked) {
        current_level_index = i;
        RaceEntry::handOver(store, passingData::car_index, i);
        engine().loadScreen("Level " + std::to_string(*n));
    } else if (starUnlockAllowed(i)) {
        // Tested here, not only by last frame's pressable state: two presses may come in
        // one frame.
        passingData::Stars -= track.unlockCost();
        ProgressKeys::stars().write(store, passingData::Stars);
        track.unlocked = true;
        ProgressKeys::levelUnlocked(i).write(store, true);
        // Shows the track's details in place of its price and leaves the card pressable, so the
        // next press starts the race.
        OrganizeButtons(i);
    }
}

void Car_Select::up_stars() {
    passingData::Stars = SavedBalances::plusStars(passingData::Stars, 1);
    ProgressKeys::stars().write(engine().store(), passingData::Stars);
}

void Car_Select::Settings_Clicked() {
    passingData::Cash = CashAmount::plus(passingData::Cash, 1000);
    SavedBalances::saveCash(engine().store(), passingData::Cash);
}

void Car_Select::backClicked() {
    engine().loadScreen(kCarScreen);
}

// ---------------------------------------------------------------- strip

void Car_Select::StartDrag() {
    // While this is set, stripStep goes on finding the nearest button but neither selects it nor
    // moves the strip, which would pull against the finger.
    dragging = true;
}
void Car_Select::EndDrag() {
    dragging = false;
}

void Car_Select::stripStep() {
    // The track screen's design supplies these; never index past them.
    if (distance.size() < bttn.size()) distance.resize(bttn.size(), 0.0f);
    if (distReposition.size() < bttn.size()) distReposition.resize(bttn.size(), 0.0f);
    if (center == nullptr) return;
    const float centerX = worldX(center);
    for (std::size_t i = 0; i < bttn.size(); ++i) {
        // Positive when the button lies left of the centre: with the centre at 640 and a button at
        // 500 the offset is 140. The choice of nearest uses only its size.
        distReposition[i] = centerX - worldX(bttn[i]);
        distance[i] = std::fabs(distReposition[i]);
    }
    float nearest = 0.0f;
    // The search stops at the button count because `distance` may be longer. The result is a copy
    // of one of these values, so the exact comparison in the loop below finds it.
    if (!bttn.empty())
        nearest = *std::min_element(distance.begin(),
                                    distance.begin() + static_cast<std::ptrdiff_t>(bttn.size()));
    // Of equally near buttons the last one wins.
    for (std::size_t i = 0; i < bttn.size(); ++i)
        if (distance[i] == nearest) minButtonNum = static_cast<int32_t>(i);
    // minButtonNum is already up to date here, even during a drag, so a relayout in the middle of
    // one keeps the card then nearest.
    if (dragging || bttn.empty()) return;
    // Runs on every frame without a drag, which is how a purchase reaches the bars and the race
    // button with no call of its own.
    load_stats(minButtonNum);
    auto* rect = bttn[static_cast<std::size_t>(minButtonNum)]
                     ->gameObject()
                     .getComponent<engine::RectTransform>();
    if (rect != nullptr) LerpToBttn(-rect->anchoredPosition.x);
}

void Car_Select::LerpToBttn(float position) {
    if (panel == nullptr) return;
    const float x = panel->anchoredPosition.x;
    // Moves a share of the remaining way that grows with the frame time. The upper limit makes any
    // frame of 0.1 s or more land exactly on the target and not beyond it.
    const float t = std::clamp(engine().frameDeltaTime() * 10.0f, 0.0f, 1.0f);
    // With x = 0, a target of -600 and a frame of 0.02 s, t is 0.2 and the panel goes to -120,
    // then to -216 on the next such frame, slowing as it nears.
    const float next = x + (position - x) * t;
    // Saves the target and not the place reached so far, and only when the target changes, so a
    // glide causes one write and not one per frame. The track screen shares the field but saves
    // nothing.
    if (position != lastposition) {
        lastposition = position;
        if (onCarScreen()) ProgressKeys::lastCarSelectPosition().write(engine().store(), position);
    }
    panel->anchoredPosition.x = next;
}

engine::GameObject* Car_Select::trackButton(int index) const {
    // Active or not: a card is hidden while its page slides, and still kept up to date.
    return gameObject().screen().findAny(kTrackButtonPrefix + std::to_string(index + 1));
}

// Rewrites a whole card from its roster entry. Labels and images are told apart only by their
// order in the card's hierarchy, so moving a child there changes which text or picture lands
// where.
void Car_Select::OrganizeButtons(int ind) {
    if (ind < 0 || ind >= static_cast<int>(levels.size())) return;
    engine::GameObject* object = trackButton(ind);
    if (object == nullptr) return;
    const levels_record& track = levels[static_cast<std::size_t>(ind)];
    const int n = ind + 1;
    // A locked card starts out not pressable. Check_Buttons_For_Stars opens it later if the stars
    // suffice.
    if (auto* button = object->getComponent<engine::Button>()) button->pressable = track.unlocked;
    std::vector<engine::Label*> labels;
    std::vector<engine::Image*> images;
    object->collectInHierarchy(labels);
    object->collectInHierarchy(images);
    // Images 1 to 3 are the stars and image 4 shows only while the track is locked. Image 0 is
    // left alone.
    for (std::size_t i = 1; i <= 3; ++i) showImage(images, i, track.unlocked);
    showImage(images, 4, !track.unlocked);
    if (!track.unlocked) {
        for (std::size_t i = 0; i <= 3; ++i) setText(labels, i, "");
        setText(labels, 4, "Stars to unlock: " + std::to_string(track.unlockCost()));
        setText(labels, 5, "");
        return;
    }
    setText(labels, 0, "Level " + std::to_string(n));
    setText(labels, 1, "Laps: " + std::to_string(track.laps));
    setText(labels, 2, "Fastest Lap: " + track.best_lap_time);
    setText(labels, 3, "Fastest Track Time: " + track.best_track_time);
    setText(labels, 4, "");
    // Clears the stars before the early return below, so a card without a first star shows none
    // lit.
    for (std::size_t i = 1; i <= 3; ++i) tintImage(images, i, StarColors::kUnearned);
    // Never raced, or raced without a star: the first target is the next one.
    if (track.best_track_time == TimeString::kNoTime || !track.star1) {
        setText(labels, 5, "Next Star: " + track.time_To_beat_track_b());
        return;
    }
    // The blocks from here on run in rising order and each overwrites the one before, so the
    // highest star decides. With stars 1 and 2 earned, two are lit and the label ends on the third
    // star's target.
    if (track.star1) {
        tintImage(images, 1, StarColors::kEarned);
        tintImage(images, 2, StarColors::kUnearned);
        tintImage(images, 3, StarColors::kUnearned);
        setText(labels, 5, "Next Star: " + track.time_To_beat_track_s());
    }
    if (track.star2) {
        tintImage(images, 1, StarColors::kEarned);
        tintImage(images, 2, StarColors::kEarned);
        tintImage(images, 3, StarColors::kUnearned);
        setText(labels, 5, "Next Star: " + track.time_To_beat_track_g());
    }
    if (track.star3) {
        for (std::size_t i = 1; i <= 3; ++i) tintImage(images, i, StarColors::kEarned);
        setText(labels, 5, "");
    }
}

// Runs every frame on the track screen, so a change in the star balance opens or closes locked
// cards without any call from the code that changed it.
void Car_Select::Check_Buttons_For_Stars() {
    // Bounded by the roster as well as by levelCount, since each pass reads levels[i].
    for (int i = 0; i < levelCount && i < static_cast<int>(levels.size()); ++i) {
        engine::GameObject* object = trackButton(i);
        engine::Button* button =
            object != nullptr ? object->getComponent<engine::Button>() : nullptr;
        if (button == nullptr) continue;
        const levels_record& track = levels[static_cast<std::size_t>(i)];
        if (track.unlocked) {
            button->pressable = true;
            continue;
        }
        // An open predecessor makes the card pressable, then the price has the last word. At a
        // price of 10 with 8 stars the card ends up closed; with exactly 10 it stays open.
        if (i >= 1 && levels[static_cast<std::size_t>(i - 1)].unlocked) button->pressable = true;
        if (track.unlockcost > passingData::Stars) button->pressable = false;
    }
}

bool Car_Select::starUnlockAllowed(int index) const {
    // The first track has no predecessor, so it can't be unlocked with stars. This test also keeps
    // index - 1 in range below.
    if (index < 1 || index >= static_cast<int>(levels.size())) return false;
    const levels_record& track = levels[static_cast<std::size_t>(index)];
    // Tracks open in turn: index 3 needs index 2 open, whatever the balance. A price equal to the
    // balance is allowed, as in Check_Buttons_For_Stars, and the two must agree or a pressable
    // card would ignore its press.
    return !track.unlocked && levels[static_cast<std::size_t>(index - 1)].unlocked &&
           track.unlockcost <= passingData::Stars;
}
