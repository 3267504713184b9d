#pragma once

#include <string>

// What this build is: the project's version and the Git commit it was built from.
struct BuildInfo {
    static std::string version();
    // The commit's short hash, "-dirty" after it when the tree had changes; empty when the
    // build was not made from a Git checkout.
    static std::string commit();
    // "sideways 0.1 (commit 0123456789ab)", the answer to --version.
    static std::string versionLine();
};
