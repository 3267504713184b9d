// The real game, killed with SIGKILL at many moments of scripted play: the saved progress
// always opens, it is always the state after one of the game's commits, and no commit ever
// holds half an operation (a car charged but not owned, a finish's stars without their
// cash, an upgrade's level without its figure).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Settings.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "frontend/CarRoster.h"
#include "frontend/TrackRoster.h"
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
        return it != state.end() && it->second.starts_with("text ") ? it->second.substr(5) : fallback;
    }
    int integer(const std::string& key, int fallback) const {
        auto it = state.find(key);
        return it != state.end() && it->second.starts_with("int ") ? std::stoi(it->second.substr(4)) : fallback;
    }
    bool truth(const std::string& key, const char* fallback) const {
        return SaveEncoding::parseTruth(text(key, fallback), false);
    }
};

// Cash is what the player started with, less every car, upgrade and track bought, plus 1500
// for every star earned (the script's races drift nowhere, so they pay nothing else); the
// star total is every star earned less every track unlocked with stars; each upgraded
// figure is its car's starting figure plus one a level.
std::string brokenOperation(const State& state) {
    const Reader r{state};
    const int unitPrice[4] = {1000, 1000, 500, 200};
    double expectedCash = 15000;
    for (int i = 0; i < CarRoster::kCount; ++i) {
        const CarRoster::Entry& car = CarRoster::table()[static_cast<std::size_t>(i)];
        if (r.truth(ProgressKeys::carUnlocked(i), car.unlocked)) expectedCash -= car.unlockcost;
        const std::string levelKeys[4] = {ProgressKeys::carEngineLevel(i), ProgressKeys::carHandlingLevel(i),
                                          ProgressKeys::carTractionLevel(i), ProgressKeys::carDamageLevel(i)};
        const std::string figureKeys[4] = {ProgressKeys::carSpeed(i), ProgressKeys::carAcceleration(i),
                                           ProgressKeys::carTraction(i), ProgressKeys::carDamage(i)};
        const int starting[4] = {car.speed, car.handling, car.traction, car.damage};
        for (int x = 0; x < 4; ++x) {
            const int level = SaveEncoding::parseDecimal(r.text(levelKeys[x], "1"), 1);
            const int figure = r.integer(figureKeys[x], starting[x]);
            if (figure != starting[x] + level - 1)
                return figureKeys[x] + " is " + std::to_string(figure) + " at level " + std::to_string(level);
            expectedCash -= unitPrice[x] * (level - 1) * level / 2.0;
        }
    }
    int starsEarned = 0, starsSpent = 0;
    for (int n = 0; n < TrackRoster::kCount; ++n) {
        const TrackRoster::Entry& track = TrackRoster::table()[static_cast<std::size_t>(n)];
        for (int star = 1; star <= 3; ++star) starsEarned += r.truth(ProgressKeys::levelStar(n, star), "false");
        if (n > 0 && r.truth(ProgressKeys::levelUnlocked(n), track.unlocked)) starsSpent += track.unlockcost;
        if (r.integer(ProgressKeys::levelBestDriftScore(n), 0) != 0) return "a race drifted; the script's must not";
    }
    expectedCash += 1500.0 * starsEarned;
    const float cash = SaveEncoding::parseFloat(r.text(ProgressKeys::cash(), "15000"), 15000.0f);
    if (cash != expectedCash)
        return "cash is " + SaveEncoding::generalFloatText(cash) + " where the purchases and stars make " +
               SaveEncoding::generalFloatText(float(expectedCash));
    const int stars = r.integer(ProgressKeys::stars(), 0);
    if (stars != starsEarned - starsSpent)
        return "the star total is " + std::to_string(stars) + " with " + std::to_string(starsEarned) +
               " earned and " + std::to_string(starsSpent) + " spent";
    return {};
}

// ---- The script ----------------------------------------------------------------------------

