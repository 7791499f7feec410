/*
 * Implements the amount type and the number/text conversions. Currency keeps a tick count; its
 * product and rounding divide in 128 bits through roundedTicks. Double texts come from
 * numberToText, which reads the digits of a to_chars scientific form, and Currency texts come from
 * ticksToText. Texts read back go through val's own scan or through detail::normaliseNumber with
 * the current locale's separator. They end in parseNormalised (from_chars) or, for amounts, in a
 * Decimal built digit by digit.
 */
#include "platform/runtime/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

#include "platform/runtime/decimal.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/locale.h"

namespace vbrt {

using detail::Decimal;

namespace {
// 2^63 as an exact double; INT64_MAX itself rounds to this value, so the range check uses a strict
// "<".
constexpr double kTwo63 = 9223372036854775808.0;

// Division with halves to even. 25000/10000 gives q=2 with twice equal to the divisor; q is even,
// so it stays 2. 35000 gives 3, which becomes 4, and -35000 becomes -4, because the step follows
// the numerator's sign after the truncating division.
int64_t roundedTicks(__int128 numerator, int64_t divisor) {
    __int128 q = numerator / divisor;
    __int128 r = numerator % divisor;
    __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > divisor || (twice == divisor && (q % 2 != 0))) q += (numerator < 0) ? -1 : 1;
    if (q > INT64_MAX || q < INT64_MIN) raise(err::Overflow);
    return static_cast<int64_t>(q);
}

// Text of a binary floating-point number with `sig` significant digits and
// E notation from 10^eAbove on and below 10^-4. Numbers are shown in every
// cell of every grid, so the text is written straight from the digits the
// shortest conversion gives, without a decimal form in between.
std::string numberToText(double v, int sig, int eAbove, std::string_view sep) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
    if (v == 0) return "0";
    // A whole number of at most `sig` digits is its own text.
    static constexpr double kPotencias[] = {1,   1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                            1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
    // 123 with sig 15 returns "123". The condition sig <= eAbove keeps this shortcut from writing
    // a number the general path would put in E notation.
    if (sig > 0 && sig <= 16 && std::fabs(v) < kPotencias[sig] && v == std::trunc(v) && sig <= eAbove)
        return std::to_string(static_cast<int64_t>(v));
    char buf[64];
    // sig-1 fraction digits give exactly sig significant digits, rounded by to_chars. 0.1+0.2 with
    // sig 15 gives "3.00000000000000e-01", which becomes digits "3" and exp -1.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, sig - 1);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[40];
    int n = 0;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && n < int(sizeof digits)) digits[n++] = *p;
    int exp = 0;
    if (p < res.ptr) {
        ++p;
        if (p < res.ptr && *p == '+') ++p;
        std::from_chars(p, res.ptr, exp);
    }
    while (n > 0 && digits[n - 1] == '0') --n;
    if (n == 0) return "0";
    std::string out;
    out.reserve(n + 8 + sep.size() + (exp < 0 ? -exp : exp > 0 ? exp : 0));
    if (negative) out += '-';
    // 1.5e20 with eAbove 15 gives "1.5E+20"; 1e-5 gives "1E-05", since the exponent has at least
    // two digits.
    if (exp >= eAbove || exp < -4) {
        out += digits[0];
        if (n > 1) {
            out += sep;
            out.append(digits + 1, n - 1);
        }
        out += exp < 0 ? "E-" : "E+";
        const int a = exp < 0 ? -exp : exp;
        if (a < 10) out += '0';
        out += std::to_string(a);
        return out;
    }
    // 1234.5 gives digits "12345", exp 3 and point 4, so "1234.5". The 0.3 case gives point 0, so
    // "0" + sep + "3".
    const int point = exp + 1;  // digits before the point
    if (point <= 0) {
        out += '0';
        out += sep;
        out.append(-point, '0');
        out.append(digits, n);
    } else if (point >= n) {
        out.append(digits, n);
        out.append(point - n, '0');
    } else {
        out.append(digits, point);
        out += sep;
        out.append(digits + point, n - point);
    }
    return out;
}

