/*
 * Drives the game from lines of text: each line names a command in a table the constructor fills,
 * and the answer is one line of JSON or nothing. run reads the lines and hands them to execute,
 * which has command strip the comment, split the words, check their number and call the handler.
 * Handlers work directly on the engine, and those that need time to pass run frames themselves.
 * Errors, including exceptions thrown by a handler, come back as JSON, so a bad line does not end
 * the script.
 */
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
#include "engine/ui/Scroller.h"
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

json error(const std::string& message) {
    return json{{"error", message}};
}

// Numbers from the script: whole text must parse, and be finite.
bool parseFloat(const std::string& text, float& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars ignores the locale and takes no leading blank or plus sign, so "+5" is refused.
    // It does read "inf" and "nan", hence the finite test below.
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool parseInt(const std::string& text, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // A number too large for long long sets ec and is refused, not clamped.
    return ec == std::errc() && ptr == end;
}

json colorJson(engine::Color c) {
    return json::array({c.r, c.g, c.b, c.a});
}

json rectJson(const engine::CanvasRect& r) {
    return json::array({r.x, r.y, r.width, r.height});
}

// The text after the first `skip` words of the line, as written (a text value may hold spaces).
std::string restAfterWords(const std::string& line, int skip) {
    std::size_t pos = 0;
    // Each round moves pos to the blank after one more word. For "set cash text 3 000" and a skip
    // of 3, what remains is "3 000" with its inner space.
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

// The commands capture this, so a runner must stay at one address while its table is in use.
AutomationRunner::AutomationRunner(engine::Engine& engine) : engine_(engine) {
    // The limit for commands whose last argument may hold spaces: such a name arrives as several
    // words, and rest reads it from the line instead.
    constexpr std::size_t kAny = 99;
    add("load", "load NAME", 1, kAny, [this](const Call& c) { return load(c.rest(1)); });
    add("frames", "frames N [DT]", 1, 2, [this](const Call& c) { return frames(c); });
    add("seconds", "seconds T (0 to 36000)", 1, 1, [this](const Call& c) {
        float t = 0.0f;
        if (!parseFloat(c.args[0], t) || t < 0.0f || t > 36000.0f)
            return error("usage: seconds T (0 to 36000)");
        // The end is set on the engine's clock, not as a frame count, so the last frame may
        // overshoot it. The small margin in the loop keeps a sum that falls a hair short from
        // costing one more frame.
        const double end = engine_.time() + t;
        while (engine_.time() + 1e-9 < end) engine_.frame(1.0f / 60.0f);
        // A null answer makes execute return an empty string, so a command that succeeds with
        // nothing to tell prints no line.
        return json();
    });
    // The press is held under an identifier tied to the name, so a later "up" with the same name
    // releases it, and several objects can be held at once. Neither command runs a frame.
    add("down", "down NAME", 1, kAny, [this](const Call& c) {
        return withObject(c.rest(1), [&](engine::GameObject& o) {
            engine_.ui().pressObject(o, pointerFor(c.rest(1)));
        });
    });
    add("up", "up NAME", 1, kAny, [this](const Call& c) {
        return withObject(c.rest(1), [&](engine::GameObject&) {
            engine_.ui().releasePointer(pointerFor(c.rest(1)), true);
        });
    });
    // Press and release happen with no frame between them; the one frame afterwards lets the
    // effects show before the next command.
    add("click", "click NAME", 1, kAny, [this](const Call& c) {
        const std::string name = c.rest(1);
        return withObject(name, [&](engine::GameObject& o) {
            engine_.ui().pressObject(o, pointerFor(name));
            engine_.ui().releasePointer(pointerFor(name), true);
            engine_.frame(1.0f / 60.0f);
        });
    });
    // The name must be a single word here, because the distance follows it.
    add("drag", "drag NAME DX", 2, 2, [this](const Call& c) {
        float dx = 0.0f;
        if (!parseFloat(c.args[1], dx)) return error("usage: drag NAME DX");
        return withObject(c.args[0], [&](engine::GameObject& o) { drag(o, dx); });
    });
    add("show", "show NAME", 1, kAny, [this](const Call& c) { return show(c.rest(1)); });
    add("tap", "tap", 0, 0, [this](const Call&) {
        engine::PointerInput tap;
        tap.id = 900;
        tap.phase = engine::PointerPhase::Began;
        tap.tapOnly = true;
        // The tap is only queued; the script has to run a frame for the game to take it in.
        engine_.input().queue(tap);
        return json();
    });
    add("screen", "screen", 0, 0, [this](const Call&) {
        return json{{"screen", engine_.activeScreenName()}};
    });
    add("objects", "objects", 0, 0, [this](const Call&) { return objects(); });
    add("get", "get KEY", 1, 1, [this](const Call& c) { return get(c.args[0]); });
    // At least three arguments are required, so an empty text cannot be stored with this command.
    add("set", "set KEY int|text VALUE", 3, kAny, [this](const Call& c) { return set(c); });
    add("car", "car", 0, 0, [this](const Call&) { return describeCar(); });
    add("place", "place X Y ANGLE [VX VY]", 3, 5, [this](const Call& c) { return place(c); });
    add("help", "help", 0, 0, [this](const Call&) {
        json usages = json::array();
        // Read from the table when asked, so commands added later through addCommand are listed
        // too.
        for (const auto& [name, command] : commands_) usages.push_back(command.usage);
        return json{{"commands", usages}};
    });
    add("quit", "quit", 0, 0, [this](const Call&) {
        // Only run looks at this, before it reads the next line; execute goes on working after a
        // quit.
        quit_ = true;
        return json();
    });
}

void AutomationRunner::add(std::string name, std::string usage, std::size_t minArgs,
                           std::size_t maxArgs, std::function<json(const Call&)> run) {
    // Adding a name that is already in the table replaces the earlier command.
    commands_[std::move(name)] = Command{std::move(usage), minArgs, maxArgs, std::move(run)};
}

// The handler gets the split words only and has to check their number itself, since up to 99 are
// let through. The original spacing is not passed on.
void AutomationRunner::addCommand(std::string name, std::string usage, Handler handler) {
    add(std::move(name), std::move(usage), 0, 99,
        [handler = std::move(handler)](const Call& c) { return handler(c.args); });
}

std::string AutomationRunner::Call::rest(int skip) const {
    return restAfterWords(line, skip);
}

void AutomationRunner::runFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine_.frame(dt);
}

// A name gets a new identifier on first use and keeps it for the runner's life, which is what lets
// separate press and release commands meet.
int AutomationRunner::pointerFor(const std::string& name) {
    auto it = pointers_.find(name);
    if (it != pointers_.end()) return it->second;
    return pointers_[name] = nextPointer_++;
}

std::string AutomationRunner::execute(const std::string& line) {
    json answer = command(line);
    // A script line, a store text or an object name may hold bytes that are not UTF-8;
    // they are answered as U+FFFD rather than ending the run.
    return answer.is_null() ? std::string()
                            : answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

void AutomationRunner::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        const std::string answer = execute(line);
        // Flushed line by line, so that a program at the other end of a pipe can read each answer
        // before sending its next command.
        if (!answer.empty()) out << answer << '\n' << std::flush;
    }
}

