/*
 * Pairs each target function with its corpus folder's name in one table, built on the first call
 * and reused afterwards.
 */
#include "fuzz/targets/FuzzTargets.h"

namespace fuzzing {

const std::vector<NamedTarget>& allTargets() {
    static const std::vector<NamedTarget> targets = {
        {"time_string", timeString},
        {"save_encoding", saveEncoding},
        {"runner_commands", runnerCommands},
        {"store_file", storeFile},
        {"track_map", trackMap},
    };
    return targets;
}

}  // namespace fuzzing
