#pragma once

#include <string>

namespace bench {

// Run in a child process of the benchmark under a real display (Xvfb and Mesa's GL, SDL's
// default renderer): `sideways_bench --window-race LEVEL DIR LOG race|empty`.
//
// race: the game in a 1280 x 720 window with its progress in DIR (a fresh install), paced
// as the game paces itself: a second of the garage, the first car bought from the starting
// cash, a second more, then 20 s of the race on track LEVEL driven by the autopilot (a lap
// counted, and saved, within it). empty: the same window showing an empty screen as long.
// The frames go to the frame log LOG; it prints one line of JSON with the figures read
// from it and the memory seen.
int runWindowRace(int level, const std::string& dataDir, const std::string& logPath, bool empty);

}  // namespace bench
