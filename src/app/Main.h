#pragma once

// The executable's entry: parses the command line and runs the game headless or in a window.
int runSideways(int argc, char** argv);
