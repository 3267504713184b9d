#pragma once

#include <cstdio>
#include <string_view>

// Every tool answers -h and --help with its usage on standard output and exit status 0,
// before it reads any other argument (an asset folder, a level).
inline bool answeredHelp(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}
