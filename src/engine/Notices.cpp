#include "engine/Notices.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Notices::post(std::string message) {
    // Said once: the same message again is not repeated.
    if (std::find(history_.begin(), history_.end(), message) != history_.end()) return;
    if (echo_) {
        if (source_.empty())
            std::fprintf(stderr, "%s\n", message.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", source_.c_str(), message.c_str());
    }
    history_.push_back(message);
    pending_.push_back(std::move(message));
}

}  // namespace engine
