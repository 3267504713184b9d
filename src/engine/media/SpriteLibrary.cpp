/*
 * Turns JSON sidecar text into sprites and keeps the outcome per name, good or bad, in one map. A
 * lookup tries the map first; on a miss get() reads the file, hands its text to parse() and stores
 * either the sprite or a finished message. parse() checks the fields in order and stops at the
 * first fault it reports, through helpers that return false with `error` set. It touches no
 * library state, so it also works without a library.
 */
#include "engine/media/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Platform.h"

namespace engine {

namespace {

using nlohmann::json;

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Line and column of a byte offset (1-based, as nlohmann counts it), for a message a person
// can act on.
std::string whereInText(std::string_view text, std::size_t byte) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool finiteNumber(const json& value) {
    // The type test must come first: get<double>() throws on a value that is not a number.
    return value.is_number() && std::isfinite(value.get<double>());
}

bool readPositiveInt(const json& root, const char* key, int& out, std::string& error) {
    auto it = root.find(key);
    if (it == root.end()) {
        error = inQuotes(key) + " is missing";
        return false;
    }
    // The range is tested as long long, before the value is narrowed to int. 1048576 still passes
    // and 1048577 does not; 64.0 is refused because the JSON library holds it as a floating-point
    // number.
    if (!it->is_number_integer() || it->get<long long>() <= 0 || it->get<long long>() > 1 << 20) {
        error = inQuotes(key) + " must be a positive whole number of pixels";
        return false;
    }
    out = it->get<int>();
    return true;
}

// On failure the shapes read so far stay in `sprite`, so the caller must discard it, as parse()
// does.
bool readShapes(const json& root, Sprite& sprite, std::string& error) {
    auto it = root.find("shapes");
    if (it == root.end()) return true;  // a sprite without physics shapes (decorations)
    if (!it->is_array()) {
        error = "\"shapes\" must be a list of shapes";
        return false;
    }
    for (std::size_t s = 0; s < it->size(); ++s) {
        const json& shape = (*it)[s];
        const std::string which = "shape " + std::to_string(s + 1);
        if (!shape.is_array() || shape.size() < 3) {
            error = which + " must be a list of at least 3 points";
            return false;
        }
        std::vector<Vec2> points;
        points.reserve(shape.size());
        for (std::size_t p = 0; p < shape.size(); ++p) {
            const json& point = shape[p];
            // The order matters: point[0] and point[1] may be read only once the value is known to
            // be an array of exactly two.
            if (!point.is_array() || point.size() != 2 || !finiteNumber(point[0]) ||
                !finiteNumber(point[1])) {
                error =
                    which + ", point " + std::to_string(p + 1) + " must be [x, y] with two numbers";
                return false;
            }
            points.emplace_back(point[0].get<float>(), point[1].get<float>());
        }
        sprite.shapes.push_back(std::move(points));
    }
    return true;
}

bool readAnimations(const json& root, Sprite& sprite, std::string& error) {
    auto it = root.find("animations");
    if (it == root.end()) return true;
    if (!it->is_object()) {
        error = "\"animations\" must be an object of named states";
        return false;
    }
    // Names are unique within a parsed object and parse() starts from a fresh sprite, so the
    // emplace below does not meet a name twice.
    for (const auto& [state, value] : it->items()) {
        const std::string which = "animation " + inQuotes(state);
        if (!value.is_object()) {
            error = which + " must be an object with \"frames\"";
            return false;
        }
        SpriteAnimation animation;
        auto frames = value.find("frames");
        if (frames == value.end() || !frames->is_array() || frames->empty()) {
            error = which + " needs \"frames\": a non-empty list of image names";
            return false;
        }
        for (const json& frame : *frames) {
            if (!frame.is_string() || frame.get_ref<const std::string&>().empty()) {
                error = which + " has a frame that is not an image name";
                return false;
            }
            animation.frames.push_back(frame.get<std::string>());
        }
        // "fps" and "loop" are optional: when absent, the value SpriteAnimation starts with stays.
        // A present but wrong value fails the whole sprite.
        if (auto fps = value.find("fps"); fps != value.end()) {
            if (!finiteNumber(*fps) || fps->get<double>() <= 0.0) {
                error = which + " needs a positive \"fps\"";
                return false;
            }
            animation.fps = fps->get<float>();
        }
        if (auto loop = value.find("loop"); loop != value.end()) {
            if (!loop->is_boolean()) {
                error = which + ": \"loop\" must be true or false";
                return false;
            }
            animation.loop = loop->get<bool>();
        }
        sprite.animations.emplace(state, std::move(animation));
    }
    return true;
}

}  // namespace

// Only a reference is kept, so the file system must outlive the library.
SpriteLibrary::SpriteLibrary(FileSystem& files) : files_(files) {}

std::string SpriteLibrary::sidecarPath(std::string_view name) {
    return "sprites/" + std::string(name) + ".json";
}

const Sprite* SpriteLibrary::get(std::string_view name) {
    // The message is dropped here but stays in the entry, so a later call of the other overload
    // still gets it.
    std::string ignored;
    return get(name, ignored);
}

const Sprite* SpriteLibrary::get(std::string_view name, std::string& error) {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Entry entry;
        const std::string path = sidecarPath(name);
        std::string reason;
        // An empty name skips the file read, but its failure is stored like the others.
        if (name.empty()) {
            reason = "no sprite name given";
        } else if (auto text = files_.readFile(path, reason)) {
            entry.sprite = parse(name, *text, reason);
        }
        // With a missing width this reads: Sprite "car_3" could not be loaded: sprites/car_3.json:
        // "width" is missing.
        if (!entry.sprite)
            entry.error =
                "Sprite " + inQuotes(name) + " could not be loaded: " + path + ": " + reason + ".";
        it = entries_.emplace(std::string(name), std::move(entry)).first;
    }
    // A stored failure gives the same message on each call; on success the caller's `error` is
    // left untouched.
    if (!it->second.sprite) {
        error = it->second.error;
        return nullptr;
    }
    // Points into the map node. Later insertions do not move nodes, and entries are not erased or
    // replaced here, so the pointer holds.
    return &*it->second.sprite;
}

