#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "fuzz/targets/FuzzTargets.h"

namespace fuzzing {

namespace {

constexpr int kMaxLines = 64;
// Long runs of frames find nothing a short one does not, and would stall the fuzzer.
constexpr double kMaxFrames = 240;
constexpr double kMaxSeconds = 4;

std::vector<std::string> words(std::string line) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

bool tooLong(const std::vector<std::string>& w) {
    if (w.size() < 2 || (w[0] != "frames" && w[0] != "seconds")) return false;
    double amount = 0;
    auto [ptr, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), amount);
    if (ec != std::errc()) return false;
    return amount > (w[0] == "frames" ? kMaxFrames : kMaxSeconds);
}

}  // namespace

// Each input is a script, one command a line, run on a fresh game from its first screen:
// nothing may crash, and every answer is one line of valid JSON.
std::string runnerCommands(std::string_view input) {
    Game::Options options;
    options.inMemory = true;
    options.echoNotices = false;
    Game game(options);
    game.start();

    std::istringstream script{std::string(input)};
    std::string line;
    for (int n = 0; n < kMaxLines && std::getline(script, line); ++n) {
        if (tooLong(words(line))) continue;
        const std::string answer = game.runner().execute(line);
        if (answer.empty()) {
            if (game.runner().quitRequested()) break;
            continue;
        }
        if (answer.find('\n') != std::string::npos) return "an answer spans lines: " + answer;
        if (!nlohmann::json::accept(answer)) return "an answer is not JSON: " + answer;
        if (!nlohmann::json::parse(answer).is_object())
            return "an answer is not an object: " + answer;
    }
    return {};
}

}  // namespace fuzzing
