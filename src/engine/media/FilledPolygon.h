#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

// A filled shape drawn under the cars: track surfaces, kerbs, decorations. Points are in
// the object's frame (relative to its position, turned with it); the triangulation is
// made once when they are set, so drawing costs no work per frame.
class FilledPolygon : public Component {
  public:
    FilledPolygon() { touch(); }
    explicit FilledPolygon(std::vector<Vec2> points) { setPoints(std::move(points)); }

    void setPoints(std::vector<Vec2> points);
    const std::vector<Vec2>& points() const { return points_; }
    // Indices into points(), three per counter-clockwise triangle.
    const std::vector<int>& triangles() const { return triangles_; }

    Color color() const { return color_; }
    void setColor(Color color) {
        color_ = color;
        touch();
    }
    // Optional repeating texture ("asphalt" -> sprites/asphalt.png), tinted by color();
    // empty draws the plain colour. The scale is world units per repeat of the image.
    const std::string& texture() const { return texture_; }
    void setTexture(std::string name) {
        texture_ = std::move(name);
        touch();
    }
    float textureScale() const { return textureScale_; }
    void setTextureScale(float worldUnits) {
        textureScale_ = worldUnits;
        touch();
    }
    // Draw order among world drawables: higher on top.
    int order() const { return order_; }
    void setOrder(int order) {
        order_ = order;
        touch();
    }
    bool visible() const { return visible_; }
    void setVisible(bool visible) {
        visible_ = visible;
        touch();
    }
    // Changes with every change to the shape or its look, and is never shared by two
    // shapes: a renderer keeping pixels of it knows when they are stale.
    std::uint64_t revision() const { return revision_; }

  private:
    void touch();

    std::vector<Vec2> points_;
    std::vector<int> triangles_;
    Color color_;
    std::string texture_;
    float textureScale_ = 4.0f;
    int order_ = -100;  // surfaces lie under sprites unless told otherwise
    bool visible_ = true;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
