// Drives race screens headless with the autopilot and reports the race times.
//
//   autopilot [LEVEL...] [--car I] [--maxed] [--data DIR]
//                                                 times of one car on the given tracks (all
//                                                 sixteen when none is given); with --data the
//                                                 progress (best times, ghosts) is kept in DIR
//   autopilot --balance FILE                      writes the balance table (markdown) of
//                                                 every track: car 0 stock, car 3 stock,
//                                                 car 7 at its maxima, and the best stock car

#include "app/Autopilot.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ToolUsage.h"
#include "app/Game.h"
#include "frontend/CarRoster.h"
#include "frontend/TrackRoster.h"
#include "state/TimeString.h"
#include "state/compareTime.h"

namespace {

struct Run {
    AutopilotResult result;
    std::string label;
};

// Sets up a fresh Game for every race, so nothing carries over in memory from one to the next.
// Without a data directory the game is told to stay in memory; with one, successive races work on
// the same directory.
AutopilotResult drive(int level, const AutopilotCar& car, const std::string& dataDir = {}) {
    Game::Options options;
    options.inMemory = dataDir.empty();
    options.dataDir = dataDir;
    options.echoNotices = false;
    Game game(options);
    return driveRace(game.engine(), level, car);
}

// An unfinished race shows its problem in brackets where the time would stand, so table rows and
// console lines keep their form.
std::string timeOf(const AutopilotResult& r) {
    return r.finished ? r.raceTime : "(" + r.problem + ")";
}

// Stars a race time earns against the track's three targets, as the finish judges them.
int starsFor(int level, const AutopilotResult& r) {
    // Without a finish there is no time to compare.
    if (!r.finished) return 0;
    // Levels count from 1, the table from 0.
    const auto& t = TrackRoster::table().at(std::size_t(level - 1));
    int stars = 0;
    // Each target is checked on its own and the hits are added up, so the count does not depend on
    // the order of the list.
    for (const char* target :
         {t.time_to_beat_track_b, t.time_to_beat_track_s, t.time_to_beat_track_g})
        stars += compareTime::Check_Time_is_Lower(target, r.raceTime) ? 1 : 0;
    return stars;
}

// Turns a target's text into a number so that two targets can be divided; text that does not parse
// gives 0.
float seconds(const char* timeString) {
    const auto parts = TimeString::parse(timeString);
    return parts ? parts->minutes * 60 + parts->seconds + parts->hundredths / 100 : 0.0f;
}

int writeBalance(const std::string& path) {
    // Opened before any race is driven, so a bad path fails at once and not after the whole
    // series.
    std::ofstream out(path);
    if (!out) {
        std::fprintf(stderr, "autopilot: cannot write %s\n", path.c_str());
        return 1;
    }
    out << "# Track balance\n\n"
           "Race times of the autopilot (`build/<dir>/tools/autopilot --balance docs/balance.md`), "
           "headless, from the end of the countdown to the last finish-line crossing. Stars: how "
           "many of "
           "the track's three targets the time beats. *Best stock* is the fastest of the eight "
           "cars "
           "with their starting figures.\n\n"
           "| track | laps | targets | car 0 stock | car 3 stock | car 7 maxed | best stock |\n"
           "|---|---|---|---|---|---|---|\n";
    int problems = 0;
    // Collected while the rows are written, because the remarks belong below the finished table.
    std::string misses;
    for (int level = 1; level <= TrackRoster::kCount; ++level) {
        const auto& t = TrackRoster::table().at(std::size_t(level - 1));
        const AutopilotResult car0 = drive(level, stockCar(0)), car3 = drive(level, stockCar(3)),
                              car7 = drive(level, maxedCar(7));
        AutopilotResult best;
        int bestIndex = -1;
        for (int c = 0; c < CarRoster::kCount; ++c) {
            // The runs of cars 0 and 3 are reused from above. With eight cars that makes nine
            // races a track instead of eleven.
            const AutopilotResult r = c == 0 ? car0 : c == 3 ? car3 : drive(level, stockCar(c));
            // An index of -1 means no car has finished yet, so the first finisher is taken
            // whatever its time. On a tie the lower index stays.
            if (r.finished && (bestIndex < 0 || r.seconds < best.seconds)) {
                best = r;
                bestIndex = c;
            }
        }
        // The time followed by one asterisk per star earned on the current level.
        auto cell = [&](const AutopilotResult& r) {
            return timeOf(r) + " " + std::string(std::size_t(starsFor(level, r)), '*');
        };
        out << "| Level " << level << " | " << t.laps << " | " << t.time_to_beat_track_b << ", "
            << t.time_to_beat_track_s << ", " << t.time_to_beat_track_g << " | " << cell(car0)
            << " | " << cell(car3) << " | " << cell(car7) << " | "
            << (bestIndex < 0 ? "-" : cell(best) + " (car " + std::to_string(bestIndex) + ")")
            << " |\n";
        std::printf("Level %d: car0 %s, car3 %s, car7 max %s, best stock %s (car %d)\n", level,
                    timeOf(car0).c_str(), timeOf(car3).c_str(), timeOf(car7).c_str(),
                    timeOf(best).c_str(), bestIndex);
        // A level takes several races, so its line is pushed out at once to show progress even
        // when the output goes to a pipe or a file.
        std::fflush(stdout);
        // Only a failure of the maxed car 7 to finish counts towards the exit status; missed stars
        // are just reported in the table's remarks.
        problems += car7.finished ? 0 : 1;
        // The balance the tracks are sized for, and where a track falls short of it.
        const std::string name = "Level " + std::to_string(level);
        const std::string bestCar = "car " + std::to_string(bestIndex) + " " + timeOf(best);
        // The starting car is held to the first star on Levels 1 to 4 alone; later tracks may ask
        // for more.
        if (level <= 4 && starsFor(level, car0) < 1)
            misses += "- " + name + ": car 0 stock misses the first star (" + timeOf(car0) + ").\n";
        if (starsFor(level, best) < 2)
            misses +=
                "- " + name + ": no stock car reaches the second star (best " + bestCar + ").\n";
        // Three stars in a stock car count as a shortfall too, since the third is meant to need
        // upgrades. The line is left open here so that the ratio can follow, and is ended after
        // it.
        if (starsFor(level, best) >= 3) {
            misses += "- " + name + ": a stock car reaches the third star (" + bestCar + ").";
            // Where the first star must stay in the starting car's reach, say how far apart
            // the two cars are against what the targets leave room for.
            if (level <= 4 && car0.finished && best.seconds > 0) {
                char ratio[160];
                // If the targets allow more than the cars differ, rescaling all targets by one
                // factor can solve it. With car 0 at 66 s and the best at 60 s the ratio is 1.10;
                // targets 1.20 apart could become 68.4 and 57, so car 0 keeps the first star and
                // the third moves out of stock reach. Targets 1.05 apart could not do both.
                std::snprintf(
                    ratio, sizeof ratio,
                    " Car 0 takes %.2f times as long as %s; the first and third targets allow "
                    "%.2f.",
                    double(car0.seconds / best.seconds),
                    ("car " + std::to_string(bestIndex)).c_str(),
                    double(seconds(t.time_to_beat_track_b) / seconds(t.time_to_beat_track_g)));
                misses += ratio;
            }
            misses += "\n";
        }
        if (starsFor(level, car7) < 3)
            misses += "- " + name + ": car 7 at its maxima misses the third star (" + timeOf(car7) +
                      ").\n";
    }
    out << "\nSized for: the first star of Levels 1 to 4 with car 0 stock; every second star with "
           "some stock "
           "car; every third star only with an upgraded car, and with car 7 at its maxima.\n\n"
        << (misses.empty() ? std::string("Every track meets it.\n")
                           : "Where the tracks fall short:\n\n" + misses);
    // The status is 1 when car 7 failed to finish at least one track, even though the table has
    // been written.
    return problems == 0 ? 0 : 1;
}

constexpr const char* kUsage =
    "usage: autopilot [LEVEL...] [--car I] [--maxed] [--data DIR] | --balance FILE\n";

}  // namespace

