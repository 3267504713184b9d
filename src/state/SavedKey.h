#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

// How a key's value is kept in the store: an integer entry, or a text entry in one of the
// game's encodings (SaveEncoding, CashAmount, TimeString).
enum class KeyEncoding { Integer, Truth, Decimal, Cash, GeneralFloat, TimeString };

// One key of the saved progress as ProgressKeys declares it: its name, its encoding (and so
// its kind) and its default. Every read and write of the game goes through one, so no call
// site spells a key, picks its kind or its default again.
//
// T is what the game holds: bool (truth text), int32_t (an integer entry or decimal text),
// int64_t (cash), float (general float text) or std::string (a time string).
template <typename T>
struct SavedKey {
    std::string name;
    KeyEncoding encoding;
    T fallback;

    // The stored value, or the key's default when it is absent or does not parse.
    T read(engine::KeyValueStore& store) const { return read(store, fallback); }
    // The same with another default: the keys whose default is the field's value at
    // creation (the panel slider's).
    T read(engine::KeyValueStore& store, const T& orElse) const;
    void write(engine::KeyValueStore& store, const T& value) const;

    bool isInteger() const { return encoding == KeyEncoding::Integer; }
    // Tests and tools name keys as text.
    operator std::string_view() const { return name; }
    operator std::string() const { return name; }
};

extern template struct SavedKey<bool>;
extern template struct SavedKey<int32_t>;
extern template struct SavedKey<int64_t>;
extern template struct SavedKey<float>;
extern template struct SavedKey<std::string>;