// Text of Currency ticks (four implied decimals), trailing zeros of the
// decimals left out.
std::string ticksToText(int64_t ticks, std::string_view sep) {
    if (ticks == 0) return "0";
    const bool negative = ticks < 0;
    // The magnitude is computed in unsigned two's complement, so INT64_MIN does not overflow.
    const uint64_t mag = negative ? ~static_cast<uint64_t>(ticks) + 1 : static_cast<uint64_t>(ticks);
    std::string out = negative ? "-" : "";
    out += std::to_string(mag / 10000);
    uint64_t decimals = mag % 10000;
    if (decimals == 0) return out;
    char d[4];
    // Writes the four decimals with leading zeros. Ticks 10500 give "0500", trimmed to "05", so
    // "1.05". The trim loop stops because decimals is nonzero.
    for (int i = 3; i >= 0; --i, decimals /= 10) d[i] = char('0' + decimals % 10);
    int n = 4;
    while (d[n - 1] == '0') --n;
    out += sep;
    out.append(d, n);
    return out;
}

double parseNormalised(const std::string& t) {
    double v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; only a magnitude too large overflows.
        Decimal d = detail::decimalOfText(t);
        if (d.pointPos <= 0) return 0.0;
        raise(err::Overflow);
    }
    // Any other parse failure is a type mismatch.
    if (res.ec != std::errc()) raise(err::TypeMismatch);
    return v;
}
}  // namespace

// ---------- Currency ----------

Currency Currency::fromWhole(int64_t whole) {
    __int128 t = static_cast<__int128>(whole) * kScale;
    if (t > INT64_MAX || t < INT64_MIN) raise(err::Overflow);
    return Currency(static_cast<int64_t>(t));
}

Currency Currency::fromDouble(double value) {
    // The test is negated so that NaN also fails and raises overflow.
    double x = std::nearbyint(value * kScale);  // default rounding mode: halves to even
    if (!(x >= -kTwo63 && x < kTwo63)) raise(err::Overflow);
    return Currency(static_cast<int64_t>(x));
}

double Currency::toDouble() const { return static_cast<double>(ticks_) / kScale; }

Currency Currency::operator+(Currency o) const {
    int64_t r;
    if (__builtin_add_overflow(ticks_, o.ticks_, &r)) raise(err::Overflow);
    return Currency(r);
}

Currency Currency::operator-(Currency o) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, o.ticks_, &r)) raise(err::Overflow);
    return Currency(r);
}

Currency Currency::operator*(Currency o) const {
    // The product of two tick counts carries kScale twice, so it is divided once. For 1.5*1.5:
    // 15000*15000 = 225000000, divided by 10000 gives 22500, which is 2.25.
    return Currency(roundedTicks(static_cast<__int128>(ticks_) * o.ticks_, kScale));
}

Currency Currency::operator-() const {
    // INT64_MIN has no positive counterpart.
    if (ticks_ == INT64_MIN) raise(err::Overflow);
    return Currency(-ticks_);
}

Currency Currency::abs() const { return ticks_ < 0 ? -*this : *this; }

Currency Currency::round(int decimals) const {
    if (decimals < 0) raise(err::InvalidCall);
    if (decimals >= 4) return *this;
    int64_t unit = 1;
    // unit is 10^(4-decimals). With 2 decimals, 12350 ticks (1.235) divide to 123.5, which rounds
    // to 124, giving 12400 (1.24).
    for (int i = decimals; i < 4; ++i) unit *= 10;
    __int128 q = static_cast<__int128>(roundedTicks(ticks_, unit)) * unit;
    // Rounding up near the ends of the range can leave int64.
    if (q > INT64_MAX || q < INT64_MIN) raise(err::Overflow);
    return Currency(static_cast<int64_t>(q));
}

std::ostream& operator<<(std::ostream& os, Currency c) {
    return os << numberText(c);
}

// ---------- texts ----------

double val(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::string t;
    // A "+" is dropped and a "-" kept. Only the first "." is read, and no exponent, so "1e3" reads
    // as 1.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') t += '-';
        ++i;
    }
    bool point = false, digits = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            t += c;
            digits = true;
        } else if (c == '.' && !point) {
            t += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    double v = parseNormalised(t);
    // -0.0 compares equal to 0, so a negative zero comes back as +0.0.
    return v == 0 ? 0.0 : v;
}

std::string numberText(double v) { return numberToText(v, 15, 15, "."); }
std::string numberText(Currency v) { return ticksToText(v.ticks(), "."); }

std::string str(double v) {
    std::string t = numberToText(v, 15, 15, ".");
    // NaN also gets the leading blank.
    return (v >= 0 || std::isnan(v)) ? " " + t : t;
}

