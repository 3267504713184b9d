#include "app/BuildInfo.h"

// Written at every build by cmake/WriteBuildInfo.cmake, and only when its contents change.
#include "BuildInfoValues.h"

std::string BuildInfo::version() {
    return SIDEWAYS_VERSION;
}

std::string BuildInfo::commit() {
    return SIDEWAYS_COMMIT;
}

std::string BuildInfo::versionLine() {
    const std::string hash = commit();
    return "sideways " + version() + (hash.empty() ? std::string() : " (commit " + hash + ")");
}
