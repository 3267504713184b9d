#include "engine/Engine.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The file system is dereferenced here and so must be given; the store and the renderer are tested
// for null before the frame uses them.
Engine::Engine(Services services)
    : services_(services),
      ui_(std::make_unique<UiSystem>(*this)),
      sprites_(std::make_unique<SpriteLibrary>(*services.files)) {}

Engine::~Engine() {
    destroyScreen();
}

void Engine::registerScreen(std::string name, ScreenBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::hasScreen(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

void Engine::loadScreen(std::string name) {
    pendingLoad_ = std::move(name);
    hasPendingLoad_ = true;
}

void Engine::destroyScreen() {
    if (!screen_) return;
    // Routines stop first, so none can resume while the objects they belong to are being
    // destroyed.
    routines_.stopAll();
    ui_->reset();
    screen_->destroyAll();
    screen_.reset();
}

bool Engine::loadScreenNow(const std::string& name) {
    return buildScreen(name, {});
}

Screen::Display Engine::display() const {
    const Renderer* r = services_.renderer;
    if (r == nullptr) return {UiSystem::kReferenceWidth, UiSystem::kReferenceHeight, 0.0f};
    return {r->pixelWidth(), r->pixelHeight(), r->dpi()};
}

void Engine::followDisplay(float dt) {
    if (!screen_ || !screen_->relaysOut() || hasPendingLoad_) return;
    const Screen::Display now = display();
    if (now == screen_->laidOutFor()) {
        displayHeldFor_ = 0.0f;
        return;
    }
    if (!(now == displaySeen_)) {
        displaySeen_ = now;
        displayHeldFor_ = 0.0f;
        return;
    }
    displayHeldFor_ += dt;
    if (displayHeldFor_ + 1e-6f < kRelayoutAfter) return;
    displayHeldFor_ = 0.0f;
    ScreenKeep kept;
    for (const auto& object : screen_->objects())
        for (const auto& component : object->components()) component->keepForRelayout(kept);
    const std::string name = screen_->name();
    buildScreen(name, std::move(kept));
}

bool Engine::buildScreen(const std::string& name, ScreenKeep kept) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        notices_.post("There is no screen called \"" + name + "\".");
        return false;
    }
    // Build the new screen aside first: a broken track file must leave the player on the
    // screen they came from, untouched.
    auto next = std::make_unique<Screen>(*this, name);
    next->setLaidOutFor(display());
    next->setKept(std::move(kept));
    try {
        it->second(*next);
    } catch (const std::exception& error) {
        notices_.post(error.what());
        return false;
    }
    destroyScreen();
    screen_ = std::move(next);
    accumulator_ = 0.0f;
    if (services_.renderer != nullptr) services_.renderer->prepare(*screen_);
    for (std::size_t i = 0; i < screen_->objects().size(); ++i) {
        // Creation hooks may add objects; index so the list may grow.
        GameObject& object = *screen_->objects()[i];
        for (std::size_t c = 0; c < object.components().size(); ++c)
            object.components()[c]->onCreate();
    }
    for (const auto& o : screen_->objects()) o->rememberPreviousTransform();
    // What the first frame would do once for a new screen is done in this frame, which
    // builds it anyway: the pair search over every new body, the ground in view.
    screen_->physics().findNewContacts();
    if (services_.renderer != nullptr) services_.renderer->settle(*screen_);
    // Whatever set-up wrote belongs with the screen's first state, and a new screen (a
    // race's result among them) starts with every save so far in the file.
    commitStore(true);
    return true;
}

void Engine::commitStore(bool settled) {
    if (services_.store == nullptr) return;
    services_.store->commit();
    if (settled) services_.store->waitForWrites();
    // A commit that could not save says so once; the player should hear it.
    while (auto notice = services_.store->takeNotice()) notices_.post(std::move(*notice));
}

GameObject* Engine::find(std::string_view name) const {
    return screen_ ? screen_->find(name) : nullptr;
}

void Engine::runPhysicsStep() {
    Screen& screen = *screen_;
    for (std::size_t i = 0; i < screen.physicsStepObjects().size(); ++i) {
        GameObject& object = *screen.physicsStepObjects()[i];
        if (!object.activeInHierarchy()) continue;
        for (std::size_t c = 0; c < object.components().size(); ++c)
            object.components()[c]->onPhysicsStep(kPhysicsStep);
    }
    if (physicsHook_) physicsHook_();
    PhysicsWorld& world = screen.physics();
    world.rememberPreviousTransforms();
    world.step(kPhysicsStep);
    world.dispatchZoneEvents();
    ++physicsSteps_;
}

void Engine::runPosted() {
    if (posted_.empty()) return;
    // Tasks run from a local list: one that posts another would otherwise grow the vector being
    // walked. The new task waits for the next frame.
    std::vector<std::function<void()>> tasks;
    tasks.swap(posted_);
    for (auto& task : tasks) task();
}

void Engine::realFrame(float measuredDt) {
    frame(std::min(measuredDt, kMaxFrameStep));
}

void Engine::frame(float dt) {
    dt = std::max(dt, 0.0f);
    ++frameCount_;
    frameDt_ = dt;
    time_ += dt;

    runPosted();  // outside notifications land between frames, before this frame's input
    followDisplay(dt);
    auto pointers = input_.takeQueued(frameCount_);
    if (screen_) {
        for (const PointerInput& p : pointers)
            if (!p.tapOnly) ui_->route(p);

        accumulator_ += dt;
        while (accumulator_ + 1e-6f >= kPhysicsStep && screen_) {
            accumulator_ -= kPhysicsStep;
            runPhysicsStep();
        }
        if (accumulator_ < 0.0f) accumulator_ = 0.0f;

        for (std::size_t i = 0; i < screen_->frameStepObjects().size(); ++i) {
            GameObject& object = *screen_->frameStepObjects()[i];
            if (!object.activeInHierarchy()) continue;
            for (std::size_t c = 0; c < object.components().size(); ++c)
                object.components()[c]->onFrame(dt);
        }
        routines_.tick(time_);
    }
    commitStore();
    if (screen_ && services_.renderer != nullptr)
        services_.renderer->render(*screen_, std::clamp(accumulator_ / kPhysicsStep, 0.0f, 1.0f));
    input_.endFrame();
    if (hasPendingLoad_) {
        hasPendingLoad_ = false;
        loadScreenNow(pendingLoad_);
    }
}

}  // namespace engine
