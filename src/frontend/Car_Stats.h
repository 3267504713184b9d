#pragma once

#include "engine/Component.h"

// Marks the garage's stats panel. It has no fields and no behaviour of its own: the
// controller fills the panel's bars.
class Car_Stats : public engine::Component {};
