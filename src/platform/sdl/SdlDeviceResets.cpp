/*
 * Notes render resets as SDL reports them and lets holders drop their lost resources later, when
 * apply() is called. The event watch only sets flags, since SDL may call it on another thread.
 */
#include "platform/sdl/SdlDeviceResets.h"

#include <SDL.h>

namespace engine {

SdlDeviceResets::SdlDeviceResets() {
    SDL_AddEventWatch(&SdlDeviceResets::onEvent, this);
}

SdlDeviceResets::~SdlDeviceResets() {
    SDL_DelEventWatch(&SdlDeviceResets::onEvent, this);
}

int SdlDeviceResets::onEvent(void* self, SDL_Event* event) {
    auto& resets = *static_cast<SdlDeviceResets*>(self);
    if (event->type == SDL_RENDER_DEVICE_RESET) resets.deviceLost_ = true;
    if (event->type == SDL_RENDER_TARGETS_RESET) resets.targetsLost_ = true;
    return 0;
}

void SdlDeviceResets::add(LostWith lostWith, std::function<void()> drop) {
    holders_.push_back({lostWith, std::move(drop)});
}

bool SdlDeviceResets::apply() {
    // Each flag is read and cleared before the holders run, so a reset arriving meanwhile waits
    // for the next call.
    const bool device = deviceLost_.exchange(false);
    const bool targets = targetsLost_.exchange(false);
    if (!device && !targets) return false;
    for (const Holder& holder : holders_)
        if (device || holder.lostWith == LostWith::DeviceOrTargets) holder.drop();
    ++applied_;
    return true;
}

}  // namespace engine
