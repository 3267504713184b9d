#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "frontend/Cars_1.h"
#include "frontend/levels_record.h"

namespace engine {
class Bar;
class Button;
class GameObject;
class Label;
class RectTransform;
}  // namespace engine

// Controller of both menu screens. On "Home_Screen" the player scrolls through the cars,
// sees the centred one's figures and buys it or takes it on; on "Level_Select" the player
// scrolls through the tracks, unlocks them with stars or cash and starts a race. Each step
// asks which screen is active and runs that screen's branch. The race button's tag says
// what a press does: "Start_Race", "Level_Select", "Buy_Car" or "Buy_Level".
//
// The strip: the buttons in `bttn` are children of `panel`, which the screen's scroller
// moves under the finger; once the finger is off, the button nearest `center` becomes
// current and the strip glides to bring it onto the centre.
class Car_Select : public engine::Component {
  public:
    static constexpr int32_t carCount = 8;
    static constexpr int32_t levelCount = 16;

    // ---- fields; references are wired by the screen builder
    engine::Button* raceButton = nullptr;
    engine::Button* upgradeButton = nullptr;
    std::vector<Cars_1> cars;
    int32_t current_car_index = 0;
    std::vector<levels_record> levels;
    int32_t current_level_index = 0;
    engine::Bar* accelBar = nullptr;  // handling
    engine::Bar* speedBar = nullptr;
    engine::Bar* tractBar = nullptr;
    engine::Bar* damageBar = nullptr;
    engine::RectTransform* slideleft = nullptr;  // its width is a full-length bar
    engine::Label* cash = nullptr;
    engine::Label* Starstxt = nullptr;
    float lastposition = 0.0f;
    engine::RectTransform* panel = nullptr;
    std::vector<engine::Button*> bttn;
    engine::RectTransform* center = nullptr;
    std::vector<float> distance;
    std::vector<float> distReposition;
    engine::GameObject* template_ = nullptr;    // unused by the controller
    engine::GameObject* scrollpanel = nullptr;  // the strip's scroller; unused by the controller

    // ---- steps
    void onCreate() override;
    void onFrame(float dt) override;
    // Laid out again for a new window, the strip shows the card it showed.
    void keepForRelayout(engine::ScreenKeep& kept) const override;

    // ---- bound to the screens' buttons
    void start_race();
    void open_Upgrade_Screen();
    void Level_Clicked();
    void up_stars();
    void Settings_Clicked();
    // The way back from the track-select screen to the garage.
    void backClicked();

    // ---- rosters
    void load_cars();
    void load_stats(int index);
    void Load_Levels();
    void Sort_Buttons();

    // ---- strip
    void StartDrag();
    void EndDrag();
    void OrganizeButtons(int ind);

    bool isDragging() const { return dragging; }

    // What the race reads of the chosen car and track, handed over as the race button does.
    static void copyCar(const Cars_1& car, int32_t carIndex);
    static void copyTrack(const levels_record& track, int index);
    int32_t nearestButton() const { return minButtonNum; }

  private:
    bool onCarScreen() const;
    bool onTrackScreen() const;
    void stripStep();
    void LerpToBttn(float position);
    void Check_Buttons_For_Stars();
    // What makes a locked card pressable, asked again at the press.
    bool starUnlockAllowed(int index) const;
    engine::GameObject* trackButton(int index) const;

    bool dragging = false;
    int32_t minButtonNum = 0;
    int32_t bttnLength = 0;
    int32_t bttnDistance = 0;  // unused by the controller
};
