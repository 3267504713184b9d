#include "screens/RacePanels.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Screen.h"
#include "engine/ads/BannerView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "race/CarController.h"
#include "screens/PauseExtras.h"
#include "screens/TextWidth.h"
#include "screens/Theme.h"
#include "screens/UiBuilder.h"
#include "screens/UnearnedStarCover.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlign;
using engine::Vec2;

// With x at 0.5, offsets count from the parent's middle and negative values go left. Items placed
// by kTopLeft count from the card's left edge instead, as the computed button rows need.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 0.0f};
constexpr Vec2 kTopLeft{0.0f, 0.0f};

constexpr Color kWhite = Theme::kWhite;
constexpr Color kSoft = Theme::kSoft;
constexpr Color kGold = Theme::kGold;
constexpr Color kCardColor = Theme::kModalCard;
constexpr Color kDim = Theme::kDim;
constexpr Color kWreckDim = Theme::kWreckDim;
constexpr Color kGreenButton = Theme::kGo;
constexpr Color kGoldButton = Theme::kReward;
constexpr Color kWreckRed = Theme::kWarningRed;

constexpr float kGap = 14.0f;           // between buttons
constexpr float kMargin = 8.0f;         // between a card and the screen's edge
constexpr float kCaptionInset = 12.0f;  // a button's caption keeps this clear of its edges

UiTextStyle centred(float size, Color color = kWhite, bool bold = false) {
    return {size, color, TextAlign::Center, bold};
}

// A button's caption at its designed size (made readable), not grown with the button.
void captionSize(engine::Button& button, float designed) {
    if (auto* caption = button.gameObject().getComponentInChildren<engine::Label>())
        caption->fontSize = button.engine().ui().readableTextSize(designed);
}

// A centred card on its modal layer.
GameObject* card(UiBuilder& ui, const char* name, GameObject& layer, Vec2 size,
                 float raise = 0.0f) {
    return &ui.panel(name, &layer, {kCentre, {0.0f, -raise}, size, kCentre}, kCardColor)
                .gameObject();
}

// The display's sizes, in canvas units: panels are laid out from these rather than from the
// designed figures alone, so a dense phone's larger buttons and text still fit, one below
// the other or side by side.
struct Metrics {
    const engine::Engine& engine;
    const engine::UiSystem& ui;
    float touch(float designed) const {
        return std::max(designed, ui.millimetresToCanvas(Theme::kTouchMm));
    }
    float text(float designed) const { return ui.readableTextSize(designed); }
    // A box that holds `lines` lines of text of that designed size.
    float textBox(float designed, float lines = 1.0f) const {
        return text(designed) * kLineHeight * lines;
    }
    // The width the widest line of `text` takes at that designed size, made readable.
    float lineWidth(const std::string& text, float designed, bool bold = false) const {
        return widestLineWidth(text, this->text(designed), bold);
    }
    float height() const { return ui.canvasSize().y; }
    float width() const { return ui.canvasSize().x; }
    // How much of the canvas a smart banner takes on this display.
    float banner() const {
        const engine::Renderer* r = engine.renderer();
        return engine::smartBannerHeight(
            r != nullptr ? r->pixelHeight() : engine::UiSystem::kReferenceHeight,
            r != nullptr ? r->dpi() : 0.0f, ui.canvasScale());
    }
    static constexpr float kLineHeight = 1.25f;
};

Metrics metricsOf(UiBuilder& ui) {
    return {ui.screen().engine(), ui.screen().engine().ui()};
}

