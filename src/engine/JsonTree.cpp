/*
 * Parses JSON text in one recursive pass into flat arrays and reads it back through light handles.
 * JsonTree::parse moves the text into the tree and runs JsonParser, which appends a node for each
 * value and member name. Nodes refer to text and members by offset and count, so the arrays may
 * grow freely. The first failure travels up as false and the partly built tree is dropped.
 * JsonValue checks a node's kind before reading it, so a wrong or missing lookup gives an empty
 * result and lookups can be chained.
 */
#include "engine/JsonTree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// value() and container() recurse once per level, so this bounds the call stack: 256 nested
// containers are read, the 257th is refused.
constexpr int kMostDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// A byte that stands for itself inside a string: printable ASCII but the quote and backslash.
bool plain(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && u != '"' && u != '\\';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lead byte holds the top bits and each later byte six more: 0x20AC becomes E2 82 AC. The
// caller has already ruled out lone surrogates.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at `p` (its first byte 0x80 or above), 0 if
// it is not one: no overlong forms, no surrogates, nothing past U+10FFFF.
int utf8Length(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // C0 and C1 could only start overlong forms, so the range begins at C2.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be overlong; after ED one above 9F would encode a
        // surrogate (ED A0 80 is U+D800).
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        // F0 needs 90 or more to reach U+10000, and F4 at most 8F to stay within U+10FFFF.
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Tested before any later byte is read, so a sequence cut off by the end of the text counts as
    // malformed.
    if (end - p < length) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (int i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return length;
}

}  // namespace

// Reads the text once, front to back, appending nodes; a container's members wait on a
// stack until it closes and then move next to each other.
class JsonParser {
  public:
    // The pointers look straight into the tree's text, so that string must not change or move
    // while the parser runs.
    explicit JsonParser(JsonTree& tree)
        : tree_(tree), begin_(tree.text_.data()), p_(begin_), end_(begin_ + tree.text_.size()) {}

    // root() relies on the outermost value being node 0, which holds because a container adds its
    // own node before those inside it.
    bool run(std::string& error) {
        skipSpace();
        bool ok = value(0);
        if (ok) {
            skipSpace();
            if (p_ != end_) ok = fail("unexpected text after the value");
        }
        if (!ok) error = where() + ": " + error_;
        return ok;
    }

  private:
    using Kind = JsonTree::Kind;

    // Returns false so that callers can report and leave in one statement. p_ must stand at the
    // offending byte when this is called, which is why some callers step back first.
    bool fail(const char* what) {
        if (error_.empty()) {
            error_ = what;
            errorAt_ = p_;
        }
        return false;
    }

    // Worked out only on failure, so parsing keeps no count. Columns are counted in bytes: a
    // two-byte letter earlier on the line adds two.
    std::string where() const {
        int line = 1, column = 1;
        for (const char* c = begin_; c < errorAt_; ++c) {
            if (*c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    void skipSpace() {
        while (p_ != end_ && isSpace(*p_)) ++p_;
    }

    // Gives an index and not a reference, since adding a later node may reallocate the vector.
    std::uint32_t addNode(Kind kind) {
        JsonTree::Node& node = tree_.nodes_.emplace_back();
        node.kind = kind;
        return static_cast<std::uint32_t>(tree_.nodes_.size() - 1);
    }

    bool literal(std::string_view word, Kind kind) {
        // The remaining length is tested first, so the view never reaches past the text. Only the
        // word itself is matched: in "truex" the x is left for the caller to refuse.
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return fail("not a JSON value");
        p_ += word.size();
        addNode(kind);
        return true;
    }

    // `depth` is the number of containers around this value. On success p_ stands just past the
    // value.
    bool value(int depth) {
        if (p_ == end_) return fail("unexpected end of the text; a value was expected");
        switch (*p_) {
            case '{':
                return container(depth, true);
            case '[':
                return container(depth, false);
            case '"': {
                std::uint32_t node = 0;
                return string(node);
            }
            case 't':
                return literal("true", Kind::True);
            case 'f':
                return literal("false", Kind::False);
            case 'n':
                return literal("null", Kind::Null);
            default:
                if (*p_ == '-' || isDigit(*p_)) return number();
                return fail("not a JSON value");
        }
    }

    bool container(int depth, bool object) {
        if (depth >= kMostDepth) return fail("nested too deeply");
        tree_.depth_ = std::max(tree_.depth_, depth + 1);
        const char close = object ? '}' : ']';
        const std::uint32_t node = addNode(object ? Kind::Object : Kind::Array);
        // Open containers share stack_; the entries from `mark` on belong to this one. In
        // [1,[2,3]] the inner list has mark 1, moves 2 and 3 to members_ 0 and 1 and cuts the
        // stack back to 1; the outer list then puts its two members at 2 and 3.
        const std::size_t mark = stack_.size();
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == close) {
            ++p_;
        } else {
            for (;;) {
                JsonTree::Member member;
                if (object) {
                    if (p_ == end_ || *p_ != '"')
                        return fail("a member's name in double quotes was expected");
                    if (!string(member.key)) return false;
                    skipSpace();
                    if (p_ == end_ || *p_ != ':')
                        return fail("':' was expected after a member's name");
                    ++p_;
                    skipSpace();
                }
                // The value about to be read takes the next free index, so its node is known in
                // advance. A key's node has already been added by now.
                member.node = static_cast<std::uint32_t>(tree_.nodes_.size());
                if (!value(depth + 1)) return false;
                stack_.push_back(member);
                skipSpace();
                if (p_ == end_)
                    return fail(object ? "the text ends inside an object"
                                       : "the text ends inside a list");
                if (*p_ == ',') {
                    ++p_;
                    // Going round again demands another member, so a trailing comma as in [1,]
                    // fails.
                    skipSpace();
                    continue;
                }
                if (*p_ == close) {
                    ++p_;
                    break;
                }
                return fail(object ? "',' or '}' was expected" : "',' or ']' was expected");
            }
        }
        // Looked up only now: the nodes added for the members may have moved the vector's storage,
        // and an earlier reference would dangle.
        JsonTree::Node& n = tree_.nodes_[node];
        n.span.first = static_cast<std::uint32_t>(tree_.members_.size());
        n.span.count = static_cast<std::uint32_t>(stack_.size() - mark);
        tree_.members_.insert(tree_.members_.end(), stack_.begin() + static_cast<long>(mark),
                              stack_.end());
        stack_.resize(mark);
        return true;
    }

    // Serves values and member names alike. Without escapes the node just points into the text;
    // from the first escape on, the string is built in the tree's shared decoded_ buffer. For
    // "a\nb" that appends a, a line break and b, with count 3.
    bool string(std::uint32_t& out) {
        ++p_;  // the opening quote
        const char* start = p_;
        std::string* decoded = nullptr;  // set once an escape is met
        std::size_t decodedStart = 0;
        for (;;) {
            // Most of a string is plain ASCII: run through it before looking closer.
            if (decoded == nullptr)
                while (p_ != end_ && plain(*p_)) ++p_;
            if (p_ == end_) return fail("the text ends inside a string");
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') break;
            if (c < 0x20) return fail("a control character inside a string must be escaped");
            if (c >= 0x80) {
                const int length = utf8Length(reinterpret_cast<const unsigned char*>(p_),
                                              reinterpret_cast<const unsigned char*>(end_));
                if (length == 0) return fail("a string holds bytes that are not UTF-8");
                if (decoded != nullptr) decoded->append(p_, static_cast<std::size_t>(length));
                p_ += length;
                continue;
            }
            if (c == '\\') {
                if (decoded == nullptr) {
                    decoded = &tree_.decoded_;
                    // An offset, not a pointer, because decoded_ may reallocate as it grows.
                    decodedStart = decoded->size();
                    decoded->append(start, static_cast<std::size_t>(p_ - start));
                }
                if (!escape(*decoded)) return false;
                continue;
            }
            // Once decoding has begun the fast loop above is skipped, so plain bytes arrive here
            // one at a time.
            if (decoded != nullptr) *decoded += static_cast<char>(c);
            ++p_;
        }
        out = addNode(Kind::String);
        JsonTree::Node& n = tree_.nodes_[out];
        if (decoded != nullptr) {
            n.decoded = true;
            n.span.first = static_cast<std::uint32_t>(decodedStart);
            n.span.count = static_cast<std::uint32_t>(decoded->size() - decodedStart);
        } else {
            n.span.first = static_cast<std::uint32_t>(start - begin_);
            // p_ is still on the closing quote, so the length leaves the quote out.
            n.span.count = static_cast<std::uint32_t>(p_ - start);
        }
        ++p_;  // the closing quote
        return true;
    }

    // p_ moves only when all four digits are good, so an error points at the place of the first
    // digit.
    bool hex4(std::uint32_t& code) {
        if (end_ - p_ < 4) return fail("\\u needs four hex digits");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(p_[i]);
            if (d < 0) return fail("\\u needs four hex digits");
            code = code * 16 + static_cast<std::uint32_t>(d);
        }
        p_ += 4;
        return true;
    }

    bool escape(std::string& out) {
        ++p_;  // the backslash
        if (p_ == end_) return fail("the text ends inside a string");
        const char c = *p_++;
        switch (c) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                // Steps back so that the error names the character after the backslash.
                --p_;
                return fail("not a JSON escape");
        }
        std::uint32_t code = 0;
        if (!hex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return fail("a lone second half of a surrogate pair");
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                return fail("a lone first half of a surrogate pair");
            p_ += 2;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("a lone first half of a surrogate pair");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    // Checks the grammar and gathers the digits in one go. 12.50 becomes mantissa 1250 and
    // exponent -2, and 1250 / 100 gives 12.5. 1e3 gives 1000 but stays a Number, because only
    // plain digits make an Integer.
    bool number() {
        const char* start = p_;
        // The digits are gathered on the way: most numbers of a map (coordinates with a few
        // decimals) are a whole mantissa and a small power of ten, which one exact multiply
        // or divide rounds correctly. Anything longer goes to from_chars.
        constexpr std::uint64_t kExactMantissa = 1ULL << 53;
        constexpr std::uint64_t kMantissaRoom = 100000000000000000ULL;  // 10^17: ten more fit
        std::uint64_t mantissa = 0;
        bool exact = true;  // the mantissa holds every digit
        int exponent = 0;   // the power of ten the mantissa is scaled by
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !isDigit(*p_)) return fail("a number needs digits");
        auto digit = [&](char c, bool fraction) {
            // Room is tested before the multiply, so the mantissa stays below 10^18 and cannot
            // overflow. Once a digit is dropped, the gathered value is given up and from_chars
            // reads the text afresh.
            if (mantissa < kMantissaRoom) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
                exponent -= fraction ? 1 : 0;
            } else {
                exact = false;
            }
        };
        bool whole = true;
        // A leading zero stands alone: in 012 the number ends after the 0, and the 1 is refused by
        // whoever reads on.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && isDigit(*p_)) digit(*p_++, false);
        }
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return fail("a number needs digits after its point");
            while (p_ != end_ && isDigit(*p_)) digit(*p_++, true);
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            bool down = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) down = *p_++ == '-';
            if (p_ == end_ || !isDigit(*p_)) return fail("a number needs digits in its exponent");
            int written = 0;
            while (p_ != end_ && isDigit(*p_)) {
                // Stops growing once it reaches 10000, so it is at most 99999 and a long run of
                // exponent digits cannot overflow the int.
                if (written < 10000) written = written * 10 + (*p_ - '0');
                ++p_;
            }
            exponent += down ? -written : written;
        }
        const std::uint32_t node = addNode(Kind::Number);
        JsonTree::Node& n = tree_.nodes_[node];
        // 9007199254740991 (2^53 - 1) still becomes an Integer; 9007199254740992 goes to
        // from_chars and stays a Number.
        if (exact && mantissa < kExactMantissa) {
            const double m = static_cast<double>(mantissa);
            if (whole) {
                n.kind = Kind::Integer;
                n.number = negative ? -m : m;
                if (mantissa == 0) n.number = 0;  // "-0" is the integer 0
                return true;
            }
            // Powers of ten up to 10^22 are exact doubles.
            static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            // Negative exponents divide, since 10^-2 has no exact double while 10^2 has; with both
            // operands exact, the result is rounded only once.
            if (exponent >= -22 && exponent <= 22) {
                const double value = exponent < 0 ? m / kPowers[-exponent] : m * kPowers[exponent];
                n.number = negative ? -value : value;
                return true;
            }
        }
        // from_chars takes no leading '+', and JSON has none; a leading '-' it reads.
        const auto [end, ec] = std::from_chars(start, p_, n.number);
        // from_chars leaves n.number unchanged when out of range, so strtod supplies the value:
        // 1e400 gives infinity and is refused.
        if (ec == std::errc::result_out_of_range) {
            // Too small reads as (nearly) zero; too large has no value anything could use.
            // The text is held with a terminating NUL, and the number ends where it stops.
            n.number = std::strtod(start, nullptr);
            if (std::isinf(n.number)) {
                // Back to the first character, so that the error names where the number starts.
                p_ = start;
                return fail("a number too large");
            }
        } else if (ec != std::errc() || end != p_) {
            p_ = start;
            return fail("not a number");
        }
        return true;
    }

    JsonTree& tree_;
    const char* begin_;
    const char* p_;
    const char* end_;
    std::vector<JsonTree::Member> stack_;
    std::string error_;
    const char* errorAt_ = nullptr;
};

