/*
 * Assembles menu controls as objects on a screen, each under the parent the caller passes. The
 * builders all start from rect, which creates the object and places its rectangle, and then add
 * the components that draw it or react. Larger pieces reuse smaller ones: a button and a bar get
 * their text through label, a strip its marker through picture. Text sizes are given as designed
 * and converted for the display here, so callers pass the unconverted size.
 */
#include "screens/MenuWidgets.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UiSystem.h"
#include "frontend/BarFigure.h"

// The result is never below the designed size. If kTouchMm converts to 70 canvas units, a designed
// 50 becomes 70 and a designed 80 stays 80.
float MenuWidgets::touchSize(const engine::Screen& screen, float designed) {
    return std::max(designed, screen.engine().ui().millimetresToCanvas(kTouchMm));
}

float MenuWidgets::boldTextWidth(const engine::Screen& screen, const std::string& text,
                                 float fontSize) {
    // Average glyph width as a share of the font size, so the result is an estimate and not a
    // measured width.
    constexpr float kBoldAdvancePerEm = 0.66f;
    float glyphs = 0.0f;
    // Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are skipped,
    // so a two-byte "é" counts once. Empty text gives a width of 0.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) glyphs += 1.0f;
    // Uses the same size conversion as label, so the estimate follows the size really drawn. Ten
    // characters at a converted size of 20 give 10 * 20 * 0.66 = 132 units.
    return glyphs * screen.engine().ui().readableTextSize(fontSize) * kBoldAdvancePerEm;
}

engine::RectTransform& MenuWidgets::rect(engine::Screen& screen, const std::string& name,
                                         engine::GameObject* parent, engine::Vec2 anchor,
                                         engine::Vec2 position, engine::Vec2 size,
                                         engine::Vec2 pivot) {
    auto& object = screen.createObject(name, parent);
    auto& r = object.addComponent<engine::RectTransform>();
    r.place(anchor, position, size, pivot);
    return r;
}

engine::Image& MenuWidgets::panel(engine::Screen& screen, const std::string& name,
                                  engine::GameObject* parent, engine::Vec2 anchor,
                                  engine::Vec2 position, engine::Vec2 size, engine::Color color,
                                  engine::Vec2 pivot) {
    auto& r = rect(screen, name, parent, anchor, position, size, pivot);
    // A plain rounded fill: the "panel" sprite would stretch out of shape on wide cards.
    auto& image = r.gameObject().addComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = 18.0f;
    image.preserveAspect = false;
    return image;
}

engine::Image& MenuWidgets::picture(engine::Screen& screen, const std::string& name,
                                    engine::GameObject* parent, const std::string& sprite,
                                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    auto& r = rect(screen, name, parent, anchor, position, size);
    auto& image = r.gameObject().addComponent<engine::Image>();
    image.sprite = sprite;
    image.preserveAspect = true;
    return image;
}

engine::Label& MenuWidgets::label(engine::Screen& screen, const std::string& name,
                                  engine::GameObject* parent, engine::Vec2 anchor,
                                  engine::Vec2 position, engine::Vec2 size, const std::string& text,
                                  float fontSize, engine::Color color, bool bold,
                                  engine::Vec2 pivot) {
    auto& r = rect(screen, name, parent, anchor, position, size, pivot);
    auto& l = r.gameObject().addComponent<engine::Label>();
    l.setText(text);
    l.fontSize = screen.engine().ui().readableTextSize(fontSize);
    l.color = color;
    l.bold = bold;
    // The pivot also picks the alignment, so text starts or ends at the edge it is placed by. Any
    // pivot.x other than exactly 0 or 1 leaves the label's default alignment.
    if (pivot.x == 0.0f) l.align = engine::TextAlign::Left;
    if (pivot.x == 1.0f) l.align = engine::TextAlign::Right;
    return l;
}

engine::Button& MenuWidgets::button(engine::Screen& screen, const std::string& name,
                                    engine::GameObject* parent, engine::Vec2 anchor,
                                    engine::Vec2 position, engine::Vec2 size,
                                    const std::string& text, float fontSize, engine::Color color,
                                    engine::Vec2 pivot) {
    auto& r = rect(screen, name, parent, anchor, position, size, pivot);
    // The limit is physical, so the rectangle can end up larger than the size passed in.
    r.minPhysicalMm = kTouchMm;
    auto& object = r.gameObject();
    auto& image = object.addComponent<engine::Image>();
    image.sprite = "button";
    image.color = color;
    image.cornerRadius = 16.0f;
    image.preserveAspect = false;
    auto& b = object.addComponent<engine::Button>();
    auto& caption = label(screen, name + "_text", &object, {0.5f, 0.5f}, {0, 0},
                          {size.x - 16.0f, size.y - 8.0f}, text, fontSize, kText, true);
    // Anchoring the caption to the button's opposite corners ties it to the button's actual
    // rectangle, where the fixed size given above would not follow a button that has grown.
    caption.gameObject().getComponent<engine::RectTransform>()->stretch({0, 0}, {1, 1}, 6.0f);
    return b;
}

engine::Bar& MenuWidgets::bar(engine::Screen& screen, const std::string& name,
                              engine::GameObject* parent, engine::Vec2 position, float width,
                              engine::Color fill, engine::Vec2 figurePosition,
                              engine::Vec2 figureSize) {
    // With the pivot on the middle of the left edge, position names that point: x 40 and width 200
    // cover 40 to 240.
    auto& r = rect(screen, name, parent, {0, 0}, position, {width, 26.0f}, {0.0f, 0.5f});
    auto& b = r.gameObject().addComponent<engine::Bar>();
    b.fillColor = fill;
    // Designed at the largest limit of any car: the garage sets a car's figures before its
    // limits, so a smaller designed maximum would clip the first frame's figures.
    b.setMaxValue(100.0f);
    // The figure is a sibling of the bar, not its child, so figurePosition is measured from the
    // parent's corner, as position is. Its text starts empty.
    auto& figure = label(screen, name + "_figure", parent, {0, 0}, figurePosition, figureSize, "",
                         22.0f, kText, true, {0.0f, 0.5f});
    // BarFigure keeps a plain pointer to the bar, so the bar must live as long as its figure.
    figure.gameObject().addComponent<BarFigure>().bar = &b;
    return b;
}

MenuWidgets::Strip MenuWidgets::strip(engine::Screen& screen, engine::GameObject* parent,
                                      float centreY, float height) {
    auto& area = rect(screen, "scrollpanel", parent, {0.5f, 0.0f}, {0, centreY}, {0, height});
    // Spreading the x anchors over the parent makes the width of 0 mean "no wider or narrower than
    // the parent". Both y anchors stay at 0, so height remains a fixed size and centreY is
    // measured from the parent's top. This has to follow rect, which places the area on a single
    // anchor point.
    area.anchorMin = {0.0f, 0.0f};
    area.anchorMax = {1.0f, 0.0f};
    auto& scroller = area.gameObject().addComponent<engine::Scroller>();
    // A child of the area and not of the content, so it stays put while the cards move.
    auto& marker =
        picture(screen, "center", &area.gameObject(), "marker", {0.5f, 1.0f}, {0, 18}, {56, 32});
    // A point of no size in the middle of the area: a card at x 0 starts out centred. With a
    // spacing of 300, card 2 sits at 600, and the content has to move by -600 to bring it to the
    // middle.
    auto& content = rect(screen, "panel", &area.gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    scroller.content = &content;
    return {&scroller, &content, marker.gameObject().getComponent<engine::RectTransform>()};
}
