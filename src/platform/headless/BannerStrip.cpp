/*
 * Builds the simulated banner as a hidden strip with a caption, and tells its owner when the
 * screen ends. Showing and hiding is done by switching the object's active state. The height is
 * worked out once, in build, from the display as it is then.
 */
#include "platform/headless/BannerStrip.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

BannerStrip& BannerStrip::build(Screen& screen, AdPosition position) {
    Engine& engine = screen.engine();
    const Renderer* renderer = engine.renderer();
    const float scale = engine.ui().canvasScale();
    // With no renderer the reference height and a dpi of 0 stand in, so a strip can still be
    // built.
    const float pixelHeight =
        renderer != nullptr ? renderer->pixelHeight() : UiSystem::kReferenceHeight;
    const float height =
        smartBannerHeight(pixelHeight, renderer != nullptr ? renderer->dpi() : 0.0f, scale);

    GameObject& root = screen.createObject("advertBanner");
    RectTransform& rect = root.addComponent<RectTransform>();
    // Anchors and pivot share one edge, so the strip grows inward from it: for Bottom, edge is 1
    // and the height extends upwards. The zero width in sizeDelta adds nothing to the anchors'
    // full span.
    const float edge = position == AdPosition::Bottom ? 1.0f : 0.0f;
    rect.anchorMin = {0.0f, edge};
    rect.anchorMax = {1.0f, edge};
    rect.pivot = {0.5f, edge};
    rect.anchoredPosition = {};
    rect.sizeDelta = {0.0f, height};
    root.addComponent<Image>().color = {0.96f, 0.96f, 0.93f, 1.0f};
    Button& blocker = root.addComponent<Button>();  // a tap on the advert is not a tap on the game
    blocker.pressedColor = blocker.normalColor;
    BannerStrip& strip = root.addComponent<BannerStrip>();

    GameObject& text = screen.createObject("advertBannerText", &root);
    text.addComponent<RectTransform>().stretch({0, 0}, {1, 1});
    Label& label = text.addComponent<Label>();
    label.setText("Advertisement");
    label.fontSize = height * 0.5f;
    label.color = {0.2f, 0.2f, 0.25f, 1.0f};

    root.setActive(false);
    return strip;
}

void BannerStrip::onDestroy() {
    if (!onGone) return;
    auto gone = std::move(onGone);
    // Cleared before the call, since a moved-from std::function need not be empty; this keeps the
    // callback to a single run.
    onGone = nullptr;
    gone();
}

}  // namespace engine