json AutomationRunner::command(const std::string& rawLine) {
    std::string line = rawLine;
    // A '#' starts a comment anywhere, even inside a value: "set note text a#b" stores "a".
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto words = splitWords(line);
    // Blank and comment lines give null and so print nothing.
    if (words.empty()) return nullptr;
    const auto it = commands_.find(words[0]);
    if (it == commands_.end()) return error("unknown command: " + words[0]);
    const Command& command = it->second;
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (args.size() < command.minArgs || args.size() > command.maxArgs)
        return error("usage: " + command.usage);
    try {
        return command.run(Call{args, line});
    } catch (const std::exception& e) {
        return error(std::string("command failed: ") + e.what());
    }
}

json AutomationRunner::load(const std::string& name) {
    if (!engine_.hasScreen(name)) return error("unknown screen: " + name);
    // Called only for a screen that exists, and before the load is tried, so it has run even when
    // the load then fails.
    if (beforeLoad_) beforeLoad_(name);
    if (!engine_.loadScreenNow(name)) {
        const auto& history = engine_.notices().history();
        return error(history.empty() ? "could not load " + name : history.back());
    }
    return json{{"screen", engine_.activeScreenName()}};
}

json AutomationRunner::frames(const Call& c) {
    long long n = 0;
    float dt = 1.0f / 60.0f;
    // The upper bound keeps the later cast to int in range; at the default step it is about 46
    // hours of play.
    if (!parseInt(c.args[0], n) || n < 0 || n > 10'000'000)
        return error("bad frame count: " + c.args[0]);
    if (c.args.size() == 2 && (!parseFloat(c.args[1], dt) || dt < 0.0f))
        return error("bad time step: " + c.args[1]);
    // A longer step is more than any real frame is given, and one so long that a physics
    // step no longer shortens its remainder would never end.
    if (dt > engine::Engine::kMaxFrameStep) {
        std::ostringstream message;
        message << "time step " << c.args[1] << " is longer than a frame may be (at most "
                << engine::Engine::kMaxFrameStep << " s)";
        return error(message.str());
    }
    runFrames(static_cast<int>(n), dt);
    return nullptr;
}

