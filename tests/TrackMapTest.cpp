// Reading Tiled track maps and building their objects into a screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/media/FilledPolygon.h"
#include "engine/physics/ChainCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ZoneEvent.h"
#include "platform/headless/DirectoryFileSystem.h"
#include "platform/headless/SilentAudio.h"
#include "race/IncurrDamage.h"
#include "race/finsh_line.h"
#include "race/in_sand.h"
#include "screens/RaceScreen.h"
#include "screens/TrackBuilder.h"
#include "screens/TrackMap.h"

namespace {

using nlohmann::json;

// A file system held in a map, so a test can supply, replace or leave out a track without touching
// the disk. A missing path gives no value and sets error to "no such file", a text that the
// loading test further down expects to find in the final message.
class MemoryFiles : public engine::FileSystem {
  public:
    // std::less<> lets find take the string_view as it is, without first building a std::string.
    std::map<std::string, std::string, std::less<>> files;
    std::optional<std::string> readFile(std::string_view path, std::string& error) override {
        auto it = files.find(path);
        if (it == files.end()) {
            error = "no such file";
            return std::nullopt;
        }
        return it->second;
    }
};

// Tiles of 10 pixels; the map is 100 tiles high, so world y = 100 - pixel y / 10.
json rect(int id, const std::string& name, const std::string& type, double x, double y, double w,
          double h) {
    // x and y are the top-left corner in pixels, with y growing downwards. There is no list of
    // points: width and height alone describe the shape.
    return {{"id", id}, {"name", name}, {"type", type}, {"x", x},
            {"y", y},   {"width", w},   {"height", h}};
}

json polygon(int id, const std::string& name, const std::string& type,
             const std::vector<std::pair<double, double>>& pts, const char* key = "polygon") {
    // The object sits at (0, 0), so the points are map pixels as written. key chooses between a
    // closed "polygon" and an open "polyline", which is how the same helper makes loops, open
    // walls and starts.
    json list = json::array();
    for (auto [x, y] : pts) list.push_back({{"x", x}, {"y", y}});
    return {{"id", id}, {"name", name}, {"type", type}, {"x", 0}, {"y", 0}, {key, list}};
}

// A small but complete map: road, one wall loop, the six named zones, a damage and a sand
// zone, a prop, the start and the racing line.
json minimalMap() {
    // The tests reach these objects by index, which is the id minus 1: [1] is the outer wall, [2]
    // finishLine, [8] damage_1, [9] sand_1, [10] the tree and [11] the start. Add new objects at
    // the end, or those tests will break the wrong object.
    json objects = json::array({
        rect(1, "road", "asphalt", 0, 0, 1000, 1000),
        polygon(2, "outer", "wall", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}),
        rect(3, "finishLine", "zone", 100, 100, 40, 80),
        rect(4, "CheckPoint_1", "zone", 200, 100, 40, 80),
        rect(5, "CheckPoint_2", "zone", 300, 100, 40, 80),
        rect(6, "CheckPoint_3", "zone", 400, 100, 40, 80),
        rect(7, "CheckPoint_4", "zone", 500, 100, 40, 80),
        rect(8, "pitstop", "zone", 600, 100, 40, 80),
        rect(9, "damage_1", "zone", 700, 100, 40, 80),
        rect(10, "sand_1", "zone", 800, 100, 40, 80),
        {{"id", 11}, {"name", ""}, {"type", "tree"}, {"x", 500}, {"y", 500}, {"point", true}},
        polygon(12, "", "start", {{50, 500}, {50, 470}}, "polyline"),
        polygon(13, "", "racingline", {{50, 500}, {500, 500}, {500, 900}}),
    });
    return {
        {"type", "map"},
        {"orientation", "orthogonal"},
        {"tilewidth", 10},
        {"tileheight", 10},
        {"width", 100},
        {"height", 100},
        {"properties", json::array({{{"name", "cameraZoom"}, {"type", "float"}, {"value", 2}}})},
        {"layers",
         json::array({{{"type", "objectgroup"}, {"name", "all"}, {"objects", objects}}})}};
}