// Handles hold the tree's address, so take root() once the tree is where it will stay: moving it
// leaves earlier handles pointing at the old object. `error` is written only on failure.
std::optional<JsonTree> JsonTree::parse(std::string text, std::string& error) {
    // Nodes store offsets and counts in 32 bits, so every position in the text must fit.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max()) {
        error = "the text is too long (4 GiB or more)";
        return std::nullopt;
    }
    JsonTree tree;
    tree.text_ = std::move(text);
    // A pretty-printed map holds about one node for every eleven bytes and a member for
    // every twenty; room that is reserved but never written costs no memory.
    tree.nodes_.reserve(tree.text_.size() / 8 + 1);
    tree.members_.reserve(tree.text_.size() / 12 + 1);
    if (!JsonParser(tree).run(error)) return std::nullopt;
    return tree;
}

// ------------------------------------------------------------------ values

namespace {
const JsonTree* const kNone = nullptr;
}

// The tree is tested first, here and in the checks below, so a value that does not exist answers
// false without touching a node. A missing member is therefore not null; only a written null is.
bool JsonValue::isNull() const {
    return tree_ != kNone && tree_->nodes_[node_].kind == JsonTree::Kind::Null;
}
bool JsonValue::isBool() const {
    return tree_ != kNone && (tree_->nodes_[node_].kind == JsonTree::Kind::True ||
                              tree_->nodes_[node_].kind == JsonTree::Kind::False);
}
// An Integer is a number too: 5 passes this check and isInteger(), 5.0 only this one.
bool JsonValue::isNumber() const {
    return tree_ != kNone && (tree_->nodes_[node_].kind == JsonTree::Kind::Number ||
                              tree_->nodes_[node_].kind == JsonTree::Kind::Integer);
}
bool JsonValue::isInteger() const {
    return tree_ != kNone && tree_->nodes_[node_].kind == JsonTree::Kind::Integer;
}
bool JsonValue::isString() const {
    return tree_ != kNone && tree_->nodes_[node_].kind == JsonTree::Kind::String;
}
bool JsonValue::isArray() const {
    return tree_ != kNone && tree_->nodes_[node_].kind == JsonTree::Kind::Array;
}
bool JsonValue::isObject() const {
    return tree_ != kNone && tree_->nodes_[node_].kind == JsonTree::Kind::Object;
}

