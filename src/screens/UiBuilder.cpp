/*
 * Builds UI widgets as game objects on one screen, giving each a RectTransform first and then the
 * components that draw it or react to input. Widget methods reach rectObject directly or through
 * group, bar, label or image, so placement is applied in one place. They return references to live
 * components, which callers can go on adjusting. Text sizes pass through the UI system's
 * readableTextSize, and touch sizes start from Theme::kTouchMm, so both depend on the engine's
 * current UI state when the call is made.
 */
#include "screens/UiBuilder.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UiSystem.h"
#include "frontend/BarFigure.h"

// Converts the touch minimum from millimetres to canvas units and takes the larger value, so a
// designed size already above the minimum comes back unchanged.
float UiBuilder::touchSize(float designed) const {
    return std::max(designed, screen_.engine().ui().millimetresToCanvas(Theme::kTouchMm));
}

// Estimates the width from a fixed advance per glyph instead of measuring the font. Five glyphs at
// a readable size of 20 give 5 * 20 * 0.66 = 66 canvas units; an empty text gives 0.
float UiBuilder::boldTextWidth(const std::string& text, float fontSize) const {
    constexpr float kBoldAdvancePerEm = 0.66f;
    float glyphs = 0.0f;
    // UTF-8 continuation bytes have the top bits 10, so skipping them counts code points, not
    // bytes: "é" takes two bytes but adds one.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) glyphs += 1.0f;
    // Uses the same size conversion as label() and button(); if they differed, the estimate would
    // no longer match the text drawn.
    return glyphs * screen_.engine().ui().readableTextSize(fontSize) * kBoldAdvancePerEm;
}

engine::GameObject& UiBuilder::rectObject(std::string name, engine::GameObject* parent,
                                          const UiPlacement& at) {
    engine::GameObject& object = screen_.createObject(std::move(name), parent);
    object.addComponent<engine::RectTransform>().place(at.anchor, at.position, at.size, at.pivot);
    return object;
}

// Dereferences without a null check, so the object must already have a RectTransform, as
// everything from rectObject does.
engine::RectTransform& UiBuilder::rectOf(engine::GameObject& object) {
    return *object.getComponent<engine::RectTransform>();
}

engine::GameObject& UiBuilder::group(std::string name, engine::GameObject* parent,
                                     const UiPlacement& at) {
    return rectObject(std::move(name), parent, at);
}

engine::Image& UiBuilder::panel(std::string name, engine::GameObject* parent, const UiPlacement& at,
                                engine::Color color) {
    auto& image = rectObject(std::move(name), parent, at).addComponent<engine::Image>();
    image.sprite = "panel";
    image.color = color;
    image.cornerRadius = Theme::kPanelCorner;
    image.preserveAspect = false;  // a nine-slice style backdrop fills its rectangle
    return image;
}

// Differs from panel() only in leaving the sprite at the component's default.
engine::Image& UiBuilder::plainPanel(std::string name, engine::GameObject* parent,
                                     const UiPlacement& at, engine::Color color) {
    auto& image = rectObject(std::move(name), parent, at).addComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = Theme::kPanelCorner;
    image.preserveAspect = false;
    return image;
}

engine::Image& UiBuilder::modalBackdrop(std::string name, engine::GameObject* parent,
                                        engine::Color color) {
    engine::GameObject& object = rectObject(std::move(name), parent, {});
    // Replaces the default placement with anchors at the parent's opposite corners. The layer
    // covers its parent only, so a parent smaller than the screen leaves the rest uncovered.
    rectOf(object).stretch({0.0f, 0.0f}, {1.0f, 1.0f});
    auto& image = object.addComponent<engine::Image>();
    image.color = color;
    image.preserveAspect = false;
    // A button without a click handler swallows the pointer; it keeps one tint in every
    // state so the layer does not flash when touched.
    auto& blocker = object.addComponent<engine::Button>();
    blocker.pressedColor = blocker.normalColor;
    blocker.disabledColor = blocker.normalColor;
    return image;
}