// Returns a reference into the map, so assigning, erasing or adding through it edits the map that
// is later dumped and parsed.
json& objectsOf(json& map) {
    return map["layers"][0]["objects"];
}

// Runs the action and returns the message of a ScreenLoadError, or "(no error)" when nothing is
// thrown. Other kinds of exception pass through and fail the test, so a refusal has to be of the
// type that names the file.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const engine::ScreenLoadError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(TrackMap, ReadsWorldGeometryFromTiledPixels) {
    const TrackMap map = parseTrackMap(minimalMap().dump(), "tracks/test.json");
    EXPECT_FLOAT_EQ(map.cameraZoom, 2);
    // Start at pixel (50, 500): world (5, 50); it faces pixel y 470, up the map: angle 0.
    EXPECT_FLOAT_EQ(map.startPosition.x, 5);
    EXPECT_FLOAT_EQ(map.startPosition.y, 50);
    EXPECT_NEAR(map.startAngle, 0, 1e-4);
    // zone looks up by name and gives null for an unknown one, hence the ASSERT before its centre
    // is read.
    const TrackZone* finish = map.zone("finishLine");
    ASSERT_NE(finish, nullptr);
    // Pixels x 100..140, y 100..180: world x 10..14, y 82..90.
    EXPECT_FLOAT_EQ(finish->centre.x, 12);
    EXPECT_FLOAT_EQ(finish->centre.y, 86);
    EXPECT_EQ(map.zone("damage_1")->kind, TrackZoneKind::Damage);
    EXPECT_EQ(map.zone("sand_1")->kind, TrackZoneKind::Sand);
    ASSERT_EQ(map.props.size(), 1u);
    // A point object's type becomes the name of its sprite.
    EXPECT_EQ(map.props[0].sprite, "tree");
    ASSERT_EQ(map.walls.size(), 1u);
    // The outer wall is written as a polygon, so it has to come out as a closed loop.
    EXPECT_TRUE(map.walls[0].loop);
    EXPECT_EQ(map.racingLine.size(), 3u);
}

// The track select reads only the titles: the same as the whole map's, for every track.
TEST(TrackTitle, EveryShippedTrackNamesItselfAsItsWholeMapDoes) {
    engine::DirectoryFileSystem files(Game::defaultAssetDir());
    for (int level = 1; level <= RaceScreen::kCount; ++level) {
        const std::string file = RaceScreen::trackFile(level);
        SCOPED_TRACE(file);
        const std::string title = loadTrackMap(files, file).title;
        // Two empty titles would agree in the comparison below, so an empty one is ruled out
        // first.
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(readTrackTitle(files, file), title);
    }
}

TEST(TrackTitle, ReadFromThePropertiesAloneOrEmpty) {
    // Takes any JSON value, not just text, so that a title of the wrong type such as 7 can be
    // tried. dump(1) writes line breaks and indents, so the title reader also meets white space
    // between the members.
    auto titled = [](json title) {
        json map = minimalMap();
        map["properties"].push_back({{"name", "title"}, {"type", "string"}, {"value", title}});
        return map.dump(1);
    };
    json broken = json::parse(titled("Hill"));
    // The first side, (0, 0) to (100, 100), and the third, (100, 0) to (0, 100), meet at (50, 50).
    // The title must still be read although the shape is faulty.
    objectsOf(broken).push_back(
        polygon(20, "", "sand", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}));  // crosses itself
    // A json object cannot hold the same member twice, so the doubled "properties" is made as
    // text: the last case cuts off the closing brace and appends a second "properties" with its
    // own brace.
    json twice = json::parse(titled("First"));
    const std::string later = twice.dump();
    const struct {
        std::string text;
        const char* title;
    } cases[] = {
        {titled("Green Valley"), "Green Valley"},
        {titled("A \"quoted\" {name} [1]"), "A \"quoted\" {name} [1]"},
        {titled("Caf\u00e9"), "Caf\u00e9"},
        {broken.dump(), "Hill"},  // its race screen says what is wrong
        {titled(7), ""},
        {minimalMap().dump(), ""},
        {"", ""},
        {"[1, 2]", ""},
        {"{\"properties\": [{\"name\": \"title\", \"value\": \"Cut", ""},
        {"{\"layers\": [{\"name\": \"}\"}], \"properties\": [{\"name\": \"title\", "
         "\"value\": \"After a brace in a string\"}]}",
         "After a brace in a string"},
        {later.substr(0, later.size() - 1) +
             R"(, "properties": [{"name": "title", "value": "Last"}]})",
         "Last"},  // a member given twice counts as the whole reader takes it: the last
    };
    for (const auto& c : cases) {
        MemoryFiles files;
        files.files["tracks/t.json"] = c.text;
        // The message shows just the first 200 characters, as a case may be a whole map.
        EXPECT_EQ(readTrackTitle(files, "tracks/t.json"), c.title) << c.text.substr(0, 200);
    }
    // A missing file also gives an empty title, not an exception.
    MemoryFiles none;
    EXPECT_EQ(readTrackTitle(none, "tracks/missing.json"), "");
}

