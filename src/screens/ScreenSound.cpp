/*
 * Gives a screen its music and button sounds, and turns a button into the sound switch.
 */
#include "screens/ScreenSound.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/media/SoundSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "screens/MusicPlayer.h"
#include "screens/SoundSwitch.h"
#include "screens/UiSounds.h"

void ScreenSound::build(engine::Screen& screen, const char* musicClip, CarController* race) {
    engine::GameObject& music = screen.createObject("music");
    music.addComponent<engine::SoundSource>(musicClip, true, MusicPlayer::kVolume);
    // `race` stays null on a screen without a race, and MusicPlayer is handed that null.
    music.addComponent<MusicPlayer>().race = race;
    screen.createObject("uiSounds").addComponent<UiSounds>();
}

void ScreenSound::makeSwitch(engine::Button& button) {
    engine::Label* text = button.gameObject().getComponentInChildren<engine::Label>();
    engine::Engine& engine = button.gameObject().engine();
    // The first caption comes from the stored state, so it is right before any press.
    if (text != nullptr) text->setText(SoundSwitch::caption(SoundSwitch::isOn(engine)));
    // The button and its label must live as long as this handler; a button without a label still
    // switches.
    button.onClick = [&button, text] {
        const bool on = SoundSwitch::toggle(button.gameObject().engine());
        if (text != nullptr) text->setText(SoundSwitch::caption(on));
    };
}