json AutomationRunner::set(const Call& c) {
    const std::string& key = c.args[0];
    if (c.args[1] == "int") {
        long long v = 0;
        // The count is checked because the table allows more words: "set stars int 5 6" is refused
        // instead of storing 5.
        if (c.args.size() != 3 || !parseInt(c.args[2], v) || v < INT32_MIN || v > INT32_MAX)
            return error("not a 32-bit integer: " + c.rest(3));
        engine_.store().writeInt(key, static_cast<int>(v));
    } else if (c.args[1] == "text") {
        // Taken from the line, not the split words, to keep inner spaces; blanks at the end are
        // dropped.
        engine_.store().writeText(key, c.rest(3));
    } else {
        return error("kind must be int or text, not " + c.args[1]);
    }
    engine_.store().commit();
    return nullptr;
}

json AutomationRunner::place(const Call& c) {
    // The table can only say three to five, so a VX without its VY is turned away here.
    if (c.args.size() == 4) return error("usage: place X Y ANGLE [VX VY]");
    // Velocities that are left out stay zero: "place 1 2 90" puts the car there at rest.
    float v[5] = {0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < c.args.size(); ++i)
        if (!parseFloat(c.args[i], v[i])) return error("not a number: " + c.args[i]);
    engine::GameObject* car = engine_.find("Car");
    if (car == nullptr || car->body() == nullptr) return error("no car on this screen");
    car->setRotation(v[2]);
    car->setPosition({v[0], v[1]});
    car->body()->setVelocity({v[3], v[4]});
    car->body()->setAngularVelocity(0.0f);
    // Has to follow the new position and rotation, so that the remembered transform is the new
    // place and not the one the car left.
    car->rememberPreviousTransform();
    return nullptr;
}

// Runs act on an active object and answers null, or an error when there is none, in which case act
// is not called.
json AutomationRunner::withObject(const std::string& name,
                                  const std::function<void(engine::GameObject&)>& act) {
    engine::GameObject* object = engine_.find(name);
    if (object == nullptr) return error("no active object named " + name);
    act(*object);
    return nullptr;
}

void AutomationRunner::drag(engine::GameObject& scroller, float dx) {
    auto* rect = scroller.getComponent<engine::RectTransform>();
    // An object without a rectangle is dragged from the origin.
    const engine::Vec2 start = rect != nullptr ? rect->rect().center() : engine::Vec2{};
    constexpr int kSteps = 10;
    // The prefix gives the drag a pointer of its own, apart from one that "down" may be holding on
    // the same object.
    const int id = pointerFor("drag:" + scroller.name());
    engine_.input().queue({id, engine::PointerPhase::Began, start, true});
    engine_.frame(1.0f / 60.0f);
    // Each position is computed from the start, so rounding does not add up: a drag of 50 moves 5
    // further in each of ten frames. With the press and the release the command takes twelve
    // frames.
    for (int i = 1; i <= kSteps; ++i) {
        engine_.input().queue(
            {id, engine::PointerPhase::Moved, {start.x + dx * i / kSteps, start.y}, true});
        engine_.frame(1.0f / 60.0f);
    }
    engine_.input().queue({id, engine::PointerPhase::Ended, {start.x + dx, start.y}, true});
    engine_.frame(1.0f / 60.0f);
}