std::vector<std::string> zoneCentres(Game& game, const std::string& screen) {
    std::vector<std::string> places;
    game.runner().command("load " + screen);
    for (const char* zone : {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"}) {
        const nlohmann::json where = game.runner().command(std::string("show ") + zone);
        places.push_back("place " + where.value("x", nlohmann::json(0)).dump() + " " +
                         where.value("y", nlohmann::json(0)).dump() + " 0");
    }
    return places;
}

// Buys a car, moves the strip, buys upgrades, finishes a race on track 1 (three stars),
// unlocks track 2 with a star, finishes a race there, and buys more upgrades. Every step
// ends with `screen`, whose answer tells the test how far the game has come.
std::vector<std::string> playScript() {
    passingData::resetForTests();
    Game::Options options;
    options.inMemory = true;
    options.echoNotices = false;
    Game probe(options);
    const std::vector<std::string> track1 = zoneCentres(probe, "Level 1");
    const std::vector<std::string> track2 = zoneCentres(probe, "Level 2");
    passingData::resetForTests();

    std::vector<std::string> s;
    auto step = [&s](std::initializer_list<const char*> lines) {
        for (const char* line : lines) s.push_back(line);
        s.push_back("screen");
    };
    auto upgrades = [&] {
        step({"click upgradeButton", "frames 2"});
        for (const char* button : {"upgrade_Engine", "upgrade_Handling", "upgrade_Traction", "upgrade_Damage"})
            step({(std::string("click ") + button).c_str()});
        step({"click backClicked", "frames 2"});
    };
    auto race = [&](const char* card, const std::vector<std::string>& zones, int laps) {
        step({"click raceButton", "frames 2"});
        step({(std::string("click ") + card).c_str(), "frames 2"});
        step({"frames 250"});  // the countdown
        for (int lap = 0; lap < laps; ++lap)
            for (const std::string& place : zones) {
                s.push_back(place);
                step({"frames 3"});
            }
        for (int i = 0; i < 8; ++i) step({"frames 30"});  // the results panel counts the cash
        step({"click CarSelectScreen", "frames 2"});
    };
    step({"frames 5"});
    step({"click raceButton", "frames 2"});  // buys car 1
    step({"drag scrollpanel -400", "frames 40"});
    step({"drag scrollpanel 400", "frames 40"});
    upgrades();
    race("Button_Level_1", track1, 3);
    step({"click raceButton", "frames 2"});
    step({"click Button_Level_2", "frames 2"});  // unlocks it with a star
    step({"click backClicked", "frames 2"});
    race("Button_Level_2", track2, 3);
    upgrades();
    step({"quit"});
    return s;
}

// The reference run: the same script in this process, with every commit kept.
std::vector<State> committedStates(const std::vector<std::string>& script) {
    passingData::resetForTests();
    RecordingStore store;
    Game::Options options;
    options.store = &store;
    options.inMemory = true;
    options.echoNotices = false;
    options.settings = Settings{};
    {
        Game game(options);
        game.start();
        for (const std::string& line : script) {
            const nlohmann::json answer = game.runner().command(line);
            EXPECT_FALSE(answer.is_object() && answer.contains("error")) << line << ": " << answer.dump();
        }
    }
    passingData::resetForTests();
    return store.committed;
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
        execl(SIDEWAYS_BINARY, SIDEWAYS_BINARY, "--headless", "--data", dataDir.c_str(), "--script", "-", nullptr);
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
        sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM progress", -1, &rows, nullptr);
        while (rows && sqlite3_step(rows) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
            if (kind == "int") {
                state[key] = "int " + std::to_string(sqlite3_column_int(rows, 2));
            } else {
                const unsigned char* text = sqlite3_column_text(rows, 3);
                state[key] = "text " + std::string(text ? reinterpret_cast<const char*>(text) : "",
                                                   static_cast<std::size_t>(sqlite3_column_bytes(rows, 3)));
            }
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return state;
}

fs::path scratchFolder() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "sideways-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

TEST(CrashSafetyTest, AGameKilledAtAnyMomentLeavesWholeOperationsOnly) {
    const std::vector<std::string> lines = playScript();
    std::string script;
    int answers = 0;
    for (const std::string& line : lines) {
        script += line + "\n";
        answers += line == "screen";
    }

    // The game's own commits: each must be whole, and the script must really play.
    const std::vector<State> committed = committedStates(lines);
    ASSERT_FALSE(HasFailure()) << "the script does not run as written";
    for (std::size_t i = 0; i < committed.size(); ++i)
        ASSERT_EQ(brokenOperation(committed[i]), "") << "commit " << i << " holds half an operation:\n"
                                                     << describe(committed[i]);
    const Reader last{committed.back()};
    ASSERT_TRUE(last.truth(ProgressKeys::carUnlocked(0), "false"));
    ASSERT_TRUE(last.truth(ProgressKeys::levelStar(0, 3), "false")) << "the first race earned no stars";
    ASSERT_TRUE(last.truth(ProgressKeys::levelUnlocked(1), "false"));
    ASSERT_TRUE(last.truth(ProgressKeys::levelStar(1, 1), "false")) << "the second race earned no stars";
    ASSERT_EQ(last.text(ProgressKeys::carEngineLevel(0), "1"), "3");
    std::set<State> allowed(committed.begin(), committed.end());

    const char* more = std::getenv("SIDEWAYS_CRASH_KILLS");
    const int wantedKills = more != nullptr && std::atoi(more) > 0 ? std::atoi(more) : 200;
    std::mt19937 random(20240611);
    const fs::path folder = scratchFolder();
    int kills = 0, finished = 0, inconsistent = 0, attempts = 0;
    std::set<std::size_t> statesSeen;
    while (kills < wantedKills && attempts++ < wantedKills * 2) {
        const fs::path dataDir = folder / ("run" + std::to_string(attempts));
        const int waitForAnswers = std::uniform_int_distribution<int>(0, answers)(random);
        const int thenMicroseconds = std::uniform_int_distribution<int>(0, 3000)(random);

        Child child = startGame(dataDir, script);
        ASSERT_GT(child.pid, 0) << "cannot start " << SIDEWAYS_BINARY;
        char line[4096];
        for (int seen = 0; seen < waitForAnswers && std::fgets(line, sizeof line, child.answers);) seen += 1;
        usleep(static_cast<useconds_t>(thenMicroseconds));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        std::fclose(child.answers);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
        else ++finished;

        std::string trouble;
        const std::optional<State> onDisk = reopen(dataDir / "progress.db", trouble);
        if (!onDisk) {
            ++inconsistent;
            ADD_FAILURE() << "after a kill " << waitForAnswers << " answers in, the store did not open cleanly: " << trouble;
        } else if (!allowed.count(*onDisk) || !brokenOperation(*onDisk).empty()) {
            ++inconsistent;
            ADD_FAILURE() << "after a kill " << waitForAnswers << " answers in, the store holds a state the game "
                          << "never committed (" << brokenOperation(*onDisk) << "):\n" << describe(*onDisk);
        } else {
            statesSeen.insert(static_cast<std::size_t>(
                std::find(committed.begin(), committed.end(), *onDisk) - committed.begin()));
        }
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    std::printf("crash safety: %d kills, %d runs that finished first, %d inconsistent stores; the kills "
                "left %zu of the %zu committed states\n",
                kills, finished, inconsistent, statesSeen.size(), committed.size());
    EXPECT_GE(kills, wantedKills);
    EXPECT_EQ(inconsistent, 0);
}

}  // namespace
