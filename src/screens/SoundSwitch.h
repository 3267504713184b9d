#pragma once

namespace engine {
class Engine;
}

// The one switch for all the game's sound, music and effects alike, remembered in the
// store: off sets the audio's master volume to 0, so every sound goes on silently and the
// game behaves the same.
struct SoundSwitch {
    static bool isOn(engine::Engine& engine);
    // Sets the master volume from the remembered switch.
    static void apply(engine::Engine& engine);
    // Flips the switch, remembers it and applies it; returns the new state.
    static bool toggle(engine::Engine& engine);
    static const char* caption(bool on) { return on ? "Sound: On" : "Sound: Off"; }
};
