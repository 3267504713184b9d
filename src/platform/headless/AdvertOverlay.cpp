/*
 * Plays a simulated rewarded video and reports once how it ended. build makes the hidden objects,
 * play resets the clock and shows them, and onFrame advances the clock until the length is
 * reached. The end of the video, the close button and the screen's destruction all go through
 * finish, which hides the overlay before it calls onFinished; stop hides it with no report.
 */
#include "platform/headless/AdvertOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

constexpr Color kBackdrop{0.02f, 0.02f, 0.03f, 0.94f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCloseColor{0.85f, 0.85f, 0.88f, 1.0f};

// The "video": a picture whose colour drifts slowly round the hue circle.
Color videoColor(double t) {
    // One turn of the hue circle takes 1 / 0.15, about 6.7 seconds. h runs from 0 to 6, its whole
    // part picks the sector, and x is the channel that rises or falls within it. At t = 2, h is
    // 1.8 and x is 0.2, so sector 1 gives r = 0.2, g = 1, muted to 0.24, 0.60, 0.15.
    const float h = static_cast<float>(std::fmod(t * 0.15, 1.0)) * 6.0f;
    const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = 1;
            g = x;
            break;
        case 1:
            r = x;
            g = 1;
            break;
        case 2:
            g = 1;
            b = x;
            break;
        case 3:
            g = x;
            b = 1;
            break;
        case 4:
            r = x;
            b = 1;
            break;
        // Sector 5, and also h = 6 should the conversion to float round up to 1; x is then 0,
        // which gives the same red that sector 0 starts with.
        default:
            r = 1;
            b = x;
            break;
    }
    // Muted, so the countdown on it stays readable.
    return {0.15f + 0.45f * r, 0.15f + 0.45f * g, 0.15f + 0.45f * b, 1.0f};
}

Label& addLabel(Screen& screen, GameObject& parent, const char* name, const char* text,
                float size) {
    GameObject& o = screen.createObject(name, &parent);
    o.addComponent<RectTransform>();
    Label& label = o.addComponent<Label>();
    label.setText(text);
    // As the game's own text: never under its least readable size on a dense phone.
    label.fontSize = screen.engine().ui().readableTextSize(size);
    label.color = kWhite;
    return label;
}

}  // namespace

// The overlay's three part pointers are set here and refresh uses them unchecked, so an overlay
// must come from build before play is called.
AdvertOverlay& AdvertOverlay::build(Screen& screen) {
    GameObject& root = screen.createObject(kObjectName);
    root.addComponent<RectTransform>().stretch({0, 0}, {1, 1});
    root.addComponent<Image>().color = kBackdrop;
    // A button with no action: it takes the touches that miss the close button.
    Button& blocker = root.addComponent<Button>();
    blocker.pressedColor = blocker.normalColor;
    AdvertOverlay& overlay = root.addComponent<AdvertOverlay>();

    Label& title = addLabel(screen, root, "advertTitle", "Advertisement", 30.0f);
    title.align = TextAlign::Left;
    title.gameObject().getComponent<RectTransform>()->place({0, 0}, {40, 30}, {480, 56}, {0, 0});

    GameObject& video = screen.createObject("advertVideo", &root);
    video.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, -20}, {820, 420});
    overlay.video_ = &video.addComponent<Image>();
    overlay.video_->cornerRadius = 14.0f;

    Label& countdown = addLabel(screen, video, "advertCountdown", "", 56.0f);
    countdown.bold = true;
    countdown.gameObject().getComponent<RectTransform>()->stretch({0, 0}, {1, 1});
    overlay.countdown_ = &countdown;

    GameObject& progress = screen.createObject("advertProgress", &root);
    // Same width and centre anchor as the video, so the bar lines up with the picture.
    progress.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 220}, {820, 14});
    overlay.progress_ = &progress.addComponent<Bar>();
    overlay.progress_->fillColor = kWhite;

    GameObject& close = screen.createObject(kCloseButtonName, &root);
    RectTransform& closeRect = close.addComponent<RectTransform>();
    // Anchor and pivot are both the top right corner, so a button enlarged to the least touch size
    // grows into the canvas, not off it.
    closeRect.place({1, 0}, {-30, 30}, {170, 64}, {1, 0});
    closeRect.minPhysicalMm = UiSystem::kLeastTouchMm;
    Image& closeImage = close.addComponent<Image>();
    closeImage.color = kCloseColor;
    closeImage.cornerRadius = 10.0f;
    Button& closeButton = close.addComponent<Button>();
    closeButton.onClick = [&overlay] {
        // Without the check, a click arriving after the end would report a second result.
        if (overlay.playing_) overlay.finish(false);
    };
    Label& closeText = addLabel(screen, close, "advertCloseText", "Close", 30.0f);
    closeText.color = {0.1f, 0.1f, 0.12f, 1.0f};
    closeText.gameObject().getComponent<RectTransform>()->stretch({0, 0}, {1, 1});

    root.setActive(false);
    return overlay;
}

// Calling this during a video restarts the clock without reporting the one cut off. The refresh at
// once keeps the previous video's last figures from showing until the next frame.
void AdvertOverlay::play(double seconds) {
    length_ = seconds;
    elapsed_ = 0.0;
    playing_ = true;
    gameObject().setActive(true);
    refresh();
}

void AdvertOverlay::stop() {
    playing_ = false;
    gameObject().setActive(false);
}

double AdvertOverlay::remaining() const {
    return std::max(0.0, length_ - elapsed_);
}

void AdvertOverlay::onFrame(float dt) {
    if (!playing_) return;
    elapsed_ += dt;
    // Summed frame steps can land a hair short of the length; the tolerance counts that as the
    // end, and refresh uses the same one.
    if (elapsed_ + 1e-9 >= length_) {
        finish(true);
        // The handler may already have started another video, whose play call did its own refresh.
        return;
    }
    refresh();
}

// The result is reported before onGone, so the owner hears how the video ended before it learns
// that the overlay is gone.
void AdvertOverlay::onDestroy() {
    if (playing_) finish(false);
    if (onGone) {
        auto gone = std::move(onGone);
        onGone = nullptr;
        gone();
    }
}

// stop comes first so that the handler may call play again; stopping afterwards would hide the new
// video. The handler is copied, not moved, and so serves later videos too.
void AdvertOverlay::finish(bool watched) {
    stop();
    if (onFinished) {
        auto finished = onFinished;  // the handler may replace it
        finished(watched);
    }
}

void AdvertOverlay::refresh() {
    // Rounded up, so 0.8 seconds left still shows 1. The small subtraction keeps a rounding error
    // just above 3 from showing as 4.
    const int seconds = static_cast<int>(std::ceil(remaining() - 1e-9));
    countdown_->setText("Reward in " + std::to_string(seconds));
    progress_->setMaxValue(static_cast<float>(length_));
    progress_->setValue(static_cast<float>(elapsed_));
    video_->color = videoColor(elapsed_);
}

}  // namespace engine
