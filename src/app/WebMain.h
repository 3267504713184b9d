#pragma once

struct CommandLine;

// Runs the game in a browser page: the session is built on the heap and the browser's
// frame callback drives it, so this returns at once and the page keeps the game alive.
int runWebPage(const CommandLine& commandLine);
