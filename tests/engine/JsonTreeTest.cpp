// The compact JSON reader the track loader uses: what it reads, what it refuses and where
// it says the fault is, and that it agrees with nlohmann's reader on every shipped track and
// every input the track fuzzer kept.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/JsonTree.h"

namespace fs = std::filesystem;
using engine::JsonTree;
using engine::JsonValue;

namespace {

// Used where the text must parse. EXPECT and not ASSERT, since gtest's ASSERT macros return
// without a value and cannot stand in a function that returns one. After a failure the caller
// still gets a valid tree, a lone null, and the test goes on.
JsonTree parsed(const std::string& text) {
    std::string error;
    auto tree = JsonTree::parse(text, error);
    EXPECT_TRUE(tree.has_value()) << text << ": " << error;
    if (!tree) return std::move(*JsonTree::parse("null", error));
    return std::move(*tree);
}

TEST(JsonTree, ReadsValuesMembersAndEscapes) {
    const JsonTree tree = parsed(
        " {\"n\": -12, \"f\": 2.5e1, \"t\": true, \"no\": false, \"z\": null,\n"
        "  \"list\": [1, [2, 3], {}], \"s\": \"a\\\"b\\\\c\\/\\n\\u00e9\\ud83d\\ude00\", \"\": "
        "\"plain\",\n"
        "  \"twice\": 1, \"twice\": 2, \"huge\": 12345678901234567890, \"tiny\": 1e-400, \"utf8\": "
        "\"caf\xc3\xa9\"} ");
    const JsonValue root = tree.root();
    ASSERT_TRUE(root.isObject());
    // Both members named "twice" are counted, though find() gives only the last of them.
    EXPECT_EQ(root.size(), 13u);
    EXPECT_EQ(root.key(0), "n");
    EXPECT_TRUE(root.find("n").isInteger());
    EXPECT_EQ(root.find("n").integer(), -12);
    EXPECT_FALSE(root.find("f").isInteger());
    EXPECT_DOUBLE_EQ(root.find("f").number(), 25.0);
    EXPECT_TRUE(root.find("t").isBool() && root.find("t").boolean());
    EXPECT_TRUE(root.find("no").isBool() && !root.find("no").boolean());
    EXPECT_TRUE(root.find("z").isNull());
    const JsonValue list = root.find("list");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1][1].integer(), 3);
    EXPECT_TRUE(list[2].isObject() && list[2].size() == 0);
    // An index past the end gives a value that does not exist, as find() does for a missing name.
    EXPECT_FALSE(list[3].exists());
    EXPECT_EQ(root.find("s").string(), "a\"b\\c/\n\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(root.find("").string(), "plain");
    EXPECT_EQ(root.find("twice").integer(), 2);  // the last of two alike, as other readers do
    // Too large to count as an integer, so it is kept as a double only.
    EXPECT_TRUE(root.find("huge").isNumber() && !root.find("huge").isInteger());
    EXPECT_DOUBLE_EQ(root.find("huge").number(), 12345678901234567890.0);
    // Too small for a double, it reads as 0 and is accepted, while 1e400, too large, is refused in
    // the test of faults below.
    EXPECT_EQ(root.find("tiny").number(), 0.0);
    EXPECT_EQ(root.find("utf8").string(), "caf\xc3\xa9");
    // Asking the wrong kind of value, or for what is not there, gives nothing, never a fault.
    EXPECT_FALSE(root.find("missing").exists());
    EXPECT_FALSE(root.find("missing").find("deeper").exists());
    EXPECT_EQ(root.find("s").number(), 0.0);
    EXPECT_EQ(root.find("n").string(), "");
    EXPECT_EQ(list.find("n").exists(), false);
    // The root object, the list and the list or object within it make three levels; a value on its
    // own, as below, is at none.
    EXPECT_EQ(tree.depth(), 3);
    EXPECT_EQ(parsed("7").depth(), 0);
}

// Short numbers are read by a quick path; every number, short or long, reads as the
// nearest double, as from_chars gives it (but "-0", which is the integer 0).
TEST(JsonTree, ReadsEveryNumberAsTheNearestDouble) {
    // The list stands on both sides of where doubles stop being exact: 1e22 is the largest power
    // of ten they hold exactly, and past 9007199254740992, which is 2^53, whole numbers begin to
    // be skipped. 9007199254740993 lies halfway between two doubles, so its rounding matters. The
    // largest double and the smallest above zero are here too.
    const char* const cases[] = {"0",
                                 "0.0",
                                 "-0.0",
                                 "0.1",
                                 "0.3",
                                 "17.9",
                                 "-3280.0",
                                 "3744.04",
                                 "1e22",
                                 "1e23",
                                 "1E+2",
                                 "2.5e-3",
                                 "1e-22",
                                 "1e-23",
                                 "123456789.123456789",
                                 "9007199254740991",
                                 "9007199254740992",
                                 "9007199254740993",
                                 "123456789012345678901234567890",
                                 "0.30000000000000004",
                                 "1.7976931348623157e308",
                                 "4.9e-324",
                                 "-12.345e-6",
                                 "0.000000000000000000000000001",
                                 "100000000000000000000000e-10"};
    for (const char* text : cases) {
        double expected = 0;
        const std::string_view view(text);
        std::from_chars(view.data(), view.data() + view.size(), expected);
        const JsonTree tree = parsed(text);
        const double got = tree.root().number();
        // Compares the bits, because == calls 0.0 and -0.0 equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << text << " read as " << got << ", not " << expected;
    }
    // The tree made by parsed() is a temporary that lives to the end of the whole expression, so
    // its root can be asked here but must not be kept.
    EXPECT_TRUE(parsed("-0").root().isInteger());
    EXPECT_FALSE(std::signbit(parsed("-0").root().number()));  // the integer 0
    EXPECT_TRUE(std::signbit(parsed("-0.0").root().number()));
    // 2^53 - 1 still counts as an integer and 2^53 no longer does, although a double holds both
    // exactly.
    EXPECT_TRUE(parsed("9007199254740991").root().isInteger());
    EXPECT_FALSE(parsed("9007199254740992").root().isInteger());
}

