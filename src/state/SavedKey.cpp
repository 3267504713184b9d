/*
 * Turns a key's typed value into a store entry and back. T picks the branch at compile time; only
 * int32_t also looks at the encoding, since it has two stored forms. Text reads use the default
 * twice: as text for an absent entry, and as a value for a text that does not parse.
 */
#include "state/SavedKey.h"

#include "engine/store/KeyValueStore.h"
#include "state/CashAmount.h"
#include "state/SaveEncoding.h"
#include "state/TimeString.h"

template <typename T>
T SavedKey<T>::read(engine::KeyValueStore& store, const T& orElse) const {
    if constexpr (std::is_same_v<T, bool>) {
        return SaveEncoding::parseTruth(store.readText(name, SaveEncoding::truthText(orElse)),
                                        orElse);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        // No text to parse in this form. The write below tests the same encoding, and the two must
        // agree, or a value would be saved in one form and looked for in the other.
        if (encoding == KeyEncoding::Integer) return store.readInt(name, orElse);
        return SaveEncoding::parseDecimal(store.readText(name, SaveEncoding::decimalText(orElse)),
                                          orElse);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return CashAmount::parse(store.readText(name, CashAmount::text(orElse)), orElse);
    } else if constexpr (std::is_same_v<T, float>) {
        return SaveEncoding::parseFloat(
            store.readText(name, SaveEncoding::generalFloatText(orElse)), orElse);
    } else {
        return SaveEncoding::parseTimeString(store.readText(name, orElse), orElse);
    }
}

template <typename T>
void SavedKey<T>::write(engine::KeyValueStore& store, const T& value) const {
    if constexpr (std::is_same_v<T, bool>) {
        store.writeText(name, SaveEncoding::truthText(value));
    } else if constexpr (std::is_same_v<T, int32_t>) {
        if (encoding == KeyEncoding::Integer)
            store.writeInt(name, value);
        else
            store.writeText(name, SaveEncoding::decimalText(value));
    } else if constexpr (std::is_same_v<T, int64_t>) {
        store.writeText(name, CashAmount::text(value));
    } else if constexpr (std::is_same_v<T, float>) {
        store.writeText(name, SaveEncoding::generalFloatText(value));
    } else {
        // A time string is already text, so it is stored as given, with no check of its form.
        store.writeText(name, value);
    }
}

// The member bodies are in this file, so each T used elsewhere needs a line here, or its reads and
// writes fail to link.
template struct SavedKey<bool>;
template struct SavedKey<int32_t>;
template struct SavedKey<int64_t>;
template struct SavedKey<float>;
template struct SavedKey<std::string>;
