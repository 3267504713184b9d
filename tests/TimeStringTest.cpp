/*
 * Checks how time texts of minutes, seconds and hundredths are built, read back and compared.
 * Tables of fixed texts cover the edge cases, while the sweeps build their texts with wholeField,
 * hundredthsField and join and hand them to the comparison, or to parse and rebuild. Builder and
 * reader are thus held to the same format: a change to one side alone makes a sweep fail. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "state/TimeString.h"
#include "state/compareTime.h"

namespace {

// One row of the comparison table. The two texts stand in the order in which Check_Time_is_Lower
// takes them, reference first, and lower is the expected answer to "is the candidate strictly
// below the reference?".
struct Comparison {
    const char* reference;
    const char* candidate;
    bool lower;
};

TEST(CompareTimeTest, CandidateIsLowerOnlyWhenItsNumbersAre) {
    const Comparison cases[] = {
        {"00:42:00", "00:41:99", true},
        {"00:42:00", "00:42:00", false},  // equal is not lower
        {"00:42:10", "00:42:50", false},  // hundredths decide when the rest is equal
        {"00:42:10", "00:42:05", true},
        {"00:59:99", "01:00:00", false},  // a minute outweighs any seconds
        {"01:00:00", "00:59:99", true},
        {"00:00:00", "00:00:01", false},  // nothing is lower than no time
        {"00:00:00", "00:00:00", false},
        {"01:05:03", "1:5:3", false},  // numbers, not texts: these are equal
        {"1:5:4", "01:05:03", true},
        {"99:59:99", "100:00:00", false},  // "100" sorts before "99" as text
        {"100:00:00", "99:59:99", true},
        {"0:50:00", "00:49:99", true},  // the one target written with one minute digit
        {"00:50:00", "0:50:00", false},
        {"00:42:00:99", "00:41:99", true},  // pieces after the third are ignored
        {"00:42:00", "00:41:99:junk", true},
        // Malformed candidates are never lower.
        {"00:42:00", "", false},
        {"00:42:00", "00:41", false},
        {"00:42:00", "ab:cd:ef", false},
        {"00:42:00", "00::00", false},
        {"00:42:00", "00:41:", false},
        {"00:42:00", "00:41:9x", false},
        {"00:42:00", "00:41:nan", false},
        {"00:42:00", "00:41:inf", false},
        // A malformed reference counts as zero: no time beats it.
        {"garbage", "00:00:01", false},
        {"", "00:41:99", false},
        {"00:42", "00:41:99", false},
    };
    // EXPECT rather than ASSERT, so a failing row does not hide the rows after it. The message
    // carries both texts because all rows fail at the same source line.
    for (const Comparison& c : cases) {
        EXPECT_EQ(compareTime::Check_Time_is_Lower(c.reference, c.candidate), c.lower)
            << "candidate " << c.candidate << " against reference " << c.reference;
    }
}

// Texts built the clock's way must order exactly as the times they stand for.
TEST(CompareTimeTest, ClockTextsOrderAsTheirTimes) {
    // Splits a count of hundredths the way a clock does, at 6000 to the minute. 6105 gives 6105 /
    // 6000 = 1 minute, 61 % 60 = 1 second and 5 hundredths, so "01:01:05".
    auto text = [](int hundredthsTotal) {
        int minutes = hundredthsTotal / 6000;
        int seconds = hundredthsTotal / 100 % 60;
        return TimeString::join(
            TimeString::wholeField(static_cast<float>(minutes)),
            TimeString::wholeField(static_cast<float>(seconds)),
            TimeString::hundredthsField(static_cast<float>(hundredthsTotal % 100)));
    };
    // Compares each time with its successor in both directions: a comparison that gave one
    // constant answer would pass either check alone. ASSERT leaves just this lambda, so a failure
    // ends the current range and the other range still runs.
    auto checkAround = [&](int from, int to) {
        for (int t = from; t < to; ++t) {
            std::string earlier = text(t), later = text(t + 1);
            ASSERT_TRUE(compareTime::Check_Time_is_Lower(later, earlier))
                << earlier << " < " << later;
            ASSERT_FALSE(compareTime::Check_Time_is_Lower(earlier, later))
                << earlier << " < " << later;
        }
    };
    // The last pair is 11999 and 12000, "01:59:99" against "02:00:00", so the carries into seconds
    // and into minutes are both covered.
    checkAround(1, 12000);                           // the first two minutes, every hundredth
    // Runs from "98:58:00" to "100:02:00". The step from "99:59:99" to "100:00:00" is the one a
    // plain text comparison would get the wrong way round.
    checkAround(99 * 6000 - 200, 100 * 6000 + 200);  // minutes gaining a third digit
}

enum class Field { Whole, Hundredths };

// One row of the building table: field picks the builder that gets value, and text is what it must
// return.
struct Building {
    Field field;
    float value;
    const char* text;
};

TEST(TimeStringTest, FieldsAreBuiltWithTwoDigitsAtLeast) {
    // C++ leaves the conversion of NaN, infinity or a float as large as 1e30 to an integer
    // undefined, so the rows using them demand a definite "99".
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Building cases[] = {
        {Field::Whole, 0, "00"},
        {Field::Whole, 7, "07"},
        {Field::Whole, 9, "09"},
        {Field::Whole, 10, "10"},
        {Field::Whole, 59, "59"},
        {Field::Whole, 100, "100"},  // minutes have no upper limit
        {Field::Whole, 1000, "1000"},
        {Field::Hundredths, 0, "00"},
        {Field::Hundredths, 0.5f, "00"},  // cut toward zero, never rounded
        {Field::Hundredths, 9.99f, "09"},
        {Field::Hundredths, 10, "10"},
        {Field::Hundredths, 57.9f, "57"},
        {Field::Hundredths, 99.99f, "99"},
        {Field::Hundredths, 100, "99"},  // held for one frame before the carry
        {Field::Hundredths, 100.4f, "99"},
        {Field::Hundredths, 150, "99"},  // a 1.5 s frame
        {Field::Hundredths, -0.5f, "00"},
        {Field::Hundredths, -3, "99"},
        {Field::Hundredths, 1e30f, "99"},
        {Field::Hundredths, inf, "99"},
        {Field::Hundredths, nan, "99"},
    };
    for (const Building& c : cases) {
        std::string built = c.field == Field::Whole ? TimeString::wholeField(c.value)
                                                    : TimeString::hundredthsField(c.value);
        EXPECT_EQ(built, c.text) << (c.field == Field::Whole ? "whole " : "hundredths ") << c.value;
    }
}

// Takes 8 * 60 * 100 = 48000 texts through parse and rebuild. ASSERT stops at the first mismatch,
// so one fault does not print thousands of messages.
TEST(TimeStringTest, RebuildingGivesBackTheClocksTexts) {
    for (int minutes : {0, 1, 9, 10, 59, 99, 100, 123}) {
        for (int seconds = 0; seconds < 60; ++seconds) {
            for (int hundredths = 0; hundredths < 100; ++hundredths) {
                std::string text =
                    TimeString::join(TimeString::wholeField(static_cast<float>(minutes)),
                                     TimeString::wholeField(static_cast<float>(seconds)),
                                     TimeString::hundredthsField(static_cast<float>(hundredths)));
                auto parts = TimeString::parse(text);
                // Must come before the fields are read: parts is empty when the text did not
                // parse.
                ASSERT_TRUE(parts) << text;
                ASSERT_EQ(TimeString::rebuild(parts->minutes, parts->seconds, parts->hundredths),
                          text);
            }
        }
    }
}

// Rebuilding is a normal form, not a copy of the input: "1:5:3" parses to 1, 5 and 3, and each
// field is padded again to give "01:05:03". A fourth piece is lost on the way.
TEST(TimeStringTest, RebuildingEvensOutOtherForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"0:50:00", "00:50:00"},
        {"1:5:3", "01:05:03"},
        {"00:42:00:17", "00:42:00"},
    };
    for (const auto& [written, rebuilt] : cases) {
        auto parts = TimeString::parse(written);
        ASSERT_TRUE(parts) << written;
        EXPECT_EQ(TimeString::rebuild(parts->minutes, parts->seconds, parts->hundredths), rebuilt);
    }
}

// Besides missing pieces and wrong separators, the list has texts a general number reader may
// accept: "nan", "inf" and "1e50", the last being beyond the range of a float.
TEST(TimeStringTest, MalformedTextsDoNotParse) {
    for (const char* text : {"", ":", "::", "00:00", "00:00:", ":00:00", "a:b:c", "00:0x:00",
                             "nan:00:00", "00:inf:00", "1e50:00:00", "00.00.00", "00;42;00"}) {
        EXPECT_FALSE(TimeString::parse(text)) << '"' << text << '"';
    }
}

}  // namespace
