// The simulated advert SDK: load timing, notifications between frames, the video overlay
// and its close button, banner strips, and the runner's `advert` command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/AdvertOverlay.h"
#include "platform/headless/BannerStrip.h"
#include "platform/headless/SimulatedAdvertSdk.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

Settings::Adverts simulated(double loadSeconds = 1.0, double videoSeconds = 5.0,
                            bool failLoads = false, bool scripted = false) {
    Settings::Adverts a;
    a.loadSeconds = loadSeconds;
    a.videoSeconds = videoSeconds;
    a.failLoads = failLoads;
    a.scripted = scripted;
    return a;
}

// Listens to all seven notifications of the shared video source and logs them.
struct Listener {
    std::vector<std::string> log;
    std::vector<std::string> errors;
    // Re-requests a video whenever a load fails, as the game does.
    bool retryFailures = false;

    void attach(engine::RewardedVideoSource& v) {
        v.onAdLoaded.attach([this] { log.push_back("loaded"); });
        v.onAdFailedToLoad.attach([this, &v](const engine::AdLoadError& e) {
            log.push_back("failed");
            errors.push_back(e.message);
            if (retryFailures) v.loadAd({}, "unit");
        });
        v.onAdOpening.attach([this] { log.push_back("opening"); });
        v.onAdStarted.attach([this] { log.push_back("started"); });
        v.onAdRewarded.attach([this](const engine::AdReward&) { log.push_back("rewarded"); });
        v.onAdClosed.attach([this] { log.push_back("closed"); });
        v.onAdLeavingApplication.attach([this] { log.push_back("left"); });
    }
};

class AdvertSdk : public ::testing::Test {
  protected:
    void start(Settings::Adverts adverts = simulated()) {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        Settings settings;
        settings.adverts = adverts;
        o.settings = settings;
        game = std::make_unique<Game>(o);
        e().registerScreen("Ads", [this](engine::Screen& s) {
            engine::GameObject& under = s.createObject("under");
            under.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {}, {300, 200});
            under.addComponent<engine::Button>().onClick = [this] { ++underClicks; };
        });
        e().registerScreen("Other", [](engine::Screen&) {});
        ASSERT_TRUE(e().loadScreenNow("Ads"));
        sdk().initialize("app");
        listener.attach(sdk().rewardedVideo());
    }
    engine::Engine& e() { return game->engine(); }
    engine::SimulatedAdvertSdk& sdk() { return game->adverts(); }
    engine::RewardedVideoSource& video() { return sdk().rewardedVideo(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e().frame(kFrame);
    }
    void loadVideo() {
        video().loadAd({}, "unit");
        frames(61);
        ASSERT_TRUE(video().isLoaded());
        listener.log.clear();
    }
    engine::GameObject* object(const char* name) { return e().activeScreen()->findAny(name); }
    // A real touch down and up at the centre of the object's rectangle, routed by the UI.
    void touch(const char* name) {
        const engine::Vec2 at =
            object(name)->getComponent<engine::RectTransform>()->rect().center();
        e().input().queue({7, engine::PointerPhase::Began, at, true});
        e().input().queue({7, engine::PointerPhase::Ended, at, true});
        frames(1);
    }

    std::unique_ptr<Game> game;
    Listener listener;
    int underClicks = 0;
};

TEST_F(AdvertSdk, LoadAnswersAfterItsDelayAtTheStartOfAFrame) {
    start(simulated(1.0));
    video().loadAd({}, "unit");
    EXPECT_TRUE(listener.log.empty());  // never from inside the call
    frames(59);
    EXPECT_FALSE(video().isLoaded());
    EXPECT_TRUE(listener.log.empty());
    frames(1);  // the frame at which one second has passed
    EXPECT_TRUE(video().isLoaded());
    EXPECT_EQ(listener.log, std::vector<std::string>{"loaded"});
    frames(120);
    EXPECT_EQ(listener.log.size(), 1u);
}

TEST_F(AdvertSdk, LoadRequestedWhileOneIsUnderWayJoinsIt) {
    start(simulated(1.0));
    video().loadAd({}, "unit");
    frames(30);
    video().loadAd({}, "unit");
    frames(31);
    EXPECT_EQ(listener.log, std::vector<std::string>{"loaded"});
    EXPECT_EQ(sdk().videoLoadRequests(), 2);
    frames(60);
    EXPECT_EQ(listener.log.size(), 1u);
}

