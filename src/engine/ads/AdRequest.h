#pragma once

#include <string>
#include <vector>

namespace engine {

// What an advert request asks of the network beyond its unit: keywords to target. A
// default-made request is the empty one, which is all the game ever sends.
struct AdRequest {
    std::vector<std::string> keywords;

    bool empty() const { return keywords.empty(); }
};

}  // namespace engine