json AutomationRunner::show(const std::string& name) const {
    engine::Screen* screen = engine_.activeScreen();
    engine::GameObject* o = screen != nullptr ? screen->find(name) : nullptr;
    // The second search finds objects the first one passes over; the "active" field of the answer
    // tells which kind was found.
    if (o == nullptr && screen != nullptr) o = screen->findAny(name);
    // Absence is an ordinary answer, not an error, so a script can test for it.
    if (o == nullptr) return json{{"name", name}, {"absent", true}};
    json j{{"name", o->name()}, {"active", o->activeInHierarchy()}, {"tag", o->tag()}};
    engine::Vec2 pos = o->position();
    if (auto* rect = o->getComponent<engine::RectTransform>()) pos = rect->worldPosition();
    j["x"] = pos.x;
    j["y"] = pos.y;
    if (auto r = engine_.ui().windowRect(*o)) j["rect"] = rectJson(*r);
    if (auto* label = o->getComponent<engine::Label>()) {
        j["text"] = label->text();
        j["color"] = colorJson(label->color);
    }
    if (auto* button = o->getComponent<engine::Button>()) {
        j["pressable"] = button->pressable;
        j["tint"] = colorJson(button->stateColor());
        // The object's own label takes precedence over a caption among its children.
        if (!j.contains("text"))
            if (auto* label = o->getComponentInChildren<engine::Label>()) j["text"] = label->text();
    }
    if (auto* bar = o->getComponent<engine::Bar>()) {
        j["value"] = bar->value();
        j["min"] = bar->minValue();
        j["max"] = bar->maxValue();
    }
    if (auto* image = o->getComponent<engine::Image>()) {
        // Replaces the label's colour when one object has both.
        j["color"] = colorJson(image->color);
        if (!image->sprite.empty()) j["sprite"] = image->sprite;
    }
    if (auto* sprite = o->getComponent<engine::SpriteRenderer>())
        j["sprite"] = sprite->spriteName();
    if (auto* sound = o->getComponent<engine::SoundSource>()) {
        j["clip"] = sound->clip();
        j["playing"] = sound->isPlaying();
        j["volume"] = sound->volume();
        j["paused"] = sound->paused();
    }
    return j;
}

