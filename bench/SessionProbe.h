#pragma once

#include <string>

namespace bench {

// Run in a child process of the benchmark (`sideways_bench --session-probe LEVEL DIR`): the
// game in a window goes menu -> track select -> race on track LEVEL -> menu, with its
// progress in DIR, and prints one line: the peak resident bytes before the first screen
// and after the whole session.
int runSessionProbe(int level, const std::string& dataDir);

}  // namespace bench
