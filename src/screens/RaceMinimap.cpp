#include "screens/RaceMinimap.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "race/Minimap.h"
#include "screens/Theme.h"
#include "screens/TrackBuilder.h"
#include "screens/UiBuilder.h"

namespace {

constexpr float kSize = 176.0f;
constexpr float kGap = 12.0f;
constexpr float kCarDot = 13.0f;
constexpr float kGhostDot = 11.0f;
constexpr float kLineSpacing = 4.0f;  // canvas units between the line's points

constexpr engine::Color kBackdrop = Theme::kHudCard;
constexpr engine::Color kRoad{0.78f, 0.8f, 0.84f, 1.0f};
constexpr engine::Color kCarColor{1.0f, 0.3f, 0.22f, 1.0f};
constexpr engine::Color kGhostColor{0.55f, 0.85f, 1.0f, 0.8f};
constexpr engine::Color kFinishColor{1.0f, 1.0f, 1.0f, 1.0f};

engine::RectTransform& dot(UiBuilder& ui, const char* name, engine::GameObject& map, float size,
                           engine::Color color) {
    engine::Image& image =
        ui.image(name, &map, {{0.0f, 0.0f}, {}, {size, size}, {0.5f, 0.5f}}, "", color);
    image.cornerRadius = size * 0.5f;
    image.preserveAspect = false;
    return UiBuilder::rectOf(image.gameObject());
}

}  // namespace

void RaceMinimap::build(engine::Screen& screen, engine::GameObject& car, const TrackLayout& track) {
    UiBuilder ui(screen);
    engine::GameObject* lapCard = screen.findAny("hudLeft");
    // Under the lap card, wherever the card sits; alone, in the same corner.
    const UiPlacement at =
        lapCard != nullptr
            ? UiPlacement{{0.0f, 1.0f}, {0.0f, kGap}, {kSize, kSize}, {0.0f, 0.0f}}
            : UiPlacement{{0.0f, 0.0f}, {20.0f, 20.0f}, {kSize, kSize}, {0.0f, 0.0f}};
    engine::GameObject& map = ui.panel("Minimap", lapCard, at, kBackdrop).gameObject();
    auto& minimap = map.addComponent<Minimap>();
    minimap.fit(track.racingLine);

    // The road: a light line, with a point kept every few canvas units only (a map this
    // small shows no more, and each piece costs drawing time every frame).
    std::vector<engine::Vec2> points;
    points.reserve(track.racingLine.size());
    const float spacing = kLineSpacing / kSize;
    for (engine::Vec2 p : track.racingLine) {
        const engine::Vec2 m = minimap.toMap(p);
        if (points.empty() || (m - points.back()).length() >= spacing) points.push_back(m);
    }
    engine::GameObject& road = ui.group("minimapRoad", &map, {});
    UiBuilder::rectOf(road).stretch({0.0f, 0.0f}, {1.0f, 1.0f});
    auto& line = road.addComponent<engine::Polyline>();
    line.points = std::move(points);
    line.width = 4.0f;
    line.color = kRoad;

    // The finish: a short bar across the line where the finish zone lies.
    if (engine::GameObject* finish = screen.findAny("finishLine")) {
        engine::Image& bar = ui.image(
            "minimapFinish", &map,
            {{0.0f, 0.0f}, minimap.toPanel(finish->position()), {12.0f, 12.0f}, {0.5f, 0.5f}},
            "checker", kFinishColor);
        bar.preserveAspect = false;
    }
    minimap.ghost = screen.findAny("Ghost");
    minimap.ghostDot = &dot(ui, "minimapGhost", map, kGhostDot, kGhostColor);
    minimap.car = &car;
    minimap.carDot = &dot(ui, "minimapCar", map, kCarDot, kCarColor);
}