// A failed load asked for again at once waits its delay each time: five seconds of
// failing loads are five failures, not one a frame.
TEST_F(AdvertSdk, FailedLoadRetriedAtOnceTakesItsDelayEachTime) {
    struct Case {
        double loadSeconds;
        int framesRun;
        std::size_t failures;
    };
    for (const Case c : {Case{1.0, 300, 5}, Case{0.5, 300, 10}, Case{0.0, 60, 10}}) {
        listener = {};
        start(simulated(c.loadSeconds, 5.0, true));
        listener.retryFailures = true;
        video().loadAd({}, "unit");
        frames(c.framesRun);
        EXPECT_EQ(listener.log.size(), c.failures) << c.loadSeconds;
        EXPECT_FALSE(video().isLoaded());
        ASSERT_FALSE(listener.errors.empty());
        EXPECT_NE(listener.errors[0].find("fail"), std::string::npos);
        EXPECT_EQ(sdk().waitingLoads(), 1);
    }
}

TEST_F(AdvertSdk, LoadsFailWithAReasonWhenTheRequestCannotBeServed) {
    start();
    sdk().initialize("");
    video().loadAd({}, "unit");
    frames(61);
    sdk().initialize("app");
    video().loadAd({}, "");
    frames(61);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"failed", "failed"}));
    ASSERT_EQ(listener.errors.size(), 2u);
    EXPECT_NE(listener.errors[0].find("application id"), std::string::npos);
    EXPECT_NE(listener.errors[1].find("unit"), std::string::npos);
}

// Watched to the end the video sends its reward and then closes; closed first it only
// closes. Either way the overlay is gone and the video is used up.
TEST_F(AdvertSdk, VideoWatchedToTheEndRewardsClosedEarlyDoesNot) {
    struct Case {
        const char* name;
        int framesBeforeClose;  // -1: watch to the end
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"watched", -1, {"opening", "started", "rewarded", "closed"}},
        {"closed at once", 0, {"opening", "started", "closed"}},
        {"closed near the end", 60 * 5 - 3, {"opening", "started", "closed"}},
    };
    for (const Case& c : cases) {
        listener = {};
        start(simulated(1.0, 5.0));
        loadVideo();
        video().show();
        EXPECT_TRUE(listener.log.empty()) << c.name;  // notifications wait for the next frame
        EXPECT_FALSE(video().isLoaded()) << c.name;
        ASSERT_NE(e().find(engine::AdvertOverlay::kObjectName), nullptr) << c.name;
        if (c.framesBeforeClose < 0) {
            frames(60 * 5 + 1);
        } else {
            frames(c.framesBeforeClose);
            touch(engine::AdvertOverlay::kCloseButtonName);
            frames(1);
        }
        EXPECT_EQ(listener.log, c.log) << c.name;
        EXPECT_EQ(e().find(engine::AdvertOverlay::kObjectName), nullptr) << c.name;
        EXPECT_FALSE(sdk().videoPlaying()) << c.name;
        frames(600);
        EXPECT_EQ(listener.log, c.log) << c.name;
    }
}

TEST_F(AdvertSdk, OverlayCountsDownAndKeepsTouchesFromTheScreenUnderIt) {
    start(simulated(1.0, 3.0));
    loadVideo();
    video().show();
    frames(1);
    auto countdown = [&] {
        return object("advertCountdown")->getComponent<engine::Label>()->text();
    };
    EXPECT_EQ(countdown(), "Reward in 3");
    touch("under");  // lies under the overlay's video
    EXPECT_EQ(underClicks, 0);
    frames(60);
    EXPECT_EQ(countdown(), "Reward in 2");
    frames(125);
    EXPECT_FALSE(sdk().videoPlaying());
    touch("under");
    EXPECT_EQ(underClicks, 1);
}

TEST_F(AdvertSdk, ShowWithNothingLoadedOrWhilePlayingDoesNothing) {
    start();
    video().show();
    frames(1);
    EXPECT_EQ(object(engine::AdvertOverlay::kObjectName), nullptr);
    EXPECT_TRUE(listener.log.empty());

    loadVideo();
    video().loadAd({}, "unit");
    video().show();
    frames(61);  // a second video loads while the first plays
    ASSERT_TRUE(video().isLoaded());
    video().show();
    frames(1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"opening", "started", "loaded"}));
}

// The network's own reward while the video plays is the video's one reward.
TEST_F(AdvertSdk, RewardGrantedDuringTheVideoIsNotSentAgainAtItsEnd) {
    start(simulated(1.0, 2.0));
    loadVideo();
    video().show();
    sdk().grantReward();
    frames(60 * 2 + 2);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"opening", "started", "rewarded", "closed"}));
}

// A video on a screen that ends counts as closed early; the next screen shows a new one.
TEST_F(AdvertSdk, VideoOnAScreenThatEndsIsClosedAndCanBeShownOnTheNext) {
    start();
    loadVideo();
    video().show();
    e().loadScreenNow("Ads");
    frames(1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"opening", "started", "closed"}));
    EXPECT_FALSE(sdk().videoPlaying());
    loadVideo();
    video().show();
    EXPECT_NE(e().find(engine::AdvertOverlay::kObjectName), nullptr);
}

