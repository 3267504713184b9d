#pragma once

struct CommandLine;

// Runs the game in a window on the SDL platform (or explains why it cannot).
int runWindowed(const CommandLine& commandLine);
