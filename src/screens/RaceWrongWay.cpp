/*
 * Joins a label on the canvas to a WrongWayWatch on the car, which gets the track's racing line to
 * compare with and the label to switch.
 */
#include "screens/RaceWrongWay.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Label.h"
#include "race/WrongWayWatch.h"
#include "screens/Theme.h"
#include "screens/TrackBuilder.h"
#include "screens/UiBuilder.h"

namespace {

constexpr engine::Color kWarningRed = Theme::kWarningRed;

}  // namespace

void RaceWrongWay::build(engine::Screen& screen, engine::GameObject& car,
                         const TrackLayout& track) {
    UiBuilder ui(screen);
    engine::Label& label = ui.label(
        "wrongWay", nullptr, {{0.5f, 0.5f}, {0.0f, -100.0f}, {420.0f, 72.0f}, {0.5f, 0.5f}},
        {58.0f, kWarningRed, engine::TextAlign::Center, true}, "Wrong way!");
    // Starts inactive, so the race doesn't open with the warning on view.
    label.gameObject().setActive(false);
    auto& watch = car.addComponent<WrongWayWatch>();
    watch.setRacingLine(track.racingLine);
    watch.label = &label;
}
