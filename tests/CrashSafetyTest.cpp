// The real game, killed with SIGKILL at many moments of scripted play: the saved progress
// always opens, it is always the state after one of the game's commits, and no commit ever
// holds half an operation (a car or track charged but not owned, a finish's stars without
// their cash, an upgrade's level without its figure). The same holds for a game started
// again on what a kill left and killed in turn.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Settings.h"
#include "engine/store/MemoryStore.h"
#include "frontend/CarRoster.h"
#include "frontend/TrackRoster.h"
#include "platform/headless/SqliteStore.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/passingData.h"

namespace fs = std::filesystem;

namespace {

// Saved progress as comparable text: key -> "int 5" or "text 3000".
using State = std::map<std::string, std::string>;

std::string entryText(const engine::StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
    return "text " + std::get<std::string>(value);
}

std::string describe(const State& state) {
    std::string text;
    for (const auto& [key, value] : state) text += "  " + key + " = " + value + "\n";
    return text;
}

// The in-memory store of the reference run, which keeps the state of every commit.
class RecordingStore : public engine::MemoryStore {
  public:
    RecordingStore() { committed.push_back({}); }
    void commit() override {
        if (hasUncommittedWrites()) {
            State state;
            for (const auto& [key, value] : entries()) state[key] = entryText(value);
            committed.push_back(std::move(state));
        }
        engine::MemoryStore::commit();
    }
    std::vector<State> committed;
};

// ---- What every committed state must satisfy -----------------------------------------------

struct Reader {
    const State& state;
    std::string text(const std::string& key, const std::string& fallback) const {
        auto it = state.find(key);
        return it != state.end() && it->second.starts_with("text ") ? it->second.substr(5)
                                                                    : fallback;
    }
    int integer(const std::string& key, int fallback) const {
        auto it = state.find(key);
        return it != state.end() && it->second.starts_with("int ") ? std::stoi(it->second.substr(4))
                                                                   : fallback;
    }
    bool truth(const std::string& key, const char* fallback) const {
        return SaveEncoding::parseTruth(text(key, fallback), false);
    }
};

// Cash is what the player started with, less every car, upgrade and track bought, plus 1500
// for every star earned (the script's races drift nowhere, so they pay nothing else); the
// star total is every star earned less every track unlocked with stars; each upgraded
// figure is its car's starting figure plus one a level. A track is paid for with stars or
// with as much cash: the stars spent must be the prices of some of the unlocked tracks, and
// the others' prices come out of the cash.
std::string brokenOperation(const State& state) {
    const Reader r{state};
    const int unitPrice[4] = {1000, 1000, 500, 200};
    double expectedCash = 15000;
    for (int i = 0; i < CarRoster::kCount; ++i) {
        const CarRoster::Entry& car = CarRoster::table()[static_cast<std::size_t>(i)];
        if (r.truth(ProgressKeys::carUnlocked(i), car.unlocked)) expectedCash -= car.unlockcost;
        const std::string levelKeys[4] = {
            ProgressKeys::carEngineLevel(i), ProgressKeys::carHandlingLevel(i),
            ProgressKeys::carTractionLevel(i), ProgressKeys::carDamageLevel(i)};
        const std::string figureKeys[4] = {
            ProgressKeys::carSpeed(i), ProgressKeys::carAcceleration(i),
            ProgressKeys::carTraction(i), ProgressKeys::carDamage(i)};
        const int starting[4] = {car.speed, car.handling, car.traction, car.damage};
        for (int x = 0; x < 4; ++x) {
            const int level = SaveEncoding::parseDecimal(r.text(levelKeys[x], "1"), 1);
            const int figure = r.integer(figureKeys[x], starting[x]);
            if (figure != starting[x] + level - 1)
                return figureKeys[x] + " is " + std::to_string(figure) + " at level " +
                       std::to_string(level);
            expectedCash -= unitPrice[x] * (level - 1) * level / 2.0;
        }
    }
    int starsEarned = 0, tracksPrice = 0;
    // payable[s]: some of the unlocked tracks' prices add up to s stars.
    std::vector<bool> payable{true};
    for (int n = 0; n < TrackRoster::kCount; ++n) {
        const TrackRoster::Entry& track = TrackRoster::table()[static_cast<std::size_t>(n)];
        for (int star = 1; star <= 3; ++star)
            starsEarned += r.truth(ProgressKeys::levelStar(n, star), "false");
        if (!SaveEncoding::parseTruth(track.unlocked, false) &&
            r.truth(ProgressKeys::levelUnlocked(n), track.unlocked)) {
            tracksPrice += track.unlockcost;
            payable.resize(static_cast<std::size_t>(tracksPrice) + 1, false);
            for (int sum = tracksPrice; sum >= track.unlockcost; --sum)
                if (payable[static_cast<std::size_t>(sum - track.unlockcost)])
                    payable[static_cast<std::size_t>(sum)] = true;
        }
        if (r.integer(ProgressKeys::levelBestDriftScore(n), 0) != 0)
            return "a race drifted; the script's must not";
    }
    const int stars = r.integer(ProgressKeys::stars(), 0);
    const int starsSpent = starsEarned - stars;
    if (starsSpent < 0 || starsSpent > tracksPrice ||
        !payable[static_cast<std::size_t>(starsSpent)])
        return "the star total is " + std::to_string(stars) + " with " +
               std::to_string(starsEarned) +
               " earned, and no choice of the unlocked tracks costs the difference";
    expectedCash += 1500.0 * starsEarned - (tracksPrice - starsSpent);
    const float cash = SaveEncoding::parseFloat(r.text(ProgressKeys::cash(), "15000"), 15000.0f);
    if (cash != expectedCash)
        return "cash is " + SaveEncoding::generalFloatText(cash) +
               " where the purchases and stars make " +
               SaveEncoding::generalFloatText(float(expectedCash));
    return {};
}

// ---- The script ----------------------------------------------------------------------------

// A script line and, for some, what its answer must hold for the script to be playing as
// written.
struct Line {
    std::string command;
    nlohmann::json expected = nullptr;
};

// One stretch of play from the garage back to it, and whether a saved state already holds
// what it does (a game started again goes on with the stretches not done yet).
struct Stretch {
    std::vector<Line> lines;
    std::function<bool(const Reader&)> done;
};

std::vector<std::string> zoneCentres(Game& game, const std::string& screen) {
    std::vector<std::string> places;
    game.runner().command("load " + screen);
    for (const char* zone :
         {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"}) {
        const nlohmann::json where = game.runner().command(std::string("show ") + zone);
        places.push_back("place " + where.value("x", nlohmann::json(0)).dump() + " " +
                         where.value("y", nlohmann::json(0)).dump() + " 0");
    }
    return places;
}

// Buys a car, moves the strip, buys upgrades, finishes a race on track 1 (three stars),
// unlocks track 2 with a star, finishes a race there, buys track 3 with cash from the race
// button, and buys more upgrades. Every step ends with `screen`, whose answer tells the
// test how far the game has come.
std::vector<Stretch> playStretches() {
    passingData::resetForTests();
    Game::Options options;
    options.inMemory = true;
    options.echoNotices = false;
    Game probe(options);
    const std::vector<std::string> track1 = zoneCentres(probe, "Level 1");
    const std::vector<std::string> track2 = zoneCentres(probe, "Level 2");
    passingData::resetForTests();

    std::vector<Stretch> stretches;
    auto stretch = [&stretches](std::function<bool(const Reader&)> done) {
        stretches.push_back({{}, std::move(done)});
    };
    auto step = [&stretches](std::initializer_list<std::string> lines) {
        std::vector<Line>& s = stretches.back().lines;
        for (const std::string& line : lines) s.push_back({line});
        s.push_back({"screen"});
    };
    auto expect = [&stretches](std::string line, nlohmann::json answer) {
        stretches.back().lines.push_back({std::move(line), std::move(answer)});
    };
    auto upgrades = [&](int engineLevelAfter) {
        stretch([engineLevelAfter](const Reader& r) {
            return SaveEncoding::parseDecimal(r.text(ProgressKeys::carEngineLevel(0), "1"), 1) >=
                   engineLevelAfter;
        });
        step({"click upgradeButton", "frames 2"});
        for (const char* button :
             {"upgrade_Engine", "upgrade_Handling", "upgrade_Traction", "upgrade_Damage"})
            step({std::string("click ") + button});
        step({"click backClicked", "frames 2"});
    };
    auto race = [&](int track, const std::vector<std::string>& zones, int laps) {
        stretch([track](const Reader& r) {
            return r.truth(ProgressKeys::levelStar(track - 1, 1), "false");
        });
        step({"click raceButton", "frames 2"});
        step({"click Button_Level_" + std::to_string(track), "frames 2"});
        step({"frames 250"});  // the countdown
        for (int lap = 0; lap < laps; ++lap)
            for (const std::string& place : zones) step({place, "frames 3"});
        for (int i = 0; i < 8; ++i) step({"frames 30"});  // the results panel counts the cash
        step({"click CarSelectScreen", "frames 2"});
    };
    auto unlocked = [](int track) {
        return [track](const Reader& r) {
            return r.truth(ProgressKeys::levelUnlocked(track - 1), "false");
        };
    };
    stretch([](const Reader& r) { return r.truth(ProgressKeys::carUnlocked(0), "false"); });
    step({"click raceButton", "frames 2"});  // buys car 1
    step({"drag scrollpanel -400", "frames 40"});
    step({"drag scrollpanel 400", "frames 40"});
    upgrades(2);
    race(1, track1, 3);
    stretch(unlocked(2));
    step({"click raceButton", "frames 2"});
    step({"click Button_Level_2", "frames 2"});  // unlocks it with a star
    step({"click backClicked", "frames 2"});
    race(2, track2, 3);
    stretch(unlocked(3));
    step({"click raceButton", "frames 2"});
    step({"drag scrollpanel -660", "frames 40"});  // centres track 3's card
    expect("show raceButton", {{"text", "Unlock\n$3"}});
    step({"click raceButton", "frames 2"});  // buys it with cash
    expect("show raceButton", {{"text", "Race"}});
    expect("screen", {{"screen", "Level_Select"}});
    step({"click backClicked", "frames 2"});
    upgrades(3);
    return stretches;
}

// The whole play from a fresh install.
std::vector<Line> playScript(const std::vector<Stretch>& stretches) {
    std::vector<Line> lines{{"frames 5"}, {"screen"}};
    for (const Stretch& stretch : stretches)
        lines.insert(lines.end(), stretch.lines.begin(), stretch.lines.end());
    lines.push_back({"quit"});
    return lines;
}

// The play of a game started again on a saved state: the garage's strip back on car 1 (it
// reopens where it was left), then the stretches from the first one not done; one more
// round of upgrades when all are.
std::vector<Line> continuationScript(const std::vector<Stretch>& stretches, const State& saved) {
    std::vector<Line> lines{{"frames 5"}, {"drag scrollpanel 3000"}, {"frames 40"}, {"screen"}};
    const Reader r{saved};
    auto next = std::find_if(stretches.begin(), stretches.end(),
                             [&r](const Stretch& s) { return !s.done(r); });
    if (next == stretches.end()) --next;
    for (; next != stretches.end(); ++next)
        lines.insert(lines.end(), next->lines.begin(), next->lines.end());
    lines.push_back({"quit"});
    return lines;
}

// The reference run: the same script in this process, started from a saved state, with
// every commit kept (the first entry is the state it started from). An answer that is an
// error or not what the script expects is added to `trouble`.
std::vector<State> committedStates(const std::vector<Line>& script, const State& saved,
                                   std::string& trouble) {
    passingData::resetForTests();
    RecordingStore store;
    for (const auto& [key, value] : saved) {
        if (value.starts_with("int "))
            store.writeInt(key, std::stoi(value.substr(4)));
        else
            store.writeText(key, value.substr(5));
    }
    store.engine::MemoryStore::commit();
    store.committed = {saved};
    Game::Options options;
    options.store = &store;
    options.inMemory = true;
    options.echoNotices = false;
    options.settings = Settings{};
    {
        Game game(options);
        game.start();
        for (const Line& line : script) {
            const nlohmann::json answer = game.runner().command(line.command);
            bool wrong = answer.is_object() && answer.contains("error");
            for (const auto& [key, value] : line.expected.items())
                wrong |= answer.value(key, nlohmann::json()) != value;
            if (wrong) trouble += line.command + ": " + answer.dump() + "\n";
        }
    }
    passingData::resetForTests();
    return store.committed;
}

// A script as the binary reads it, and the number of lines it answers.
struct ScriptText {
    std::string text;
    int answers = 0;
};

ScriptText scriptText(const std::vector<Line>& lines) {
    ScriptText script;
    for (const Line& line : lines) {
        script.text += line.command + "\n";
        script.answers += line.command == "screen" || line.command.starts_with("show ");
    }
    return script;
}

// ---- One killed run -------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    FILE* answers = nullptr;
};

Child startGame(const fs::path& dataDir, const std::string& script) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), 2);
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        execl(SIDEWAYS_BINARY, SIDEWAYS_BINARY, "--headless", "--data", dataDir.c_str(), "--script",
              "-", nullptr);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // The script is far smaller than a pipe holds: written whole, it never blocks.
    const ssize_t written = write(in[1], script.data(), script.size());
    close(in[1]);
    if (written != static_cast<ssize_t>(script.size())) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return {};
    }
    return {pid, fdopen(out[0], "r")};
}

