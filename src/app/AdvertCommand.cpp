/*
 * Turns one word of an automation script into an event of the simulated advert SDK, runs a frame
 * so that the game receives it, and answers with the SDK's state.
 */
#include "app/AdvertCommand.h"

#include "engine/Engine.h"
#include "platform/headless/SimulatedAdvertSdk.h"

using nlohmann::json;

AutomationRunner::Handler advertCommand(engine::Engine& engine, engine::SimulatedAdvertSdk& sdk) {
    // Both objects are captured by reference and must outlive the returned handler.
    return [&engine, &sdk](const std::vector<std::string>& args) -> json {
        if (args.size() != 1) return json{{"error", "usage: advert load|fail|reward|close"}};
        const std::string& what = args[0];
        if (what == "load" || what == "fail") {
            // With nothing waiting the command is an error and no frame runs, so a script cannot
            // mistake it for a finished load.
            if (sdk.completeLoads(what == "load") == 0)
                return json{{"error", "no advert is loading"}};
        } else if (what == "reward") {
            sdk.grantReward();
        } else if (what == "close") {
            sdk.closeVideo();
        } else {
            return json{{"error", "advert needs load, fail, reward or close, not " + what}};
        }
        engine.frame(1.0f / 60.0f);
        return json{{"advert", what},
                    {"videoLoaded", sdk.videoLoaded()},
                    {"videoPlaying", sdk.videoPlaying()},
                    {"videoRequests", sdk.videoLoadRequests()},
                    {"handlers", sdk.rewardedVideo().handlerCount()},
                    {"loading", sdk.waitingLoads()},
                    {"bannersOnScreen", sdk.bannersOnScreen()}};
    };
}
