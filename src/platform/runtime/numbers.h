#pragma once
// Numbers as the language treats them: the fixed-point amount type, the
// number <-> text conversions (the locale-free "numeric value" and the
// regional ones), rounding to whole numbers with halves to even, and
// arithmetic that raises the language's errors instead of wrapping or
// producing infinities.
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vbrt {

// An amount: a signed 64-bit count of ten-thousandths. Sums and differences
// are exact; anything out of range raises the overflow error (6).
class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromTicks(int64_t ticks) { return Currency(ticks); }
    static Currency fromWhole(int64_t whole);            // overflow -> 6
    static Currency fromDouble(double value);            // nearest 0.0001, halves to even; -> 6

    constexpr int64_t ticks() const { return ticks_; }
    double toDouble() const;

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const;                // exact product rounded half-even to 0.0001
    Currency operator-() const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency abs() const;
    Currency round(int decimals) const;                  // 0..4 decimals, halves to even

    friend constexpr auto operator<=>(const Currency&, const Currency&) = default;
    friend constexpr bool operator==(const Currency&, const Currency&) = default;

    static constexpr Currency max() { return Currency(INT64_MAX); }
    static constexpr Currency min() { return Currency(INT64_MIN); }

private:
    constexpr explicit Currency(int64_t t) : ticks_(t) {}
    int64_t ticks_ = 0;
};

// Test output: the amount's plain text with a point.
std::ostream& operator<<(std::ostream& os, Currency c);

// The numeric value of a text: blanks skipped, an optional sign, digits and
// one "." read up to the first other character; the locale is never looked at.
// "12,5" -> 12; a text without a leading number -> 0.
double val(std::string_view s);

// A number written with "." as decimal point, no blank, no grouping (up to 15 digits).
std::string numberText(double v);
std::string numberText(Currency v);  // all its significant decimals, exactly

// The classic Str: a leading blank when not negative, "." as decimal point.
std::string str(double v);

// Regional plain text of a number: the locale's decimal separator, no grouping,
// no trailing zeros; Double up to 15 significant digits, Single up to 7,
// E notation for very large or small values.
std::string cstr(double v);
std::string cstr(float v);
std::string cstr(Currency v);
std::string cstr(int32_t v);
std::string cstr(int64_t v);
std::string cstr(long long v);
// A truth value as text: "-1" or "0" (the number it stands for). A template so
// that only a real bool gets here, never a pointer or a text.
template <std::same_as<bool> B>
std::string cstr(B v) {
    return v ? "-1" : "0";
}

// Nearest whole number, halves to the even one; out of range -> overflow (6).
int16_t cint(double v);
int32_t clng(double v);
int16_t checkedInt16(int64_t v);
int32_t checkedInt32(int64_t v);

// v rounded to the given decimals, halves to even (on the value's 15-digit decimal form).
double roundHalfEven(double v, int decimals = 0);

// The text reads as a number in the current locale: surrounding blanks, a sign,
// digits with at most one regional decimal separator, an optional exponent.
// "" is not a number.
bool isNumeric(std::string_view s);

// Regional text to number: "" or a non-number -> type mismatch (13), out of range -> 6.
double cdbl(std::string_view s);
Currency ccur(std::string_view s);
inline double cdbl(const std::string& s) { return cdbl(std::string_view(s)); }
inline double cdbl(const char* s) { return cdbl(std::string_view(s ? s : "")); }
inline Currency ccur(const std::string& s) { return ccur(std::string_view(s)); }
inline Currency ccur(const char* s) { return ccur(std::string_view(s ? s : "")); }
inline Currency ccur(double v) { return Currency::fromDouble(v); }

// a / b: division by zero (11); 0 / 0 and results out of range: overflow (6).
double divide(double a, double b);
// a \ b and a Mod b: both operands first rounded to whole numbers (halves to even);
// the quotient is truncated toward zero, the remainder takes the dividend's sign.
int32_t intDiv(double a, double b);
int32_t mod(double a, double b);

// A colour value 0x00BBGGRR; parts above 255 count as 255, negative ones raise 5.
int32_t rgb(int r, int g, int b);

}  // namespace vbrt
