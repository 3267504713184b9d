#include "race/AudioScript.h"

// AudioScript only holds the car's sound sources; CarController plays them.
