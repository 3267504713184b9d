// The system's word that the game goes to the background or ends reaches the store in time.

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/sdl/SdlLeavingWatch.h"

namespace {

// The events are pushed by hand, so the test plays the system's part without the program ever
// leaving the foreground.
TEST(SdlLeavingWatch, CallsBeforeTheBackgroundAndTheEndOnlyWhileItLives) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    int calls = 0;
    auto push = [](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        // The queue is flushed without being polled, so a call counts only if it is made by the
        // push itself, not by a later event loop.
        SDL_PushEvent(&event);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    };
    {
        std::optional<engine::SdlLeavingWatch> watch;
        watch.emplace([&] { ++calls; });
        for (Uint32 other :
             {SDL_USEREVENT, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND})
            push(other);
        EXPECT_EQ(calls, 0);
        push(SDL_APP_WILLENTERBACKGROUND);
        EXPECT_EQ(calls, 1);
        push(SDL_APP_TERMINATING);
        EXPECT_EQ(calls, 2);
    }
    // The block's end has destroyed the watch, so the same event that counted before must leave
    // the count at 2.
    push(SDL_APP_TERMINATING);
    EXPECT_EQ(calls, 2) << "a watch gone still called";
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