TEST(JsonTree, RefusesWhatIsNotJsonAndSaysWhere) {
    const struct {
        std::string text;
        std::string where;
    } cases[] = {
        {"", "line 1, column 1"},
        {"{", "line 1, column 2"},
        {"[1,]", "line 1, column 4"},
        {"{\"a\" 1}", "line 1, column 6"},
        {"{\"a\": 1,\n \"b\": tru}", "line 2, column 7"},
        {"01", "line 1, column 2"},
        {"1.", "line 1, column 3"},
        {"-", "line 1, column 2"},
        {"1e400", "line 1, column 1"},
        {"[1] 2", "line 1, column 5"},
        {"\"tab\there\"", "line 1, column 5"},
        {"\"\\x\"", "line 1, column 3"},
        {"\"\\u12g4\"", "line 1, column 4"},
        {"\"\\ud800\"", "line 1, column 8"},
        {"\"\\udc00\"", "line 1, column 8"},
        {"\"\xff\"", "line 1, column 2"},
        {"\"\xc0\xaf\"", "line 1, column 2"},      // an overlong '/'
        {"\"\xed\xa0\x80\"", "line 1, column 2"},  // a surrogate written as UTF-8
        {"\"open", "line 1, column 6"},
        {"{1: 2}", "line 1, column 2"},
        {std::string(300, '[') + std::string(300, ']'), "line 1, column 257"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(JsonTree::parse(c.text, error).has_value()) << c.text;
        // Only the place is looked for within the message, so its wording may change without
        // breaking this test.
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
}

// Same tree as nlohmann's reader gives: kinds, numbers, text, members in order (the last of
// two alike names kept).
::testing::AssertionResult sameAs(JsonValue ours, const nlohmann::json& theirs,
                                  const std::string& path) {
    // The path leads to the value that differs, such as "file.json.list[1][0]", since each level
    // adds its own part on the way down.
    auto differ = [&](const std::string& what) {
        return ::testing::AssertionFailure() << path << ": " << what;
    };
    switch (theirs.type()) {
        case nlohmann::json::value_t::null:
            return ours.isNull() ? ::testing::AssertionSuccess() : differ("not null");
        case nlohmann::json::value_t::boolean:
            return ours.isBool() && ours.boolean() == theirs.get<bool>()
                       ? ::testing::AssertionSuccess()
                       : differ("not the same flag");
        // The three number kinds are compared as doubles: nlohmann keeps large whole numbers as
        // integers, where JsonTree gives up that kind from 2^53 on.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return ours.isNumber() && ours.number() == theirs.get<double>()
                       ? ::testing::AssertionSuccess()
                       : differ("not the same number");
        case nlohmann::json::value_t::string:
            return ours.isString() && ours.string() == theirs.get<std::string>()
                       ? ::testing::AssertionSuccess()
                       : differ("not the same text");
        case nlohmann::json::value_t::array:
            if (!ours.isArray() || ours.size() != theirs.size())
                return differ("not a list of the same length");
            for (std::size_t i = 0; i < theirs.size(); ++i)
                if (auto r = sameAs(ours[i], theirs[i], path + "[" + std::to_string(i) + "]"); !r)
                    return r;
            return ::testing::AssertionSuccess();
        case nlohmann::json::value_t::object:
            // The sizes are not compared here, because ours counts members of the same name
            // separately and nlohmann's keeps one. Each name is looked up instead, which finds the
            // last of them on our side.
            if (!ours.isObject()) return differ("not an object");
            for (const auto& [key, value] : theirs.items())
                if (auto r = sameAs(ours.find(key), value, path + "." + key); !r) return r;
            return ::testing::AssertionSuccess();
        default:
            return differ("a kind JSON text does not have");
    }
}

std::string readAll(const fs::path& path) {
    // Binary, so that no line ending is changed and both readers get the bytes as they are on
    // disk.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JsonTree, AgreesWithNlohmannOnTracksAndKeptFuzzInputs) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(SIDEWAYS_ASSET_DIR) / "tracks"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Taken before the fuzz inputs join the list, to tell the two groups apart in the checks
    // below.
    const std::size_t shipped = files.size();
    // Taken whatever their extension; many kept inputs may not be JSON at all, and refusing those
    // alike is part of the agreement.
    for (const auto& entry : fs::directory_iterator(fs::path(SIDEWAYS_FUZZ_CORPUS) / "track_map"))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // These two checks stop the test from passing on an empty or misplaced directory.
    ASSERT_GE(shipped, 16u);
    ASSERT_GT(files.size(), shipped);
    int accepted = 0;
    for (const fs::path& file : files) {
        const std::string text = readAll(file);
        std::string error;
        const auto ours = JsonTree::parse(text, error);
        // The false turns exceptions off: text it cannot read comes back as a discarded value, to
        // be set against our empty result.
        const auto theirs = nlohmann::json::parse(text, nullptr, false);
        ASSERT_EQ(ours.has_value(), !theirs.is_discarded()) << file << ": " << error;
        // Both refused it, so there are no trees to compare.
        if (!ours) continue;
        ++accepted;
        EXPECT_TRUE(sameAs(ours->root(), theirs, file.filename().string()));
    }
    // The tracks can account for at most `shipped` of these, so at least one fuzz input was
    // accepted and had its tree compared.
    EXPECT_GT(accepted, static_cast<int>(shipped));
}

}  // namespace
