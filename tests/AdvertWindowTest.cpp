// The simulated adverts in the game's real window: the banner strip on the results panel
// and the video overlay, drawn by the SDL renderer from their UI objects, and a mouse
// click reaching the overlay's close button. SIDEWAYS_TEST_SHOTS=DIR keeps the pictures.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SdlTestStage.h"
#include "WindowTestSession.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/AdvertOverlay.h"
#include "platform/headless/SimulatedAdvertSdk.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "race/CarController.h"
#include "state/passingData.h"

namespace {

using sdltest::Rgb;

// Expected colours of the strip's background and the close button's face, 0 to 255 per channel.
// They are compared with pixels of the drawn picture, so restyling either object means changing
// them here.
constexpr Rgb kBannerColor{245, 245, 237};
constexpr Rgb kCloseColor{217, 217, 224};

// Each test gets its own window session and game. The race settings live in passingData's static
// state, which outlasts a test, so they are reset and filled in before a track is loaded.
class AdvertWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        session = std::make_unique<WindowSession>(sdltest::hiddenWindow());
        ASSERT_TRUE(session->ok()) << session->error();
        passingData::resetForTests();
        passingData::currentcarTopSpeed = 16;
        passingData::currentcarHandling = 20;
        passingData::currentcarTraction = 20;
        passingData::currentcarDamage = 40;
        passingData::currentLevel = 1;
        passingData::lapstodo = 1;
        passingData::scoretobeat1 = "01:00:00";
        passingData::scoretobeat2 = "00:42:00";
        passingData::scoretobeat3 = "00:25:00";
    }
    engine::Engine& e() { return session->game().engine(); }
    nlohmann::json run(const std::string& line) { return session->game().runner().command(line); }
    // Drawing every frame in software is slow: frames between the pictures go undrawn.
    nlohmann::json undrawn(const std::string& line) {
        // The game still steps in full without a renderer. It has to be attached again before
        // returning, or the next shot would capture nothing.
        e().setRenderer(nullptr);
        nlohmann::json answer = run(line);
        e().setRenderer(&session->renderer());
        return answer;
    }
    // The capture is requested before the frame that fills it, so each shot also moves the game on
    // by 1/60 s. The surface stays with the renderer; the test finishes reading one picture before
    // taking the next.
    const SDL_Surface& shot(const char* name) {
        session->renderer().captureNextFrame();
        e().frame(1.0f / 60.0f);
        if (const char* dir = std::getenv("SIDEWAYS_TEST_SHOTS")) {
            std::string ignored;
            session->renderer().saveCapture(std::string(dir) + "/" + name + ".png", ignored);
        }
        return *session->renderer().capture();
    }
    void finishRace() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(run("load Level 1")["screen"], "Level 1");
        undrawn("seconds 4.1");
        for (const char* zone :
             {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"}) {
            const bool last = std::string(zone) == "finishLine";
            // Set just before the line is crossed, so the score being paid doesn't depend on how
            // the car moved between the zones.
            if (last) CarController::find(e())->driftTotal = 1030.0f;
            const auto at = run(std::string("show ") + zone);
            run("place " + at["x"].dump() + " " + at["y"].dump() + " 0");
            // The finish is drawn: the banner it asks for measures the real display.
            last ? run("frames 2") : undrawn("frames 2");
        }
        ASSERT_TRUE(e().find("finishPanel") != nullptr);
    }
    // Turns canvas units into window pixels, so canvas x 100 at scale 1.5 becomes pixel 150. The
    // event goes straight to the input handler rather than through SDL's queue, and the game acts
    // on it in the frames run afterwards.
    void mouse(Uint32 type, engine::Vec2 canvas) {
        const float scale = e().ui().canvasScale();
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = static_cast<Sint32>(canvas.x * scale);
        ev.button.y = static_cast<Sint32>(canvas.y * scale);
        session->input().handle(ev);
    }

    std::unique_ptr<WindowSession> session;
};

TEST_F(AdvertWindow, BannerOnTheResultsPanelAndTheVideoOverlayAreDrawnAndClosable) {
    finishRace();
    engine::SimulatedAdvertSdk& sdk = session->game().adverts();
    EXPECT_FALSE(sdk.options().scripted);  // a window game loads by the clock
    // Long enough for both the banner and the video to finish loading.
    undrawn("seconds 1.1");
    ASSERT_EQ(sdk.bannersOnScreen(), 1);
    ASSERT_TRUE(sdk.videoLoaded());

    const SDL_Surface& results = shot("advert_banner_on_results");
    const float scale = e().ui().canvasScale();
    auto rectOf = [&](const char* name) {
        return e().find(name)->getComponent<engine::RectTransform>()->rect();
    };
    // Strip height in pixels. With 54, the rows sampled below are 2 and 52 above the picture's
    // bottom, both inside the strip, and 57, just over its top edge. The minimum of 20 keeps them
    // well apart.
    const int strip = static_cast<int>(rectOf("advertBanner").height * scale);
    ASSERT_GT(strip, 20);
    // Columns next to both side edges show that the strip spans the full width.
    for (int x : {2, results.w - 3}) {
        for (int y : {results.h - 2, results.h - strip + 2})
            EXPECT_TRUE(sdltest::near(sdltest::pixel(results, x, y), kBannerColor, 4))
                << x << ", " << y;
        // The looser tolerance makes this check stricter: even a colour merely close to the
        // banner's fails above the strip.
        EXPECT_FALSE(
            sdltest::near(sdltest::pixel(results, x, results.h - strip - 3), kBannerColor, 12))
            << x;
    }

    run("click doubleButton");
    undrawn("seconds 1");
    const SDL_Surface& overlay = shot("advert_video_overlay");
    for (int y : {10, overlay.h / 2, overlay.h - 10}) {
        // A sum under 90 means the channels average below 30, nearly black.
        const Rgb edge = sdltest::pixel(overlay, 4, y);
        EXPECT_LT(edge.r + edge.g + edge.b, 90) << "the backdrop covers the screen at y " << y;
    }
    const engine::CanvasRect close = rectOf(engine::AdvertOverlay::kCloseButtonName);
    // Samples 14 canvas units in from the button's top left corner, not at its centre.
    const Rgb inside = sdltest::pixel(overlay, static_cast<int>((close.x + 14) * scale),
                                      static_cast<int>((close.y + 14) * scale));
    EXPECT_TRUE(sdltest::near(inside, kCloseColor, 4));
    EXPECT_GT(close.x * scale, overlay.w / 2.0f);

    const engine::Vec2 centre = close.center();
    // Press and release at the same point make one click, well before the video would end by
    // itself.
    mouse(SDL_MOUSEBUTTONDOWN, centre);
    mouse(SDL_MOUSEBUTTONUP, centre);
    run("frames 2");
    EXPECT_FALSE(sdk.videoPlaying());
    EXPECT_EQ(e().find(engine::AdvertOverlay::kObjectName), nullptr);
}

}  // namespace
