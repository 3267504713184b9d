/*
 * Pins down the texts that progress is saved as and the values read back from them, mostly as
 * tables of input and expected result walked by a loop. Writers are held to literal text. Readers
 * get good text and text they must refuse, for which the caller's fallback comes back. Fallbacks
 * such as 99 and 77 lie outside the good results, so a refused text can't pass for one that was
 * read. The run's state is static and shared, so its test fills it with other values before
 * resetting it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "state/CashAmount.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/TimeString.h"
#include "state/passingData.h"

namespace {

// Compares bit patterns, as == would be too loose in one place and too strict in another: it takes
// -0.0f for 0.0f, and it never finds a NaN equal to itself.
bool sameFloat(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// The table is walked in both directions: the value must give exactly this text, and the text must
// give back the same bits. Short text alone isn't enough, since a digit too few lands on a
// neighbouring float.
TEST(SaveEncodingTest, RoundTripFloatTextIsShortAndReadsBackExactly) {
    const std::pair<float, const char*> cases[] = {
        {3000.0f, "3000"},
        {15000.0f - 12000.0f, "3000"},  // the first car bought from the starting cash
        {15000.0f, "15000"},
        {2.5f, "2.5"},
        {-0.5f, "-0.5"},
        {0.1f, "0.1"},
        {123456.7f, "123456.7"},
        {1.00000012f, "1.00000012"},  // the float after 1: 7 digits would read back 1
        {16777216.0f, "16777216"},    // 7 digits would read back 16777220
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(SaveEncoding::roundTripFloatText(value), text);
        // No case is -1, so a text that parseFloat refuses shows up as a mismatch.
        EXPECT_TRUE(sameFloat(SaveEncoding::parseFloat(text, -1.0f), value)) << text;
    }
}

TEST(SaveEncodingTest, EveryFiniteFloatRoundTrips) {
    // The counter is 64 bits wide so that the loop can end: a 32-bit one would wrap past
    // 0xFFFFFFFF and never exceed the bound. The step samples about 106,000 patterns across both
    // signs and the whole range of exponents, and as it is odd the lowest bits vary too.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40503) {
        float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        // Infinities and NaNs have no text that reads back: parseFloat answers "inf" and "nan"
        // with its fallback.
        if (!std::isfinite(value)) continue;
        std::string text = SaveEncoding::roundTripFloatText(value);
        // The value is finite here, so a NAN fallback can't match it and a refused text fails. The
        // assertion ends the test at the first bad pattern instead of reporting thousands.
        ASSERT_TRUE(sameFloat(SaveEncoding::parseFloat(text, NAN), value)) << text;
    }
}

// Seven significant digits, not seven decimals: 1234567 still fits and stays plain, while 12345678
// has eight, is rounded to 1.234568 and takes an exponent.
TEST(SaveEncodingTest, GeneralFloatTextHasUpToSevenDigits) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},
        {7.0f, "7"},
        {100.0f, "100"},
        {3000.0f, "3000"},
        {12.5f, "12.5"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568e+07"},
        {1.00000012f, "1"},  // lossy by design: the strip position needs no more
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(SaveEncoding::generalFloatText(value), text);
}

// The clocks write their fields in place, whole numbers by a shorter way: the same text.
TEST(SaveEncodingTest, GeneralFloatTextWrittenInPlaceIsTheSame) {
    // The values crowd the places where a shortcut for whole numbers could part from the general
    // form: the sign of -0, 9999999 against 1e7 where an eighth digit begins, a half beyond the
    // seventh digit, and values that aren't finite.
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           9.0f,
                           59.0f,
                           100.0f,
                           0.5f,
                           -3.0f,
                           9999999.0f,
                           1e7f,
                           16777217.0f,
                           1234567.5f,
                           1e-8f,
                           -1e-8f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::nanf("")};
    for (float value : cases) {
        char text[32];
        // The returned size alone marks where the text ends, so the check doesn't count on a
        // terminating zero in the buffer.
        const std::size_t size = SaveEncoding::writeGeneralFloatText(text, sizeof text, value);
        EXPECT_EQ(std::string(text, size), SaveEncoding::generalFloatText(value)) << value;
    }
}

// The whole text must be a number: a leading space, a trailing letter or a decimal comma refuses
// it all, with no partial result. "1e39" is well formed but beyond the largest float, about
// 3.4e38, so it is refused as well.
TEST(SaveEncodingTest, FloatTextOfAnotherFormReadsAsTheFallback) {
    const std::pair<const char*, float> cases[] = {
        {"3000", 3000.0f}, {"2.5", 2.5f},  {"-0.5", -0.5f},  {"1e3", 1000.0f}, {"007", 7.0f},
        {"", -1.0f},       {"abc", -1.0f}, {"3000x", -1.0f}, {" 3000", -1.0f}, {"1,5", -1.0f},
        {"nan", -1.0f},    {"inf", -1.0f}, {"-inf", -1.0f},  {"1e39", -1.0f},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_TRUE(sameFloat(SaveEncoding::parseFloat(text, -1.0f), value)) << '"' << text << '"';
    }
}

TEST(SaveEncodingTest, TruthTextIsReadWithoutRegardToCase) {
    EXPECT_EQ(SaveEncoding::truthText(true), "True");
    EXPECT_EQ(SaveEncoding::truthText(false), "False");
    const std::pair<const char*, bool> known[] = {
        {"True", true},   {"true", true},   {"TRUE", true},   {"tRuE", true},
        {"False", false}, {"false", false}, {"FALSE", false},
    };
    for (const auto& [text, value] : known) {
        // Either fallback: a known word must not depend on it.
        EXPECT_EQ(SaveEncoding::parseTruth(text, true), value) << text;
        EXPECT_EQ(SaveEncoding::parseTruth(text, false), value) << text;
    }
    // Near misses are asked with both fallbacks, since with one alone a wrongly recognised word
    // could agree with it by chance. "1" and "0" are no truth words here.
    for (const char* text : {"", "yes", "1", "0", " true", "truex", "tru", "falsey"}) {
        EXPECT_TRUE(SaveEncoding::parseTruth(text, true)) << '"' << text << '"';
        EXPECT_FALSE(SaveEncoding::parseTruth(text, false)) << '"' << text << '"';
    }
}

TEST(SaveEncodingTest, DecimalTextIsAThirtyTwoBitInteger) {
    // Both ends of the range are included; INT32_MIN matters because its magnitude doesn't fit a
    // positive int32_t.
    for (int32_t value : {0, 1, 2, -7, 1000, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(SaveEncoding::parseDecimal(SaveEncoding::decimalText(value), 99), value);
    }
    EXPECT_EQ(SaveEncoding::decimalText(2), "2");
    EXPECT_EQ(SaveEncoding::decimalText(-15), "-15");
    // Leading zeros don't mean octal, so "007" is 7. One step past either end, such as 2147483648,
    // gives the fallback and is neither wrapped nor clamped.
    const std::pair<const char*, int32_t> cases[] = {
        {"007", 7},          {"-0", 0},    {"2147483648", 99}, {"-2147483649", 99},
        {"99999999999", 99}, {"", 99},     {"12abc", 99},      {"1.5", 99},
        {"1e3", 99},         {"0x10", 99}, {"abc", 99},        {"-", 99},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(SaveEncoding::parseDecimal(text, 99), value) << '"' << text << '"';
    }
}

TEST(SaveEncodingTest, StoredTimeStringOfAnotherFormReadsAsTheFallback) {
    // A valid time comes back as it was stored: "0:50:00" doesn't gain a leading zero. The literal
    // "00:00:00" also fixes what kNoTime must be.
    const std::pair<const char*, const char*> cases[] = {
        {"01:42:07", "01:42:07"}, {"0:50:00", "0:50:00"},  // kept as written
        {"", "00:00:00"},         {"fast", "00:00:00"},   {"01:42", "00:00:00"},
    };
    for (const auto& [stored, read] : cases) {
        EXPECT_EQ(SaveEncoding::parseTimeString(stored, TimeString::kNoTime), read);
    }
}

// Only exact halves go to the even side: 2.5 gives 2 and 3.5 gives 4, but 2.5001 gives 3. Results
// outside int stop at its ends, so 2147483647.5, whose even neighbour is 2147483648, gives
// INT_MAX. NaN gives 0.
TEST(SaveEncodingTest, RoundingSendsHalvesToTheEvenNeighbour) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int> cases[] = {
        {2.5, 2},
        {3.5, 4},
        {0.5, 0},
        {1.5, 2},
        {12.5, 12},
        {13.5, 14},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {2.5001, 3},
        {-0.4, 0},
        {1e20, INT_MAX},
        {-1e20, INT_MIN},
        {2147483647.5, INT_MAX},
        {-2147483648.5, INT_MIN},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {std::nan(""), 0},
    };
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(SaveEncoding::roundHalfEven(value), rounded) << value;
    }
}

// The keys are the file format: a misspelt one silently loses the player's progress.
TEST(ProgressKeysTest, KeysAreSpelledAsSaved) {
    // The expected names are typed out in full, so a change in how a key is built can't change
    // both sides. Car and level numbers sit inside the name, and a star's number comes last.
    const std::pair<std::string, const char*> cases[] = {
        {ProgressKeys::cash(), "cash"},
        {ProgressKeys::stars(), "stars"},
        {ProgressKeys::lastCarSelectPosition(), "lastcarselectposition"},
        {ProgressKeys::lastCarUsed(), "lastcarused"},
        {ProgressKeys::lastLevelUsed(), "lastlevelused"},
        {ProgressKeys::check(), "check"},
        {ProgressKeys::check1(), "check1"},
        {ProgressKeys::check2(), "check2"},
        {ProgressKeys::count(), "count"},
        {ProgressKeys::carSpeed(3), "car3speed"},
        {ProgressKeys::carAcceleration(0), "car0acceleration"},
        {ProgressKeys::carTraction(7), "car7traction"},
        {ProgressKeys::carDamage(1), "car1damage"},
        {ProgressKeys::carUnlocked(0), "car0unlocked"},
        {ProgressKeys::carEngineLevel(2), "car2enginelevel"},
        {ProgressKeys::carHandlingLevel(4), "car4handlinglevel"},
        {ProgressKeys::carTractionLevel(5), "car5tractionlevel"},
        {ProgressKeys::carDamageLevel(6), "car6damagelevel"},
        {ProgressKeys::levelBestLapTime(10), "level10best_lap_time"},
        {ProgressKeys::levelBestTrackTime(0), "level0best_track_time"},
        {ProgressKeys::levelUnlocked(15), "level15unlocked"},
        {ProgressKeys::levelBestDriftScore(9), "level9best_drift_score"},
        {ProgressKeys::levelStar(12, 2), "level12star2"},
        {ProgressKeys::levelStar(0, 3), "level0star3"},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(PassingDataTest, ARunStartsWithTrackOneAndNoTimes) {
    // These statics outlive a test. Starting from values that differ from the defaults proves that
    // the reset does the work, and that the checks don't pass on untouched state.
    passingData::currentcarTopSpeed = 9;
    passingData::currentcarMaxDamage = 9;
    passingData::car_index = 5;
    passingData::currentLevel = 12;
    passingData::Cash = 42;
    passingData::Stars = 4;
    passingData::lastusedCar = 2;
    passingData::lapstodo = 5;
    passingData::best_lap_time = "00:41:99";
    passingData::best_track_time = "02:00:00";
    passingData::best_drift_score = 300;
    passingData::currentlevelstar2 = true;
    passingData::scoretobeat3 = "0:50:00";

    passingData::resetForTests();

    for (float figure : {passingData::currentcarTopSpeed, passingData::currentcarHandling,
                         passingData::currentcarTraction, passingData::currentcarDamage,
                         passingData::currentcarMaxSpeed, passingData::currentcarMaxHandling,
                         passingData::currentcarMaxTraction, passingData::currentcarMaxDamage}) {
        EXPECT_EQ(figure, 0.0f);
    }
    EXPECT_EQ(passingData::Cash, 0);
    for (int32_t number : {passingData::car_index, passingData::Stars, passingData::lastusedCar,
                           passingData::lastusedLevel, passingData::best_drift_score}) {
        EXPECT_EQ(number, 0);
    }
    // Level and laps don't reset to zero, so clearing everything alike would fail here.
    EXPECT_EQ(passingData::currentLevel, 1);
    EXPECT_EQ(passingData::lapstodo, 3);
    for (const std::string& time :
         {passingData::best_lap_time, passingData::best_track_time, passingData::scoretobeat1,
          passingData::scoretobeat2, passingData::scoretobeat3}) {
        EXPECT_EQ(time, "00:00:00");
    }
    EXPECT_FALSE(passingData::currentlevelstar1);
    EXPECT_FALSE(passingData::currentlevelstar2);
    EXPECT_FALSE(passingData::currentlevelstar3);
}

// Cash reads every text the game has written (float texts of older saves among them)
// into whole dollars, and writes whole decimal dollars.
TEST(CashAmountTest, ReadsEveryStoredFormIntoWholeDollars) {
    struct Case {
        const char* text;
        int64_t dollars;
    };
    // 9007199254740993 is 2^53 + 1, which a double can't hold; going through one would give a
    // dollar less. Exponent forms are read too, fractions are dropped (2.5 gives 2), and 1e300,
    // too large for int64_t, gives the fallback.
    const Case cases[] = {
        {"15000", 15000},
        {"3000", 3000},
        {"1e+07", 10000000},
        {"1.677722e+07", 16777220},
        {"268436448", 268436448},
        {"2.5", 2},
        {"-2000", -2000},
        {"9007199254740993", 9007199254740993},
        {"", 77},
        {"cash", 77},
        {"inf", 77},
        {"nan", 77},
        {"1e300", 77},
        {"12 ", 77},
    };
    for (const Case& c : cases) EXPECT_EQ(CashAmount::parse(c.text, 77), c.dollars) << c.text;
    // Near 2^28 floats are 32 apart, so this sum as a float would be 268436448. The exact last
    // digits show that the text comes from the integer.
    EXPECT_EQ(CashAmount::text(268436456), "268436456");
    EXPECT_EQ(SaveEncoding::parseFloat(CashAmount::text(24000), 0), 24000.0f)
        << "older readers read it too";
}

// A sum past either end stays at that end, as signed overflow is undefined in C++. The first case
// is an ordinary sum that a float would have rounded.
TEST(CashAmountTest, SumsStopAtTheEndsOfTheRange) {
    EXPECT_EQ(CashAmount::plus(268435456, 1000), 268436456);
    EXPECT_EQ(CashAmount::plus(INT64_MAX - 1, 5), INT64_MAX);
    EXPECT_EQ(CashAmount::plus(INT64_MIN + 1, -5), INT64_MIN);
}

}  // namespace