// The four ways out of a race, in `columns` columns (4: a row, 2: a 2 x 2 grid) from
// (left, top) in their card. Returns the height they take.
float leaveButtons(UiBuilder& ui, CarController& c, GameObject* parent, float left, float top,
                   int columns, Vec2 size, float textSize, int firstSlot = 0) {
    struct Way {
        const char* name;
        const char* text;
        void (CarController::*operation)();
    };
    const Way ways[] = {{"RestartRace", "Restart", &CarController::RestartRace},
                        {"trackSelectScreen", "Tracks", &CarController::trackSelectScreen},
                        {"CarSelectScreen", "Garage", &CarController::CarSelectScreen},
                        {"upgradeCarScreen", "Upgrade", &CarController::upgradeCarScreen}};
    for (int i = 0; i < 4; ++i) {
        const int at = i + firstSlot;
        const float x = left + static_cast<float>(at % columns) * (size.x + kGap);
        const float y = top + static_cast<float>(at / columns) * (size.y + kGap);
        auto operation = ways[i].operation;
        auto& button = ui.button(ways[i].name, parent, {kTopLeft, {x, y}, size, kTopLeft},
                                 ways[i].text, [&c, operation] { (c.*operation)(); });
        captionSize(button, textSize);
    }
    const int rows = (3 + firstSlot) / columns + 1;
    return static_cast<float>(rows) * size.y + static_cast<float>(rows - 1) * kGap;
}

float rowWidth(int columns, float buttonWidth) {
    return static_cast<float>(columns) * buttonWidth + static_cast<float>(columns - 1) * kGap;
}

// The camera holds the car in the middle of the screen, so the countdown sits just below it
// (the car stays in sight while the player waits) and clear of the pedals and the HUD cards
// on every window shape.
void buildCountdown(UiBuilder& ui, CarController& c, const std::string& trackTitle) {
    const Metrics m = metricsOf(ui);
    // The track's name on top, as wide as it needs; the count below it.
    const float titleH = trackTitle.empty() ? 0.0f : std::max(34.0f, m.textBox(26.0f));
    const float width =
        std::max(290.0f, m.text(26.0f) * 0.66f * static_cast<float>(trackTitle.size()) + 30.0f);
    GameObject* panel =
        &ui.panel("startpanel", nullptr,
                  {kCentre, {0.0f, 125.0f + titleH * 0.5f}, {width, 160.0f + titleH}, kCentre},
                  {0.05f, 0.06f, 0.09f, 0.7f})
             .gameObject();
    if (!trackTitle.empty())
        ui.label("startTitle", panel, {kTop, {0.0f, 8.0f}, {width - 20.0f, titleH}, kTop},
                 centred(26.0f, kSoft, true), trackTitle);
    struct Caption {
        const char* name;
        const char* text;
        Color color;
        engine::Label* CarController::*field;
    };
    const Caption captions[] = {
        {"start3", "3", {0.95f, 0.3f, 0.25f, 1.0f}, &CarController::start3},
        {"start2", "2", {1.0f, 0.62f, 0.15f, 1.0f}, &CarController::start2},
        {"start1", "1", {1.0f, 0.9f, 0.2f, 1.0f}, &CarController::start1},
        {"startGO", "GO!", {0.35f, 0.95f, 0.4f, 1.0f}, &CarController::startGO}};
    for (const Caption& caption : captions)
        c.*caption.field = &ui.label(caption.name, panel,
                                     {kCentre, {0.0f, titleH * 0.5f}, {280.0f, 140.0f}, kCentre},
                                     centred(110.0f, caption.color, true), caption.text);
    c.startpanel = panel;
}

