// The game's figures, each beside its reference, and the budgets they must keep on a
// phone-class budget measured on this machine's cores.
#include "FigureTable.h"

namespace bench {

// The names are matched with the registered benchmarks at run time, so the build does not notice a
// renamed one: its row then reads "not run" and, with a budget, is counted as missed. A captured
// benchmark is named by its function and its capture name, as in "BM_LoadScreen/busiest", one with
// an argument by that argument, as in "BM_SqliteCommit/0".
const std::vector<Figure>& gameFigures() {
    using R = Reading;
    using F = Figure;
    // Limits are kept in seconds and bytes, the units FigureTable::value returns. 20 * kUs is
    // 0.00002 s and prints as "<= 20.00 us"; 80 * kMB is 83886080 bytes and prints as "<= 80.0
    // MB".
    constexpr double kUs = 1e-6, kMs = 1e-3, kMB = 1024.0 * 1024.0;
    // Rows print in this order. BM_Startup sets its time by hand, which the library reports as
    // real time, so its readings must be Real; Cpu would leave out the child process. The race row
    // divides the race_s counter by wall seconds: 100 s raced in 0.04 s gives 2500, above the 2000
    // asked. In an AtMost row the ratio is shown but not judged. A row that stops after its
    // reference has no budget and is only reported. The memory row needs F::Bytes, or its bytes
    // would be printed as seconds.
    static const std::vector<Figure> figures = {
        {"race physics step, busiest track", {R::Cpu, "BM_RaceStep_Game"}, {R::Cpu, "BM_RaceStep_BareBox2D"},
         F::RatioAtMost, 1.5},
        {"Home_Screen frame (headless)", {R::Cpu, "BM_MenuFrame/Home_Screen"}, {R::Cpu, "BM_EmptyFrame"}, F::AtMost,
         20 * kUs},
        {"Level_Select frame (headless)", {R::Cpu, "BM_MenuFrame/Level_Select"}, {R::Cpu, "BM_EmptyFrame"}, F::AtMost,
         20 * kUs},
        {"upgrade_car frame (headless)", {R::Cpu, "BM_MenuFrame/upgrade_car"}, {R::Cpu, "BM_EmptyFrame"}, F::AtMost,
         20 * kUs},
        {"Home_Screen frame drawn 1280x720", {R::Cpu, "BM_DrawnFrame/Home_Screen"}, {R::Cpu, "BM_DrawnFrame/Empty"},
         F::AtMost, 4 * kMs},
        {"Level_Select frame drawn 1280x720", {R::Cpu, "BM_DrawnFrame/Level_Select"}, {R::Cpu, "BM_DrawnFrame/Empty"},
         F::AtMost, 4 * kMs},
        {"upgrade_car frame drawn 1280x720", {R::Cpu, "BM_DrawnFrame/upgrade_car"}, {R::Cpu, "BM_DrawnFrame/Empty"},
         F::AtMost, 4 * kMs},
        {"race frame drawn 1280x720, busiest track", {R::Cpu, "BM_DrawnRaceFrame"}, {R::Cpu, "BM_DrawnFrame/Empty"},
         F::AtMost, 4 * kMs},
        {"load Home_Screen", {R::Real, "BM_LoadScreen/Home_Screen"}, {R::Real, "BM_LoadScreen/Empty"}, F::AtMost,
         30 * kMs},
        {"load Level_Select", {R::Real, "BM_LoadScreen/Level_Select"}, {R::Real, "BM_LoadScreen/Empty"}, F::AtMost,
         30 * kMs},
        {"load upgrade_car", {R::Real, "BM_LoadScreen/upgrade_car"}, {R::Real, "BM_LoadScreen/Empty"}, F::AtMost,
         30 * kMs},
        {"load race, track 1 (vs its track parse)", {R::Real, "BM_LoadScreen/Level_1"}, {R::Real, "BM_ParseTrack/Level_1"},
         F::AtMost, 30 * kMs},
        {"load race, busiest (vs its track parse)", {R::Real, "BM_LoadScreen/busiest"}, {R::Real, "BM_ParseTrack/busiest"},
         F::AtMost, 30 * kMs},
        {"load race, largest map (vs its track parse)", {R::Real, "BM_LoadScreen/largest"},
         {R::Real, "BM_ParseTrack/largest"}, F::AtMost, 30 * kMs},
        {"load + first drawn frame, Home_Screen", {R::Real, "BM_LoadScreenDrawn/Home_Screen"},
         {R::Real, "BM_LoadScreenDrawn/Empty"}, F::AtMost, 30 * kMs},
        {"load + first drawn frame, Level_Select", {R::Real, "BM_LoadScreenDrawn/Level_Select"},
         {R::Real, "BM_LoadScreenDrawn/Empty"}, F::AtMost, 30 * kMs},
        {"load + first drawn frame, upgrade_car", {R::Real, "BM_LoadScreenDrawn/upgrade_car"},
         {R::Real, "BM_LoadScreenDrawn/Empty"}, F::AtMost, 30 * kMs},
        {"load + first drawn frame, track 1", {R::Real, "BM_LoadScreenDrawn/Level_1"},
         {R::Real, "BM_LoadScreenDrawn/Empty"}, F::AtMost, 30 * kMs},
        {"load + first drawn frame, busiest", {R::Real, "BM_LoadScreenDrawn/busiest"},
         {R::Real, "BM_LoadScreenDrawn/Empty"}, F::AtMost, 30 * kMs},
        {"load + first drawn frame, largest map", {R::Real, "BM_LoadScreenDrawn/largest"},
         {R::Real, "BM_LoadScreenDrawn/Empty"}, F::AtMost, 30 * kMs},
        {"start-up to first drawn frame (vs --help)", {R::Real, "BM_Startup/first_frame"}, {R::Real, "BM_Startup/help"},
         F::AtMost, 300 * kMs},
        {"3-lap race of track 1, headless (x real time)", {R::Counter, "BM_HeadlessRace", "race_s"},
         {R::Real, "BM_HeadlessRace"}, F::RatioAtLeast, 2000},
        {"peak memory menu>race>menu (vs window only)", {R::Counter, "BM_SessionMemory", "peak_bytes"},
         {R::Counter, "BM_SessionMemory", "base_bytes"}, F::AtMost, 80 * kMB, F::Bytes},
        {"frame, SQLite store, no write (vs memory)", {R::Cpu, "BM_FrameWithSqliteWrites/0"}, {R::Cpu, "BM_EmptyFrame"},
         F::RatioAtMost, 1.2},
        {"store commit alone, nothing written", {R::Cpu, "BM_SqliteCommit/0"}, {R::Cpu, "BM_MemoryCommit"}, F::AtMost,
         20e-9},
        {"frame, SQLite store, 1 write", {R::Cpu, "BM_FrameWithSqliteWrites/1"}, {R::Cpu, "BM_EmptyFrame"}},
        {"frame, SQLite store, 1 write (wall, synced)", {R::Real, "BM_FrameWithSqliteWrites/1"},
         {R::Real, "BM_EmptyFrame"}},
        {"frame, SQLite store, 10 writes", {R::Cpu, "BM_FrameWithSqliteWrites/10"}, {R::Cpu, "BM_EmptyFrame"}},
        {"frame, SQLite store, 10 writes (wall, synced)", {R::Real, "BM_FrameWithSqliteWrites/10"},
         {R::Real, "BM_EmptyFrame"}},
    };
    // The vector is a function static, built on the first call, so the reference stays good until
    // the program ends.
    return figures;
}

}  // namespace bench