std::string cstr(double v) { return numberToText(v, 15, 15, currentLocale().decimalText()); }
// The float is widened to double and cut to 7 significant digits, so its binary tail does not
// show.
std::string cstr(float v) { return numberToText(v, 7, 7, currentLocale().decimalText()); }
std::string cstr(Currency v) { return ticksToText(v.ticks(), currentLocale().decimalText()); }
std::string cstr(int32_t v) { return std::to_string(v); }
std::string cstr(int64_t v) { return std::to_string(v); }
std::string cstr(long long v) { return std::to_string(v); }

// ---------- whole numbers ----------

int16_t cint(double v) {
    // In the default rounding mode halves go to even: 2.5 gives 2 and 3.5 gives 4. The negated
    // test also sends NaN to overflow.
    double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0)) raise(err::Overflow);
    return static_cast<int16_t>(r);
}

int32_t clng(double v) {
    double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) raise(err::Overflow);
    return static_cast<int32_t>(r);
}

int16_t checkedInt16(int64_t v) {
    if (v < INT16_MIN || v > INT16_MAX) raise(err::Overflow);
    return static_cast<int16_t>(v);
}

int32_t checkedInt32(int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) raise(err::Overflow);
    return static_cast<int32_t>(v);
}

double roundHalfEven(double v, int decimals) {
    if (decimals < 0) raise(err::InvalidCall);
    if (!std::isfinite(v)) return v;
    // The value is rounded on its 15-digit decimal form, then read back from plain "." text
    // through parseNormalised.
    Decimal d = detail::roundDecimal(detail::decimalOf(v, 15), decimals, detail::Tie::HalfEven);
    return parseNormalised(detail::plainText(d, "."));
}

// ---------- regional conversions ----------

bool isNumeric(std::string_view s) {
    return detail::normaliseNumber(s, currentLocale().decimalText()).has_value();
}

double cdbl(std::string_view s) {
    auto t = detail::normaliseNumber(s, currentLocale().decimalText());
    if (!t) raise(err::TypeMismatch);
    double v = parseNormalised(*t);
    return v == 0 ? 0.0 : v;
}

Currency ccur(std::string_view s) {
    auto t = detail::normaliseNumber(s, currentLocale().decimalText());
    if (!t) raise(err::TypeMismatch);
    // The text is rounded half-even to four decimals before the ticks are built.
    Decimal d = detail::roundDecimal(detail::decimalOfText(*t), 4, detail::Tie::HalfEven);
    if (d.isZero()) return Currency();
    if (d.pointPos > 15) raise(err::Overflow);
    // Integer digits followed by four fraction digits form the tick count. 12.3457 gives 123457.
    std::string digits = d.integerDigits() + d.fractionDigits(4);
    __int128 mag = 0;
    for (char c : digits) mag = mag * 10 + (c - '0');
    if (d.negative) mag = -mag;
    if (mag > INT64_MAX || mag < INT64_MIN) raise(err::Overflow);
    return Currency::fromTicks(static_cast<int64_t>(mag));
}

// ---------- arithmetic ----------

double divide(double a, double b) {
    // 0/0 and NaN/0 raise overflow; other divisions by zero raise division by zero. A finite
    // quotient that leaves the double range, such as 1e308/1e-10, also raises overflow.
    if (b == 0) raise(a == 0 || std::isnan(a) ? err::Overflow : err::DivisionByZero);
    double r = a / b;
    if (!std::isfinite(r)) raise(err::Overflow);
    return r;
}

int32_t intDiv(double a, double b) {
    int32_t x = clng(a), y = clng(b);
    if (y == 0) raise(err::DivisionByZero);
    // INT32_MIN / -1 does not fit in 32 bits.
    if (x == INT32_MIN && y == -1) raise(err::Overflow);
    return x / y;
}

int32_t mod(double a, double b) {
    int32_t x = clng(a), y = clng(b);
    if (y == 0) raise(err::DivisionByZero);
    // Any remainder by -1 is 0, and returning early avoids evaluating INT32_MIN % -1.
    if (y == -1) return 0;
    return x % y;
}

int32_t rgb(int r, int g, int b) {
    if (r < 0 || g < 0 || b < 0) raise(err::InvalidCall);
    // Red goes in the low byte, so rgb(300, 0, 16) gives 255 | 16<<16, which is 0x1000FF.
    auto part = [](int v) { return v > 255 ? 255 : v; };
    return part(r) | (part(g) << 8) | (part(b) << 16);
}

}  // namespace vbrt