void buildFinish(UiBuilder& ui, CarController& c) {
    const Metrics m = metricsOf(ui);
    GameObject& layer = ui.modalBackdrop("finishPanel", nullptr, kDim).gameObject();
    // The finish asks for a banner: the card sits in the room above it, whole.
    const float banner = m.banner();
    const float room = m.height() - banner - 2.0f * kMargin;
    constexpr float kPad = 26.0f;

    const float titleH = std::max(50.0f, m.textBox(40.0f));
    const float targetH = std::max(28.0f, m.textBox(20.0f));
    const float summaryH =
        std::max(136.0f, m.textBox(22.0f, 4.0f));  // four lines with a star bonus
    const float earnedH = std::max(34.0f, m.textBox(25.0f));
    const float totalH = std::max(50.0f, m.textBox(40.0f));
    const float doubleH = m.touch(80.0f);
    const Vec2 leave{std::max(172.0f, m.touch(76.0f)), m.touch(76.0f)};
    float starSize = 88.0f;
    const float targetW = std::max(150.0f, m.text(20.0f) * 5.4f);  // "00:42:00" whole

    // One column as designed, while it fits; else the figures on the left and the buttons
    // on the right, the stars shrinking as far as they must.
    auto infoHeight = [&](float stars, bool stacked) {
        return titleH + 8.0f + stars + 2.0f + targetH + 8.0f + summaryH + 4.0f +
               (stacked ? 2.0f * earnedH + 4.0f : earnedH) + 4.0f + totalH;
    };
    auto oneColumn = [&](float stars) {
        return 2.0f * kPad + infoHeight(stars, false) + 6.0f + doubleH + 14.0f + leave.y;
    };
    if (oneColumn(starSize) > room) starSize = std::clamp(room - oneColumn(0.0f), 40.0f, 88.0f);
    // Side by side: the five buttons in two rows of three beside the figures, as wide as
    // designed where the summary's longest line leaves room, else down to their captions.
    const bool sideBySide = oneColumn(starSize) > room;
    const float sideRoom = m.width() - 2.0f * kMargin - 2.0f * kPad - 30.0f;
    const float summaryW = std::max(480.0f, m.lineWidth("Race Completed in: 00:00:00", 22.0f));
    const float captionsW =
        std::max(m.lineWidth("Upgrade", 29.0f, true), m.lineWidth("Double", 26.0f, true)) +
        kCaptionInset;
    const float fitSlot = (sideRoom - summaryW - 2.0f * kGap) / 3.0f;
    const Vec2 slot{
        std::max({leave.y, captionsW, std::min(fitSlot, std::max(220.0f, leave.y + 70.0f))}),
        leave.y};
    const float buttonsW = sideBySide ? rowWidth(3, slot.x) : rowWidth(4, leave.x);
    const float infoW =
        sideBySide ? std::clamp(sideRoom - buttonsW, 480.0f, std::max(700.0f, summaryW)) : 700.0f;
    float cardH = oneColumn(starSize);
    if (sideBySide) {
        const float buttonsH = 2.0f * slot.y + kGap;
        starSize = std::clamp(room - 2.0f * kPad - infoHeight(0.0f, true), 40.0f, 88.0f);
        cardH = 2.0f * kPad + std::max(infoHeight(starSize, true), buttonsH);
    }
    const Vec2 size{sideBySide ? 2.0f * kPad + infoW + 30.0f + buttonsW
                               : std::max(780.0f, buttonsW + 2.0f * kPad),
                    cardH};
    GameObject* panel = card(ui, "finishCard", layer, size, banner * 0.5f);
    const float infoX =
        sideBySide ? kPad + infoW * 0.5f - size.x * 0.5f : 0.0f;  // from the card's centre line

    float y = kPad;
    ui.label("finishTitle", panel, {kTop, {infoX, y}, {infoW, titleH}, kTop},
             centred(40.0f, kWhite, true), "Race Complete!");
    y += titleH + 8.0f;
    engine::Image* CarController::*stars[] = {&CarController::star1, &CarController::star2,
                                              &CarController::star3};
    engine::Label* CarController::*targets[] = {&CarController::finstar1Score,
                                                &CarController::finstar2Score,
                                                &CarController::finstar3Score};
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        const float x = infoX + targetW * static_cast<float>(k - 1);
        const Vec2 starBox{starSize, starSize};
        c.*stars[k] = &ui.image("star" + n, panel, {kTop, {x, y}, starBox, kTop}, "star_full");
        auto& cover = ui.image("star" + n + "Unearned", panel, {kTop, {x, y}, starBox, kTop},
                               "star_empty", {1.0f, 1.0f, 1.0f, 0.0f});
        cover.gameObject().addComponent<UnearnedStarCover>().star = c.*stars[k];
        c.*targets[k] = &ui.label("finstar" + n + "Score", panel,
                                  {kTop, {x, y + starSize + 2.0f}, {targetW - 4.0f, targetH}, kTop},
                                  centred(20.0f, kSoft));
    }
    y += starSize + 2.0f + targetH + 8.0f;
    c.raceSummary = &ui.label("raceSummary", panel, {kTop, {infoX, y}, {infoW, summaryH}, kTop},
                              centred(22.0f));
    y += summaryH + 4.0f;
    if (sideBySide) {
        c.earnedCash = &ui.label("earnedCash", panel, {kTop, {infoX, y}, {infoW, earnedH}, kTop},
                                 centred(25.0f, kWhite, true));
        y += earnedH + 4.0f;
        c.earnedStars = &ui.label("earnedStars", panel, {kTop, {infoX, y}, {infoW, earnedH}, kTop},
                                  centred(25.0f, kWhite, true));
    } else {
        c.earnedCash = &ui.label("earnedCash", panel, {kTop, {-180.0f, y}, {340.0f, earnedH}, kTop},
                                 centred(25.0f, kWhite, true));
        c.earnedStars =
            &ui.label("earnedStars", panel, {kTop, {180.0f, y}, {340.0f, earnedH}, kTop},
                      centred(25.0f, kWhite, true));
    }
    y += earnedH + 4.0f;
    // The player's cash after this race, said as such: the figure alone read as a prize.
    const float captionW = 0.42f * infoW;
    ui.label("totalCaption", panel,
             {kTop, {infoX - infoW * 0.5f + captionW * 0.5f, y}, {captionW, totalH}, kTop},
             {25.0f, kSoft, TextAlign::Right, true}, "Your cash:");
    c.totalCash = &ui.label(
        "totalCash", panel,
        {kTop, {infoX + captionW * 0.5f + 10.0f, y}, {infoW - captionW - 10.0f, totalH}, kTop},
        {40.0f, kGold, TextAlign::Left, true});
    y += totalH + 6.0f;

    float buttonsX = -buttonsW * 0.5f;  // from the card's centre line
    if (sideBySide) {
        buttonsX = size.x * 0.5f - kPad - buttonsW;
        y = kPad + (cardH - 2.0f * kPad - (2.0f * slot.y + kGap)) * 0.5f;
        // Three lines where "Drift Cash" is wider than a narrowed button.
        const bool narrow = m.lineWidth("Drift Cash", 26.0f, true) + kCaptionInset > slot.x;
        c.doubleButton = &ui.button(
            "doubleButton", panel, {kTopLeft, {size.x * 0.5f + buttonsX, y}, slot, kTopLeft},
            narrow ? "Double\nDrift\nCash" : "Double\nDrift Cash",
            [&c] { c.DoublePointsClicked(); }, kGoldButton);
        captionSize(*c.doubleButton, 26.0f);
        leaveButtons(ui, c, panel, size.x * 0.5f + buttonsX, y, 3, slot, 29.0f, 1);
    } else {
        c.doubleButton = &ui.button(
            "doubleButton", panel, {kTop, {0.0f, y}, {520.0f, doubleH}, kTop}, "Double Drift Cash",
            [&c] { c.DoublePointsClicked(); }, kGoldButton);
        captionSize(*c.doubleButton, 30.0f);
        y += doubleH + 14.0f;
        leaveButtons(ui, c, panel, size.x * 0.5f + buttonsX, y, 4, leave, 29.0f);
    }
    c.finishPanel = &layer;
}

