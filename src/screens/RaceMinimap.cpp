#include "screens/RaceMinimap.h"

#include <algorithm>
#include <optional>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "race/Minimap.h"
#include "screens/Theme.h"
#include "screens/TrackBuilder.h"
#include "screens/UiBuilder.h"

namespace {

constexpr float kSize = 176.0f;
constexpr float kGap = 12.0f;
constexpr float kLeastSize = 64.0f;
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

// Where the map hangs and how big it is: under the lap card while it fits there above the
// steering pedals; else (a small phone, whose lap card is tall) under the pause button,
// above the throttle, if it is bigger there; alone, in the top left corner.
struct MinimapPlace {
    engine::GameObject* parent = nullptr;
    UiPlacement at{{0.0f, 0.0f}, {20.0f, 20.0f}, {kSize, kSize}, {0.0f, 0.0f}};
};

MinimapPlace placeMinimap(engine::Screen& screen) {
    MinimapPlace place;
    engine::GameObject* lapCard = screen.findAny("hudLeft");
    if (lapCard == nullptr) return place;
    const auto rect = [&screen](const char* name) -> std::optional<engine::CanvasRect> {
        engine::GameObject* o = screen.findAny(name);
        auto* r = o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
        return r != nullptr ? std::optional(r->rect()) : std::nullopt;
    };
    const float canvasW = screen.engine().ui().canvasSize().x;
    const float canvasH = screen.engine().ui().canvasSize().y;
    const auto top = [&](const char* name) { return rect(name) ? rect(name)->y : canvasH; };
    const engine::CanvasRect card = *rect("hudLeft");
    const float underCard =
        std::clamp(top("TurnLeft") - kGap - (card.y + card.height + kGap), kLeastSize, kSize);
    place.parent = lapCard;
    place.at = {{0.0f, 1.0f}, {0.0f, kGap}, {underCard, underCard}, {0.0f, 0.0f}};
    if (underCard >= kSize) return place;
    if (const auto pause = rect("PauseClicked")) {
        const float below = pause->y + pause->height + kGap;
        // As wide as the button and the room it keeps clear of the speed card.
        const float underPause =
            std::min({kSize, pause->width + kGap, top("AccelDown") - kGap - below});
        if (underPause > underCard) {
            place.parent = nullptr;
            place.at = {{1.0f, 0.0f},
                        {pause->x + pause->width - canvasW, below},
                        {underPause, underPause},
                        {1.0f, 0.0f}};
        }
    }
    return place;
}

}  // namespace

void RaceMinimap::build(engine::Screen& screen, engine::GameObject& car, const TrackLayout& track) {
    UiBuilder ui(screen);
    const MinimapPlace place = placeMinimap(screen);
    engine::GameObject& map = ui.panel("Minimap", place.parent, place.at, kBackdrop).gameObject();
    auto& minimap = map.addComponent<Minimap>();
    minimap.fit(track.racingLine);

    // The road: a light line, with a point kept every few canvas units only (a map this
    // small shows no more, and each piece costs drawing time every frame).
    std::vector<engine::Vec2> points;
    points.reserve(track.racingLine.size());
    const float spacing = kLineSpacing / place.at.size.x;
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
