/*
 * Collects benchmark results as they are reported and turns them into a table that checks figures
 * against budgets. ReportRuns stores the usable runs, find picks one by name, value converts it to
 * seconds or bytes, and print compares each figure with its reference. print therefore has to come
 * after the benchmarks have run. The helpers between them only format text; the comparisons use
 * the unrounded numbers.
 */
#include "FigureTable.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace bench {

// Of the aggregates only the median is kept, since a mean or a deviation must not be taken for a
// run. The base class call keeps the usual console output.
void FigureTable::ReportRuns(const std::vector<Run>& reports) {
    for (const Run& run : reports)
        if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
            runs_.push_back(run);
    ConsoleReporter::ReportRuns(reports);
}

// The pointer leads into runs_, so a later ReportRuns may invalidate it.
const FigureTable::Run* FigureTable::find(const char* benchmark) const {
    const std::string key = benchmark;
    const Run* found = nullptr;
    for (const Run& run : runs_) {
        const std::string name = run.run_name.str();
        // The key must be the whole name or end where a "/" follows: "BM_X/Level_1" finds
        // "BM_X/Level_1/iterations:10" but not "BM_X/Level_10".
        if (name.rfind(key, 0) != 0 || (name.size() > key.size() && name[key.size()] != '/'))
            continue;
        // With repetitions, the median stands for them all.
        if (found == nullptr || run.aggregate_name == "median") found = &run;
    }
    return found;
}

bool FigureTable::value(const Reading& reading, double& out, std::string& why) const {
    const Run* run = find(reading.benchmark);
    if (run == nullptr) {
        why = "not run";
        return false;
    }
    if (run->error_occurred) {
        why = "failed: " + run->error_message;
        return false;
    }
    // The multiplier is the number of time units in a second, so dividing by it gives seconds: 2.5
    // ms / 1000 is 0.0025 s.
    const double perSecond = benchmark::GetTimeUnitMultiplier(run->time_unit);
    switch (reading.kind) {
        case Reading::Cpu:
            out = run->GetAdjustedCPUTime() / perSecond;
            return true;
        case Reading::Real:
            out = run->GetAdjustedRealTime() / perSecond;
            return true;
        case Reading::Counter: {
            auto it = run->counters.find(reading.counter);
            if (it == run->counters.end()) {
                why = std::string("no counter ") + reading.counter;
                return false;
            }
            // The scale brings the counter to seconds or bytes, which the table's limits and
            // formats expect.
            out = it->second.value * reading.scale;
            return true;
        }
    }
    return false;
}

namespace {

std::string shown(double v, Figure::Unit unit) {
    char text[32];
    if (unit == Figure::Bytes) {
        std::snprintf(text, sizeof text, "%.1f MB", v / (1024.0 * 1024.0));
    } else {
        // The magnitude picks the unit, so a negative time is scaled like a positive one. 0.0025
        // falls in the second band and prints as "2.50 ms".
        const double a = std::fabs(v);
        if (a >= 1.0)
            std::snprintf(text, sizeof text, "%.2f s", v);
        else if (a >= 1e-3)
            std::snprintf(text, sizeof text, "%.2f ms", v * 1e3);
        else if (a >= 1e-6)
            std::snprintf(text, sizeof text, "%.2f us", v * 1e6);
        else
            std::snprintf(text, sizeof text, "%.0f ns", v * 1e9);
    }
    return text;
}

std::string budgetText(const Figure& f) {
    char text[32];
    switch (f.budget) {
        case Figure::None:
            return "-";
        case Figure::AtMost:
            return "<= " + shown(f.limit, f.unit);
        case Figure::RatioAtMost:
            std::snprintf(text, sizeof text, "ratio <= %g", f.limit);
            return text;
        case Figure::RatioAtLeast:
            std::snprintf(text, sizeof text, "ratio >= %g", f.limit);
            return text;
        case Figure::DifferenceAtMost:
            return "+ <= " + shown(f.limit, f.unit);
    }
    return "-";
}

const char* readingKind(const Reading& r) {
    switch (r.kind) {
        case Reading::Cpu:
            return "cpu";
        case Reading::Real:
            return "wall";
        case Reading::Counter:
            return "";
    }
    return "";
}

}  // namespace

// A line without a usable figure or reference shows the reason as its result, and counts as missed
// if it has a budget.
int FigureTable::print(std::ostream& out, const std::vector<Figure>& figures) const {
    int missed = 0;
    char line[256];
    std::snprintf(line, sizeof line, "\n%-46s %16s %16s %9s %-16s %s\n", "figure", "value",
                  "reference", "ratio", "budget", "result");
    out << line << std::string(116, '-') << "\n";
    for (const Figure& f : figures) {
        double figure = 0, reference = 0;
        std::string why;
        const bool haveFigure = value(f.figure, figure, why);
        // Read only if the figure was, so that why keeps the first failure. Even an AtMost budget,
        // which does not compare with the reference, needs it to be readable.
        const bool haveReference = haveFigure && value(f.reference, reference, why);
        std::string result;
        std::string ratioText = "-";
        if (!haveFigure || !haveReference) {
            result = why;
            if (f.budget != Figure::None) ++missed;
        } else {
            // A reference of zero gives a ratio of 0 instead of a division by zero.
            const double ratio = reference != 0 ? figure / reference : 0;
            char r[32];
            // Large ratios drop their decimals: 12.345 prints as "12.35x" or "12.34x", 250.4 as
            // "250x".
            std::snprintf(r, sizeof r, ratio >= 100 ? "%.0fx" : "%.2fx", ratio);
            ratioText = r;
            bool pass = true;
            switch (f.budget) {
                case Figure::None:
                    break;
                case Figure::AtMost:
                    pass = figure <= f.limit;
                    break;
                case Figure::RatioAtMost:
                    pass = ratio <= f.limit;
                    break;
                case Figure::RatioAtLeast:
                    pass = ratio >= f.limit;
                    break;
                case Figure::DifferenceAtMost:
                    // The limit is on the extra cost: 5 ms against a reference of 3 ms passes a
                    // limit of 2 ms or more, give or take rounding.
                    pass = figure - reference <= f.limit;
                    break;
            }
            result = f.budget == Figure::None ? "(report)" : pass ? "pass" : "FAIL";
            if (!pass) ++missed;
        }
        // From here to the end of the loop body this name hides the member function value, so both
        // readings are taken earlier.
        const std::string value =
            haveFigure ? shown(figure, f.unit) + " " + readingKind(f.figure) : "?";
        const std::string refValue =
            haveReference ? shown(reference, f.unit) + " " + readingKind(f.reference) : "?";
        std::snprintf(line, sizeof line, "%-46s %16s %16s %9s %-16s %s\n", f.what, value.c_str(),
                      refValue.c_str(), ratioText.c_str(), budgetText(f).c_str(), result.c_str());
        out << line;
    }
    out << (missed == 0 ? "\nevery budget kept\n"
                        : "\n" + std::to_string(missed) + " budget(s) missed\n");
    // The caller turns a count other than zero into a failing exit status.
    return missed;
}

}  // namespace bench
