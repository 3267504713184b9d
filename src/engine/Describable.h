#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// A component that can list its fields by name for the automation runner and bug reports.
class Describable {
  public:
    virtual ~Describable() = default;
    virtual void describe(nlohmann::json& fields) const = 0;
};

}  // namespace engine
