#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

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

    // Extra commands of other parts of the game (the advert SDK adds `advert`); they check
    // their own arguments. `usage` is what `help` lists for it.
    using Handler = std::function<nlohmann::json(const std::vector<std::string>& args)>;
    void addCommand(std::string name, std::string usage, Handler handler);

    void runFrames(int count, float dt);

    // Called with the screen's name before `load` loads it: the game fills the hand-over
    // record there for a race loaded straight from a script.
    using BeforeLoad = std::function<void(const std::string& screen)>;
    void setBeforeLoad(BeforeLoad hook) { beforeLoad_ = std::move(hook); }

  private:
    // One command's words after its name, and the line they came from (a name or a text
    // value may hold spaces: rest(N) is the line after its first N words).
    struct Call {
        const std::vector<std::string>& args;
        const std::string& line;
        std::string rest(int skip) const;
    };
    // Every command is an entry of one table: its usage, the counts of arguments it takes
    // (a call outside them answers with the usage) and what it does.
    struct Command {
        std::string usage;
        std::size_t minArgs = 0, maxArgs = 0;
        std::function<nlohmann::json(const Call&)> run;
    };
    void add(std::string name, std::string usage, std::size_t minArgs, std::size_t maxArgs,
             std::function<nlohmann::json(const Call&)> run);

    nlohmann::json load(const std::string& name);
    nlohmann::json frames(const Call& c);
    nlohmann::json set(const Call& c);
    nlohmann::json place(const Call& c);
    nlohmann::json withObject(const std::string& name,
                              const std::function<void(engine::GameObject&)>& act);
    nlohmann::json show(const std::string& name) const;
    nlohmann::json objects() const;
    nlohmann::json describeCar() const;
    nlohmann::json get(const std::string& key) const;
    int pointerFor(const std::string& name);
    void drag(engine::GameObject& scroller, float dx);

    engine::Engine& engine_;
    std::map<std::string, int> pointers_;
    std::map<std::string, Command> commands_;
    BeforeLoad beforeLoad_;
    int nextPointer_ = 1000;
    bool quit_ = false;
};
