#pragma once

#include <benchmark/benchmark.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace bench {

// What a figure is read from: a benchmark's CPU or wall time a run, or one of its counters.
struct Reading {
    enum Kind { Cpu, Real, Counter } kind = Cpu;
    const char* benchmark = "";  // the run's name, up to its first options ("/iterations:")
    const char* counter = "";
    double scale = 1;  // counters in other units than seconds or bytes (race seconds)
};

// One line of the table: a figure, the reference measured beside it in the same run, and
// the budget it must keep, on the figure itself or on figure / reference.
struct Figure {
    const char* what;
    Reading figure;
    Reading reference;
    // DifferenceAtMost: figure - reference.
    enum Budget { None, AtMost, RatioAtMost, RatioAtLeast, DifferenceAtMost } budget = None;
    double limit = 0;
    enum Unit { Seconds, Bytes } unit = Seconds;
};

// The console reporter of Google Benchmark that also keeps every run, to print the table
// of figures at the end.
class FigureTable : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override;
    // Prints the table; returns how many budgets were missed (or could not be checked).
    int print(std::ostream& out, const std::vector<Figure>& figures) const;

  private:
    const Run* find(const char* benchmark) const;
    // The reading's value in seconds or bytes; false when its run is missing or failed.
    bool value(const Reading& reading, double& out, std::string& why) const;

    std::vector<Run> runs_;
};

// The game's figures and their budgets.
const std::vector<Figure>& gameFigures();

}  // namespace bench
