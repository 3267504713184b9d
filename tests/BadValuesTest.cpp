// A good store holding bad values (edited by hand, written by another version, or damaged
// in a way that keeps the file sound): every screen loads, nothing crashes, and a value
// that does not parse in its key's encoding reads as the key's default.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoredValue.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "state/ProgressKeys.h"
#include "state/passingData.h"

namespace {

using engine::StoredValue;

enum class Encoding { Int, Truth, Decimal, Float, Time };

struct Key {
    std::string name;
    Encoding encoding;
};

// Every key of the saved progress with its encoding; both float encodings read alike.
std::vector<Key> everyKey() {
    std::vector<Key> keys = {
        {ProgressKeys::cash(), Encoding::Float},
        {ProgressKeys::stars(), Encoding::Int},
        {ProgressKeys::lastCarSelectPosition(), Encoding::Float},
        {ProgressKeys::lastCarUsed(), Encoding::Decimal},
        {ProgressKeys::lastLevelUsed(), Encoding::Decimal},
        {ProgressKeys::check(), Encoding::Truth},
        {ProgressKeys::check1(), Encoding::Truth},
        {ProgressKeys::check2(), Encoding::Truth},
        {ProgressKeys::count(), Encoding::Int},
    };
    for (int i = 0; i < 8; ++i) {
        for (auto key : {ProgressKeys::carSpeed(i), ProgressKeys::carAcceleration(i),
                         ProgressKeys::carTraction(i), ProgressKeys::carDamage(i)})
            keys.push_back({key, Encoding::Int});
        keys.push_back({ProgressKeys::carUnlocked(i), Encoding::Truth});
        for (auto key : {ProgressKeys::carEngineLevel(i), ProgressKeys::carHandlingLevel(i),
                         ProgressKeys::carTractionLevel(i), ProgressKeys::carDamageLevel(i)})
            keys.push_back({key, Encoding::Decimal});
    }
    for (int n = 0; n < 16; ++n) {
        keys.push_back({ProgressKeys::levelBestLapTime(n), Encoding::Time});
        keys.push_back({ProgressKeys::levelBestTrackTime(n), Encoding::Time});
        keys.push_back({ProgressKeys::levelUnlocked(n), Encoding::Truth});
        keys.push_back({ProgressKeys::levelBestDriftScore(n), Encoding::Int});
        for (int star = 1; star <= 3; ++star)
            keys.push_back({ProgressKeys::levelStar(n, star), Encoding::Truth});
    }
    return keys;
}

// A bad value and the encodings it is a valid text of. An integer entry parses in integer
// keys only; a text entry never does.
struct BadValue {
    StoredValue value;
    bool truth = false, decimal = false, number = false, time = false;