// What the game finds on disk when it starts again: the store must open without a word.
std::optional<State> reopen(const fs::path& file, std::string& trouble) {
    {
        auto store = engine::SqliteStore::open(file);
        while (auto notice = store->takeNotice()) trouble += *notice + " ";
        if (!store->savesToDisk()) trouble += "(it does not save) ";
    }
    if (!trouble.empty()) return std::nullopt;
    sqlite3* db = nullptr;
    State state;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM progress", -1, &rows,
                           nullptr);
        while (rows && sqlite3_step(rows) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
            if (kind == "int") {
                state[key] = "int " + std::to_string(sqlite3_column_int(rows, 2));
            } else {
                const unsigned char* text = sqlite3_column_text(rows, 3);
                state[key] =
                    "text " + std::string(text ? reinterpret_cast<const char*>(text) : "",
                                          static_cast<std::size_t>(sqlite3_column_bytes(rows, 3)));
            }
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return state;
}

fs::path scratchFolder() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "sideways-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A run of the game on `dataDir` killed after a random number of answers and a random few
// microseconds more; true when the kill came before the run had finished.
bool killAtRandom(const fs::path& dataDir, const ScriptText& script, std::mt19937& random,
                  int& waitForAnswers) {
    waitForAnswers = std::uniform_int_distribution<int>(0, script.answers)(random);
    const int thenMicroseconds = std::uniform_int_distribution<int>(0, 3000)(random);
    Child child = startGame(dataDir, script.text);
    if (child.pid <= 0) throw std::runtime_error(std::string("cannot start ") + SIDEWAYS_BINARY);
    char line[4096];
    for (int seen = 0; seen < waitForAnswers && std::fgets(line, sizeof line, child.answers);)
        seen += 1;
    usleep(static_cast<useconds_t>(thenMicroseconds));
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    std::fclose(child.answers);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The continuation of a saved state and every state its commits may leave.
struct Continuation {
    ScriptText script;
    std::vector<State> committed;
};

TEST(CrashSafetyTest, AGameKilledAtAnyMomentLeavesWholeOperationsOnly) {
    const std::vector<Stretch> stretches = playStretches();
    const ScriptText script = scriptText(playScript(stretches));

    // The game's own commits: each must be whole, and the script must really play.
    std::string scriptTrouble;
    const std::vector<State> committed = committedStates(playScript(stretches), {}, scriptTrouble);
    ASSERT_EQ(scriptTrouble, "") << "the script does not run as written";
    for (std::size_t i = 0; i < committed.size(); ++i)
        ASSERT_EQ(brokenOperation(committed[i]), "")
            << "commit " << i << " holds half an operation:\n"
            << describe(committed[i]);
    const Reader last{committed.back()};
    ASSERT_TRUE(last.truth(ProgressKeys::carUnlocked(0), "false"));
    ASSERT_TRUE(last.truth(ProgressKeys::levelStar(0, 3), "false"))
        << "the first race earned no stars";
    ASSERT_TRUE(last.truth(ProgressKeys::levelUnlocked(1), "false"));
    ASSERT_TRUE(last.truth(ProgressKeys::levelStar(1, 1), "false"))
        << "the second race earned no stars";
    ASSERT_EQ(last.text(ProgressKeys::carEngineLevel(0), "1"), "3");
    // Track 3 was bought with its price in cash, the stars left as they were.
    const auto bought = std::find_if(committed.begin(), committed.end(), [](const State& s) {
        return Reader{s}.truth(ProgressKeys::levelUnlocked(2), "false");
    });
    ASSERT_NE(bought, committed.end()) << "track 3 was never bought";
    const Reader before{*(bought - 1)}, after{*bought};
    EXPECT_EQ(SaveEncoding::parseFloat(after.text(ProgressKeys::cash(), ""), -1.0f),
              SaveEncoding::parseFloat(before.text(ProgressKeys::cash(), ""), -1.0f) - 3.0f);
    EXPECT_EQ(after.integer(ProgressKeys::stars(), -1), before.integer(ProgressKeys::stars(), -1));
    const std::set<State> allowed(committed.begin(), committed.end());

    // Some kills are followed by a game started again on what they left: it recovers the
    // store on opening, goes on playing and is killed in turn.
    std::map<State, Continuation> continuations;
    auto continuationOf = [&](const State& saved) -> const Continuation& {
        auto it = continuations.find(saved);
        if (it != continuations.end()) return it->second;
        const std::vector<Line> lines = continuationScript(stretches, saved);
        std::string trouble;
        Continuation c{scriptText(lines), committedStates(lines, saved, trouble)};
        EXPECT_EQ(trouble, "") << "the continuation does not run as written from:\n"
                               << describe(saved);
        return continuations.emplace(saved, std::move(c)).first->second;
    };

    const char* more = std::getenv("SIDEWAYS_CRASH_KILLS");
    const int wantedKills = more != nullptr && std::atoi(more) > 0 ? std::atoi(more) : 200;
    std::mt19937 random(20240611);
    const fs::path folder = scratchFolder();
    int kills = 0, finished = 0, inconsistent = 0, attempts = 0, restarts = 0, restartKills = 0;
    std::set<std::size_t> statesSeen;
    std::set<State> restartStatesSeen;
    auto check = [&](const fs::path& dataDir, const std::set<State>& states, const char* when,
                     int answersIn) {
        std::string trouble;
        const std::optional<State> onDisk = reopen(dataDir / "progress.db", trouble);
        if (!onDisk) {
            ++inconsistent;
            ADD_FAILURE() << when << " " << answersIn
                          << " answers in, the store did not open cleanly: " << trouble;
        } else if (!states.count(*onDisk) || !brokenOperation(*onDisk).empty()) {
            ++inconsistent;
            ADD_FAILURE() << when << " " << answersIn
                          << " answers in, the store holds a state the game "
                          << "never committed (" << brokenOperation(*onDisk) << "):\n"
                          << describe(*onDisk);
            return std::optional<State>();
        }
        return onDisk;
    };
    while (kills < wantedKills && attempts++ < wantedKills * 2) {
        const fs::path dataDir = folder / ("run" + std::to_string(attempts));
        const fs::path againDir = folder / ("again" + std::to_string(attempts));
        int waitForAnswers = 0;
        if (killAtRandom(dataDir, script, random, waitForAnswers))
            ++kills;
        else
            ++finished;
        // The files as the kill left them, before the check below opens (and recovers) them.
        // A kill before the game made its folder leaves nothing to start again on.
        const bool restart =
            std::uniform_int_distribution<int>(0, 3)(random) == 0 && fs::exists(dataDir);
        std::error_code ec;
        if (restart) fs::copy(dataDir, againDir, fs::copy_options::recursive, ec);
        if (ec) ADD_FAILURE() << "cannot copy " << dataDir << ": " << ec.message();
        const std::optional<State> left = check(dataDir, allowed, "after a kill", waitForAnswers);
        if (left) {
            statesSeen.insert(static_cast<std::size_t>(
                std::find(committed.begin(), committed.end(), *left) - committed.begin()));
        }
        if (restart && left && !ec) {
            const Continuation& next = continuationOf(*left);
            const std::set<State> reachable(next.committed.begin(), next.committed.end());
            ++restarts;
            restartKills += killAtRandom(againDir, next.script, random, waitForAnswers);
            if (std::optional<State> again = check(
                    againDir, reachable, "after a kill of a game started again", waitForAnswers))
                restartStatesSeen.insert(*again);
        }
        fs::remove_all(dataDir, ec);
        fs::remove_all(againDir, ec);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    std::printf(
        "crash safety: %d kills, %d runs that finished first, %d inconsistent stores; the kills "
        "left %zu of the %zu committed states; %d games started again on what a kill left, %d of "
        "them killed, leaving %zu distinct states\n",
        kills, finished, inconsistent, statesSeen.size(), committed.size(), restarts, restartKills,
        restartStatesSeen.size());
    EXPECT_GE(kills, wantedKills);
    EXPECT_GT(restartKills, 0);
    EXPECT_EQ(inconsistent, 0);
}

}  // namespace
