#pragma once

// The seam between the race and the advert component, free of the
// engine so that either side can be built and tested alone.
//
// For the advert engineer: the `admob` component (src/ads/admob.h) derives from both
// engine::Component and RaceAdverts, and sits on the race screen's object named
// "adObject":
//
//     class admob : public engine::Component, public RaceAdverts {
//     public:
//         void requestBanner() override;   // makes a new banner and asks it to load
//         void ShowRewardAd() override;    // shows the rewarded video if one is loaded
//         ...
//     };
//
// The race finds it at each call: engine.find("adObject"), then the first component of
// that object that dynamic_casts to RaceAdverts (CarController::adverts()). When the
// object or the component is missing the race skips the call and goes on.
//
// The other direction: when the rewarded video grants its reward, the component calls
// CarController::DoublePoints(engine()) (race/CarController.h) with its own engine; that
// does nothing when no race screen (no object "Car") is loaded.
struct RaceAdverts {
    virtual ~RaceAdverts() = default;
    // Called by FinishRace and Max_Damage_Reached.
    virtual void requestBanner() = 0;
    // Called by DoublePointsClicked.
    virtual void ShowRewardAd() = 0;
};
