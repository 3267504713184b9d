// The UI drawn from pictures composed once: labels with their colour and shadow baked in,
// backdrops and images at their drawn size and tint, translucent fills. Each must look as
// the old way of drawing it did, follow changes at once, and keep its memory bounded.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "SdlTestStage.h"
#include "engine/GameObject.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UiSystem.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlPictureCache.h"
#include "platform/sdl/SdlTranslucentFills.h"

namespace {

using sdltest::color;
using sdltest::Rgb;
using sdltest::Stage;

using sdltest::kBlue;
using sdltest::kGreen;
using sdltest::kRed;
constexpr Rgb kWhite{255, 255, 255};

int difference(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

engine::GameObject& uiObject(engine::Screen& s, const char* name, engine::Vec2 size,
                             engine::Vec2 position = {0, 0}, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = s.createObject(name, parent);
    o.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, position, size);
    return o;
}

engine::Image& backdrop(engine::GameObject& o, const char* sprite, engine::Color tint,
                        float corner = 0.0f) {
    auto& image = o.addComponent<engine::Image>();
    image.sprite = sprite;
    image.color = tint;
    image.preserveAspect = false;
    image.cornerRadius = corner;
    return image;
}

// ------------------------------------------------------------------ labels

// How labels used to be drawn: the white text copied twice through SDL's software renderer,
// first tinted black and faint as the shadow, then in its colour, scaled when it had to fit.
SDL_Surface* twoPassReference(TTF_Font* font, const std::string& text, SDL_Color ink,
                              Uint8 shadowAlpha, int shadow, float boxWidth, Rgb background) {
    SDL_Surface* white = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
    const float fit = std::min(1.0f, boxWidth / static_cast<float>(white->w));
    const int w = static_cast<int>(static_cast<float>(white->w) * fit);
    const int h = static_cast<int>(static_cast<float>(white->h) * fit);
    constexpr int kMargin = 4;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
        0, w + shadow + 2 * kMargin, h + shadow + 2 * kMargin, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
    SDL_RenderClear(r);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, white);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (shadow > 0) {
        const SDL_Rect s{kMargin + shadow, kMargin + shadow, w, h};
        SDL_SetTextureColorMod(t, 0, 0, 0);
        SDL_SetTextureAlphaMod(t, shadowAlpha);
        SDL_RenderCopy(r, t, nullptr, &s);
    }
    const SDL_Rect d{kMargin, kMargin, w, h};
    SDL_SetTextureColorMod(t, ink.r, ink.g, ink.b);
    SDL_SetTextureAlphaMod(t, ink.a);
    SDL_RenderCopy(r, t, nullptr, &d);
    SDL_RenderPresent(r);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(white);
    return out;
}

// The box round the pixels that differ from the background.
sdltest::Found inked(const SDL_Surface& s, Rgb background) {
    sdltest::Found f;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (difference(sdltest::pixel(s, x, y), background) > 12) {
                ++f.count;
                f.left = std::min(f.left, x);
                f.right = std::max(f.right, x);
                f.top = std::min(f.top, y);
                f.bottom = std::max(f.bottom, y);
            }
    return f;
}

struct LabelCase {
    const char* what;
    Rgb ink;
    float alpha;
    float boxWidth;  // canvas units; "Garage" at 32 bold is about 125 wide
    bool shadow;
};

void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << c.what;
}

class ComposedLabel : public ::testing::TestWithParam<LabelCase> {};

