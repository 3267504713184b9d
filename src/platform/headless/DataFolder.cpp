#include "platform/headless/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {

std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // A service or a bare shell may have no HOME; the password database still knows.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

std::filesystem::path dataFolder(std::string_view appName,
                                 const std::filesystem::path& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / appName;
    }
    return homeFolder() / ".local" / "share" / appName;
}

}  // namespace engine
