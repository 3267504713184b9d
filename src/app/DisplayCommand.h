#pragma once

#include <memory>

#include "app/AutomationRunner.h"

namespace engine {
class Engine;
class HeadlessDisplay;
}  // namespace engine

// The automation runner's `display WxH@DPI`: the headless display (or, where the game has
// none, one of its own kept in `own`) takes that size and density, as a window resized or
// a phone turned would, and the game runs until a screen that relays out has followed it.
// Answers with the display and what the active screen is laid out for. A game drawn in a
// window has a size of its own: there it answers an error.
AutomationRunner::Handler displayCommand(engine::Engine& engine,
                                         std::unique_ptr<engine::HeadlessDisplay>& own);
