// Cutting track surfaces along the texture's grid, so a repeating texture can be laid with
// texture coordinates within 0..1.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/media/Triangulate.h"
#include "platform/sdl/TiledMesh.h"

namespace {

using engine::TiledMesh;
using engine::Vec2;

// Checks TiledMesh::build on outlines that engine::triangulate has first split into triangles. A
// table of shapes compares total area, cell count and vertex ranges; two further tests pin the
// direction of u and v, and what happens with an oversized grid or unusable indices. The helper
// here reads the vertices three at a time as separate triangles and adds up absolute areas, so
// winding does not matter, while a lost or doubled piece changes the sum.
double area(const TiledMesh& mesh) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        const Vec2 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position,
                   c = mesh.vertices[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
    }
    return sum;
}

TEST(TiledMesh, CutsShapesAlongTheGridAndKeepsTheirArea) {
    struct Case {
        const char* shape;
        std::vector<Vec2> points;
        // A tile of 0 means no grid: the shape stays in one cell, and its coordinates must still
        // lie within 0..1.
        float tile;
        double area;
        // Grid squares the shape reaches. The L takes three along its foot and two more up its
        // arm, so 5; the kerb's 10 units at tile 4 take 3, the last one only half used.
        std::size_t cells;
    };
    const Case cases[] = {
        {"square on the grid", {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, 4.0f, 64.0, 4},
        {"square off the grid", {{-1, -1}, {3, -1}, {3, 3}, {-1, 3}}, 4.0f, 16.0, 4},
        {"concave L", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, 2.0f, 20.0, 5},
        {"thin kerb", {{0, 0}, {10, 0}, {10, 0.5f}, {0, 0.5f}}, 4.0f, 5.0, 3},
        {"untextured", {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, 0.0f, 64.0, 1},
    };
    for (const Case& c : cases) {
        const std::vector<int> triangles = engine::triangulate(c.points);
        const TiledMesh mesh = TiledMesh::build(c.points, triangles, c.tile);
        EXPECT_NEAR(area(mesh), c.area, 1e-3) << c.shape;
        EXPECT_EQ(mesh.cells.size(), c.cells) << c.shape;
        int counted = 0;
        for (const TiledMesh::Cell& cell : mesh.cells) {
            counted += cell.count;
            for (int i = cell.first; i < cell.first + cell.count; ++i) {
                const TiledMesh::Vertex& v = mesh.vertices[static_cast<std::size_t>(i)];
                EXPECT_GE(v.uv.x, 0.0f) << c.shape;
                EXPECT_LE(v.uv.x, 1.0f) << c.shape;
                EXPECT_GE(v.uv.y, 0.0f) << c.shape;
                EXPECT_LE(v.uv.y, 1.0f) << c.shape;
                // Every vertex lies within its cell's circle, so culling by it is safe.
                EXPECT_LE((v.position - cell.center).length(), cell.radius + 1e-3f) << c.shape;
            }
        }
        // The cells' ranges together must account for the whole vertex list; a smaller sum would
        // mean vertices that belong to no cell.
        EXPECT_EQ(counted, static_cast<int>(mesh.vertices.size())) << c.shape;
    }
}

TEST(TiledMesh, TextureCoordinatesFollowTheWorldGrid) {
    const std::vector<Vec2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const TiledMesh mesh = TiledMesh::build(square, engine::triangulate(square), 2.0f);
    ASSERT_EQ(mesh.cells.size(), 4u);
    for (const TiledMesh::Cell& cell : mesh.cells) {
        // Half a tile back from the centre is the cell's lower corner, which holds here because
        // the square fills its four cells completely. In the cell starting at (2, 0), the vertex
        // (4, 0) gets u = 1 and v = 1: the far edge is 1, not the 0 of the next tile.
        const Vec2 origin = cell.center - Vec2{1.0f, 1.0f};
        for (int i = cell.first; i < cell.first + cell.count; ++i) {
            const TiledMesh::Vertex& v = mesh.vertices[static_cast<std::size_t>(i)];
            // u grows with x and v falls with y, once per tile: the image's top is towards +y.
            EXPECT_NEAR(v.uv.x, (v.position.x - origin.x) / 2.0f, 1e-5f);
            EXPECT_NEAR(v.uv.y, 1.0f - (v.position.y - origin.y) / 2.0f, 1e-5f);
        }
    }
}

TEST(TiledMesh, AHugeShapeOnATinyTileIsLaidOnceInsteadOfCutToPieces) {
    const std::vector<Vec2> field{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    // 1000 / 0.01 is 100,000 tiles a side, ten billion cells, far above the 1000 passed as the
    // last argument, so the grid is given up.
    const TiledMesh mesh = TiledMesh::build(field, engine::triangulate(field), 0.01f, 1000);
    ASSERT_EQ(mesh.cells.size(), 1u);
    EXPECT_NEAR(area(mesh), 1e6, 1.0);
    EXPECT_TRUE(TiledMesh::build(field, {}, 1.0f).vertices.empty());
    const std::vector<int> badIndices{0, 1, 7};  // out of range: skipped, not read
    EXPECT_TRUE(TiledMesh::build(field, badIndices, 1.0f).vertices.empty());
}

}  // namespace
