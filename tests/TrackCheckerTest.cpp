// The track checker on the shipped tracks, and on track 1 broken in the ways a designer
// might break a track.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/headless/DirectoryFileSystem.h"
#include "screens/TrackChecker.h"
#include "screens/TrackMap.h"

namespace {

using nlohmann::json;

const std::string kAssets = SIDEWAYS_ASSET_DIR;

json loadJson(const std::string& path) {
    // A file that cannot be opened leaves the text empty, and json::parse throws on that, so a
    // wrong path ends the test instead of giving an empty map.
    std::ifstream in(kAssets + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Every object of the map, wherever it sits among the layers.
void forObjects(json& map, const std::function<void(json&)>& f) {
    for (auto& layer : map["layers"])
        if (layer.contains("objects"))
            for (auto& o : layer["objects"]) f(o);
}

// Returns the first object of that name in layer order, or null. The pointer leads into the map
// itself, so edits through it change the map, and it must not be used after objects are added to
// or erased from that list. The cases below dereference it unchecked, so their names must exist in
// track 1.
json* named(json& map, const std::string& name) {
    json* found = nullptr;
    forObjects(map, [&](json& o) {
        if (o["name"] == name && found == nullptr) found = &o;
    });
    return found;
}

// Removes the first object of that name and leaves the map as it is when there is none. Returning
// at once matters: the erase invalidates the iterator the loop would go on with.
void erase(json& map, const std::string& name) {
    for (auto& layer : map["layers"])
        if (layer.contains("objects")) {
            auto& list = layer["objects"];
            for (auto it = list.begin(); it != list.end(); ++it)
                if ((*it)["name"] == name) {
                    list.erase(it);
                    return;
                }
        }
}

TEST(TrackChecker, EveryShippedTrackIsSound) {
    engine::DirectoryFileSystem files(kAssets);
    for (int level = 1; level <= 16; ++level) {
        const TrackCheck result =
            TrackChecker::checkFile(files, "tracks/level" + std::to_string(level) + ".json");
        EXPECT_TRUE(result.ok()) << result.file << ":\n"
                                 << ::testing::PrintToString(result.problems);
    }
}

TEST(TrackChecker, FindsTheFaultsThatSpoilARace) {
    // breakIt damages a copy of track 1, and problem is a piece of text that at least one reported
    // problem must then contain.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"outer barrier gone", [](json& m) { erase(m, "right barrier"); },
         "the walls: are not closed"},
        {"inner barrier gone", [](json& m) { erase(m, "left barrier"); },
         "that passes no gate: a car can cut the lap"},
        {"gap in a barrier",
         [](json& m) {
             // Takes out the six points 40 to 45 and turns the closed polygon into an open
             // polyline. Both steps are needed: a polygon with fewer points would just close
             // straight across the gap.
             json& wall = *named(m, "right barrier");
             json points = wall["polygon"];
             points.erase(points.begin() + 40, points.begin() + 46);
             wall.erase("polygon");
             wall["polyline"] = points;
         },
         "the walls: are not closed"},
        {"checkpoints swapped",
         [](json& m) {
             (*named(m, "CheckPoint_2"))["name"] = "swap";
             (*named(m, "CheckPoint_3"))["name"] = "CheckPoint_2";
             (*named(m, "swap"))["name"] = "CheckPoint_3";
         },
         "meets the gates in the order finishLine, CheckPoint_1, CheckPoint_3, CheckPoint_2, "
         "CheckPoint_4"},
        {"checkpoint across half the road",
         [](json& m) {
             json& cp = *named(m, "CheckPoint_2");
             // Keep the half of the gate on the racing line's side (its points run along
             // one wall and back along the other) and close it across the middle.
             const json pts = cp["polygon"];
             // With n = 8 the new outline is mid(0, 7), mid(3, 4), then points 4 to 7. Each
             // midpoint lies next to the kept point it was made from, so the outline closes
             // without crossing itself.
             const std::size_t n = pts.size();
             auto mid = [&](std::size_t a, std::size_t b) {
                 return json{{"x", (pts[a]["x"].get<double>() + pts[b]["x"].get<double>()) / 2},
                             {"y", (pts[a]["y"].get<double>() + pts[b]["y"].get<double>()) / 2}};
             };
             json half = json::array({mid(0, n - 1), mid(n / 2 - 1, n / 2)});
             for (std::size_t i = n / 2; i < n; ++i) half.push_back(pts[i]);
             cp["polygon"] = half;
         },
         "a car can cut the lap"},
        {"start facing backwards",
         [](json& m) {
             // The polyline is relative to the object's own position, so negating its second
             // point, say (30, -40) to (-30, 40), turns the direction round while the start stays
             // where it is.
             json& s = *named(m, "start");
             s["polyline"][1]["x"] = -s["polyline"][1]["x"].get<double>();
             s["polyline"][1]["y"] = -s["polyline"][1]["y"].get<double>();
         },
         "the start: does not face the way of the lap"},
        {"start past the finish line",
         [](json& m) {
             json& line = *named(m, "racing line");
             json& s = *named(m, "start");
             // Points 8 and 9 of the racing line are relative to the line's own position, which is
             // added to place the start. The direction q - p needs no such offset, as it cancels
             // out. The start still faces along the line, so its place is what is wrong.
             const json p = line["polygon"][8], q = line["polygon"][9];
             const double x = line["x"].get<double>() + p["x"].get<double>(),
                          y = line["y"].get<double>() + p["y"].get<double>();
             s["x"] = x;
             s["y"] = y;
             s["polyline"][1] = {{"x", q["x"].get<double>() - p["x"].get<double>()},
                                 {"y", q["y"].get<double>() - p["y"].get<double>()}};
         },
         "the start: is not behind the finish line"},
        {"damage zone out in the grass",
         [](json& m) {
             json& z = *named(m, "damage_1");
             z["x"] = 20;
             z["y"] = 20;
         },
         "\"damage_1\" in layer \"zones\": cannot be reached by the car"},
    };
    // Parsed once and copied for each case, so the faults do not pile up.
    const json original = loadJson("tracks/level1.json");
    {
        // The unbroken map must be free of problems first. Otherwise a problem found below might
        // have been there before the case broke anything.
        const TrackCheck sound =
            TrackChecker::check(parseTrackMap(original.dump(), "tracks/level1.json"));
        ASSERT_TRUE(sound.ok()) << ::testing::PrintToString(sound.problems);
    }
    for (const Case& c : cases) {
        json map = original;
        c.breakIt(map);
        const TrackCheck result =
            TrackChecker::check(parseTrackMap(map.dump(), "tracks/level1.json"));
        // One fault may cause several problems, so the expected one may be anywhere in the list
        // and others beside it are accepted.
        bool found = false;
        for (const auto& p : result.problems)
            found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << ::testing::PrintToString(result.problems);
        for (const auto& p : result.problems)
            EXPECT_EQ(p.rfind("tracks/level1.json: ", 0), 0u) << p;
    }
}

// A wall that collapses to a point would vanish from the physics world: the checker names
// it, both on a map read from a file and on one put together in code.
TEST(TrackChecker, AWallWhosePointsCollapseIsNamed) {
    json map = loadJson("tracks/level1.json");
    json& wall = *named(map, "right barrier");
    const json first = wall["polygon"][0];
    // Three copies of one point still satisfy a count of points, so the refusal has to come from
    // the distance between them.
    wall["polygon"] = json::array({first, first, first});
    std::string error;
    try {
        parseTrackMap(map.dump(), "tracks/level1.json");
    } catch (const std::exception& e) {
        // Without an exception error stays empty, and the searches below fail.
        error = e.what();
    }
    EXPECT_NE(error.find("tracks/level1.json: "), std::string::npos) << error;
    EXPECT_NE(error.find("\"right barrier\""), std::string::npos) << error;
    EXPECT_NE(error.find("closer together than 0.005 world units"), std::string::npos) << error;

    // Starts from a sound map and collapses the wall afterwards, since the reader would refuse it
    // as above. The two points are 0.001 apart, under the 0.005 limit, and loop is cleared because
    // two points enclose nothing.
    TrackMap built = parseTrackMap(loadJson("tracks/level1.json").dump(), "tracks/level1.json");
    built.walls[0].points = {built.walls[0].points[0],
                             built.walls[0].points[0] + engine::Vec2{0.001f, 0}};
    built.walls[0].loop = false;
    const TrackCheck result = TrackChecker::check(built);
    ASSERT_FALSE(result.problems.empty());
    EXPECT_EQ(result.problems[0],
              "tracks/level1.json: " + built.walls[0].label +
                  ": the wall's points lie closer together than 0.005 world units, so fewer than "
                  "two distinct points are left and the wall would not stop a car");
}

TEST(TrackChecker, AFileThatDoesNotReadIsOneProblem) {
    engine::DirectoryFileSystem files(kAssets);
    // checkFile turns a failed read into a problem in its result, where a caller might expect an
    // exception.
    const TrackCheck result = TrackChecker::checkFile(files, "tracks/level99.json");
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].rfind("tracks/level99.json: cannot be read", 0), 0u);
}

}  // namespace
