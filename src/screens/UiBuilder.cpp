#include "screens/UiBuilder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr float kPanelCorner = 18.0f;
constexpr float kButtonCorner = 14.0f;

}  // namespace

engine::GameObject& UiBuilder::rectObject(std::string name, engine::GameObject* parent,
                                          const UiPlacement& at) {
    engine::GameObject& object = screen_.createObject(std::move(name), parent);
    object.addComponent<engine::RectTransform>().place(at.anchor, at.position, at.size, at.pivot);
    return object;
}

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
    image.cornerRadius = kPanelCorner;
    image.preserveAspect = false;  // a nine-slice style backdrop fills its rectangle
    return image;
}

engine::Image& UiBuilder::modalBackdrop(std::string name, engine::GameObject* parent,
                                        engine::Color color) {
    engine::GameObject& object = rectObject(std::move(name), parent, {});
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

engine::Image& UiBuilder::image(std::string name, engine::GameObject* parent, const UiPlacement& at,
                                std::string sprite, engine::Color color) {
    auto& image = rectObject(std::move(name), parent, at).addComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

engine::Button& UiBuilder::button(std::string name, engine::GameObject* parent,
                                  const UiPlacement& at, std::string text,
                                  std::function<void()> onClick, engine::Color color) {
    const std::string labelName = name + "Text";
    engine::GameObject& object = rectObject(std::move(name), parent, at);
    auto& backdrop = object.addComponent<engine::Image>();
    backdrop.sprite = "button";
    backdrop.color = color;
    backdrop.cornerRadius = kButtonCorner;
    backdrop.preserveAspect = false;
    auto& button = object.addComponent<engine::Button>();
    button.onClick = std::move(onClick);
    engine::GameObject& caption = rectObject(labelName, &object, {});
    rectOf(caption).stretch({0.0f, 0.0f}, {1.0f, 1.0f}, 6.0f);
    auto& label = caption.addComponent<engine::Label>();
    label.fontSize = screen_.engine().ui().readableTextSize(at.size.y * 0.38f);
    label.bold = true;
    label.setText(std::move(text));
    return button;
}

engine::Bar& UiBuilder::bar(std::string name, engine::GameObject* parent, const UiPlacement& at) {
    return rectObject(std::move(name), parent, at).addComponent<engine::Bar>();
}
