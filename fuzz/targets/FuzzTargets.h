#pragma once

#include <string>
#include <string_view>
#include <vector>

// The bodies of the fuzz targets, shared by the libFuzzer executables (fuzz/FuzzEntry.cpp)
// and by the test that replays the committed corpus. Each takes one input and returns an
// empty string when everything held, or what went wrong (a crash needs no message: it is
// one by itself).
namespace fuzzing {

using Target = std::string (*)(std::string_view input);

struct NamedTarget {
    const char* name;  // also the folder of its corpus: fuzz/corpus/<name>/
    Target run;
};

// Time strings: parsing, building and the "is lower" comparison.
std::string timeString(std::string_view input);
// The text encodings of the saved progress.
std::string saveEncoding(std::string_view input);
// The automation runner's command lines, on the real game with an in-memory store.
std::string runnerCommands(std::string_view input);
// A progress file of arbitrary bytes opened by the SQLite store.
std::string storeFile(std::string_view input);
// A track map of arbitrary text, read and built into a screen.
std::string trackMap(std::string_view input);

const std::vector<NamedTarget>& allTargets();

}  // namespace fuzzing