// One copy of the composed line gives the pixels of the shadow and then the text laid over
// the frame: the shadow under the text, no dark fringe round the letters' soft edges.
TEST_P(ComposedLabel, LooksAsTheShadowAndTheTextDrawnOneOverTheOther) {
    const LabelCase c = GetParam();
    constexpr Rgb kBackground{90, 140, 190};
    constexpr int kSize = 32;  // the shadow falls 32 / 16 = 2 pixels
    Stage stage(640, 360, [&](engine::Screen& s) {
        s.setBackground(color(kBackground));
        auto& label = uiObject(s, "label", {c.boxWidth, 80}).addComponent<engine::Label>();
        label.setText("Garage");
        label.fontSize = kSize * 720.0f / 360.0f;  // 32 pixels on this window
        label.bold = true;
        label.color = color(c.ink, c.alpha);
    });
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const SDL_Surface& shot = stage.frame();

    engine::SdlFonts fonts(*stage.files);
    TTF_Font* font = fonts.get(true, kSize);
    ASSERT_NE(font, nullptr);
    const SDL_Color ink{c.ink.r, c.ink.g, c.ink.b,
                        static_cast<Uint8>(std::lround(c.alpha * 255.0f))};
    const auto shadowAlpha = static_cast<Uint8>(std::lround(0.45f * c.alpha * 255.0f));
    SDL_Surface* reference = twoPassReference(font, "Garage", ink, shadowAlpha, c.shadow ? 2 : 0,
                                              c.boxWidth * 0.5f, kBackground);

    const sdltest::Found drawn = inked(shot, kBackground),
                         expected = inked(*reference, kBackground);
    ASSERT_GT(expected.count, 100);
    EXPECT_NEAR(drawn.width(), expected.width(), 1);
    EXPECT_NEAR(drawn.height(), expected.height(), 1);
    // Laid on top of each other at the ink's corner (give or take a pixel of faint edge),
    // every pixel within a level or two.
    int best = 256;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int worst = 0;
            for (int y = 0; y < reference->h; ++y)
                for (int x = 0; x < reference->w; ++x) {
                    const int sx = drawn.left - expected.left + dx + x,
                              sy = drawn.top - expected.top + dy + y;
                    const Rgb want = sdltest::pixel(*reference, x, y);
                    const Rgb got = sx >= 0 && sy >= 0 && sx < shot.w && sy < shot.h
                                        ? sdltest::pixel(shot, sx, sy)
                                        : kBackground;
                    worst = std::max(worst, difference(want, got));
                }
            best = std::min(best, worst);
        }
    EXPECT_LE(best, 3) << "the composed label does not look as the two copies did";
    // The comparison saw a shadow: pixels darker than the background round light text.
    int darker = 0;
    for (int y = drawn.top; y <= drawn.bottom; ++y)
        for (int x = drawn.left; x <= drawn.right; ++x)
            if (sdltest::pixel(shot, x, y).b + 10 < kBackground.b &&
                sdltest::pixel(shot, x, y).r + 10 < kBackground.r)
                ++darker;
    if (c.shadow) {
        EXPECT_GT(darker, 20) << "no shadow to be seen";
    }
    SDL_FreeSurface(reference);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ComposedLabel,
    ::testing::Values(LabelCase{"LightWithShadow", {245, 247, 255}, 1.0f, 600, true},
                      LabelCase{"LightHalfClear", {245, 247, 255}, 0.5f, 600, true},
                      LabelCase{"DarkWithout", {26, 30, 40}, 1.0f, 600, false},
                      LabelCase{"FittedToANarrowBox", {255, 210, 64}, 1.0f, 90, true}),
    [](const ::testing::TestParamInfo<LabelCase>& labelCase) {
        return std::string(labelCase.param.what);
    });

// ------------------------------------------------------------------ backdrops

struct Scale {
    int windowHeight;
};

void PrintTo(const Scale& scale, std::ostream* out) {
    *out << "window " << scale.windowHeight << " high";
}

class NineSliceAtScale : public ::testing::TestWithParam<Scale> {};

