/*
 * Wraps the screen's button handlers once at creation, so that a press plays the click, runs the
 * former handler, and then picks a second sound by comparing the cash before and after.
 */
#include "screens/UiSounds.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "state/passingData.h"

void UiSounds::onCreate() {
    engine::AudioBackend& audio = engine().audio();
    click_.handle = audio.loadClip("click");
    purchase_.handle = audio.loadClip("purchase");
    refusal_.handle = audio.loadClip("refusal");
    // A button with no handler yet is passed over, and a handler assigned later replaces the
    // wrapper, so handlers must be set before this runs.
    for (const auto& object : gameObject().screen().objects())
        if (auto* button = object->getComponent<engine::Button>();
            button != nullptr && button->onClick)
            wrap(*button);
}

void UiSounds::wrap(engine::Button& button) {
    button.onClick = [this, &button, inner = std::move(button.onClick)] {
        const float cashBefore = passingData::Cash;
        // Read first: a purchase gives the button its next meaning.
        const bool buys = button.gameObject().tag().starts_with("Buy_");
        play(click_, "click");
        inner();
        // A fall from 15000 to 14000 chimes; unchanged cash buzzes only under a "Buy_" tag.
        if (passingData::Cash < cashBefore)
            play(purchase_, "purchase");
        else if (buys)
            play(refusal_, "refusal");
    };
}

void UiSounds::play(Clip& clip, const char* name) {
    last_ = name;
    // A negative handle stays silent, though last() already reports the name.
    if (clip.handle < 0) return;
    engine::AudioBackend& audio = engine().audio();
    // One voice of each: a quick second press starts the sound again.
    if (clip.voice >= 0) audio.stop(clip.voice);
    clip.voice = audio.play(clip.handle, false, kVolume);
}