// A card with a title, maybe a message, maybe a main button, and the ways out: as a 2 x 2
// grid below, or a row where the grid would not fit the screen's height.
GameObject* choiceCard(UiBuilder& ui, CarController& c, GameObject& layer, const char* name,
                       float designWidth, float y, float mainHeight, float& mainTop,
                       float& mainWidth, float mainAtLeast = 0.0f) {
    const Metrics m = metricsOf(ui);
    const float button = m.touch(92.0f);
    const Vec2 grid{std::max(250.0f, button), button};
    const Vec2 row{std::max(172.0f, button + 30.0f), button};
    const float gridH = y + mainHeight + 2.0f * button + kGap + 32.0f;
    const bool inRow = gridH > m.height() - 2.0f * kMargin;
    const float width = inRow ? rowWidth(4, row.x) : rowWidth(2, grid.x);
    const float main = std::max(width, mainAtLeast);
    const Vec2 size =
        inRow ? Vec2{std::max(designWidth, main + 66.0f), y + mainHeight + button + 32.0f}
              : Vec2{std::max(designWidth, main + 66.0f), gridH};
    GameObject* panel = card(ui, name, layer, size);
    mainTop = y;
    mainWidth = main;
    leaveButtons(ui, c, panel, (size.x - width) * 0.5f, y + mainHeight, inRow ? 4 : 2,
                 inRow ? row : grid, 35.0f);
    return panel;
}

