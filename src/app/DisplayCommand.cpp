/*
 * Builds the automation handlers that resize the display of a running game. The general one parses
 * its argument, calls the given `resize`, steps the engine and answers in JSON; the headless one
 * supplies a `resize` that works on the engine's renderer. Both keep a reference to the engine,
 * which must outlive them.
 */
#include "app/DisplayCommand.h"

#include <cmath>

#include "app/DisplayOption.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessDisplay.h"

using nlohmann::json;

AutomationRunner::Handler displayCommand(engine::Engine& engine, DisplayResize resize) {
    return [&engine, resize = std::move(resize)](const std::vector<std::string>& args) -> json {
        if (args.size() != 1) return json{{"error", "usage: display WxH@DPI"}};
        std::string error;
        const auto size = DisplayOption::parse(args[0], error);
        if (!size) return json{{"error", "display: " + error}};
        if (!resize(*size, error)) return json{{"error", "display: " + error}};
        // Long enough for the screen to follow the new size, and one frame drawn after.
        const int frames = static_cast<int>(std::ceil(engine::Engine::kRelayoutAfter * 60.0f)) + 2;
        // The frames run after the resize, or the answer could still show the old layout. A delay
        // of 0.25 s, for instance, would give ceil(15) + 2 = 17 frames.
        for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
        json answer{{"display", args[0]}, {"screen", engine.activeScreenName()}};
        if (const engine::Screen* screen = engine.activeScreen()) {
            const auto& d = screen->laidOutFor();
            answer["laidOutFor"] = {d.width, d.height, d.dpi};
        }
        return answer;
    };
}

AutomationRunner::Handler headlessDisplayCommand(engine::Engine& engine,
                                                 std::unique_ptr<engine::HeadlessDisplay>& own) {
    return displayCommand(engine, [&engine, &own](const DisplayOption& size, std::string& error) {
        auto* display = dynamic_cast<engine::HeadlessDisplay*>(engine.renderer());
        // The cast gives null both for no renderer and for one of another kind; the second is
        // refused here.
        if (display == nullptr && engine.renderer() != nullptr) {
            error = "the game is drawn in a window of its own";
            return false;
        }
        const auto w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        if (display != nullptr) {
            display->resize(w, h, size.dpi);
        } else {
            // The engine gets a plain pointer, so `own` has to keep the display alive. The next
            // call finds it through the cast and resizes it in place.
            own = std::make_unique<engine::HeadlessDisplay>(w, h, size.dpi);
            engine.setRenderer(own.get());
        }
        return true;
    });
}
