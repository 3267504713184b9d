#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class GameObject;
}

// Drives the real game one text command at a time: the automation runner behind
// `sideways --headless --script FILE`, the project's screen tests, replays and the
// autopilot. Each command that answers gives one JSON object.
class AutomationRunner {
public:
    explicit AutomationRunner(engine::Engine& engine);

    // Runs one line. Returns the answer, or an empty string for commands that only act
    // (and for blank lines and comments).
    std::string execute(const std::string& line);
    // Runs lines from `in` until end of input or `quit`, writing answers to `out`, one a
    // line, flushed after each.
    void run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }

    // Answers a command as JSON (the in-process form tests use); null for commands that
    // only act.
    nlohmann::json command(const std::string& line);

    // Extra commands of other parts of the game (the advert SDK adds `advert`).
    using Handler = std::function<nlohmann::json(const std::vector<std::string>& args)>;
    void addCommand(std::string name, Handler handler) { extra_[std::move(name)] = std::move(handler); }

    void runFrames(int count, float dt);

private:
    nlohmann::json show(const std::string& name) const;
    nlohmann::json objects() const;
    nlohmann::json describeCar() const;
    nlohmann::json get(const std::string& key) const;
    int pointerFor(const std::string& name);
    void drag(engine::GameObject& scroller, float dx);

    engine::Engine& engine_;
    std::map<std::string, int> pointers_;
    std::map<std::string, Handler> extra_;
    int nextPointer_ = 1000;
    bool quit_ = false;
};