void buildWreck(UiBuilder& ui, CarController& c) {
    const Metrics m = metricsOf(ui);
    GameObject& layer = ui.modalBackdrop("crashPanel", nullptr, kWreckDim).gameObject();
    const float titleH = std::max(70.0f, m.textBox(56.0f));
    const float messageH = std::max(60.0f, m.textBox(24.0f, 3.0f));
    const char* message =
        "Your car took too much damage.\nRace again, or raise its Damage\nin the upgrade shop "
        "to take more.";
    // The card is as wide as the message's longest line at its readable size.
    const float messageW = std::max(560.0f, m.lineWidth(message, 24.0f));
    float top = 0.0f, width = 0.0f;
    const float y = 34.0f + titleH + 6.0f;
    GameObject* panel =
        choiceCard(ui, c, layer, "crashCard", 600.0f, y, messageH + 22.0f, top, width, messageW);
    ui.label("crashTitle", panel, {kTop, {0.0f, 34.0f}, {width, titleH}, kTop},
             centred(56.0f, kWreckRed, true), "Wrecked!");
    ui.label("crashMessage", panel,
             {kTop, {0.0f, top}, {std::max(width, messageW), messageH}, kTop},
             centred(24.0f, kSoft), message);
    c.crashPanel = &layer;
}

void buildPause(UiBuilder& ui, CarController& c) {
    const Metrics m = metricsOf(ui);
    GameObject& layer = ui.modalBackdrop("Pause_Menu", nullptr, kDim).gameObject();
    const float titleH = std::max(56.0f, m.textBox(44.0f));
    const float resumeH = m.touch(100.0f);
    float top = 0.0f, width = 0.0f;
    // Resume shares its row with the switches (ghost, sound): the row is at least as wide
    // as both at a thumb's size.
    const float switchesW = PauseExtras::groupWidth(m.ui);
    GameObject* panel =
        choiceCard(ui, c, layer, "pauseCard", 580.0f, 32.0f + titleH + 14.0f, resumeH + 14.0f, top,
                   width, switchesW + kGap + std::max(250.0f, m.touch(92.0f)));
    ui.label("pauseTitle", panel, {kTop, {0.0f, 32.0f}, {width, titleH}, kTop},
             centred(44.0f, kWhite, true), "Paused");
    const float resumeW = width - switchesW - kGap;
    auto& resume = ui.button(
        "ResumeClicked", panel, {kTop, {(resumeW - width) * 0.5f, top}, {resumeW, resumeH}, kTop},
        "Resume", [&c] { c.ResumeClicked(); }, kGreenButton);
    captionSize(resume, 38.0f);
    const float switchH = std::min(resumeH, PauseExtras::switchHeight(m.ui));
    ui.group("pauseSwitches", panel,
             {kTop,
              {(width - switchesW) * 0.5f, top + (resumeH - switchH) * 0.5f},
              {switchesW, switchH},
              kTop});
    c.Pause_Menu = &layer;
}

}  // namespace

void RacePanels::build(engine::Screen& screen, CarController& controller,
                       const std::string& trackTitle) {
    UiBuilder ui(screen);
    buildCountdown(ui, controller, trackTitle);
    buildFinish(ui, controller);
    buildWreck(ui, controller);
    buildPause(ui, controller);
}