int main(int argc, char** argv) {
    if (answeredHelp(argc, argv, kUsage)) return 0;
    std::vector<int> levels;
    int car = 0;
    bool maxed = false;
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Starts the balance run straight away, so arguments after the file name are not read and
        // a car or level given earlier has no effect.
        if (arg == "--balance" && i + 1 < argc) return writeBalance(argv[++i]);
        // An option that needs a value but stands last fails its test, falls through to the level
        // check, where atoi makes it 0, and ends in the usage text.
        if (arg == "--car" && i + 1 < argc) {
            car = std::atoi(argv[++i]);
            if (car < 0 || car >= CarRoster::kCount) {
                std::fprintf(stderr, "autopilot: the cars are 0 to 7\n");
                return 2;
            }
        } else if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--maxed") {
            maxed = true;
        } else if (const int level = std::atoi(arg.c_str());
                   level >= 1 && level <= TrackRoster::kCount) {
            // Levels are raced in the order given, and one named twice is raced twice.
            levels.push_back(level);
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // No level on the command line means all of them.
    if (levels.empty())
        for (int level = 1; level <= TrackRoster::kCount; ++level) levels.push_back(level);
    int failures = 0;
    for (int level : levels) {
        // Racing starts only after every argument is read, so --car, --maxed and --data apply to
        // all levels wherever they stand on the line.
        const AutopilotResult r = drive(level, maxed ? maxedCar(car) : stockCar(car), dataDir);
        std::printf("Level %d, car %d %s: %s, %d stars\n", level, car, maxed ? "maxed" : "stock",
                    timeOf(r).c_str(), starsFor(level, r));
        failures += r.finished ? 0 : 1;
    }
    // Exit status: 0 when every race finished, 1 when at least one did not, while 2 is kept for
    // wrong arguments.
    return failures == 0 ? 0 : 1;
}
