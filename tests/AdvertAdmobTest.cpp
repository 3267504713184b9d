// The game's advert component on a screen of its own: what creation attaches and asks
// for, what each notification does, banners, and handlers that die with their screen.

#include <gtest/gtest.h>

#include <string>

#include "ads/admob.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "platform/headless/AdvertOverlay.h"
#include "platform/headless/SimulatedAdvertSdk.h"

namespace {

class Admob : public ::testing::Test {
  protected:
    Admob() : game(options()) {
        e().registerScreen(
            "Ads", [](engine::Screen& s) { s.createObject("adObject").addComponent<admob>(); });
        e().registerScreen("Plain", [](engine::Screen& s) { s.createObject("nothing"); });
    }
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        Settings settings;
        settings.adverts.applicationId = "app-from-settings";
        settings.adverts.bannerUnitId = "banner-from-settings";
        settings.adverts.rewardedVideoUnitId = "video-from-settings";
        settings.adverts.scripted = true;
        o.settings = settings;
        return o;
    }
    engine::Engine& e() { return game.engine(); }
    engine::SimulatedAdvertSdk& sdk() { return game.adverts(); }
    nlohmann::json run(const std::string& line) { return game.runner().command(line); }
    admob& ads() { return *e().find("adObject")->getComponent<admob>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e().frame(1.0f / 60.0f);
    }

    Game game;
};

TEST_F(Admob, CreationInitialisesAttachesSevenHandlersAndAsksForAVideo) {
    ASSERT_TRUE(e().loadScreenNow("Ads"));
    EXPECT_EQ(sdk().applicationId(), "app-from-settings");
    EXPECT_EQ(sdk().rewardedVideo().handlerCount(), 7u);
    EXPECT_EQ(sdk().videoLoadRequests(), 1);
    EXPECT_EQ(sdk().waitingLoads(), 1);
    const auto loaded = run("advert load");
    EXPECT_EQ(loaded["videoLoaded"], true);
    EXPECT_EQ(loaded["videoRequests"], 1);  // a loaded video asks for nothing more

    // Each screen's component replaces the last one's handlers; a screen without one
    // leaves none behind.
    ASSERT_TRUE(e().loadScreenNow("Ads"));
    EXPECT_EQ(sdk().rewardedVideo().handlerCount(), 7u);
    EXPECT_EQ(sdk().videoLoadRequests(), 2);
    ASSERT_TRUE(e().loadScreenNow("Plain"));
    EXPECT_EQ(sdk().rewardedVideo().handlerCount(), 0u);
}

// A failure, a reward and a closing each ask for the next video at once; a load does not.
TEST_F(Admob, NotificationsThatAskForTheNextVideo) {
    struct Case {
        const char* notification;
        int newRequests;
    };
    for (const Case c : {Case{"fail", 1}, Case{"reward", 1}, Case{"close", 1}, Case{"load", 0}}) {
        ASSERT_TRUE(e().loadScreenNow("Ads"));
        ASSERT_EQ(sdk().waitingLoads(), 1);
        const int before = sdk().videoLoadRequests();
        const auto answer = run(std::string("advert ") + c.notification);
        ASSERT_FALSE(answer.contains("error")) << c.notification << ": " << answer.dump();
        EXPECT_EQ(sdk().videoLoadRequests() - before, c.newRequests) << c.notification;
    }
}

// The handlers of a screen that has ended are gone: a notification after a change of
// screen is handled once, by the new screen's component (and by none without one).
TEST_F(Admob, NotificationAfterAScreenChangeIsHandledOnceByTheNewComponent) {
    ASSERT_TRUE(e().loadScreenNow("Ads"));
    ASSERT_TRUE(e().loadScreenNow("Ads"));
    int before = sdk().videoLoadRequests();
    run("advert close");
    EXPECT_EQ(sdk().videoLoadRequests() - before, 1);

    ASSERT_TRUE(e().loadScreenNow("Plain"));
    before = sdk().videoLoadRequests();
    for (const char* n : {"advert close", "advert reward", "advert fail"}) run(n);
    EXPECT_EQ(sdk().videoLoadRequests(), before);
    EXPECT_TRUE(e().notices().history().empty());
}

TEST_F(Admob, RewardWithNoRaceOnScreenOnlyAsksForTheNextVideo) {
    ASSERT_TRUE(e().loadScreenNow("Ads"));
    run("advert load");
    const auto answer = run("advert reward");
    EXPECT_EQ(answer["videoRequests"], 2);
    EXPECT_EQ(e().activeScreenName(), "Ads");
    EXPECT_EQ(e().routines().count(), 0u);  // no cash counted
}

TEST_F(Admob, ShowRewardAdPlaysOnlyALoadedVideo) {
    ASSERT_TRUE(e().loadScreenNow("Ads"));
    ads().ShowRewardAd();
    frames(1);
    EXPECT_EQ(e().find(engine::AdvertOverlay::kObjectName), nullptr);
    run("advert load");
    ads().ShowRewardAd();
    EXPECT_NE(e().find(engine::AdvertOverlay::kObjectName), nullptr);
    EXPECT_TRUE(sdk().videoPlaying());
}

TEST_F(Admob, BannerFromRequestUntilHiddenOrTheScreenEnds) {
    ASSERT_TRUE(e().loadScreenNow("Ads"));
    ads().ShowBannerdAd();  // no banner yet: nothing happens
    ads().HideBannerdAd();
    ads().requestBanner();
    EXPECT_EQ(sdk().bannerCount(), 1);
    EXPECT_EQ(run("advert load")["bannersOnScreen"], 1);
    ads().ShowBannerdAd();
    EXPECT_EQ(sdk().bannersOnScreen(), 1);
    ads().HideBannerdAd();
    EXPECT_EQ(sdk().bannerCount(), 0);
    ads().HideBannerdAd();  // already gone

    // A second request keeps the first banner; leaving destroys the current one, even
    // while it is still loading.
    ads().requestBanner();
    run("advert load");
    ads().requestBanner();
    EXPECT_EQ(sdk().bannersOnScreen(), 1);
    EXPECT_EQ(sdk().waitingLoads(), 1);
    ASSERT_TRUE(e().loadScreenNow("Plain"));
    EXPECT_EQ(sdk().waitingLoads(), 0);  // the load went with the destroyed banner
    EXPECT_EQ(sdk().bannerCount(), 0);
}

TEST_F(Admob, LeavingBeforeAnyBannerDestroysNothing) {
    ASSERT_TRUE(e().loadScreenNow("Ads"));
    ASSERT_TRUE(e().loadScreenNow("Plain"));
    EXPECT_EQ(sdk().bannerCount(), 0);
    EXPECT_EQ(sdk().waitingLoads(), 1);  // the video asked for on creation, untouched
    EXPECT_TRUE(e().notices().history().empty());
}

}  // namespace
