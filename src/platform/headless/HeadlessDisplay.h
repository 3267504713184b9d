#pragma once

#include "engine/Platform.h"

namespace engine {

// A display that draws nothing but has a size and a density: headless runs and tests lay
// the screens out as they would be on that phone, tablet or monitor.
class HeadlessDisplay : public Renderer {
  public:
    HeadlessDisplay(float pixelWidth, float pixelHeight, float dpi)
        : width_(pixelWidth), height_(pixelHeight), dpi_(dpi) {}
    void render(const Screen&, float) override {}
    float pixelWidth() const override { return width_; }
    float pixelHeight() const override { return height_; }
    float dpi() const override { return dpi_; }
    // The window resized or turned: screens that relay out follow it.
    void resize(float pixelWidth, float pixelHeight, float dpi) {
        width_ = pixelWidth;
        height_ = pixelHeight;
        dpi_ = dpi;
    }

  private:
    float width_;
    float height_;
    float dpi_;
};

}  // namespace engine