TEST_F(AdvertSdk, BannerShowsAtTheBottomOnceLoadedUntilDestroyed) {
    start(simulated(1.0));
    engine::BannerView* banner =
        sdk().makeBanner("banner", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    EXPECT_EQ(sdk().bannersOnScreen(), 0);
    banner->loadAd({});
    frames(59);
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_EQ(e().find("advertBanner"), nullptr);
    frames(1);
    EXPECT_TRUE(banner->isLoaded());
    engine::GameObject* strip = e().find("advertBanner");
    ASSERT_NE(strip, nullptr);
    const engine::CanvasRect r = strip->getComponent<engine::RectTransform>()->rect();
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.width, e().ui().canvasSize().x);
    EXPECT_FLOAT_EQ(r.y + r.height, e().ui().canvasSize().y);
    EXPECT_FLOAT_EQ(r.height, 54.0f);  // 90 dp on the headless 96 dpi canvas

    // A second banner leaves the first on screen.
    engine::BannerView* second =
        sdk().makeBanner("banner", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    second->loadAd({});
    frames(61);
    EXPECT_EQ(sdk().bannersOnScreen(), 2);
    banner->show();
    banner->destroy();
    EXPECT_EQ(sdk().bannersOnScreen(), 1);
    EXPECT_EQ(sdk().bannerCount(), 1);
    second->destroy();
    EXPECT_EQ(e().find("advertBanner"), nullptr);
    EXPECT_EQ(sdk().bannerCount(), 0);
}

// A banner dies with its screen: one still loading never shows on the next screen, and
// destroying a banner that is still loading stops its load.
TEST_F(AdvertSdk, BannerEndsWithItsScreen) {
    start(simulated(1.0));
    sdk().makeBanner("banner", engine::AdSize::SmartBanner, engine::AdPosition::Top)->loadAd({});
    e().loadScreenNow("Other");
    frames(120);
    EXPECT_EQ(e().find("advertBanner"), nullptr);
    EXPECT_EQ(sdk().bannerCount(), 0);

    e().loadScreenNow("Ads");
    engine::BannerView* early =
        sdk().makeBanner("banner", engine::AdSize::SmartBanner, engine::AdPosition::Top);
    early->loadAd({});
    early->destroy();
    EXPECT_EQ(sdk().waitingLoads(), 0);
    frames(120);
    EXPECT_EQ(sdk().bannersOnScreen(), 0);
}

TEST(SmartBanner, HeightFollowsTheDisplaysHeightInDensityIndependentPixels) {
    struct Case {
        float pixelHeight, dpi, canvasScale, height;
    };
    const Case cases[] = {
        {720, 96, 1.0f, 54.0f},             // desktop: over 720 dp high
        {1080, 420, 1.5f, 87.5f},           // phone in landscape: 411 dp high
        {720, 320, 1.0f, 64.0f},            // small phone: 360 dp high
        {1600, 320, 1600.0f / 720, 81.0f},  // tablet: 800 dp high, 90 dp banner
        {720, 0, 1.0f, 54.0f},              // no dpi known: the desktop's
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::smartBannerHeight(c.pixelHeight, c.dpi, c.canvasScale), c.height, 0.01f)
            << c.pixelHeight << " px at " << c.dpi << " dpi";
}

TEST_F(AdvertSdk, ScriptedLoadsWaitForTheRunnersCommand) {
    start(simulated(1.0, 5.0, false, true));
    video().loadAd({}, "unit");
    sdk().makeBanner("banner", engine::AdSize::SmartBanner, engine::AdPosition::Bottom)->loadAd({});
    frames(600);
    EXPECT_TRUE(listener.log.empty());
    AutomationRunner& runner = game->runner();
    const auto loaded = runner.command("advert load");
    EXPECT_EQ(loaded["videoLoaded"], true);
    EXPECT_EQ(loaded["bannersOnScreen"], 1);
    EXPECT_EQ(listener.log, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(runner.command("advert fail").contains("error"));  // nothing is loading now

    video().loadAd({}, "unit");
    runner.command("advert fail");
    runner.command("advert reward");
    runner.command("advert close");
    EXPECT_EQ(listener.log, (std::vector<std::string>{"loaded", "failed", "rewarded", "closed"}));
    EXPECT_TRUE(video().isLoaded());  // a failed reload leaves the loaded video as it was
    for (const char* bad : {"advert", "advert load now", "advert play"})
        EXPECT_TRUE(runner.command(bad).contains("error")) << bad;
}

TEST_F(AdvertSdk, ScriptedCloseTakesDownAPlayingVideo) {
    start(simulated(1.0, 5.0, false, true));
    video().loadAd({}, "unit");
    game->runner().command("advert load");
    video().show();
    game->runner().command("advert close");
    EXPECT_FALSE(sdk().videoPlaying());
    EXPECT_EQ(e().find(engine::AdvertOverlay::kObjectName), nullptr);
    frames(600);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
}

}  // namespace
