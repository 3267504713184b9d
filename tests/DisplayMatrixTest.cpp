// Every screen and race panel laid out on phones, tablets and monitors, checked from the
// runner's objects answers: targets a thumb can hit, text a player can read, nothing on
// top of anything else and nothing cut by the screen's edge.
//
// What the layout still gets wrong is listed in fixtures/layout-faults.txt: a fault not on
// the list fails the test, and so does a listed fault that no longer happens (strike it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessDisplay.h"
#include "race/CarController.h"
#include "state/passingData.h"

namespace {

using nlohmann::json;

struct Display {
    const char* name;
    int width;
    int height;
    float dpi;
};

const Display kDisplays[] = {
    {"1136x640@326", 1136, 640, 326},   {"1170x540@400", 1170, 540, 400},
    {"2400x1080@400", 2400, 1080, 400}, {"2340x1080@480", 2340, 1080, 480},
    {"2048x1536@264", 2048, 1536, 264}, {"1024x768@132", 1024, 768, 132},
    {"1280x720@96", 1280, 720, 96},     {"1920x1080@96", 1920, 1080, 96},
    {"2560x1080@96", 2560, 1080, 96},   {"3840x2160@160", 3840, 2160, 160},
};

constexpr float kLeastTargetMm = 9.0f;
constexpr float kLeastTextMm = 2.0f;
// A display this small across is held in the hand: its text must be readable there.
constexpr float kPhoneDiagonalInches = 8.0f;
// DejaVu Sans, the game's face: an average glyph's advance and a line's height per em.
constexpr float kAdvancePerEm = 0.6f;
constexpr float kBoldAdvancePerEm = 0.66f;
constexpr float kLinePerEm = 1.16f;

struct Box {
    float x, y, w, h;
    static Box of(const json& r) { return {r[0], r[1], r[2], r[3]}; }
    bool overlaps(const Box& o, float slack) const {
        return x + slack < o.x + o.w && o.x + slack < x + w && y + slack < o.y + o.h &&
               o.y + slack < y + h;
    }
    bool within(float W, float H, float slack) const {
        return x >= -slack && y >= -slack && x + w <= W + slack && y + h <= H + slack;
    }
    bool outside(float W, float H) const { return x >= W || y >= H || x + w <= 0 || y + h <= 0; }
    Box cut(const Box& c) const {
        const float l = std::max(x, c.x), t = std::max(y, c.y);
        const float r = std::min(x + w, c.x + c.w), b = std::min(y + h, c.y + c.h);
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
};

std::string longestLine(const std::string& text, int& lines) {
    std::string longest, line;
    std::istringstream in(text);
    lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        if (line.size() > longest.size()) longest = line;
    }
    return longest;
}

// Characters, not bytes: "…" or "é" is one glyph.
float glyphs(const std::string& s) {
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool inside(const json& o, const std::string& ancestor) {
    std::istringstream path(o.value("path", ""));
    std::string part;
    while (std::getline(path, part, '/'))
        if (part == ancestor) return true;
    return false;
}

bool related(const json& a, const json& b) {
    return inside(a, b["name"]) || inside(b, a["name"]);
}

// The rules over one objects answer; each fault one line.
std::vector<std::string> faultsIn(const json& objects, const Display& d, const std::string& state) {
    std::vector<std::string> faults;
    const float W = static_cast<float>(d.width), H = static_cast<float>(d.height);
    const float pxPerMm = d.dpi / 25.4f;
    const bool phone = std::hypot(W, H) / d.dpi < kPhoneDiagonalInches;
    auto fault = [&](const std::string& what) {
        faults.push_back(std::string(d.name) + " " + state + ": " + what);
    };

    const auto& list = objects["objects"];
    // What the player sees of each object: the window and its scroll area let only so much show.
    std::vector<Box> seen;
    std::vector<bool> shown;
    for (const json& o : list) {
        Box b = Box::of(o["rect"]);
        if (o.contains("clip")) b = b.cut(Box::of(o["clip"]));
        seen.push_back(b);
        shown.push_back(b.w > 0.5f && b.h > 0.5f && !b.outside(W, H));
    }
    // Covered by a modal layer drawn later (one over the whole window): out of reach and out
    // of sight by design. What a smaller blocker (the advert banner) covers is a fault.
    std::vector<bool> covered(list.size(), false);
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (!list[k].value("blocker", false) || !shown[k]) continue;
        const bool modal = seen[k].w >= W - 1.0f && seen[k].h >= H - 1.0f;
        for (std::size_t i = 0; i < k; ++i) {
            if (covered[i] || !shown[i] || !seen[i].overlaps(seen[k], 1.0f) ||
                related(list[i], list[k]))
                continue;
            if (modal)
                covered[i] = true;
            else if (list[i].contains("control") || list[i].contains("fontSize"))
                fault(std::string(list[i]["name"]) + " is under " + std::string(list[k]["name"]));
        }
    }

    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& o = list[i];
        if (!shown[i] || covered[i]) continue;
        const std::string name = o["name"];
        const Box r = Box::of(o["rect"]);
        const bool control = o.contains("control") && !o.value("blocker", false);
        if (control && o["control"] == "button" &&
            std::min(r.w, r.h) < kLeastTargetMm * pxPerMm - 0.5f) {
            std::ostringstream s;
            s.precision(2);
            s << std::fixed << name << " is " << std::min(r.w, r.h) / pxPerMm << " mm across";
            fault(s.str());
        }
        // Cut by the screen's edge (a scroll area may cut its own cards; backdrops are the screen).
        if (!o.contains("clip") && !r.within(W, H, 1.0f))
            fault(name + " is cut by the screen's edge");
        if (o.contains("text") && o.contains("fontSize")) {
            int lines = 0;
            const std::string longest = longestLine(o["text"], lines);
            const float em = o["fontSize"];
            const float wide =
                glyphs(longest) * em * (o.value("bold", false) ? kBoldAdvancePerEm : kAdvancePerEm);
            // Too long for its box, the text is drawn smaller to fit across.
            const float drawn = em * std::min(1.0f, wide > 0.0f ? r.w / wide : 1.0f);
            if (phone && drawn < kLeastTextMm * pxPerMm - 0.25f) {
                std::ostringstream s;
                s.precision(2);
                s << std::fixed << name << " text is " << drawn / pxPerMm << " mm high";
                fault(s.str());
            }
            if (static_cast<float>(lines) * drawn * kLinePerEm > r.h * 1.1f + 2.0f)
                fault(name + " text overflows its box");
        }
    }
    // Nothing on top of a control or of a text but what lies in it.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!shown[i] || covered[i]) continue;
        const json& a = list[i];
        const bool aControl = a.contains("control") && !a.value("blocker", false);
        const bool aText = a.contains("text") && a.contains("fontSize");
        if (!aControl && !aText) continue;
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (!shown[j] || covered[j]) continue;
            const json& b = list[j];
            const bool bControl = b.contains("control") && !b.value("blocker", false);
            const bool bText = b.contains("text") && b.contains("fontSize");
            if (!bControl && !bText) continue;
            if (related(a, b)) continue;
            // A scroller's cards slide under the strip's own ends by design.
            if (a.value("control", "") == "scroller" && b.contains("clip")) continue;
            if (b.value("control", "") == "scroller" && a.contains("clip")) continue;
            if (seen[i].overlaps(seen[j], 1.0f))
                fault(std::string(a["name"]) + " overlaps " + std::string(b["name"]));
        }
    }
    return faults;
}

