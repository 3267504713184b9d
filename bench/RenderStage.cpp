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
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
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

void closeRenderStage() { stage().reset(); }

Undrawn::Undrawn(WindowSession& session) : session_(session) { session_.game().engine().setRenderer(nullptr); }

Undrawn::~Undrawn() { session_.game().engine().setRenderer(&session_.renderer()); }

}  // namespace bench
