/*
 * Holds numbers as decimal digit strings with a point position, so that a double, a Currency tick
 * count or a regional number text can be rounded and written digit by digit. decimalOf,
 * decimalOfTicks and decimalOfText each build a Decimal and pass it through strip. strip keeps the
 * digits free of leading and trailing zeros, and roundDecimal and plainText rely on that form.
 */
#include "platform/runtime/decimal.h"

#include <charconv>
#include <cstdlib>

namespace vbrt::detail {

namespace {
// Each leading zero removed moves the point one place left. An all-zero string becomes the
// canonical zero, which is never negative. Trailing zeros are dropped without changing the value.
void strip(Decimal& d) {
    std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.pointPos = 0;
        d.negative = false;
        return;
    }
    d.digits.erase(0, first);
    d.pointPos -= static_cast<int>(first);
    std::size_t last = d.digits.find_last_not_of('0');
    d.digits.erase(last + 1);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string Decimal::integerDigits() const {
    // Places beyond the stored digits are zeros: digits "12" with pointPos 4 gives "1200".
    if (pointPos <= 0) return {};
    std::string out = digits.substr(0, std::min<std::size_t>(digits.size(), pointPos));
    if (static_cast<int>(out.size()) < pointPos) out.append(pointPos - out.size(), '0');
    return out;
}

std::string Decimal::fractionDigits(int count) const {
    std::string out;
    out.reserve(count);
    // Places before the first stored digit are zeros: digits "5" with pointPos -1 (0.05) and count
    // 3 gives "050".
    for (int i = 0; i < count; ++i) {
        int idx = pointPos + i;  // index into digits of the (i+1)-th fraction digit
        out += (idx >= 0 && idx < static_cast<int>(digits.size())) ? digits[idx] : '0';
    }
    return out;
}

Decimal decimalOf(double v, int significantDigits) {
    Decimal d;
    // Zero and NaN (v != v) give the empty Decimal.
    if (v == 0 || v != v) return d;
    char buf[64];
    // Scientific form with significantDigits digits in all, one of them before the point; one byte
    // of buf is kept for the terminator. 123.4 with 4 digits is "1.234e+02", so digits "1234" and
    // pointPos 3.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, significantDigits - 1);
    *res.ptr = '\0';
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (isDigit(*p)) d.digits += *p;
    int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    d.pointPos = exp + 1;
    strip(d);
    return d;
}

Decimal decimalOfTicks(int64_t ticks) {
    Decimal d;
    d.negative = ticks < 0;
    // The magnitude is negated in unsigned arithmetic, so the most negative tick count has one
    // too. There are four implied decimals: 12345 ticks give digits "12345" with pointPos 1, that
    // is 1.2345.
    uint64_t mag = d.negative ? ~static_cast<uint64_t>(ticks) + 1 : static_cast<uint64_t>(ticks);
    d.digits = std::to_string(mag);
    d.pointPos = static_cast<int>(d.digits.size()) - 4;
    strip(d);
    return d;
}

Decimal roundDecimal(const Decimal& d, int decimals, Tie tie) {
    int keep = d.pointPos + decimals;  // digits kept
    if (keep >= static_cast<int>(d.digits.size())) return d;
    Decimal r = d;
    // A negative keep means every kept place is zero and the dropped part is below half of the
    // last one, so the result is zero.
    if (keep < 0) return Decimal{};
    char first = d.digits[keep];
    bool up;
    // Only the first dropped digit decides, and a lone 5 is the tie: HalfAway rounds it up,
    // HalfEven rounds toward an even last kept digit.
    if (first > '5') {
        up = true;
    } else if (first < '5') {
        up = false;
    } else if (keep + 1 < static_cast<int>(d.digits.size())) {
        up = true;  // more non-zero digits follow (digits carry no trailing zeros)
    } else if (tie == Tie::HalfAway) {
        up = true;
    } else {
        char prev = keep > 0 ? d.digits[keep - 1] : '0';
        up = (prev - '0') % 2 == 1;
    }
    r.digits.resize(keep);
    // A carry turns trailing 9s into 0s. 19.95 to one decimal keeps "199", and the tie after an
    // odd 9 rounds up to "200", which strip makes 20. A carry past the first digit adds a leading
    // 1 and moves the point.
    if (up) {
        int i = keep - 1;
        while (i >= 0 && r.digits[i] == '9') r.digits[i--] = '0';
        if (i >= 0) {
            ++r.digits[i];
        } else {
            r.digits.insert(r.digits.begin(), '1');
            ++r.pointPos;
        }
    }
    strip(r);
    // A value that rounds to zero loses its sign.
    if (r.isZero()) r.negative = false;
    else r.negative = d.negative;
    return r;
}

// Blanks and tabs are trimmed and a leading "+" is dropped. The output uses "." for the point and
// "e" for the exponent.
std::optional<std::string> normaliseNumber(std::string_view s, std::string_view sep) {
    std::size_t i = 0, n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    while (n > i && isBlank(s[n - 1])) --n;
    std::string out;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out += '-';
        ++i;
    }
    bool digits = false, point = false;
    // sep may be several characters, and only its first occurrence is taken as the point. At least
    // one digit is needed: with sep ",", "," alone is no number but ",5" gives ".5". An "e" needs
    // an exponent digit, and anything left after the number refuses the whole text.
    while (i < n) {
        if (isDigit(s[i])) {
            out += s[i++];
            digits = true;
        } else if (!point && !sep.empty() && s.substr(i, sep.size()) == sep) {
            out += '.';
            point = true;
            i += sep.size();
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) out += s[i++];
        bool expDigits = false;
        while (i < n && isDigit(s[i])) {
            out += s[i++];
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    return out;
}

Decimal decimalOfText(std::string_view t) {
    Decimal d;
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') {
        d.negative = true;
        ++i;
    }
    int before = 0;
    bool point = false;
    for (; i < t.size() && t[i] != 'e'; ++i) {
        if (t[i] == '.') {
            point = true;
            continue;
        }
        d.digits += t[i];
        if (!point) ++before;
    }
    long exp = 0;
    if (i < t.size() && t[i] == 'e') {
        exp = std::strtol(std::string(t.substr(i + 1)).c_str(), nullptr, 10);
        // The exponent is clamped so that pointPos stays within int.
        if (exp > 100000) exp = 100000;
        if (exp < -100000) exp = -100000;
    }
    // before counts the integer digits, so "12.5e1" gives digits "125" and pointPos 2+1 = 3, that
    // is 125.
    d.pointPos = before + static_cast<int>(exp);
    strip(d);
    return d;
}

std::string plainText(const Decimal& d, std::string_view sep) {
    if (d.isZero()) return "0";
    std::string out = d.negative ? "-" : "";
    std::string intPart = d.integerDigits();
    out += intPart.empty() ? "0" : intPart;
    // There are as many fraction digits as are stored after the point, and more when pointPos is
    // negative. Digits "5" with pointPos -1 give "0", then sep, then "05".
    int fraction = static_cast<int>(d.digits.size()) - d.pointPos;
    if (fraction > 0) {
        out += sep;
        out += d.fractionDigits(fraction);
    }
    return out;
}

}  // namespace vbrt::detail