// Composed at a scale that is not a whole number, the pieces still meet with nothing of the
// background between them, and the corners are drawn at the corner size asked for.
TEST_P(NineSliceAtScale, HasNoSeamsAndKeepsItsCorners) {
    const int height = GetParam().windowHeight;
    const float scale = static_cast<float>(height) / engine::UiSystem::kReferenceHeight;
    constexpr float kCorner = 13.3f;  // canvas units
    Stage stage(height * 16 / 9, height, [&](engine::Screen& s) {
        s.setBackground(color(kGreen));
        backdrop(uiObject(s, "panel", {301.3f, 157.7f}, {0.4f, -0.3f}), "frame", color(kWhite),
                 kCorner);
    });
    sdltest::writeFramedSprite(stage.folder, "frame", 40, 10, kRed, kBlue);
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const SDL_Surface& shot = stage.frame();
    EXPECT_EQ(stage.renderer->pictures().composed(), 1u);

    const sdltest::Found panel = inked(shot, kGreen);
    EXPECT_NEAR(panel.width(), 301.3f * scale, 1.5f);
    EXPECT_NEAR(panel.height(), 157.7f * scale, 1.5f);
    int seams = 0;  // pixels neither red, blue nor a mix of the two
    for (int y = panel.top; y <= panel.bottom; ++y)
        for (int x = panel.left; x <= panel.right; ++x) {
            const Rgb p = sdltest::pixel(shot, x, y);
            if (p.g > 100 || p.r + p.b < 200) ++seams;
        }
    EXPECT_EQ(seams, 0) << "something other than the picture shows between the pieces";

    const float corner = kCorner * scale;
    auto redRun = [&](int x, int y, int stepX, int stepY) {
        int run = 0;
        while (difference(sdltest::pixel(shot, x, y), kRed) < 60) {
            ++run;
            x += stepX;
            y += stepY;
        }
        return run;
    };
    const int midX = (panel.left + panel.right) / 2, midY = (panel.top + panel.bottom) / 2;
    EXPECT_NEAR(redRun(panel.left, midY, 1, 0), corner, 1.5f);
    EXPECT_NEAR(redRun(panel.right, midY, -1, 0), corner, 1.5f);
    EXPECT_NEAR(redRun(midX, panel.top, 0, 1), corner, 1.5f);
    EXPECT_NEAR(redRun(midX, panel.bottom, 0, -1), corner, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Fractional, NineSliceAtScale, ::testing::Values(Scale{648}, Scale{1000}),
                         [](const ::testing::TestParamInfo<Scale>& scaleCase) {
                             return "Height" + std::to_string(scaleCase.param.windowHeight);
                         });

// An opaque image whose corners take all of it has nothing for the middle: the middle stays
// clear (the background shows), as it did when the pieces were drawn one by one.
TEST(SdlUiPictures, AnImageAllCornersLeavesItsMiddleClear) {
    Stage stage(640, 360, [&](engine::Screen& s) {
        s.setBackground(color(kGreen));
        backdrop(uiObject(s, "ring", {300, 200}), "corners", color(kWhite), 20.0f);
    });
    sdltest::writeFramedSprite(stage.folder, "corners", 20, 10, kRed, kBlue);  // no middle
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const SDL_Surface& shot = stage.frame();
    EXPECT_EQ(stage.renderer->pictures().composed(), 1u);
    EXPECT_LE(difference(sdltest::pixel(shot, 320, 180), kGreen), 2) << "the middle is filled";
    EXPECT_LE(difference(sdltest::pixel(shot, 247, 132), kRed), 2) << "the corner is not drawn";
}

// A tint set on an image, and a button's pressed and disabled tints, show on the very next
// frame; a frame that changes nothing composes nothing.
TEST(SdlUiPictures, TintChangesAreSeenOnTheNextFrame) {
    constexpr Rgb kBackground{0, 0, 0};
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    Stage stage(640, 360, [&](engine::Screen& s) {
        s.setBackground(color(kBackground));
        engine::GameObject& o = uiObject(s, "button", {300, 120});
        image = &backdrop(o, "plain", color(kRed), 12.0f);
        button = &o.addComponent<engine::Button>();
    });
    sdltest::writeFramedSprite(stage.folder, "plain", 40, 10, kWhite, kWhite);
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const auto& pictures = stage.renderer->pictures();
    auto middle = [&] { return sdltest::pixel(stage.frame(), 320, 180); };

    EXPECT_LE(difference(middle(), kRed), 2);
    const auto composed = pictures.composed();
    EXPECT_LE(difference(middle(), kRed), 2);
    EXPECT_EQ(pictures.composed(), composed) << "an unchanged backdrop was composed again";

    image->color = color(kBlue);
    EXPECT_LE(difference(middle(), kBlue), 2) << "the new tint is not drawn at once";

    stage.engine->ui().pressObject(image->gameObject(), 1);
    ASSERT_TRUE(button->held());
    const Rgb pressed{static_cast<Uint8>(std::lround(kBlue.r * 0.78f)),
                      static_cast<Uint8>(std::lround(kBlue.g * 0.78f)),
                      static_cast<Uint8>(std::lround(kBlue.b * 0.78f))};
    EXPECT_LE(difference(middle(), pressed), 2) << "the pressed tint does not show";
    stage.engine->ui().releasePointer(1, false);

    button->pressable = false;  // grey and three quarters opaque over the black
    const Rgb disabled{static_cast<Uint8>(std::lround(kBlue.r * 0.55f * 0.75f)),
                       static_cast<Uint8>(std::lround(kBlue.g * 0.55f * 0.75f)),
                       static_cast<Uint8>(std::lround(kBlue.b * 0.55f * 0.75f))};
    EXPECT_LE(difference(middle(), disabled), 2) << "the disabled tint does not show";
    EXPECT_EQ(pictures.composed(), composed + 3);
}

// Pictures, strips and their memory go with the frame that stops drawing them; a picture
// too big for the room kept is drawn all the same, straight from its image.
TEST(SdlUiPictures, WhatIsNotDrawnIsDroppedAndTheRoomKeptIsBounded) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* icon = nullptr;
    engine::GameObject* shade = nullptr;
    engine::GameObject* poster = nullptr;
    Stage stage(320, 180, [&](engine::Screen& s) {
        s.setBackground({0, 0, 0, 1});
        panel = &uiObject(s, "panel", {300, 200}, {-300, 0});
        backdrop(*panel, "frame", color(kWhite), 10.0f);
        icon = &uiObject(s, "icon", {160, 160}, {300, 0});
        icon->addComponent<engine::Image>().sprite = "halves";
        icon->getComponent<engine::Image>()->color = color(kWhite, 0.8f);
        shade = &uiObject(s, "shade", {200, 200});
        shade->addComponent<engine::Image>().color = color(kGreen, 0.5f);
        poster = &uiObject(s, "poster", {8000, 4000});  // 2000 x 1000 pixels
        backdrop(*poster, "halves", color(kWhite));
        poster->setActive(false);
    });
    sdltest::writeFramedSprite(stage.folder, "frame", 40, 10, kRed, kBlue);
    sdltest::writeSprite(stage.folder, "halves", 16, 16, 16.0f, kRed, kBlue);
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const auto& pictures = stage.renderer->pictures();
    const auto& fills = stage.renderer->fills();

    stage.frame();
    EXPECT_EQ(pictures.entryCount(), 2u);  // the backdrop and the tinted icon
    EXPECT_GT(pictures.pixelsKept(), 0);
    EXPECT_EQ(fills.stripCount(), 1u);

    panel->setActive(false);
    icon->setActive(false);
    shade->setActive(false);
    stage.frame();
    EXPECT_EQ(pictures.entryCount(), 0u);
    EXPECT_EQ(pictures.pixelsKept(), 0);
    EXPECT_EQ(fills.stripCount(), 0u);

    // Many windows' worth of pixels: not kept, but still on the screen, red to blue.
    poster->setActive(true);
    const SDL_Surface& shot = stage.frame();
    EXPECT_EQ(pictures.entryCount(), 0u);
    EXPECT_LE(difference(sdltest::pixel(shot, 20, 90), kRed), 2);
    EXPECT_GT(sdltest::pixel(shot, 310, 90).b, 150) << "its right half is not drawn";
}