TEST(TrackMap, TurnsShapesAndStartTheWayTiledShowsThem) {
    json map = minimalMap();
    // A rectangle turned 90 degrees clockwise on screen about its top-left corner.
    objectsOf(map)[2]["rotation"] = 90;
    // The start faces right on screen: clockwise from up, so -90 in the game's terms.
    objectsOf(map)[11] = polygon(12, "", "start", {{50, 500}, {80, 500}}, "polyline");
    const TrackMap parsed = parseTrackMap(map.dump(), "t.json");
    EXPECT_NEAR(parsed.startAngle, -90, 1e-4);
    // The turned rectangle covers pixels x 20..100 and y 100..140. Its centre is pixel (60, 120),
    // which is world (6, 88).
    const TrackZone* finish = parsed.zone("finishLine");
    // Corner (100,100); width 40 now runs down the screen, height 80 to the left.
    EXPECT_NEAR(finish->centre.x, 10 - 4, 1e-4);
    EXPECT_NEAR(finish->centre.y, 90 - 2, 1e-4);
}

TEST(TrackMap, BrokenMapsAreRefusedNamingFileObjectAndProblem) {
    // breakIt spoils a fresh minimal map, and message is a part of the error that must follow.
    // Objects are picked by index, so objectsOf(m)[10] is the one the messages call object 11.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"unknown type", [](json& m) { objectsOf(m)[10]["type"] = "volcano"; },
         "object 11 in layer \"all\": unknown type \"volcano\""},
        {"two-point polygon",
         [](json& m) {
             objectsOf(m)[1] = polygon(2, "w", "asphalt", {{0, 0}, {10, 0}});
         },
         "object 2 \"w\" in layer \"all\": a polygon needs at least 3 points, this one has 2"},
        {"missing zone", [](json& m) { objectsOf(m).erase(5); },
         "has no zone named \"CheckPoint_3\""},
        {"duplicate zone", [](json& m) { objectsOf(m)[8]["name"] = "pitstop"; },
         "object 9 \"pitstop\" in layer \"all\": there is a second zone named \"pitstop\""},
        {"unknown zone name", [](json& m) { objectsOf(m)[8]["name"] = "CheckPoint_5"; },
         "a zone must be named"},
        {"self-crossing zone",
         [](json& m) {
             // The side from (100, 0) to (0, 30) cuts the diagonal from (0, 0) to (100, 100) at
             // about (23, 23).
             objectsOf(m)[9] =
                 polygon(10, "sand_1", "zone", {{0, 0}, {100, 100}, {100, 0}, {0, 30}});
         },
         "the polygon crosses itself"},
        {"zone centre outside",
         [](json& m) {
             // A thin angle, 10 pixels wide, along the top and right edges of a 100 pixel square.
             // The middle of its bounds, (50, 50), and its centre of area, about (71, 29), both
             // fall in the empty corner. Zones are built at their centre, so that point has to lie
             // inside the shape.
             objectsOf(m)[9] =
                 polygon(10, "sand_1", "zone",
                         {{0, 0}, {100, 0}, {100, 100}, {90, 100}, {90, 10}, {0, 10}});
         },
         "the zone's centre lies outside its shape"},
        {"no start", [](json& m) { objectsOf(m).erase(11); }, "has no start"},
        {"start of one point",
         [](json& m) {
             // A single point gives a position but no direction to face.
             objectsOf(m)[11] = polygon(12, "", "start", {{50, 500}}, "polyline");
         },
         "the start is a polyline of two points"},
        {"wall of one point",
         [](json& m) {
             objectsOf(m)[1] = polygon(2, "outer", "wall", {{0, 0}}, "polyline");
         },
         "a wall needs at least 2 points"},
        {"wall of two equal points",
         [](json& m) {
             // Two points are enough by count, so this gets past the check of the case before and
             // must fail on their distance.
             objectsOf(m)[1] = polygon(2, "outer", "wall", {{0, 0}, {0, 0}}, "polyline");
         },
         "object 2 \"outer\" in layer \"all\": the wall's points lie closer together than 0.005 "
         "world units"},
        {"wall loop with points closer than the physics tolerance",
         [](json& m) {
             // At 10 pixels to the world unit, a side of 0.02 pixels is 0.002 units and the
             // longest side about 0.0028, both under the 0.005 limit.
             objectsOf(m)[1] = polygon(2, "outer", "wall", {{0, 0}, {0.02, 0}, {0.02, 0.02}});
         },
         "object 2 \"outer\" in layer \"all\": the wall's points lie closer together than 0.005 "
         "world units"},
        {"tile layer",
         [](json& m) {
             m["layers"].push_back({{"type", "tilelayer"}, {"name", "tiles"}});
         },
         "layer \"tiles\" is a \"tilelayer\" layer"},
        {"no type", [](json& m) { objectsOf(m)[10]["type"] = ""; }, "has no type"},
        {"not a map", [](json& m) { m["type"] = "tileset"; }, "is not a Tiled map"},
        {"coordinate not a number", [](json& m) { objectsOf(m)[2]["x"] = "left"; },
         "\"x\" must be a number"},
        {"far away", [](json& m) { objectsOf(m)[2]["x"] = 1e12; }, "lies too far out"},
        {"bad tint",
         [](json& m) {
             objectsOf(m)[0]["properties"] = json::array({{{"name", "tint"}, {"value", "blue"}}});
         },
         "property \"tint\" must be a colour"},
        {"point in wrong kind",
         [](json& m) {
             objectsOf(m)[3] = {{"id", 4}, {"name", "CheckPoint_1"}, {"type", "zone"}, {"x", 1},
                                {"y", 1},  {"point", true}};
         },
         "a \"zone\" must be a polygon or a rectangle, not a point"},
    };
    for (const Case& c : cases) {
        // A new map for each case, so indexes and faults do not carry over from the one before.
        json map = minimalMap();
        c.breakIt(map);
        const std::string error = errorOf([&] { parseTrackMap(map.dump(), "tracks/level9.json"); });
        // The file name must open the message, while the expected text may stand anywhere after
        // it.
        EXPECT_EQ(error.rfind("tracks/level9.json: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(TrackMap, RefusesTextThatIsNoMapBeforeBuildingAnything) {
    // The brackets balance, so this is valid JSON and has to be refused for its depth. The text of
    // blanks is one byte over the size limit. Blank text is not valid JSON either, so the answer
    // "is too large" shows that the size is checked before parsing.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    const std::string huge(TrackMapLimits::kMaxFileBytes + 1, ' ');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"type\": \"map\", ", "is not valid JSON"},
        {"", "is not valid JSON"},
        {deep, "is nested too deeply"},
        {huge, "is too large"},
        {"[1, 2]", "is not a Tiled map"},
    };
    for (const auto& [text, message] : cases) {
        // clang before 16 lets no lambda capture a structured binding (the web build's).
        const std::string& input = text;
        const std::string error = errorOf([&] { parseTrackMap(input, "tracks/x.json"); });
        EXPECT_NE(error.find("tracks/x.json: " + message), std::string::npos) << error;
    }
    // No file is added, so the read fails, and the reason given by MemoryFiles must appear in
    // brackets after the path.
    MemoryFiles files;
    EXPECT_EQ(errorOf([&] { loadTrackMap(files, "tracks/level3.json"); }),
              "tracks/level3.json: cannot be read (no such file)");
}

// An engine with a track kept in memory. files and audio stand before engine because it is given
// their addresses: members are destroyed in reverse order, so both outlive it. The "track" builder
// captures this, so a Stage must stay where it was made.
struct Stage {
    MemoryFiles files;
    engine::SilentAudio audio;
    engine::Engine engine{engine::Services{.files = &files, .audio = &audio}};
    // Holds default values until the "track" screen is loaded, as its builder is what fills it in.
    TrackLayout layout;

    Stage() {
        engine.notices().setEcho(false);
        files.files["tracks/test.json"] = minimalMap().dump();
        engine.registerScreen("before", [](engine::Screen&) {});
        engine.registerScreen("track", [this](engine::Screen& s) {
            // The text is read when the screen loads, not when it is registered, so a test can
            // still replace the file after making the Stage.
            layout = buildTrack(s, files, "tracks/test.json");
        });
    }
};

TEST(TrackBuilder, BuildsZonesAtTheirCentresWithTheirComponents) {
    Stage stage;
    ASSERT_TRUE(stage.engine.loadScreenNow("track"));
    EXPECT_FLOAT_EQ(stage.layout.cameraZoom, 2);
    // Zoom and visible height are inverse: the minimal map's zoom of 2 shows half the standard
    // height.
    EXPECT_FLOAT_EQ(stage.layout.viewHeight(), TrackLayout::kStandardViewHeight / 2);
    EXPECT_EQ(stage.layout.racingLine.size(), 3u);
    // The components a zone must have. A false is checked as strictly as a true, so a zone with
    // one component too many fails as well. pitstop counts as a gate: it carries the same
    // finsh_line component as the finish line and the checkpoints.
    struct Expect {
        const char* name;
        bool gate, damage, sand;
    };
    for (const Expect& e : std::vector<Expect>{{"finishLine", true, false, false},
                                               {"CheckPoint_4", true, false, false},
                                               {"pitstop", true, false, false},
                                               {"damage_1", false, true, false},
                                               {"sand_1", false, false, true}}) {
        engine::GameObject* zone = stage.engine.find(e.name);
        ASSERT_NE(zone, nullptr) << e.name;
        EXPECT_EQ(zone->getComponent<finsh_line>() != nullptr, e.gate) << e.name;
        EXPECT_EQ(zone->getComponent<IncurrDamage>() != nullptr, e.damage) << e.name;
        EXPECT_EQ(zone->getComponent<in_sand>() != nullptr, e.sand) << e.name;
        auto* collider = zone->getComponent<engine::PolygonCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger());
    }
    EXPECT_FLOAT_EQ(stage.engine.find("finishLine")->position().x, 12);
    EXPECT_FLOAT_EQ(stage.engine.find("finishLine")->position().y, 86);
}

