/*
 * Plays one clip through the engine's audio backend, keeping the voice it got beside its own
 * playing flag. start() and takeOver() load the clip if needed and replace the held voice; stop()
 * gives the voice up.
 */
#include "engine/media/SoundSource.h"

#include "engine/Engine.h"

namespace engine {

void SoundSource::load() {
    if (loaded_) return;
    // Set before the attempt, so a clip that fails posts its notice once, not at every start.
    loaded_ = true;
    clipHandle_ = engine().audio().loadClip(clip_);
    if (clipHandle_ < 0)
        engine().notices().post("Sound \"" + clip_ +
                                "\" could not be loaded; the game goes on without it.");
}

void SoundSource::start() {
    AudioBackend& audio = engine().audio();
    load();
    if (voice_ >= 0) audio.stop(voice_);
    voice_ = clipHandle_ >= 0 ? audio.play(clipHandle_, loop_, volume_) : -1;
    playing_ = true;
    paused_ = false;
}

bool SoundSource::takeOver(int voice) {
    AudioBackend& audio = engine().audio();
    if (voice < 0 || !audio.isPlaying(voice)) return false;
    load();
    // The voice already held must not be stopped when it is taken over again.
    if (voice_ >= 0 && voice_ != voice) audio.stop(voice_);
    voice_ = voice;
    playing_ = true;
    paused_ = false;
    audio.setVolume(voice_, volume_);
    return true;
}

void SoundSource::setVolume(float volume) {
    volume_ = volume;
    if (voice_ >= 0) engine().audio().setVolume(voice_, volume);
}

void SoundSource::setPaused(bool paused) {
    paused_ = paused;
    if (voice_ >= 0) engine().audio().setPaused(voice_, paused);
}

void SoundSource::stop() {
    if (voice_ >= 0) engine().audio().stop(voice_);
    voice_ = -1;
    playing_ = false;
    paused_ = false;
}

bool SoundSource::isPlaying() const {
    if (!playing_) return false;
    return voice_ < 0 || engine().audio().isPlaying(voice_);
}

void SoundSource::setClip(std::string clip) {
    // The same name changes nothing: the sound plays on, and a failed load is not tried again.
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
    loaded_ = false;
    clipHandle_ = -1;
}

}  // namespace engine