// ------------------------------------------------------------------ fills

struct FillCase {
    float alpha;
    float radius;  // canvas units = pixels here
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << "alpha " << c.alpha << " radius " << c.radius;
}

class TranslucentFill : public ::testing::TestWithParam<FillCase> {};

// A fill wider than a strip and many strips high blends exactly once at every pixel it
// covers, and leaves the rounded-off corners alone.
TEST_P(TranslucentFill, BlendsOnceEverywhere) {
    const FillCase c = GetParam();
    constexpr Rgb kBackground{50, 100, 150};
    constexpr Rgb kInk{230, 200, 25};
    Stage stage(1280, 720, [&](engine::Screen& s) {
        s.setBackground(color(kBackground));
        auto& image = uiObject(s, "panel", {1200, 300}).addComponent<engine::Image>();
        image.color = color(kInk, c.alpha);
        image.cornerRadius = c.radius;
    });
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const SDL_Surface& shot = stage.frame();
    static_assert(1200 > engine::SdlTranslucentFills::kStripWidth, "wider than a strip");
    auto blend = [&](Uint8 ink, Uint8 under) {
        return static_cast<Uint8>(std::lround(ink * c.alpha + under * (1.0f - c.alpha)));
    };
    const Rgb once{blend(kInk.r, kBackground.r), blend(kInk.g, kBackground.g),
                   blend(kInk.b, kBackground.b)};
    const int inset = static_cast<int>(std::ceil(c.radius));
    int wrong = 0;
    for (int y = 210; y < 510; ++y)
        for (int x = 40; x < 1240; ++x) {
            const bool corner =
                (x < 40 + inset || x >= 1240 - inset) && (y < 210 + inset || y >= 510 - inset);
            if (!corner && difference(sdltest::pixel(shot, x, y), once) > 2) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "pixels not blended exactly once";
    if (c.radius > 0.0f) {
        EXPECT_EQ(sdltest::pixel(shot, 40, 210), kBackground) << "the corner is filled";
        EXPECT_EQ(sdltest::pixel(shot, 1239, 509), kBackground);
    }
    EXPECT_EQ(sdltest::pixel(shot, 39, 360), kBackground);
    EXPECT_EQ(sdltest::pixel(shot, 1240, 360), kBackground);
}

INSTANTIATE_TEST_SUITE_P(Fills, TranslucentFill,
                         ::testing::Values(FillCase{0.5f, 0.0f}, FillCase{0.3f, 24.0f},
                                           FillCase{0.92f, 14.0f}));

// ------------------------------------------------------------------ clipping

// Composed pictures and labels in a scroll area are still cut off at its ends.
TEST(SdlUiPictures, ScrollAreaCutsOffWhatCrossesItsEnds) {
    constexpr Rgb kBackground{0, 0, 0};
    Stage stage(1280, 720, [&](engine::Screen& s) {
        s.setBackground(color(kBackground));
        engine::GameObject& area = uiObject(s, "strip", {400, 300});  // x 440 .. 840
        area.addComponent<engine::Scroller>();
        backdrop(uiObject(s, "right", {300, 100}, {180, -80}, &area), "frame", color(kWhite), 10);
        backdrop(uiObject(s, "left", {300, 100}, {-180, -80}, &area), "frame", color(kWhite), 10);
        auto& label =
            uiObject(s, "caption", {600, 60}, {150, 80}, &area).addComponent<engine::Label>();
        label.setText("MMMMMMMMMMMMMMMMMMMM");
        label.fontSize = 40;
    });
    sdltest::writeFramedSprite(stage.folder, "frame", 40, 10, kRed, kBlue);
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const SDL_Surface& shot = stage.frame();
    EXPECT_EQ(stage.renderer->pictures().entryCount(), 1u);  // both backdrops share one
    auto inkIn = [&](int y0, int y1, int x0, int x1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += sdltest::pixel(shot, x, y) != kBackground ? 1 : 0;
        return n;
    };
    // The backdrops at y 230 .. 330, the label's line about y 440.
    EXPECT_GT(inkIn(230, 330, 800, 840), 0) << "nothing drawn inside the end";
    EXPECT_GT(inkIn(420, 460, 800, 840), 0);
    EXPECT_EQ(inkIn(200, 480, 840, 1280), 0) << "drawn past the end";
    EXPECT_GT(inkIn(230, 330, 440, 480), 0) << "nothing drawn inside the start";
    EXPECT_EQ(inkIn(200, 480, 0, 440), 0) << "drawn before the start";
}

}  // namespace
