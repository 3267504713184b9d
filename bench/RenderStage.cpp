#include "RenderStage.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "platform/sdl/SdlRenderer.h"

namespace bench {

namespace {

std::unique_ptr<WindowSession>& stage() {
    static std::unique_ptr<WindowSession> session;
    return session;
}

std::string& stageError() {
    static std::string error;
    return error;
}

}  // namespace

void prepareSdlEnvironment() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    // The dummy driver gives a window of plain memory: what is measured is the game and
    // SDL's software renderer, not a desktop's or a GL stack's (the offscreen driver loads
    // Mesa, some 90 MB resident, which a phone's own driver does not cost the game).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
}

WindowSession* renderStage(const char*& error) {
    if (!stage() && stageError().empty()) {
        prepareSdlEnvironment();
        WindowSession::Options o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        o.software = true;
        o.inMemory = true;
        o.echoNotices = false;
        auto session = std::make_unique<WindowSession>(o);
        if (session->ok())
            stage() = std::move(session);
        else
            stageError() = "no window: " + session->error();
    }
    error = stageError().c_str();
    return stage().get();
}

void closeRenderStage() {
    stage().reset();
}

Undrawn::Undrawn(WindowSession& session) : session_(session) {
    session_.game().engine().setRenderer(nullptr);
}

Undrawn::~Undrawn() {
    session_.game().engine().setRenderer(&session_.renderer());
}

}  // namespace bench
