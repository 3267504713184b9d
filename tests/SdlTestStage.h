#pragma once

// A hidden SDL window with the real renderer over a bare engine, for the window tests: an
// asset folder made on the spot (solid and two-colour PNGs with their sidecars), silent
// audio, the in-memory store and one test screen built by the test. Pixels are drawn in
// software so they are the same on every machine.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/store/MemoryStore.h"
#include "platform/headless/SilentAudio.h"
#include "platform/sdl/SdlFileSystem.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlWindow.h"

namespace sdltest {

// Before SDL starts: no sound card needed, software pixels, and a window even without a
// display (xvfb-run gives one; otherwise SDL's offscreen driver).
inline void prepareEnvironment() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

using TempFolder = testfiles::TempFolder;

struct Rgb {
    Uint8 r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The test pictures' colours: far enough apart that no pixel of one passes for another.
inline constexpr Rgb kRed{230, 30, 30};
inline constexpr Rgb kGreen{30, 200, 60};
inline constexpr Rgb kBlue{40, 60, 230};
inline constexpr Rgb kYellow{240, 220, 20};

// Writes sprites/<name>.png (left half `left`, right half `right`) and its sidecar.
inline void writeSprite(const TempFolder& folder, const std::string& name, int width, int height,
                        float pixelsPerUnit, Rgb left, Rgb right, bool withShape = false) {
    std::filesystem::create_directories(folder.path() / "sprites");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    const SDL_Rect l{0, 0, width / 2, height}, r{width / 2, 0, width - width / 2, height};
    SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, 255));
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, 255));
    IMG_SavePNG(s, (folder.path() / "sprites" / (name + ".png")).string().c_str());
    SDL_FreeSurface(s);
    std::string sidecar = "{\"width\": " + std::to_string(width) +
                          ", \"height\": " + std::to_string(height) +
                          ", \"pixelsPerUnit\": " + std::to_string(pixelsPerUnit);
    if (withShape)
        sidecar += ", \"shapes\": [[[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]]";
    folder.write("sprites/" + name + ".json", sidecar + "}");
}

// Writes sprites/<name>.png: a `frame`-coloured border `border` pixels wide round a `fill`
// middle, with a sidecar that asks for nine-slice drawing.
inline void writeFramedSprite(const TempFolder& folder, const std::string& name, int size,
                              int border, Rgb frame, Rgb fill) {
    std::filesystem::create_directories(folder.path() / "sprites");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, frame.r, frame.g, frame.b, 255));
    const SDL_Rect middle{border, border, size - 2 * border, size - 2 * border};
    SDL_FillRect(s, &middle, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, 255));
    IMG_SavePNG(s, (folder.path() / "sprites" / (name + ".png")).string().c_str());
    SDL_FreeSurface(s);
    folder.write("sprites/" + name + ".json",
                 "{\"width\": " + std::to_string(size) + ", \"height\": " + std::to_string(size) +
                     ", \"pixelsPerUnit\": 64, \"border\": " + std::to_string(border) + "}");
}

// The engine with the SDL renderer on a hidden window of the given size.
class Stage {
  public:
    Stage(int width, int height, std::function<void(engine::Screen&)> build = {}) {
        prepareEnvironment();
        libraries = std::make_unique<engine::SdlLibraries>();
        engine::SdlWindow::Options o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        window = std::make_unique<engine::SdlWindow>(o);
        files = std::make_unique<engine::SdlFileSystem>(folder.path().string());
        engine = std::make_unique<engine::Engine>(engine::Services{
            .files = files.get(), .audio = &audio, .renderer = nullptr, .store = &store});
        engine->notices().setEcho(false);
        renderer = std::make_unique<engine::SdlRenderer>(
            *window, *files, engine->notices(),
            engine::SdlRenderer::Options{.vsync = false, .software = true});
        engine->setRenderer(renderer.get());
        if (build) engine->registerScreen("test", std::move(build));
    }
    ~Stage() {
        engine.reset();  // the screen goes before the renderer it was drawn with
        renderer.reset();
        window.reset();
    }
    bool ok() const { return libraries->ok() && window->ok() && renderer->ok(); }
    std::string error() const {
        if (!libraries->ok()) return libraries->error();
        if (!window->ok()) return window->error();
        return renderer->error();
    }
    bool load() { return engine->loadScreenNow("test"); }
    engine::Screen& screen() { return *engine->activeScreen(); }

    // Runs one frame of `dt` and keeps what it drew.
    const SDL_Surface& frame(float dt = 1.0f / 60.0f) {
        renderer->captureNextFrame();
        engine->frame(dt);
        // SIDEWAYS_TEST_SHOTS=DIR keeps every frame a test looked at, to see what it saw.
        if (const char* dir = std::getenv("SIDEWAYS_TEST_SHOTS")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = test != nullptr
                                   ? std::string(test->test_suite_name()) + "." + test->name()
                                   : "shot";
            for (char& c : name)
                if (c == '/') c = '_';
            std::string ignored;
            renderer->saveCapture(
                std::string(dir) + "/" + name + "_" + std::to_string(++shots_) + ".png", ignored);
        }
        return *renderer->capture();
    }

    TempFolder folder;
    engine::SilentAudio audio;
    engine::MemoryStore store;
    std::unique_ptr<engine::SdlLibraries> libraries;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlFileSystem> files;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::SdlRenderer> renderer;

  private:
    int shots_ = 0;
};

inline engine::Color color(Rgb c, float alpha = 1.0f) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha};
}

inline Rgb pixel(const SDL_Surface& s, int x, int y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
    const std::uint32_t p = row[x];
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p)};
}

inline bool near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The bounding box and centre of the pixels of one colour.
struct Found {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    double sumX = 0, sumY = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    double centerX() const { return count > 0 ? sumX / count : -1.0; }
    double centerY() const { return count > 0 ? sumY / count : -1.0; }
};

inline Found find(const SDL_Surface& s, Rgb color, int tolerance = 8) {
    Found f;
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            if (!near(pixel(s, x, y), color, tolerance)) continue;
            ++f.count;
            f.left = std::min(f.left, x);
            f.right = std::max(f.right, x);
            f.top = std::min(f.top, y);
            f.bottom = std::max(f.bottom, y);
            f.sumX += x + 0.5;
            f.sumY += y + 0.5;
        }
    }
    return f;
}

}  // namespace sdltest
