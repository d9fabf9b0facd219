/*
 * Pins down how numbers are converted: double to int, rounding, division, and text to number and
 * back. Table rows print their input when they fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Num.h"

using core::Num;

// NaN gives 0, and values beyond an int stop at its limits instead of wrapping.
TEST(Num, ToIntTruncatesTowardZero) {
    struct Case { double in; int out; };
    const Case cases[] = {{2.9, 2}, {-2.9, -2}, {0.5, 0}, {-0.5, 0}, {7.0, 7},
                          {std::nan(""), 0}, {1e20, 2147483647}, {-1e20, -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(Num::toInt(c.in), c.out) << c.in;
}

// Halves go up, not away from zero: -2.5 + 0.5 is -2.0, whose floor is -2, where std::round gives
// -3.
TEST(Num, RoundIsFloorOfXPlusHalf) {
    struct Case { double in; int out; };
    const Case cases[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {0.49999, 0}, {12.5, 13}, {-0.5, 0}};
    for (const auto& c : cases) EXPECT_EQ(Num::round(c.in), c.out) << c.in;
    EXPECT_EQ(Num::floor(-1.5), -2);
    EXPECT_EQ(Num::ceil(-1.5), -1);
}

// Both arguments are ints, for which plain int division would give 3 and -3.
TEST(Num, DivisionIsAlwaysFloating) {
    EXPECT_DOUBLE_EQ(Num::div(7, 2), 3.5);
    EXPECT_DOUBLE_EQ(Num::div(-7, 2), -3.5);
}

// No digits means no value rather than 0, and a leading space is not skipped. "0x1A" stops at the
// x, which leaves 0.
TEST(Num, ParseIntReadsSignAndLeadingDigitsOnly) {
    struct Case { const char* in; std::optional<int> out; };
    const Case cases[] = {{"42", 42},   {"-17", -17}, {"+8", 8},        {"12abc", 12},
                          {"abc", {}},  {"", {}},     {"-", {}},        {" 5", {}},
                          {"0x1A", 0},  {"3.9", 3}};
    for (const auto& c : cases) EXPECT_EQ(Num::parseInt(c.in), c.out) << c.in;
}

// Like the original's integer parser, the value is cut to 32 bits (text sort
// keys rely on it), never saturated.
TEST(Num, ParseIntTruncatesTo32Bits) {
    // 4294967297 is 2^32 + 1, so 1 is left; 99999999999 less 23 times 2^32 is 1215752191. The last
    // row is 2^64 + 1, so the cut must hold beyond 64 bits too.
    struct Case { const char* in; int out; };
    const Case cases[] = {{"2147483647", 2147483647},  {"2147483648", -2147483647 - 1}, {"4294967297", 1},
                          {"-2147483649", 2147483647}, {"-4294967296", 0},             {"99999999999", 1215752191},
                          {"18446744073709551617x", 1}};
    for (const auto& c : cases) EXPECT_EQ(Num::parseInt(c.in), c.out) << c.in;
}

// An exponent mark without digits is left out. Text without a number gives NaN, which equals
// nothing and so needs isnan.
TEST(Num, ParseFloatReadsTheLongestNumber) {
    EXPECT_DOUBLE_EQ(Num::parseFloat("3.25xyz"), 3.25);
    EXPECT_DOUBLE_EQ(Num::parseFloat("-1e3"), -1000);
    EXPECT_DOUBLE_EQ(Num::parseFloat("2e"), 2);
    EXPECT_DOUBLE_EQ(Num::parseFloat(".5"), 0.5);
    EXPECT_TRUE(std::isnan(Num::parseFloat("x1")));
    EXPECT_TRUE(std::isnan(Num::parseFloat("")));
}

// Fifteen significant digits hide the binary error of 0.1 + 0.2. Negative zero loses its sign.
TEST(Num, FloatTextDropsTheFractionOfWholeNumbers) {
    struct Case { double in; const char* out; };
    const Case cases[] = {{5.0, "5"},       {-3.0, "-3"},          {0.1, "0.1"},
                          {1.0 / 3, "0.333333333333333"},          {2.5, "2.5"},
                          {-0.0, "0"},      {1e21, "1e+21"},       {0.1 + 0.2, "0.3"},
                          {123456.789, "123456.789"},              {std::nan(""), "NaN"},
                          {std::numeric_limits<double>::infinity(), "Infinity"}};
    for (const auto& c : cases) EXPECT_EQ(Num::toString(c.in), c.out) << c.in;
    EXPECT_EQ(Num::toString(-12), "-12");
}