class DisplayRun {
  public:
    explicit DisplayRun(const Display& d)
        : display_(static_cast<float>(d.width), static_cast<float>(d.height), d.dpi),
          game_(options()) {
        passingData::resetForTests();
        game_.engine().setRenderer(&display_);
        game_.start();
        run("frames 2");
    }
    ~DisplayRun() {
        game_.engine().setRenderer(nullptr);
        passingData::resetForTests();
    }
    json run(const std::string& line) { return game_.runner().command(line); }
    Game& game() { return game_; }
    CarController& car() { return *CarController::find(game_.engine()); }

  private:
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    engine::HeadlessDisplay display_;
    Game game_;
};

std::set<std::string> knownFaults() {
    std::set<std::string> known;
    std::ifstream in(std::string(SIDEWAYS_TEST_FIXTURES) + "/layout-faults.txt");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') known.insert(line);
    return known;
}

TEST(DisplayMatrix, EveryScreenAndPanelHoldsOnEveryDisplay) {
    std::vector<std::string> faults;
    int states = 0;
    for (const Display& d : kDisplays) {
        auto check = [&](DisplayRun& r, const std::string& state) {
            const json answer = r.run("objects");
            ASSERT_TRUE(answer.contains("objects")) << answer;
            ++states;
            for (auto& f : faultsIn(answer, d, state)) faults.push_back(f);
        };
        {
            DisplayRun r(d);
            check(r, "garage");
            // The sound switch has a place on every display, and works there.
            r.run("click soundToggle");
            EXPECT_EQ(r.run("show soundToggle")["text"], "Sound: Off") << d.name;
            r.run("click soundToggle");
            r.run("click Settings_Clicked");  // cash to see every price as affordable
            r.run("load Level_Select");
            r.run("seconds 3");
            check(r, "tracks");
            r.run("click btleft");
            r.run("seconds 6");  // the page's slide comes to rest
            check(r, "how-to-play");
            // The shop as a player reaches it: a car bought in the garage, then its upgrades.
            r.run("load Home_Screen");
            r.run("frames 2");
            r.run("click raceButton");
            r.run("click upgradeButton");
            r.run("frames 2");
            EXPECT_EQ(r.run("screen")["screen"], "upgrade_car") << d.name;
            check(r, "upgrades");
        }
        {
            DisplayRun r(d);
            r.run("load Level 1");
            r.run("frames 30");
            check(r, "countdown");
            r.run("seconds 4.1");
            check(r, "race");
            r.run("click PauseClicked");
            check(r, "pause");
            r.run("click ResumeClicked");
            for (const char* zone :
                 {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"}) {
                r.car().lapstodo = 1;
                const json at = r.run(std::string("show ") + zone);
                r.run("place " + at["x"].dump() + " " + at["y"].dump() + " 0");
                r.run("frames 2");
            }
            r.run("seconds 3");
            check(r, "results");
            r.run("advert load");
            r.run("frames 2");
            check(r, "results-banner");
            r.run("click doubleButton");
            r.run("frames 2");
            check(r, "video");
        }
        {
            DisplayRun r(d);
            r.run("load Level 1");
            r.run("seconds 4.1");
            r.car().Damage = 0.1f;
            CarController::IncurrDamage(r.game().engine());
            r.run("seconds 3.5");
            check(r, "wreck");
            // A wreck asks for a banner too.
            r.run("advert load");
            r.run("frames 2");
            EXPECT_EQ(r.run("show advertBanner").value("active", false), true) << d.name;
            check(r, "wreck-banner");
        }
    }
    EXPECT_EQ(states, 12 * static_cast<int>(std::size(kDisplays)));

    const std::set<std::string> known = knownFaults();
    std::set<std::string> found(faults.begin(), faults.end());
    for (const std::string& f : found)
        if (known.count(f) == 0) ADD_FAILURE() << "new layout fault: " << f;
    for (const std::string& k : known)
        if (found.count(k) == 0)
            ADD_FAILURE() << "listed fault no longer happens (strike it): " << k;
    // The whole list, for the layout's to-do.
    if (const char* out = std::getenv("SIDEWAYS_LAYOUT_FAULTS")) {
        std::ofstream file(out);
        for (const std::string& f : found) file << f << "\n";
    }
}

// A window resized or a phone turned: a menu is laid out again for the new shape, as it is
// and where the player was on it; a race goes on with the layout it was built with.
TEST(DisplayMatrix, MenusFollowAWindowThatChangesSize) {
    const Display from = kDisplays[6];  // 1280x720@96
    const Display to = kDisplays[1];    // 1170x540@400
    DisplayRun r(from);
    const std::string turn = std::string("display ") + to.name;

    // The garage, its strip moved on two cars.
    const json first = r.run("show raceButton")["text"];
    r.run("drag scrollpanel -700");
    r.run("seconds 2");
    const json car = r.run("show raceButton")["text"];
    ASSERT_NE(car, first);
    json answer = r.run(turn);
    EXPECT_EQ(answer["screen"], "Home_Screen") << answer;
    EXPECT_EQ(answer["laidOutFor"], json::array({to.width, to.height, to.dpi})) << answer;
    EXPECT_EQ(r.run("show raceButton")["text"], car);
    EXPECT_EQ(faultsIn(r.run("objects"), to, "garage turned"), std::vector<std::string>{});

    // The help page stays in place, laid out for the new shape.
    r.run("load Level_Select");
    r.run("click btleft");
    r.run("seconds 6");
    answer = r.run(std::string("display ") + from.name);
    EXPECT_EQ(answer["laidOutFor"], json::array({from.width, from.height, from.dpi})) << answer;
    EXPECT_EQ(r.run("show obj2")["x"], r.run("show slide_center")["x"]);
    EXPECT_EQ(faultsIn(r.run("objects"), from, "how-to-play turned"), std::vector<std::string>{});

    // A race is not started again: its clock and car go on.
    r.run("load Level 1");
    r.run("seconds 5");
    const json before = r.run("car");
    answer = r.run(turn);
    EXPECT_EQ(answer["screen"], "Level 1");
    EXPECT_EQ(answer["laidOutFor"], json::array({from.width, from.height, from.dpi})) << answer;
    const json after = r.run("car");
    EXPECT_TRUE(after["fields"]["Game_Playing"].get<bool>());
    EXPECT_EQ(after["fields"]["lapcount"], before["fields"]["lapcount"]);
    EXPECT_GT(after["fields"]["raceElapsed"].get<double>(),
              before["fields"]["raceElapsed"].get<double>());
    EXPECT_NE(r.run("show track_time")["text"], "Time: 00:00:00");

    EXPECT_TRUE(r.run("display 100x100@96").contains("error"));
}

}  // namespace

