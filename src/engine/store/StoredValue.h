#pragma once

#include <string>
#include <variant>

namespace engine {

// One saved entry as it sits in a store: it keeps the kind it was written with, so a read
// of the other kind can tell and fall back to its default.
using StoredValue = std::variant<int, std::string>;

}  // namespace engine
