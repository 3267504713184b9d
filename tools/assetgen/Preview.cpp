/*
 * Builds two pictures for judging the sprites by eye. The contact sheet enlarges every picture,
 * works out a row layout and then draws the cells on a checked ground. The scene sheet looks
 * sprites up by name and paints ground tiles first and objects after them, so the order of its
 * calls decides what lies on top.
 */
#include "assetgen/Preview.h"

#include <algorithm>

namespace assetgen {

namespace {

// Integer division repeats each source pixel as a scale by scale block, so single pixels stay
// sharp. The scale must be at least 1.
Image enlarged(const Image& src, int scale) {
    Image out(src.width() * scale, src.height() * scale);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.at(x, y) = src.at(x / scale, y / scale);
    return out;
}

// The pointer refers into `sprites`, so it lasts only while that vector is unchanged. The first
// match wins if names repeat.
const SpriteArt* find(const std::vector<SpriteArt>& sprites, const std::string& name) {
    for (const auto& s : sprites)
        if (s.name == name) return &s;
    return nullptr;
}

// Repeats `tile` over the rectangle (x0, y0) - (x1, y1) of `dst`.
void tileOver(Image& dst, const Image& tile, int x0, int y0, int x1, int y1) {
    // Overwrites pixels instead of blending and does no clipping, so the rectangle must lie inside
    // `dst`. The pattern starts at the rectangle's own corner.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            dst.at(x, y) = tile.at((x - x0) % tile.width(), (y - y0) % tile.height());
}

void centredOn(Image& dst, const Image& img, int cx, int cy) {
    dst.drawOver(img, cx - img.width() / 2, cy - img.height() / 2);
}

}  // namespace

Image contactSheet(const std::vector<SpriteArt>& sprites, int scale) {
    std::vector<Image> cells;
    for (const auto& s : sprites) {
        cells.push_back(enlarged(s.image, scale));
        // Starts at 1 because frame 0 is taken to be the still image added just above.
        for (const auto& a : s.animations)
            for (std::size_t i = 1; i < a.frames.size(); ++i)
                cells.push_back(enlarged(a.frames[i], scale));
    }
    constexpr int kWidth = 1600, kGap = 8;
    int x = kGap, y = kGap, rowH = 0;
    std::vector<std::pair<int, int>> at;
    // Positions are settled first because the sheet's height is known only after the last row.
    // Cells 384 wide start at 8, 400, 792 and 1184; a fifth would end past 1600 and opens a new
    // row.
    for (const auto& c : cells) {
        if (x + c.width() + kGap > kWidth) {
            x = kGap;
            y += rowH + kGap;
            rowH = 0;
        }
        at.push_back({x, y});
        x += c.width() + kGap;
        rowH = std::max(rowH, c.height());
    }
    Image sheet(kWidth, y + rowH + kGap);
    for (int py = 0; py < sheet.height(); ++py)
        for (int px = 0; px < sheet.width(); ++px) {
            const float v = ((px / 16 + py / 16) % 2) ? 0.50f : 0.56f;
            sheet.at(px, py) = {v, v, v, 1.0f};
        }
    for (std::size_t i = 0; i < cells.size(); ++i)
        sheet.drawOver(cells[i], at[i].first, at[i].second);
    return sheet;
}

Image sceneSheet(const std::vector<SpriteArt>& sprites) {
    constexpr int kW = 1024, kH = 640;
    Image scene(kW, kH);
    auto img = [&](const char* name) -> const Image& {
        // Static because the lambda returns a reference that must outlive the call. A missing
        // sprite becomes one transparent pixel, so the scene is still drawn.
        static const Image kNone(1, 1);
        const SpriteArt* s = find(sprites, name);
        return s ? s->image : kNone;
    };
    tileOver(scene, img("grass"), 0, 0, kW, kH);
    tileOver(scene, img("sand"), 0, 470, 420, kH);
    const int roadTop = 200, roadBottom = 440;
    tileOver(scene, img("kerb"), 0, roadTop - 32, kW, roadTop);
    tileOver(scene, img("asphalt"), 0, roadTop, kW, roadBottom);
    tileOver(scene, img("kerb"), 0, roadBottom, kW, roadBottom + 32);
    tileOver(scene, img("pit"), 560, 490, kW, kH);
    tileOver(scene, img("checker"), 760, roadTop, 792, roadBottom);
    // Even cars stand at y 370 and odd ones at 270. Car 7 ends up at x 668, the same spot where
    // the fire is placed next.
    for (int i = 0; i < 8; ++i)
        centredOn(scene, img(("car_" + std::to_string(i)).c_str()), 80 + i * 84, i % 2 ? 270 : 370);
    const auto& fire = img("fire");
    centredOn(scene, fire, 80 + 7 * 84, 270);
    centredOn(scene, img("tree"), 90, 90);
    centredOn(scene, img("tree"), 210, 70);
    centredOn(scene, img("stand"), 520, 90);
    centredOn(scene, img("tyres"), 860, 120);
    centredOn(scene, img("tyres"), 910, 130);
    for (int i = 0; i < 5; ++i) centredOn(scene, img("cone"), 600 + i * 40, 520);
    // The squared term bends the trail: it runs from (300, 330) to (534, 380), dropping faster
    // towards its end.
    for (int i = 0; i < 40; ++i) centredOn(scene, img("skid"), 300 + i * 6, 330 + (i * i) / 30);
    return scene;
}

}  // namespace assetgen
