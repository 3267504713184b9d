#include "assetgen/Preview.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

Image enlarged(const Image& src, int scale) {
    Image out(src.width() * scale, src.height() * scale);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.at(x, y) = src.at(x / scale, y / scale);
    return out;
}

const SpriteArt* find(const std::vector<SpriteArt>& sprites, const std::string& name) {
    for (const auto& s : sprites)
        if (s.name == name) return &s;
    return nullptr;
}

// Repeats `tile` over the rectangle (x0, y0) - (x1, y1) of `dst`.
void tileOver(Image& dst, const Image& tile, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            dst.at(x, y) = tile.at((x - x0) % tile.width(), (y - y0) % tile.height());
}

void centredOn(Image& dst, const Image& img, int cx, int cy) {
    dst.drawOver(img, cx - img.width() / 2, cy - img.height() / 2);
}

// `src` resampled to `width` x `height` with bilinear filtering (its pixels are premultiplied,
// so edges blend without dark fringes).
Image resized(const Image& src, int width, int height) {
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float sx = std::clamp((x + 0.5f) * src.width() / width - 0.5f, 0.0f, src.width() - 1.0f);
            const float sy = std::clamp((y + 0.5f) * src.height() / height - 0.5f, 0.0f, src.height() - 1.0f);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, src.width() - 1), y1 = std::min(y0 + 1, src.height() - 1);
            const float fx = sx - x0, fy = sy - y0;
            auto mix = [](const Pixel& a, const Pixel& b, float t) {
                return Pixel{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                             a.a + (b.a - a.a) * t};
            };
            out.at(x, y) = mix(mix(src.at(x0, y0), src.at(x1, y0), fx), mix(src.at(x0, y1), src.at(x1, y1), fx), fy);
        }
    return out;
}

}  // namespace

Image appIcon(const std::vector<SpriteArt>& sprites, int size) {
    Image icon(size, size);
    const Pixel grass = premultiply(Color{0.18f, 0.29f, 0.16f, 1.0f});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) icon.at(x, y) = grass;
    // A disc of asphalt in the middle, inside the part every launcher's mask keeps.
    if (const SpriteArt* asphalt = find(sprites, "asphalt")) {
        Image road(size, size);
        tileOver(road, asphalt->image, 0, 0, size, size);
        const float r = size * 0.36f, c = size * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
                const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
                Pixel& p = icon.at(x, y);
                const Pixel& q = road.at(x, y);
                p = {p.r + (q.r - p.r) * cover, p.g + (q.g - p.g) * cover, p.b + (q.b - p.b) * cover, 1.0f};
            }
    }
    if (const SpriteArt* car = find(sprites, "car_0")) {
        const int h = static_cast<int>(size * 0.56f);
        const int w = std::max(1, h * car->image.width() / car->image.height());
        Image body = resized(car->image, w, h);
        centredOn(icon, body.shadow(size * 0.02f, Color{0, 0, 0, 1}, 0.5f), size / 2 + size / 60, size / 2 + size / 40);
        centredOn(icon, body, size / 2, size / 2);
    }
    return icon;
}

Image contactSheet(const std::vector<SpriteArt>& sprites, int scale) {
    std::vector<Image> cells;
    for (const auto& s : sprites) {
        cells.push_back(enlarged(s.image, scale));
        for (const auto& a : s.animations)
            for (std::size_t i = 1; i < a.frames.size(); ++i)
                cells.push_back(enlarged(a.frames[i], scale));
    }
    constexpr int kWidth = 1600, kGap = 8;
    int x = kGap, y = kGap, rowH = 0;
    std::vector<std::pair<int, int>> at;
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
    for (int i = 0; i < 40; ++i) centredOn(scene, img("skid"), 300 + i * 6, 330 + (i * i) / 30);
    return scene;
}

}  // namespace assetgen
