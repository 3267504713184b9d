#pragma once

#include "SdlTestStage.h"
#include "app/WindowMain.h"

namespace sdltest {

// The options of the game in a window as the window tests run it: not shown, no VSync,
// SDL's software renderer (the same pixels everywhere), progress in memory, notices kept
// off stderr. Sets the test environment up too.
inline WindowSession::Options hiddenWindow() {
    prepareEnvironment();
    WindowSession::Options options;
    options.hidden = true;
    options.vsync = false;
    options.software = true;
    options.inMemory = true;
    options.echoNotices = false;
    return options;
}

}  // namespace sdltest
