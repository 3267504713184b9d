#pragma once

#include <optional>
#include <string>

namespace engine {

// The page around the game in a browser build: its size, the saved-data folder kept in
// IndexedDB, and where messages for the player go when the game cannot start. The
// JavaScript side is web/page.js, linked in front of the game.
class WebPage {
  public:
    // The folder the page mounts IndexedDB on and loads before main() runs.
    static constexpr const char* kDataFolder = "/data";
    // The canvas's size in CSS pixels.
    static int cssWidth();
    static int cssHeight();
    // Starts saving the data folder to IndexedDB; a save asked for while one runs follows it.
    static void flushData();
    // The trouble of the last save, or of loading the folder at start; nullopt when fine.
    static std::optional<std::string> dataTrouble();
    // Shows a message in place of the game (the game could not start).
    static void showError(const std::string& message);
    // Tells the page a frame has been drawn (its loading view goes away).
    static void frameDrawn();
};

}  // namespace engine
