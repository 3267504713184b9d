#include "app/AutomationRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/Describable.h"
#include "engine/Engine.h"
#include "engine/media/SoundSource.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using nlohmann::json;

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

json error(const std::string& message) { return json{{"error", message}}; }

// Numbers from the script: whole text must parse, and be finite.
bool parseFloat(const std::string& text, float& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool parseInt(const std::string& text, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

json colorJson(engine::Color c) { return json::array({c.r, c.g, c.b, c.a}); }

// The text after the first `skip` words of the line, as written (a text value may hold spaces).
std::string restAfterWords(const std::string& line, int skip) {
    std::size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return {};
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return {};
    std::string rest = line.substr(pos);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
    return rest;
}

}  // namespace

AutomationRunner::AutomationRunner(engine::Engine& engine) : engine_(engine) {}

void AutomationRunner::runFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine_.frame(dt);
}

int AutomationRunner::pointerFor(const std::string& name) {
    auto it = pointers_.find(name);
    if (it != pointers_.end()) return it->second;
    return pointers_[name] = nextPointer_++;
}

std::string AutomationRunner::execute(const std::string& line) {
    json answer = command(line);
    // A script line, a store text or an object name may hold bytes that are not UTF-8;
    // they are answered as U+FFFD rather than ending the run.
    return answer.is_null() ? std::string() : answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

void AutomationRunner::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        const std::string answer = execute(line);
        if (!answer.empty()) out << answer << '\n' << std::flush;
    }
}

json AutomationRunner::command(const std::string& rawLine) {
    std::string line = rawLine;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const auto words = splitWords(line);
    if (words.empty()) return nullptr;
    const std::string& cmd = words[0];
    const std::size_t argc = words.size() - 1;
    auto needs = [&](std::size_t min, std::size_t max) { return argc >= min && argc <= max; };

    try {
        if (cmd == "load") {
            if (!needs(1, 99)) return error("usage: load NAME");
            const std::string name = restAfterWords(line, 1);
            if (!engine_.hasScreen(name)) return error("unknown screen: " + name);
            if (!engine_.loadScreenNow(name)) {
                const auto& history = engine_.notices().history();
                return error(history.empty() ? "could not load " + name : history.back());
            }
            return json{{"screen", engine_.activeScreenName()}};
        }
        if (cmd == "frames") {
            if (!needs(1, 2)) return error("usage: frames N [DT]");
            long long n = 0;
            float dt = 1.0f / 60.0f;
            if (!parseInt(words[1], n) || n < 0 || n > 10'000'000) return error("bad frame count: " + words[1]);
            if (argc == 2 && (!parseFloat(words[2], dt) || dt < 0.0f)) return error("bad time step: " + words[2]);
            runFrames(static_cast<int>(n), dt);
            return nullptr;
        }
        if (cmd == "seconds") {
            float t = 0.0f;
            if (!needs(1, 1) || !parseFloat(words[1], t) || t < 0.0f || t > 36000.0f)
                return error("usage: seconds T (0 to 36000)");
            const double end = engine_.time() + t;
            while (engine_.time() + 1e-9 < end) engine_.frame(1.0f / 60.0f);
            return nullptr;
        }
        if (cmd == "down" || cmd == "up" || cmd == "click" || cmd == "show" || cmd == "drag") {
            if (argc < 1) return error("usage: " + cmd + " NAME");
            std::string name = cmd == "drag" ? words[1] : restAfterWords(line, 1);
            if (cmd == "show") return show(name);
            engine::GameObject* object = engine_.find(name);
            if (object == nullptr) return error("no active object named " + name);
            if (cmd == "down") {
                engine_.ui().pressObject(*object, pointerFor(name));
            } else if (cmd == "up") {
                engine_.ui().releasePointer(pointerFor(name), true);
            } else if (cmd == "click") {
                engine_.ui().pressObject(*object, pointerFor(name));
                engine_.ui().releasePointer(pointerFor(name), true);
                engine_.frame(1.0f / 60.0f);
            } else {
                float dx = 0.0f;
                if (argc != 2 || !parseFloat(words[2], dx)) return error("usage: drag NAME DX");
                drag(*object, dx);
            }
            return nullptr;
        }
        if (cmd == "tap") {
            engine::PointerInput tap;
            tap.id = 900;
            tap.phase = engine::PointerPhase::Began;
            tap.tapOnly = true;
            engine_.input().queue(tap);
            return nullptr;
        }
        if (cmd == "screen") return json{{"screen", engine_.activeScreenName()}};
        if (cmd == "get") {
            if (!needs(1, 1)) return error("usage: get KEY");
            return get(words[1]);
        }
        if (cmd == "set") {
            if (argc < 3) return error("usage: set KEY int|text VALUE");
            const std::string& key = words[1];
            if (words[2] == "int") {
                long long v = 0;
                if (argc != 3 || !parseInt(words[3], v) || v < INT32_MIN || v > INT32_MAX)
                    return error("not a 32-bit integer: " + restAfterWords(line, 3));
                engine_.store().writeInt(key, static_cast<int>(v));
            } else if (words[2] == "text") {
                engine_.store().writeText(key, restAfterWords(line, 3));
            } else {
                return error("kind must be int or text, not " + words[2]);
            }
            engine_.store().commit();
            return nullptr;
        }
        if (cmd == "car") return describeCar();
        if (cmd == "place") {
            if (argc != 3 && argc != 5) return error("usage: place X Y ANGLE [VX VY]");
            float v[5] = {0, 0, 0, 0, 0};
            for (std::size_t i = 0; i < argc; ++i)
                if (!parseFloat(words[i + 1], v[i])) return error("not a number: " + words[i + 1]);
            engine::GameObject* car = engine_.find("Car");
            if (car == nullptr || car->body() == nullptr) return error("no car on this screen");
            car->setRotation(v[2]);
            car->setPosition({v[0], v[1]});
            car->body()->setVelocity({v[3], v[4]});
            car->body()->setAngularVelocity(0.0f);
            car->rememberPreviousTransform();
            return nullptr;
        }
        if (cmd == "quit") {
            quit_ = true;
            return nullptr;
        }
        if (auto it = extra_.find(cmd); it != extra_.end())
            return it->second(std::vector<std::string>(words.begin() + 1, words.end()));
        return error("unknown command: " + cmd);
    } catch (const std::exception& e) {
        return error(std::string("command failed: ") + e.what());
    }
}