std::optional<Sprite> SpriteLibrary::parse(std::string_view name, std::string_view text,
                                           std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = "not valid JSON (" + whereInText(text, e.byte) + ")";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "must hold a JSON object";
        return std::nullopt;
    }

    Sprite sprite;
    // Set before the image is read, because the default image name is built from it: "car_3" gives
    // "car_3.png".
    sprite.name = std::string(name);
    if (auto image = root.find("image"); image != root.end()) {
        if (!image->is_string() || image->get_ref<const std::string&>().empty()) {
            error = "\"image\" must be an image file name";
            return std::nullopt;
        }
        sprite.image = image->get<std::string>();
    } else {
        sprite.image = sprite.name + ".png";  // the usual pairing; saves repeating it
    }
    // Width and height must be read before the border, whose upper limit comes from them.
    if (!readPositiveInt(root, "width", sprite.width, error)) return std::nullopt;
    if (!readPositiveInt(root, "height", sprite.height, error)) return std::nullopt;
    auto ppu = root.find("pixelsPerUnit");
    if (ppu == root.end()) {
        error = "\"pixelsPerUnit\" is missing";
        return std::nullopt;
    }
    if (!finiteNumber(*ppu) || ppu->get<double>() <= 0.0) {
        error = "\"pixelsPerUnit\" must be a positive number";
        return std::nullopt;
    }
    sprite.pixelsPerUnit = ppu->get<float>();
    if (auto border = root.find("border"); border != root.end()) {
        // Integer division rounds down, so borders on opposite sides cannot overlap: a 65 x 41
        // picture allows at most 20, and a side of 1 allows only 0.
        const long long most = std::min(sprite.width, sprite.height) / 2;
        if (!border->is_number_integer() || border->get<long long>() < 0 ||
            border->get<long long>() > most) {
            error =
                "\"border\" must be a whole number of pixels from 0 to half the picture's smaller "
                "side";
            return std::nullopt;
        }
        sprite.border = border->get<int>();
    }
    if (!readShapes(root, sprite, error)) return std::nullopt;
    if (!readAnimations(root, sprite, error)) return std::nullopt;
    return sprite;
}

}  // namespace engine
