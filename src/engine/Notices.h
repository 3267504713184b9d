#pragma once

#include <string>
#include <vector>

namespace engine {

// Plain-words messages for the player (a damaged save, a broken track file). Each is
// printed once to stderr and shown on screen by the renderer until dismissed.
class Notices {
  public:
    void post(std::string message);
    const std::vector<std::string>& pending() const { return pending_; }
    void dismissAll() { pending_.clear(); }
    // Everything posted this run, for tests and the automation runner.
    const std::vector<std::string>& history() const { return history_; }
    void setEcho(bool echo) { echo_ = echo; }
    // The program's name, put before each message on stderr.
    void setSource(std::string source) { source_ = std::move(source); }

  private:
    std::vector<std::string> pending_;
    std::vector<std::string> history_;
    bool echo_ = true;
    std::string source_;
};

}  // namespace engine
