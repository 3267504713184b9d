#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The saved progress as the game sees it: integer and text entries under text keys.
// The game uses exactly these four operations; it never deletes, tests or flushes.
// A read of an absent key, of a key stored with the other kind, returns the default.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual int readInt(std::string_view key, int defaultValue) = 0;
    virtual void writeInt(std::string_view key, int value) = 0;
    virtual std::string readText(std::string_view key, std::string_view defaultValue) = 0;
    virtual void writeText(std::string_view key, std::string_view value) = 0;

    // Records: bytes under a key, kept apart from the entries (a recorded run is far
    // bigger than any entry) but written by the same commit, so a frame that writes an
    // entry and a record keeps both or neither. An empty record reads as absent.
    virtual std::optional<std::string> readRecord(std::string_view key) = 0;
    virtual void writeRecord(std::string_view key, std::string_view bytes) = 0;

    // Engine side only: makes every write since the last commit durable, all together or
    // not at all. The engine calls it once a frame, before the frame is drawn; a frame
    // without writes must cost (next to) nothing.
    virtual void commit() = 0;
    // Engine side only: returns once every commit so far is as durable as it will be, for
    // a store that saves off the frame. Called before the game quits, goes to the
    // background or changes screen.
    virtual void waitForWrites() {}
    // Engine side only: the next message for the player about the store itself (a damaged
    // file kept aside, playing without saving), oldest first, each handed out once.
    virtual std::optional<std::string> takeNotice() { return std::nullopt; }
};

}  // namespace engine
