#pragma once
// Numbers as the original language computes them. Every conversion between
// integers, floats and text in the game goes through here.

#include <optional>
#include <string>
#include <string_view>

namespace core {

class Num {
public:
    // `/` of the original: always floating-point division.
    static double div(double a, double b) { return a / b; }
    // Conversion to an integer truncates toward zero. NaN gives 0; values
    // beyond the 32-bit range saturate.
    static int toInt(double x);
    // Rounding: floor(x + 0.5), so halves go up (-2.5 rounds to -2).
    static int round(double x);
    static int floor(double x);
    static int ceil(double x);
    // Remainder of the original's `%` on floats (sign of the dividend).
    static double fmod(double a, double b);
    // Integer text: an optional sign followed by decimal digits, read up to
    // the first non-digit, the value cut to 32 bits as the original's parser
    // does ("4294967297" gives 1). No digits: nothing.
    static std::optional<int> parseInt(std::string_view text);
    // Float text: the longest leading decimal number; NaN when there is none.
    static double parseFloat(std::string_view text);
    // Text of a float: a whole number prints without a fraction (5.0 gives
    // "5"), others with up to 15 significant digits; never locale-dependent.
    static std::string toString(double x);
    static std::string toString(int x);
};

}  // namespace core