engine::Label& UiBuilder::label(std::string name, engine::GameObject* parent, const UiPlacement& at,
                                const UiTextStyle& style, std::string text) {
    auto& label = rectObject(std::move(name), parent, at).addComponent<engine::Label>();
    label.fontSize = screen_.engine().ui().readableTextSize(style.size);
    label.color = style.color;
    label.align = style.align;
    label.bold = style.bold;
    label.setText(std::move(text));
    return label;
}

// Leaves preserveAspect at the component's default, whereas the panels turn it off to fill their
// rectangle.
engine::Image& UiBuilder::image(std::string name, engine::GameObject* parent, const UiPlacement& at,
                                std::string sprite, engine::Color color) {
    auto& image = rectObject(std::move(name), parent, at).addComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

engine::Button& UiBuilder::button(std::string name, engine::GameObject* parent,
                                  const UiPlacement& at, std::string text,
                                  std::function<void()> onClick, engine::Color color,
                                  float textSize) {
    // Built before name is moved into rectObject; afterwards the string's contents can't be relied
    // on.
    const std::string labelName = name + "Text";
    engine::GameObject& object = rectObject(std::move(name), parent, at);
    rectOf(object).minPhysicalMm = Theme::kTouchMm;
    auto& backdrop = object.addComponent<engine::Image>();
    backdrop.sprite = "button";
    backdrop.color = color;
    backdrop.cornerRadius = Theme::kButtonCorner;
    backdrop.preserveAspect = false;
    auto& button = object.addComponent<engine::Button>();
    button.onClick = std::move(onClick);
    engine::GameObject& caption = rectObject(labelName, &object, {});
    rectOf(caption).stretch({0.0f, 0.0f}, {1.0f, 1.0f}, 6.0f);
    auto& label = caption.addComponent<engine::Label>();
    // A textSize of zero or less derives the caption from the designed height: a button 50 high
    // asks for 50 * 0.38 = 19, which readableTextSize then adjusts.
    label.fontSize =
        screen_.engine().ui().readableTextSize(textSize > 0.0f ? textSize : at.size.y * 0.38f);
    label.color = Theme::kText;
    label.bold = true;
    label.setText(std::move(text));
    return button;
}

engine::Bar& UiBuilder::bar(std::string name, engine::GameObject* parent, const UiPlacement& at) {
    return rectObject(std::move(name), parent, at).addComponent<engine::Bar>();
}

engine::Bar& UiBuilder::barWithFigure(std::string name, engine::GameObject* parent,
                                      const UiPlacement& at, engine::Color fill,
                                      const UiPlacement& figureAt) {
    // Copied first because the next statement moves name away.
    const std::string figureName = name + "Figure";
    engine::Bar& b = bar(std::move(name), parent, at);
    b.fillColor = fill;
    // Designed at the largest limit of any car: the garage sets a car's figures before its
    // limits, so a smaller designed maximum would clip the first frame's figures.
    b.setMaxValue(100.0f);
    // The figure is a sibling of the bar, not its child, so figureAt is relative to the shared
    // parent and moving the bar doesn't carry the figure along.
    engine::Label& figure =
        label(figureName, parent, figureAt, {22.0f, Theme::kText, engine::TextAlign::Left, true});
    // BarFigure holds a plain pointer to the bar, so the two should be removed together.
    figure.gameObject().addComponent<BarFigure>().bar = &b;
    return b;
}

UiBuilder::Strip UiBuilder::strip(engine::GameObject* parent, float centreY, float height) {
    engine::GameObject& area =
        group("scrollpanel", parent, {{0.5f, 0.0f}, {0, centreY}, {0, height}});
    // Anchors at x 0 and 1 replace the single centre anchor from group(), tying the strip to the
    // parent's full width. Both keep y at 0, so centreY is still measured from that edge.
    rectOf(area).anchorMin = {0.0f, 0.0f};
    rectOf(area).anchorMax = {1.0f, 0.0f};
    auto& scroller = area.addComponent<engine::Scroller>();
    engine::Image& marker = image("center", &area, {{0.5f, 1.0f}, {0, 18}, {56, 32}}, "marker");
    engine::GameObject& content = group("panel", &area, {{0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The scroller must be given its content here. The panel starts with zero size, and the caller
    // gets its rectangle back to fill and size it.
    scroller.content = &rectOf(content);
    return {&scroller, &rectOf(content), &rectOf(marker.gameObject())};
}
