#pragma once

#include <string>
#include <vector>

namespace bench {

// One run of another program, timed from just before it is started until it has exited.
struct ChildRun {
    bool started = false;
    int exitCode = -1;   // -1 when it did not exit normally
    double seconds = 0;  // wall time
    long peakKb = 0;     // its peak resident memory (ru_maxrss)
    std::string output;  // what it wrote to standard output
};

// Runs argv[0] with the arguments after it; its standard error goes to /dev/null. The
// variables named in `unset` are taken out of its environment.
ChildRun runChild(const std::vector<std::string>& argv, const std::vector<std::string>& unset = {});

// This program's own executable.
std::string selfPath();

}  // namespace bench
