#pragma once

#include "engine/Vec2.h"
#include "engine/ui/UiSystem.h"
#include "state/StarColors.h"

// The game's colours and sizes, for every screen's builder (screens/UiBuilder): the menus,
// the race's HUD and cards and their buttons all take them from here, so one gold is one
// gold everywhere and a button is as round on one screen as on the next.
struct Theme {
    Theme() = delete;

    // Text.
    static constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kText{0.96f, 0.97f, 1.0f, 1.0f};    // menu text on dark
    static constexpr engine::Color kSoft{0.8f, 0.84f, 0.9f, 1.0f};     // secondary text on dark
    static constexpr engine::Color kMuted{0.70f, 0.74f, 0.82f, 1.0f};  // captions, hints
    static constexpr engine::Color kInk{0.10f, 0.12f, 0.16f, 1.0f};    // text on a light card
    static constexpr engine::Color kGold{1.0f, 0.84f, 0.22f, 1.0f};    // money, stars' figures
    static constexpr engine::Color kWarningRed{1.0f, 0.28f, 0.22f, 1.0f};

    // Stars: the game's components tint them too, so theirs is the one definition.
    static constexpr engine::Color kStarEarned = StarColors::kEarned;
    static constexpr engine::Color kStarUnearned = StarColors::kUnearned;

    // Surfaces.
    static constexpr engine::Color kBackground{0.08f, 0.10f, 0.14f, 1.0f};
    static constexpr engine::Color kPanel{0.15f, 0.18f, 0.24f, 0.96f};
    static constexpr engine::Color kCard{0.80f, 0.83f, 0.88f, 1.0f};
    static constexpr engine::Color kCardLifted{0.97f, 0.98f, 1.0f, 1.0f};
    static constexpr engine::Color kHudCard{0.05f, 0.06f, 0.09f, 0.62f};  // over the track
    static constexpr engine::Color kModalCard{0.07f, 0.08f, 0.12f, 0.94f};
    static constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
    static constexpr engine::Color kWreckDim{0.25f, 0.0f, 0.0f, 0.5f};

    // Buttons.
    static constexpr engine::Color kGo{0.16f, 0.68f, 0.33f, 1.0f};      // race, resume
    static constexpr engine::Color kAction{0.16f, 0.45f, 0.85f, 1.0f};  // every other way on
    static constexpr engine::Color kQuiet{0.32f, 0.36f, 0.44f, 1.0f};   // switches, extras
    static constexpr engine::Color kReward{0.95f, 0.62f, 0.1f, 1.0f};   // the advert's reward

    // A car's four figures, on their bars in the garage and the upgrade shop.
    static constexpr engine::Color kSpeedFill{0.96f, 0.45f, 0.18f, 1.0f};
    static constexpr engine::Color kHandlingFill{0.25f, 0.72f, 0.95f, 1.0f};
    static constexpr engine::Color kTractionFill{0.45f, 0.85f, 0.35f, 1.0f};
    static constexpr engine::Color kDamageFill{0.93f, 0.30f, 0.36f, 1.0f};

    // Sizes, in canvas units but the touch size.
    static constexpr float kTouchMm = engine::UiSystem::kLeastTouchMm;  // on any display
    static constexpr float kPanelCorner = 18.0f;
    static constexpr float kButtonCorner = 16.0f;
};
