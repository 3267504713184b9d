/*
 * Reads the game's settings from JSON and converts the advert part into the forms the advert code
 * takes. Loading fetches the text and passes it to the parser, which starts from the defaults and
 * overwrites them entry by entry, so one bad entry costs only itself. Broken JSON does not throw:
 * the reason is added to the caller's list and a complete set of settings still comes back. Keys
 * that are not looked up are passed over without a message.
 */
#include "app/Settings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace {

using nlohmann::json;

// The lower limits come from the simulated network itself, so the file cannot ask for less than it
// names as its minimum; the upper limits are set here.
constexpr double kMinLoadSeconds = engine::SimulatedAdvertSdk::kMinLoadSeconds;
constexpr double kMaxLoadSeconds = 60.0;
constexpr double kMinVideoSeconds = engine::SimulatedAdvertSdk::kMinVideoSeconds;
constexpr double kMaxVideoSeconds = 120.0;

// A stream drops trailing zeros, so a limit reads as 60 and not as the 60.000000 of
// std::to_string.
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Reads the entries of one object, reporting each unusable one by its dotted path.
class EntryReader {
  public:
    // Only the path is copied; the object, the origin and the problem list are held by reference
    // and must outlive the reader. The reading methods write to `out` only when the entry is
    // usable, so `out` must already hold the default, which is also the value a message reports as
    // kept.
    EntryReader(const json& object, std::string path, const std::string& origin,
                std::vector<std::string>& problems)
        : object_(object), path_(std::move(path)), origin_(origin), problems_(problems) {}

    void text(const char* key, std::string& out) {
        const json* v = find(key);
        if (v == nullptr) return;
        // An empty text is refused too, so an identifier cannot be blanked out from the file.
        if (v->is_string() && !v->get_ref<const std::string&>().empty()) {
            out = v->get<std::string>();
            return;
        }
        report(key, "must be a text that is not empty", "\"" + out + "\"");
    }

    void truth(const char* key, bool& out) {
        const json* v = find(key);
        if (v == nullptr) return;
        if (v->is_boolean()) {
            out = v->get<bool>();
            return;
        }
        report(key, "must be true or false", out ? "true" : "false");
    }

    // An unset value means undecided and stays so when the entry is missing or unusable;
    // sdkOptions() settles it later. A JSON null is reported like any other value that is not a
    // boolean.
    void truth(const char* key, std::optional<bool>& out) {
        const json* v = find(key);
        if (v == nullptr) return;
        if (v->is_boolean()) {
            out = v->get<bool>();
            return;
        }
        report(key, "must be true or false", "the platform's choice");
    }

    void seconds(const char* key, double min, double max, double& out) {
        const json* v = find(key);
        if (v == nullptr) return;
        if (v->is_number()) {
            const double s = v->get<double>();
            // Both limits are allowed, and whole numbers count, so 2 is as good as 2.0.
            if (std::isfinite(s) && s >= min && s <= max) {
                out = s;
                return;
            }
        }
        report(key,
               "must be a number of seconds from " + numberText(min) + " to " + numberText(max),
               numberText(out));
    }

  private:
    const json* find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    // With `scripted` set to 3, the text after the origin is "adverts.scripted must be true or
    // false; keeping the platform's choice."
    void report(const char* key, const std::string& rule, const std::string& kept) {
        problems_.push_back(origin_ + ": " + path_ + "." + key + " " + rule + "; keeping " + kept +
                            ".");
    }

    const json& object_;
    std::string path_;
    const std::string& origin_;
    std::vector<std::string>& problems_;
};

}  // namespace

AdvertIdentifiers Settings::Adverts::identifiers() const {
    // Matched by position: two swapped texts would still compile, so keep this order in step with
    // AdvertIdentifiers.
    return {applicationId, bannerUnitId, rewardedVideoUnitId};
}

engine::SimulatedAdvertSdk::Options Settings::Adverts::sdkOptions(bool headless) const {
    return {loadSeconds, failLoads, videoSeconds, scripted.value_or(headless)};
}

Settings Settings::parse(std::string_view text, const std::string& origin,
                         std::vector<std::string>& problems) {
    Settings settings;
    const json root =
        json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    // With exceptions off, a syntax error yields a discarded value. An empty text ends here as
    // well.
    if (root.is_discarded()) {
        problems.push_back(origin + " is not valid JSON; using the default settings.");
        return settings;
    }
    if (!root.is_object()) {
        problems.push_back(origin + " must hold a JSON object; using the default settings.");
        return settings;
    }
    auto adverts = root.find("adverts");
    if (adverts == root.end()) return settings;
    if (!adverts->is_object()) {
        problems.push_back(origin +
                           ": adverts must be an object; using the default advert settings.");
        return settings;
    }
    Adverts& a = settings.adverts;
    EntryReader read(*adverts, "adverts", origin, problems);
    read.text("applicationId", a.applicationId);
    read.text("bannerUnitId", a.bannerUnitId);
    read.text("rewardedVideoUnitId", a.rewardedVideoUnitId);
    read.seconds("loadSeconds", kMinLoadSeconds, kMaxLoadSeconds, a.loadSeconds);
    read.truth("failLoads", a.failLoads);
    read.seconds("videoSeconds", kMinVideoSeconds, kMaxVideoSeconds, a.videoSeconds);
    read.truth("scripted", a.scripted);
    return settings;
}

Settings Settings::load(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // Checked before `ec`, because a missing file may set the error code too and must stay without
    // a message.
    if (status.type() == std::filesystem::file_type::not_found) return Settings{};
    std::string text;
    // A folder of that name is not a regular file, so it is reported as unreadable.
    bool readable = !ec && std::filesystem::is_regular_file(status);
    if (readable) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // A failed open sets the fail bit, so neither test holds. An empty file counts as read,
        // and parse() then reports it as invalid JSON.
        readable = in.good() || in.eof();
        text = content.str();
    }
    if (!readable) {
        problems.push_back(file.string() + " could not be read; using the default settings.");
        return Settings{};
    }
    return parse(text, file.string(), problems);
}
