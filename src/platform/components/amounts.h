#pragma once
// Reading amounts and numbers typed or shown by the program. One grammar for
// every conversion of the library, so that a text the library accepts as an
// amount reads the same way as a double or a whole number.
//
// Grammar (surrounding blanks ignored): an optional sign, digits with at most
// the separators described below, an optional exponent ("E", optional sign,
// digits). "," and "." are both accepted, whatever the locale:
//   - one separator character in the text is the decimal separator
//     ("1234,5" and "1234.5" are both 1234.5);
//   - when both kinds occur, the last one is the decimal separator and the
//     other kind groups thousands ("1.234,5" and "1,234.5" are 1234.5);
//   - one kind repeated groups thousands ("1.234.567" is 1234567).
// Grouped digits must come in groups of three. Anything else is no number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zentrax2 {

// An exact decimal: value = (negative ? -1 : 1) * digits * 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; "" is zero
    int exponent = 0;
};

// The decimal a text holds; nullopt when the text is blank or no number.
std::optional<Decimal> parseDecimal(std::string_view text);

// The decimal scaled by 10^decimals and rounded to a whole number, halves to
// the even neighbour; nullopt when it does not fit in 64 bits.
std::optional<int64_t> scaleHalfEven(const Decimal& d, int decimals);

// The decimal as the nearest double (infinite when out of range).
double toDouble(const Decimal& d);

}  // namespace Zentrax2
