#include "app/WindowMain.h"

#include <iostream>

#include "app/CommandLine.h"

int runWindowed(const CommandLine& /*commandLine*/) {
    std::cerr << "sideways: this build has no window platform; run with --headless\n";
    return 2;
}
