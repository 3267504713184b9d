#pragma once

#include <string>

namespace engine {

class GameObject;

// A collider entered or left a zone (a trigger collider). Both objects hear it: the zone's
// components and the other collider's components get the same event.
struct ZoneEvent {
    GameObject* zone = nullptr;   // the object whose trigger collider was entered or left
    GameObject* other = nullptr;  // the object of the collider that entered or left it
    std::string otherTag;         // other's tag when the event was dispatched
};

}  // namespace engine
