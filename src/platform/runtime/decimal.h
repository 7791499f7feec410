#pragma once
// Internal: numbers as decimal digit strings, so that texts are written and
// rounded on their decimal form (the way the language shows them) rather than
// on the binary value. Not part of the runtime's public interface.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vbrt::detail {

// value = (negative ? -1 : 1) * 0.d1 d2 ... dn * 10^pointPos; digits has no leading
// or trailing zeros, and is empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;

    bool isZero() const { return digits.empty(); }
    // Digits before the point ("" for a value below 1) and exactly `count` digits after it.
    std::string integerDigits() const;
    std::string fractionDigits(int count) const;
};

enum class Tie { HalfEven, HalfAway };

Decimal decimalOf(double v, int significantDigits);
Decimal decimalOfTicks(int64_t ticks);           // Currency ticks, four implied decimals
Decimal roundDecimal(const Decimal& d, int decimals, Tie tie);

// The regional number grammar: blanks, sign, digits with at most one `sep`,
// optional exponent, blanks. Returns the value as an ASCII text for from_chars
// ("." as point), or nothing when the text is no number.
std::optional<std::string> normaliseNumber(std::string_view s, std::string_view sep);

// The decimal form of a text that normaliseNumber accepted (exact, no rounding).
Decimal decimalOfText(std::string_view normalised);

// Plain digits of a Decimal with '.' (no exponent); "0" for zero.
std::string plainText(const Decimal& d, std::string_view sep);

}  // namespace vbrt::detail