json AutomationRunner::objects() const {
    json list = json::array();
    engine::Screen* screen = engine_.activeScreen();
    if (screen == nullptr) return json{{"objects", list}};
    const engine::UiSystem& ui = engine_.ui();
    // The height in window pixels of one canvas unit, used to scale font sizes: if a unit covers
    // half a pixel, size 40 is reported as 20.
    const float pixelsPerUnit = ui.canvasToWindow({0.0f, 0.0f, 0.0f, 1.0f}).height;
    const engine::Vec2 canvas = ui.canvasSize();
    const engine::CanvasRect window = ui.canvasToWindow({0.0f, 0.0f, canvas.x, canvas.y});
    for (const auto& owned : screen->objects()) {
        const engine::GameObject& o = *owned;
        if (!o.activeInHierarchy()) continue;
        const auto rect = ui.windowRect(o);
        if (!rect) continue;  // world objects (the cars, the track) are no part of the layout
        const auto* label = o.getComponent<engine::Label>();
        const auto* image = o.getComponent<engine::Image>();
        const auto* button = o.getComponent<engine::Button>();
        const auto* scroller = o.getComponent<engine::Scroller>();
        const auto* bar = o.getComponent<engine::Bar>();
        const bool showsText = label != nullptr && !label->text().empty() && label->color.a > 0.0f;
        const bool showsPicture = image != nullptr && image->color.a > 0.0f;
        // A button without a handler is a modal layer's blocker: it takes touches, does nothing.
        const bool pressable =
            (button != nullptr && button->onClick && button->pressable) || scroller != nullptr;
        // Unlike pressable, this stays true for a button that is switched off, so such a button is
        // still listed, with pressable false.
        const bool pressTarget = (button != nullptr && button->onClick) || scroller != nullptr;
        // Leaves out objects that neither show anything nor react to a press, which includes a
        // button with no handler and no visible picture or text.
        if (!showsText && !showsPicture && bar == nullptr && !pressTarget) continue;
        json j{{"name", o.name()}, {"rect", rectJson(*rect)}, {"pressable", pressable}};
        if (pressTarget) j["control"] = scroller != nullptr ? "scroller" : "button";
        // Where it lies in the screen's tree: a button's caption lies in its button.
        std::string path;
        // Walks upwards and puts each name in front, so the path reads from the root down to the
        // direct parent.
        for (const engine::GameObject* p = o.parent(); p != nullptr; p = p->parent())
            path = p->name() + (path.empty() ? "" : "/" + path);
        if (!path.empty()) j["path"] = path;
        if (showsText) {
            j["text"] = label->text();
            j["fontSize"] = label->fontSize * pixelsPerUnit;
            if (label->bold) j["bold"] = true;
        } else if (button != nullptr) {
            if (auto* caption = o.getComponentInChildren<engine::Label>())
                j["text"] = caption->text();
        }
        // What a scroll area lets be seen of the object: only across, as it is drawn (a
        // lifted card may rise above its strip), so the window's whole height.
        bool inScrollArea = false;
        for (const engine::GameObject* p = o.parent(); p != nullptr && !inScrollArea;
             p = p->parent())
            if (p->getComponent<engine::Scroller>() != nullptr) {
                if (auto area = ui.windowRect(*p))
                    j["clip"] = rectJson({area->x, window.y, area->width, window.height});
                // Ends the walk at the nearest scroller, even one without a rectangle, so an outer
                // one does not replace its clip.
                inScrollArea = true;
            }
        // A handler-less button outside a scroll area is a layer that swallows touches (a
        // modal backdrop, the advert banner); in a strip it is a card the strip drags.
        if (button != nullptr && !button->onClick && !inScrollArea) j["blocker"] = true;
        list.push_back(std::move(j));
    }
    return json{{"objects", list}};
}

json AutomationRunner::describeCar() const {
    engine::GameObject* car = engine_.find("Car");
    if (car == nullptr) return error("no car on this screen");
    json j;
    const engine::Vec2 p = car->position();
    j["x"] = p.x;
    j["y"] = p.y;
    j["angle"] = car->rotation();
    // A car without a body is still described, just without the velocity fields.
    if (engine::RigidBody* body = car->body()) {
        j["vx"] = body->velocity().x;
        j["vy"] = body->velocity().y;
        j["w"] = body->angularVelocity();
    }
    json fields = json::object();
    // Every describable component writes into the same object, so their fields share one set of
    // names.
    for (const auto& c : car->components())
        if (auto* d = dynamic_cast<const engine::Describable*>(c.get())) d->describe(fields);
    j["fields"] = fields;
    return j;
}

json AutomationRunner::get(const std::string& key) const {
    // The store offers only reads with defaults: two different defaults tell whether an
    // entry of that kind is there.
    engine::KeyValueStore& store = engine_.store();
    // A stored 7 reads as 7 both times, while a missing entry gives 24301 and then -24301. The
    // integer is tried first, so an entry readable as both kinds is reported as "int".
    const int a = store.readInt(key, 0x5eed);
    const int b = store.readInt(key, -0x5eed);
    if (a == b) return json{{"key", key}, {"kind", "int"}, {"value", a}};
    // The same test for text: the two results differ only when each read fell back to its own
    // default.
    const std::string t1 = store.readText(key, "\x01 absent");
    const std::string t2 = store.readText(key, "\x02 absent");
    if (t1 == t2) return json{{"key", key}, {"kind", "text"}, {"value", t1}};
    return json{{"key", key}, {"absent", true}};
}