    bool parsesAs(Encoding e) const {
        if (std::holds_alternative<int>(value)) return e == Encoding::Int;
        switch (e) {
            case Encoding::Int:
                return false;
            case Encoding::Truth:
                return truth;
            case Encoding::Decimal:
                return decimal;
            case Encoding::Float:
                return number;
            case Encoding::Time:
                return time;
        }
        return false;
    }
    std::string shown() const {
        if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
        return "text \"" + std::get<std::string>(value) + "\"";
    }
};

BadValue text(std::string t, bool truth, bool decimal, bool number, bool time) {
    return {StoredValue(std::move(t)), truth, decimal, number, time};
}

//                                                truth  decimal number time
const std::vector<BadValue> kBadValues = {
    text(std::string("garbage\x01\xff", 9), false, false, false, false),
    text("", false, false, false, false),
    text(" True", false, false, false, false),
    text("TRUE", true, false, false, false),
    text("yes", false, false, false, false),
    text("99999999999999999999", false, false, true, false),
    text("-2147483649", false, false, true, false),
    text("-5", false, true, true, false),
    text("2147483647", false, true, true, false),
    text("1e39", false, false, false, false),
    text("-1e38", false, false, true, false),
    text("nan", false, false, false, false),
    text("inf", false, false, false, false),
    text("-inf", false, false, false, false),
    text("0x10", false, false, false, false),
    text("1.5", false, false, true, false),
    text("1:2", false, false, false, false),
    text("a:b:c", false, false, false, false),
    text("::", false, false, false, false),
    text("-01:00:00", false, false, false, false),
    text("1e30:00:00", false, false, false, false),
    text("01:02.5:03", false, false, false, false),
    text("00:00:00:00", false, false, false, false),
    text("00:00:01", false, false, false, true),
    text("99999999999:99:99", false, false, false, true),
    {StoredValue(INT_MAX)},
    {StoredValue(INT_MIN)},
    {StoredValue(-1)},
};

// Everything a screen shows, object by object, as lines that can be compared.
std::vector<std::string> whatIsShown(engine::Engine& engine) {
    std::vector<std::string> lines{"screen " + engine.activeScreenName()};
    for (const auto& object : engine.activeScreen()->objects()) {
        std::string line = object->name() + (object->activeInHierarchy() ? " active" : " hidden") +
                           " tag=" + object->tag();
        char position[64];
        engine::Vec2 p = object->position();
        if (auto* rect = object->getComponent<engine::RectTransform>()) p = rect->worldPosition();
        std::snprintf(position, sizeof position, " at %.2f,%.2f", p.x, p.y);
        line += position;
        if (auto* label = object->getComponent<engine::Label>())
            line += " text=\"" + label->text() + "\"";
        if (auto* button = object->getComponent<engine::Button>())
            line += button->pressable ? " pressable" : " not-pressable";
        if (auto* bar = object->getComponent<engine::Bar>()) {
            char figures[96];
            std::snprintf(figures, sizeof figures, " bar=%g of %g..%g", bar->value(),
                          bar->minValue(), bar->maxValue());
            line += figures;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Plays through every kind of screen with `prepare` applied to the store first: the garage,
// the track select, the upgrade shop, one race screen loaded by name, and track 1 raced
// from its card (which hands the stored bests to the race).
std::vector<std::string> playThrough(const std::function<void(engine::KeyValueStore&)>& prepare,
                                     int raceScreen) {
    passingData::resetForTests();
    Game::Options options;
    options.inMemory = true;
    options.echoNotices = false;
    Game game(options);
    prepare(game.store());
    game.store().commit();
    game.start();
    AutomationRunner& runner = game.runner();
    std::vector<std::string> shown;
    auto visit = [&](const std::string& load, int frames) {
        if (!load.empty()) {
            const nlohmann::json answer = runner.command("load " + load);
            shown.push_back("load " + load + ": " +
                            answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
        runner.runFrames(frames, 1.0f / 60.0f);
        const std::vector<std::string> lines = whatIsShown(game.engine());
        shown.insert(shown.end(), lines.begin(), lines.end());
    };
    visit("", 10);
    visit("Level_Select", 10);
    visit("upgrade_car", 10);
    visit("Level " + std::to_string(raceScreen), 40);
    visit("Level_Select", 5);
    runner.command("click Button_Level_1");
    visit("", 40);
    return shown;
}

std::string firstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(nothing)";
        const std::string a = i < actual.size() ? actual[i] : "(nothing)";
        if (e != a) return "fresh install shows  " + e + "\n     this store shows  " + a;
    }
    return {};
}

std::vector<std::string> loads(const std::vector<std::string>& shown) {
    std::vector<std::string> result;
    for (const std::string& line : shown)
        if (line.starts_with("load ") || line.starts_with("screen ")) result.push_back(line);
    return result;
}

void store(engine::KeyValueStore& s, const std::string& key, const StoredValue& value) {
    if (const int* i = std::get_if<int>(&value))
        s.writeInt(key, *i);
    else
        s.writeText(key, std::get<std::string>(value));
}

TEST(BadValuesTest, ValuesThatDoNotParseReadAsDefaultsAndTheRestLoadEveryScreen) {
    const std::vector<Key> keys = everyKey();
    ASSERT_EQ(keys.size(), 9u + 8 * 9 + 16 * 7);
    int raceScreen = 0;
    for (const BadValue& bad : kBadValues) {
        SCOPED_TRACE(bad.shown());
        raceScreen = raceScreen % 16 + 1;  // each race screen in turn
        const std::vector<std::string> fresh =
            playThrough([](engine::KeyValueStore&) {}, raceScreen);

        // Under every key where it is no valid text, the game must look like a fresh install.
        const std::vector<std::string> withBadValue = playThrough(
            [&](engine::KeyValueStore& s) {
                for (const Key& key : keys)
                    if (!bad.parsesAs(key.encoding)) store(s, key.name, bad.value);
            },
            raceScreen);
        EXPECT_EQ(firstDifference(fresh, withBadValue), "");

        // Under every key where it does parse, it is used as it stands: every screen that
        // loads on a fresh install loads, and nothing crashes, whatever they make of it.
        const std::vector<std::string> taken = playThrough(
            [&](engine::KeyValueStore& s) {
                for (const Key& key : keys)
                    if (bad.parsesAs(key.encoding)) store(s, key.name, bad.value);
            },
            raceScreen);
        EXPECT_EQ(loads(taken), loads(fresh));
    }
}

}  // namespace
