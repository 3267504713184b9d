#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/AutomationRunner.h"

struct DisplayOption;
namespace engine {
class Engine;
class HeadlessDisplay;
}  // namespace engine

// The automation runner's `display WxH@DPI`: the display takes that size and density, as a
// window resized or a phone turned would, and the game runs until a screen that relays out
// has followed it. Answers with the display and what the active screen is laid out for.
// `resize` makes the display that size (false, with a reason, where it cannot).
using DisplayResize = std::function<bool(const DisplayOption& size, std::string& error)>;
AutomationRunner::Handler displayCommand(engine::Engine& engine, DisplayResize resize);

// The headless form: the game's headless display takes the size; where the game has none,
// one of its own, kept in `own`. A game drawn in a window answers an error.
AutomationRunner::Handler headlessDisplayCommand(engine::Engine& engine,
                                                 std::unique_ptr<engine::HeadlessDisplay>& own);