TEST(TrackBuilder, ABodyPutAtAZoneCentreIsInsideIt) {
    Stage stage;
    ASSERT_TRUE(stage.engine.loadScreenNow("track"));
    // A small probe that records what it enters.
    struct Probe : engine::Component {
        // Names of the zones entered, in order and with repeats kept, so the size check below also
        // catches a zone reported twice.
        std::vector<std::string> entered;
        void onZoneEnter(const engine::ZoneEvent& e) override { entered.push_back(e.zone->name()); }
    };
    auto& probe = stage.engine.activeScreen()->createObject("probe");
    probe.setPosition(stage.engine.find("CheckPoint_2")->position());
    probe.addComponent<engine::RigidBody>();
    // A square 0.4 world units wide. The zone is 40 by 80 pixels, or 4 by 8 units, so the probe
    // lies wholly inside it and well clear of the neighbouring zones.
    probe.addComponent<engine::PolygonCollider>(std::vector<std::vector<engine::Vec2>>{
        {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}}});
    auto& seen = probe.addComponent<Probe>();
    // A single frame has to be enough for the zone to be reported, although the probe did not move
    // in from outside.
    stage.engine.frame(0.02f);
    ASSERT_EQ(seen.entered.size(), 1u);
    EXPECT_EQ(seen.entered[0], "CheckPoint_2");
}

