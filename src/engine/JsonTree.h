#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonTree;

// One value of a JsonTree: a light handle, valid while its tree lives. A missing member
// is a value that does not exist (`exists()` false, every `is...` false).
class JsonValue {
  public:
    JsonValue() = default;

    bool exists() const { return tree_ != nullptr; }
    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    // A number written without fraction or exponent, and small enough (below 2^53) that
    // it is exact as a double.
    bool isInteger() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool boolean() const;             // false unless a bool
    double number() const;            // 0 unless a number
    long long integer() const;        // 0 unless an integer
    std::string_view string() const;  // empty unless a string

    // Elements of an array, members of an object; 0 for anything else.
    std::size_t size() const;
    // The element at `index` of an array (or the member's value of an object).
    JsonValue operator[](std::size_t index) const;
    // The member's name at `index` of an object.
    std::string_view key(std::size_t index) const;
    // The value of the member named `name` (the last one, should it appear twice).
    JsonValue find(std::string_view name) const;

  private:
    friend class JsonTree;
    JsonValue(const JsonTree* tree, std::uint32_t node) : tree_(tree), node_(node) {}

    const JsonTree* tree_ = nullptr;
    std::uint32_t node_ = 0;
};

// A JSON text read once into a compact tree: strings stay in the text (decoded only where
// they hold escapes), numbers are read once, every array's and object's members lie next to
// each other. A map file of a megabyte and a half reads in a few milliseconds, where a tree
// of maps and strings for every member took tens. Strict JSON (RFC 8259) in UTF-8; the
// error names the line and column.
class JsonTree {
  public:
    // The tree of `text` (kept by the tree, so move it in), or nullopt with `error` saying
    // what is wrong and where.
    static std::optional<JsonTree> parse(std::string text, std::string& error);

    JsonValue root() const { return {this, 0}; }
    // How deep lists and objects lie inside each other: 0 for a lone value, 1 for [1, 2].
    int depth() const { return depth_; }

    JsonTree(JsonTree&&) = default;
    JsonTree& operator=(JsonTree&&) = default;
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;

  private:
    friend class JsonValue;
    friend class JsonParser;
    enum class Kind : std::uint8_t { Null, False, True, Number, Integer, String, Array, Object };
    struct Span {
        std::uint32_t first;  // strings: offset; containers: first index into members_
        std::uint32_t count;  // strings: length; containers: number of members
    };
    // Sixteen bytes: a number has no span and a string or container no number, and a big
    // map's nodes are a good part of what a parse touches.
    struct Node {
        Kind kind = Kind::Null;
        bool decoded = false;  // a string whose text lies in decoded_, not in text_
        union {
            Span span;
            double number = 0;
        };
    };
    struct Member {
        std::uint32_t node = 0;
        std::uint32_t key = 0;  // a string node (objects only)
    };

    JsonTree() = default;
    std::string_view textOf(const Node& node) const {
        return std::string_view(node.decoded ? decoded_ : text_)
            .substr(node.span.first, node.span.count);
    }

    std::string text_;
    std::string decoded_;
    std::vector<Node> nodes_;
    std::vector<Member> members_;
    int depth_ = 0;
};

}  // namespace engine
