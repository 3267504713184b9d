// The desktop icon drawn by the asset generator: every size square, a rounded tile (clear
// corners, solid middle) with the car on it.
#ifdef SIDEWAYS_HAS_ASSETGEN

#include <gtest/gtest.h>

#include "assetgen/IconArt.h"

namespace {

TEST(IconArt, EverySizeIsARoundedTileWithTheCarOnIt) {
    for (const int size : assetgen::kIconSizes) {
        const assetgen::Image icon = assetgen::drawIcon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        EXPECT_LT(icon.at(0, 0).a, 0.05f) << size << ": the corner is not clear";
        EXPECT_LT(icon.at(size - 1, size - 1).a, 0.05f) << size;
        EXPECT_GT(icon.at(size / 2, size / 4).a, 0.95f) << size << ": the tile is not solid";
        // The red car crosses the middle row: some pixel there is clearly red.
        bool red = false;
        for (int x = 0; x < size; ++x) {
            const auto& p = icon.at(x, size / 2);
            red = red || (p.r > 0.45f && p.r > 2.0f * p.g && p.r > 2.0f * p.b);
        }
        EXPECT_TRUE(red) << size << ": no car in the middle";
    }
}

}  // namespace

#endif