TEST(TrackBuilder, ABrokenTrackKeepsThePlayerWhereTheyWere) {
    Stage stage;
    // Loads a good screen first, so that there is one to stay on when the next load fails.
    ASSERT_TRUE(stage.engine.loadScreenNow("before"));
    stage.files.files["tracks/test.json"] = "{ not json";
    // A track that cannot be read comes back as false plus a notice, not as an exception leaving
    // the engine. The active screen must be the same as before.
    EXPECT_FALSE(stage.engine.loadScreenNow("track"));
    EXPECT_EQ(stage.engine.activeScreenName(), "before");
    ASSERT_FALSE(stage.engine.notices().history().empty());
    EXPECT_EQ(
        stage.engine.notices().history().back().rfind("tracks/test.json: is not valid JSON", 0),
        0u);
}

}  // namespace

namespace {

// Walls the physics engine would choke on (an overflowed pair count at the first step) or
// take seconds over are refused by name while reading, before anything is built; the
// shipped tracks lie far inside the same limits.
TEST(TrackMapCost, ATrackTooCostlyForThePhysicsIsRefusedBeforeItIsBuilt) {
    // Adds level walls whose points lie 20 pixels apart, so n points make n - 1 segments.
    // Unstacked walls are 20 pixels apart down the map, while stacked ones all lie on y = 500, one
    // over the other.
    auto wallsOf = [](int walls, int points, bool stacked) {
        json map = minimalMap();
        for (int w = 0; w < walls; ++w) {
            std::vector<std::pair<double, double>> line;
            for (int i = 0; i < points; ++i)
                line.emplace_back(10 + i * 20, stacked ? 500 : 10 + w * 20);
            objectsOf(map).push_back(polygon(100 + w, "maze", "wall", line, "polyline"));
        }
        return map.dump();
    };
    // 32 walls of 1000 segments make 32000, and the four sides of the outer wall bring the total
    // to 32004, just over the limit. The accepted map further down has 30 such walls, 30004
    // segments.
    EXPECT_NE(errorOf([&] {
                  parseTrackMap(wallsOf(32, 1001, false), "tracks/heavy.json");
              }).find("tracks/heavy.json: its walls have more than 32000 segments in all"),
              std::string::npos);
    // 40 walls of 299 segments are 11960, far below the limit on segments, so this map has to be
    // refused for its overlaps.
    EXPECT_NE(errorOf([&] {
                  parseTrackMap(wallsOf(40, 300, true), "tracks/piled.json");
              }).find("tracks/piled.json: its walls and zones lie over each other too much"),
              std::string::npos);
    // Just inside both limits: it reads.
    EXPECT_EQ(errorOf([&] { parseTrackMap(wallsOf(30, 1001, false), "tracks/fine.json"); }),
              "(no error)");

    engine::DirectoryFileSystem files(SIDEWAYS_ASSET_DIR);
    for (int level = 1; level <= 16; ++level) {
        const TrackMap map = loadTrackMap(files, "tracks/level" + std::to_string(level) + ".json");
        const trackgeom::PhysicsCost cost =
            trackgeom::physicsCost(map, TrackMapLimits::kMaxOverlappingPairs);
        // The factor of 8 asks for a wide margin and not just a pass: with a limit of 32000
        // segments, a shipped track must have fewer than 4000.
        EXPECT_LT(cost.wallSegments * 8, TrackMapLimits::kMaxWallSegments) << level;
        EXPECT_LT(cost.overlappingPairs * 8, TrackMapLimits::kMaxOverlappingPairs) << level;
    }
}

// The compact form the web page downloads: whole hundredths, each point as a step.
json hundredths(const std::vector<std::pair<double, double>>& pts) {
    json steps = json::array();
    // The first step is taken from (0, 0). The points (0, 0), (17.9, -5.86), (1000, 0.01) become
    // the steps 0, 0, 1790, -586, 98210, 587.
    long long px = 0, py = 0;
    for (auto [x, y] : pts) {
        // Rounds instead of cutting, because a product such as 17.9 * 100 may land just below the
        // whole number. The steps are differences of rounded positions, so rounding errors do not
        // add up along the outline.
        const long long hx = std::llround(x * 100), hy = std::llround(y * 100);
        steps.push_back(hx - px);
        steps.push_back(hy - py);
        px = hx;
        py = hy;
    }
    return {{"hundredths", steps}};
}

TEST(TrackMap, TheCompactFormReadsBitForBitAsTheTiledForm) {
    const std::vector<std::pair<double, double>> outline = {
        {0, 0}, {17.9, -5.86}, {1000, 0.01}, {999.99, 1000}, {-59.13, 999.7}, {0.03, 0.07}};
    json tiled = minimalMap();
    objectsOf(tiled)[1] = polygon(2, "outer", "wall", outline);
    // The two maps differ in the wall's point list alone, so a difference in the result must come
    // from how that list is read.
    json compact = tiled;
    objectsOf(compact)[1]["polygon"] = hundredths(outline);
    const TrackMap a = parseTrackMap(tiled.dump(), "t.json");
    const TrackMap b = parseTrackMap(compact.dump(), "t.json");
    ASSERT_EQ(a.walls.size(), 1u);
    ASSERT_EQ(b.walls.size(), 1u);
    // Equal sizes must be certain first, as the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(a.walls[0].points.size(), b.walls[0].points.size());
    for (std::size_t i = 0; i < a.walls[0].points.size(); ++i) {
        // EXPECT_EQ allows no tolerance, unlike EXPECT_FLOAT_EQ. Most of the outline's decimals
        // have no exact binary form, so both readings must arrive at the same rounded value.
        EXPECT_EQ(a.walls[0].points[i].x, b.walls[0].points[i].x) << "point " << i;
        EXPECT_EQ(a.walls[0].points[i].y, b.walls[0].points[i].y) << "point " << i;
    }
}

TEST(TrackMap, ABrokenCompactShapeIsRefusedByName) {
    // The shapes fail in different ways: an odd count that leaves an x without its y, text in
    // place of the list, no "hundredths" member at all, a fraction, and a number written as text.
    const std::vector<std::pair<json, std::string>> cases = {
        {{{"hundredths", {1, 2, 3}}}, "must be a list of x, y steps"},
        {{{"hundredths", "1 2"}}, "must be a list of x, y steps"},
        {json::object(), "must be a list of x, y steps"},
        {{{"hundredths", {1, 2.5}}}, "must be whole numbers"},
        {{{"hundredths", {1, "2"}}}, "must be whole numbers"},
    };
    for (const auto& c : cases) {
        json map = minimalMap();
        // Replaces the outer wall's list of points by an object, the form that hundredths()
        // writes. The message must still name the file, the object and its layer.
        objectsOf(map)[1]["polygon"] = c.first;
        const std::string error = errorOf([&] { parseTrackMap(map.dump(), "tracks/level2.json"); });
        EXPECT_NE(
            error.find(
                "tracks/level2.json: object 2 \"outer\" in layer \"all\": its \"hundredths\" " +
                c.second),
            std::string::npos)
            << error;
    }
}

}  // namespace