// The figures read as gauges, not stubs, however large the readable text makes their
// captions, and lie under or beside their texts, never on them: in the garage the first
// car's Speed bar (38 of the best car's 65) spans a fifth of its panel at least, in the
// shop 10 mm at least.
TEST(DisplayMatrix, TheFiguresBarsReadAsGaugesOnEveryDisplay) {
    auto checkBars = [](DisplayRun& r, const Display& d, std::initializer_list<const char*> bars,
                        float leastSpeedBar) {
        for (const char* bar : bars) {
            const std::string name = bar;
            const Box b = Box::of(r.run("show " + name)["rect"]);
            const Box caption = Box::of(r.run("show " + name + "Caption")["rect"]);
            const Box figure = Box::of(r.run("show " + name + "Figure")["rect"]);
            EXPECT_FALSE(b.overlaps(caption, 1.0f)) << d.name << " " << bar;
            EXPECT_FALSE(b.overlaps(figure, 1.0f)) << d.name << " " << bar;
            if (name == "speedBar") {
                EXPECT_GE(b.w, leastSpeedBar) << d.name;
            }
        }
    };
    for (const Display& d : kDisplays) {
        DisplayRun r(d);
        checkBars(r, d, {"speedBar", "accelBar", "tractBar", "damageBar"},
                  Box::of(r.run("show stats")["rect"]).w / 5.0f);
        r.run("click Settings_Clicked");
        r.run("click raceButton");  // the first car bought, its shop open
        r.run("click upgradeButton");
        r.run("frames 2");
        ASSERT_EQ(r.run("screen")["screen"], "upgrade_car") << d.name;
        checkBars(r, d, {"speedBar", "handlingBar", "tractBar", "damageBar"},
                  10.0f * d.dpi / 25.4f);
    }
}
