/*
 * Converts between doubles, 32-bit integers and decimal text, keeping no state between calls. The
 * rounding functions first reach a whole double and then pass it through toInt, so they share its
 * handling of NaN and of values out of range. The text readers scan a prefix by hand and ignore
 * what follows it.
 */
#include "core/Num.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace core {

int Num::toInt(double x) {
    if (std::isnan(x)) return 0;
    // Both limits are tested before the cast, since casting a double outside the int range is
    // undefined behaviour. Each limit is exact as a double.
    if (x >= 2147483647.0) return std::numeric_limits<int>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(x);  // C++ truncates toward zero
}

int Num::round(double x) { return toInt(std::floor(x + 0.5)); }
int Num::floor(double x) { return toInt(std::floor(x)); }
int Num::ceil(double x) { return toInt(std::ceil(x)); }
double Num::fmod(double a, double b) { return std::fmod(a, b); }

std::optional<int> Num::parseInt(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t digitsStart = i;
    // Unsigned arithmetic wraps: the value modulo 2^32, however long the text.
    std::uint32_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
        ++i;
    }
    if (i == digitsStart) return std::nullopt;
    // Negating in unsigned form stays modulo 2^32: "-4294967297" leaves 1 after the digits, which
    // becomes 4294967295 and returns as -1.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

double Num::parseFloat(std::string_view text) {
    // Longest prefix of the form [sign] digits [. digits] [e [sign] digits].
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t mantStart = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    }
    bool hasDigits = false;
    // The scan also passes a lone "." or "-.", so one digit on either side of the point is
    // required; "5." and ".5" both qualify.
    for (std::size_t k = mantStart; k < i; ++k)
        if (std::isdigit(static_cast<unsigned char>(text[k]))) hasDigits = true;
    if (!hasDigits) return std::numeric_limits<double>::quiet_NaN();
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        std::size_t expStart = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        // An exponent counts only with a digit in it: "2e+" ends before the "e" and reads as 2.
        if (j > expStart) end = j;
    }
    std::string_view num = text.substr(0, end);
    // std::from_chars takes a leading minus but refuses a plus.
    if (!num.empty() && num[0] == '+') num.remove_prefix(1);
    double value = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), value);
    // A number too large for a double, such as "1e999", also ends here as NaN.
    if (res.ec != std::errc()) return std::numeric_limits<double>::quiet_NaN();
    return value;
}

std::string Num::toString(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0, so it prints without a sign.
    if (x == 0) return "0";
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
        return std::string(buf, res.ptr);
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    // Trim trailing zeros of the fraction that %g-style output may leave.
    auto e = s.find('e');
    std::string mant = s.substr(0, e), exp = e == std::string::npos ? "" : s.substr(e);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    return mant + exp;
}

std::string Num::toString(int x) { return std::to_string(x); }

}  // namespace core