void AutomationRunner::drag(engine::GameObject& scroller, float dx) {
    auto* rect = scroller.getComponent<engine::RectTransform>();
    const engine::Vec2 start = rect != nullptr ? rect->rect().center() : engine::Vec2{};
    constexpr int kSteps = 10;
    const int id = pointerFor("drag:" + scroller.name());
    engine_.input().queue({id, engine::PointerPhase::Began, start, true});
    engine_.frame(1.0f / 60.0f);
    for (int i = 1; i <= kSteps; ++i) {
        engine_.input().queue({id, engine::PointerPhase::Moved, {start.x + dx * i / kSteps, start.y}, true});
        engine_.frame(1.0f / 60.0f);
    }
    engine_.input().queue({id, engine::PointerPhase::Ended, {start.x + dx, start.y}, true});
    engine_.frame(1.0f / 60.0f);
}

json AutomationRunner::show(const std::string& name) const {
    engine::Screen* screen = engine_.activeScreen();
    engine::GameObject* o = screen != nullptr ? screen->find(name) : nullptr;
    if (o == nullptr && screen != nullptr) o = screen->findAny(name);
    if (o == nullptr) return json{{"name", name}, {"absent", true}};
    json j{{"name", o->name()}, {"active", o->activeInHierarchy()}, {"tag", o->tag()}};
    engine::Vec2 pos = o->position();
    if (auto* rect = o->getComponent<engine::RectTransform>()) pos = rect->worldPosition();
    j["x"] = pos.x;
    j["y"] = pos.y;
    if (auto* label = o->getComponent<engine::Label>()) {
        j["text"] = label->text();
        j["color"] = colorJson(label->color);
    }
    if (auto* button = o->getComponent<engine::Button>()) {
        j["pressable"] = button->pressable;
        if (!j.contains("text"))
            if (auto* label = o->getComponentInChildren<engine::Label>()) j["text"] = label->text();
    }
    if (auto* bar = o->getComponent<engine::Bar>()) {
        j["value"] = bar->value();
        j["min"] = bar->minValue();
        j["max"] = bar->maxValue();
    }
    if (auto* image = o->getComponent<engine::Image>()) {
        j["color"] = colorJson(image->color);
        if (!image->sprite.empty()) j["sprite"] = image->sprite;
    }
    if (auto* sprite = o->getComponent<engine::SpriteRenderer>()) j["sprite"] = sprite->spriteName();
    if (auto* sound = o->getComponent<engine::SoundSource>()) {
        j["clip"] = sound->clip();
        j["playing"] = sound->isPlaying();
        j["volume"] = sound->volume();
        j["paused"] = sound->paused();
    }
    return j;
}

json AutomationRunner::describeCar() const {
    engine::GameObject* car = engine_.find("Car");
    if (car == nullptr) return error("no car on this screen");
    json j;
    const engine::Vec2 p = car->position();
    j["x"] = p.x;
    j["y"] = p.y;
    j["angle"] = car->rotation();
    if (engine::RigidBody* body = car->body()) {
        j["vx"] = body->velocity().x;
        j["vy"] = body->velocity().y;
        j["w"] = body->angularVelocity();
    }
    json fields = json::object();
    for (const auto& c : car->components())
        if (auto* d = dynamic_cast<const engine::Describable*>(c.get())) d->describe(fields);
    j["fields"] = fields;
    return j;
}

json AutomationRunner::get(const std::string& key) const {
    // The store offers only reads with defaults: two different defaults tell whether an
    // entry of that kind is there.
    engine::KeyValueStore& store = engine_.store();
    const int a = store.readInt(key, 0x5eed);
    const int b = store.readInt(key, -0x5eed);
    if (a == b) return json{{"key", key}, {"kind", "int"}, {"value", a}};
    const std::string t1 = store.readText(key, "\x01 absent");
    const std::string t2 = store.readText(key, "\x02 absent");
    if (t1 == t2) return json{{"key", key}, {"kind", "text"}, {"value", t1}};
    return json{{"key", key}, {"absent", true}};
}