// A missing value or one of another kind also reads as false; ask isBool() to tell those from a
// written false.
bool JsonValue::boolean() const {
    return tree_ != kNone && tree_->nodes_[node_].kind == JsonTree::Kind::True;
}
double JsonValue::number() const {
    return isNumber() ? tree_->nodes_[node_].number : 0.0;
}
// The Integer kind keeps the magnitude below 2^53, so the cast neither overflows nor loses digits.
long long JsonValue::integer() const {
    return isInteger() ? static_cast<long long>(tree_->nodes_[node_].number) : 0;
}
// The view looks into the tree's own buffers; copy it to keep it longer than the tree.
std::string_view JsonValue::string() const {
    return isString() ? tree_->textOf(tree_->nodes_[node_]) : std::string_view();
}

// The kind must be checked before the count is read, because a number's node holds a double in the
// same bytes as the span.
std::size_t JsonValue::size() const {
    return isArray() || isObject() ? tree_->nodes_[node_].span.count : 0;
}

JsonValue JsonValue::operator[](std::size_t index) const {
    // size() is 0 for anything but a container, so this one test also covers scalars and missing
    // values.
    if (index >= size()) return {};
    return {tree_, tree_->members_[tree_->nodes_[node_].span.first + index].node};
}

std::string_view JsonValue::key(std::size_t index) const {
    // Array members leave their key at 0, which is the root's node and no name, hence the object
    // test.
    if (!isObject() || index >= size()) return {};
    return tree_->textOf(
        tree_->nodes_[tree_->members_[tree_->nodes_[node_].span.first + index].key]);
}

// A linear search from the back, so {"a":1,"a":2} gives 2 for "a". To visit a whole object, going
// by index avoids a search per member.
JsonValue JsonValue::find(std::string_view name) const {
    if (!isObject()) return {};
    const JsonTree::Node& n = tree_->nodes_[node_];
    // The test reads i before the decrement, so the body sees count - 1 down to 0 and an empty
    // object skips it.
    for (std::size_t i = n.span.count; i-- > 0;) {
        const JsonTree::Member& m = tree_->members_[n.span.first + i];
        if (tree_->textOf(tree_->nodes_[m.key]) == name) return {tree_, m.node};
    }
    return {};
}

}  // namespace engine
