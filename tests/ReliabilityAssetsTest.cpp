// Damaged or unusual asset files: the game says which file and what is wrong, and goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "screens/TrackMap.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Objects drawn inside a group layer once kept pointers into a copy of the group that was
// gone before their properties were read.
TEST(ReliabilityAssetsTest, ObjectsInAGroupLayerKeepTheirProperties) {
    const std::string text = readFile(fs::path(SIDEWAYS_FUZZ_CORPUS) / "track_map" / "regress-group-layer-properties");
    ASSERT_FALSE(text.empty());
    const TrackMap map = parseTrackMap(text, "tracks/square.json");
    EXPECT_EQ(map.title, "Square");
    EXPECT_FLOAT_EQ(map.cameraZoom, 1.5f);
    ASSERT_EQ(map.props.size(), 2u);
    EXPECT_EQ(map.props[1].sprite, "cone");
    EXPECT_FLOAT_EQ(map.props[1].size, 0.5f);
    EXPECT_EQ(map.zones.size(), 8u);
}

}  // namespace
