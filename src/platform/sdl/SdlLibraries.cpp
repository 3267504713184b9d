#include "platform/sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(__SANITIZE_ADDRESS__)
// Under the leak sanitizer: system libraries that SDL loads (D-Bus for the desktop's
// screensaver and input methods, the X11 and GL ones) keep a few blocks for the life of the
// process. They are not ours and do not grow; leave them out of the report. SDL unloads
// those libraries when it quits, which would leave the blocks without a name to match, so
// in this build nothing is unloaded.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:"
           "libLLVM\n";
}
extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
#endif

namespace engine {

SdlLibraries::SdlLibraries() {
    // Keep the desktop awake through a race, and let a touch screen stay a touch screen.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = std::string("could not start SDL: ") + SDL_GetError();
        return;
    }
    sdl_ = true;
    if (TTF_Init() != 0) {
        error_ = std::string("could not start the font library: ") + TTF_GetError();
        return;
    }
    ttf_ = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error_ = std::string("could not start the PNG loader: ") + IMG_GetError();
        return;
    }
    image_ = true;
    ok_ = true;
}

SdlLibraries::~SdlLibraries() {
    if (image_) IMG_Quit();
    if (ttf_) TTF_Quit();
    if (sdl_) SDL_Quit();
}

}  // namespace engine
