#include "platform/components/amounts.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Zentrax2 {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Checks that the grouping marks in `body` (digits and marks only) split the
// digits into a first group of 1-3 digits and further groups of exactly 3.
bool validGroups(std::string_view body, char mark) {
    std::size_t run = 0;
    bool first = true;
    for (char c : body) {
        if (c == mark) {
            // A mark with no digits before it, such as a leading mark or two marks in a row,
            // fails. So does a first group over three digits or a later group that is not three:
            // "1,234,567" passes, "1234,567" fails.
            if (run == 0 || (first && run > 3) || (!first && run != 3)) return false;
            first = false;
            run = 0;
        } else {
            ++run;
        }
    }
    // With no mark at all, any run of digits is fine; otherwise the group after the last mark must
    // also be exactly three, so "12,34" fails here.
    return first ? true : run == 3;
}

}  // namespace

std::optional<Decimal> parseDecimal(std::string_view text) {
    std::string_view s = trimBlanks(text);
    Decimal d;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        d.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Split off the exponent.
    int exponent = 0;
    // Only the first 'e' or 'E' splits the text; a second one lands in the exponent text and fails
    // the digit check. At most four exponent digits keep the sum well inside int.
    if (auto e = s.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view ex = s.substr(e + 1);
        s = s.substr(0, e);
        bool negExp = false;
        if (!ex.empty() && (ex.front() == '-' || ex.front() == '+')) {
            negExp = ex.front() == '-';
            ex.remove_prefix(1);
        }
        if (ex.empty() || ex.size() > 4) return std::nullopt;
        for (char c : ex) {
            if (!isDigit(c)) return std::nullopt;
            exponent = exponent * 10 + (c - '0');
        }
        if (negExp) exponent = -exponent;
    }
    std::size_t commas = 0, points = 0, digitCount = 0;
    for (char c : s) {
        if (c == ',') ++commas;
        else if (c == '.') ++points;
        else if (isDigit(c)) ++digitCount;
        else return std::nullopt;
    }
    // A blank text, or one of signs and separators only such as "-" or ".", has no digits and is
    // no number.
    if (digitCount == 0) return std::nullopt;

    char decimalMark = 0, groupMark = 0;
    if (commas && points) {
        // The later kind is the decimal mark: in "1.234,5" the last of ",." is the comma. That
        // mark must occur once, so "1.234,5,6" is refused.
        decimalMark = s.find_last_of(",.") == s.rfind(',') ? ',' : '.';
        groupMark = decimalMark == ',' ? '.' : ',';
        if ((decimalMark == ',' ? commas : points) != 1) return std::nullopt;
    } else if (commas + points == 1) {
        decimalMark = commas ? ',' : '.';
    } else if (commas + points > 1) {
        groupMark = commas ? ',' : '.';
    }

    std::string_view intPart = s, fracPart;
    if (decimalMark) {
        auto at = s.find(decimalMark);
        intPart = s.substr(0, at);
        fracPart = s.substr(at + 1);
    }
    if (groupMark) {
        if (fracPart.find(groupMark) != std::string_view::npos) return std::nullopt;
        if (!validGroups(intPart, groupMark)) return std::nullopt;
    }
    // Example "1.234,50": intPart "1.234" and fracPart "50" give the digits "123450" with exponent
    // -2, and the trailing-zero loop then leaves "12345" with exponent -1.
    std::string all;
    for (char c : intPart)
        if (isDigit(c)) all += c;
    all += fracPart;
    exponent -= static_cast<int>(fracPart.size());
    std::size_t nz = all.find_first_not_of('0');
    d.digits = nz == std::string::npos ? std::string() : all.substr(nz);
    // Trailing zeros move into the exponent, which keeps the digits short.
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++exponent;
    }
    // A text of zeros such as "-0,00" leaves no digits, so it becomes plain zero: exponent 0 and
    // not negative.
    d.exponent = d.digits.empty() ? 0 : exponent;
    if (d.digits.empty()) d.negative = false;
    return d;
}

std::optional<int64_t> scaleHalfEven(const Decimal& d, int decimals) {
    if (d.digits.empty()) return 0;
    // Example: 1234.5 is digits "12345" with exponent -1. At decimals 2 the shift is 1, giving
    // 123450; at decimals 0 the shift is -1, so one digit is dropped.
    const int shift = d.exponent + decimals;  // value * 10^decimals = digits * 10^shift
    std::string whole = d.digits;
    bool roundUp = false;
    if (shift >= 0) {
        // Nineteen digits is the most an int64 can hold; the exact bound is checked once the
        // magnitude is built.
        if (whole.size() + static_cast<std::size_t>(shift) > 19) return std::nullopt;
        whole.append(static_cast<std::size_t>(shift), '0');
    } else {
        const std::size_t cut = static_cast<std::size_t>(-shift);
        std::string dropped;
        // When every digit is dropped, zeros are added on the left so the first dropped character
        // is the digit right after the cut. For 0.05 (digits "5", exponent -2) at decimals 0,
        // dropped is "05", so no rounding up.
        if (cut >= whole.size()) {
            dropped = std::string(cut - whole.size(), '0') + whole;
            whole.clear();
        } else {
            dropped = whole.substr(whole.size() - cut);
            whole.resize(whole.size() - cut);
        }
        // Half-even on the dropped digits (the digits carry no trailing zeros).
        const char first = dropped.front();
        const bool restNonZero = dropped.find_first_not_of('0', 1) != std::string::npos;
        // An empty whole counts as the even zero, so 0.5 rounds to 0, while 1.5 (whole "1",
        // dropped "5") rounds up to 2.
        const bool lastEven = whole.empty() || ((whole.back() - '0') % 2 == 0);
        roundUp = first > '5' || (first == '5' && (restNonZero || !lastEven));
    }
    if (whole.size() > 19) return std::nullopt;
    uint64_t magnitude = 0;
    for (char c : whole) {
        // Checked before each step so that magnitude * 10 + 9 cannot wrap in uint64.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - 9) / 10) return std::nullopt;
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    }
    if (roundUp) ++magnitude;
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (d.negative) {
        // The negative range reaches one further than the positive: a magnitude of limit + 1 maps
        // to int64 min, which negating a positive int64 could not produce.
        if (magnitude > limit + 1) return std::nullopt;
        return magnitude == limit + 1 ? std::numeric_limits<int64_t>::min()
                                      : -static_cast<int64_t>(magnitude);
    }
    if (magnitude > limit) return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

double toDouble(const Decimal& d) {
    if (d.digits.empty()) return 0.0;
    // Rebuilds a text such as "-12345e-1", with no decimal mark to depend on, for std::from_chars,
    // which ignores the locale and rounds to the nearest double.
    std::string text = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero.
        const bool large = d.exponent > 0;
        v = large ? std::numeric_limits<double>::infinity() : 0.0;
        if (d.negative) v = -v;
    }
    return v;
}

}  // namespace Zentrax2
