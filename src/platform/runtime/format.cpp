/*
 * Formats numbers, amounts, dates and texts by a Format-style pattern. kindOf sorts each pattern
 * into general (empty), numeric (only '0', '#' and '.') or date (date letters and no numeric
 * marks), and raises InvalidCall for anything else. The typed overloads switch on that kind.
 * Numeric patterns are parsed by numericPattern, rounded half away from zero and laid out by
 * patternText with the current locale's decimal separator. Date patterns are cut by tokenise into
 * runs of one letter and runs of literal text, and formatDate fills the letter runs from the
 * date's parts.
 */
#include "platform/runtime/format.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/runtime/decimal.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/variant.h"

namespace vbrt {

using detail::Decimal;

namespace {

enum class PatternKind { General, Numeric, Date };

bool isDateLetter(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'd': case 'm': case 'y': case 'h': case 'n': case 's': return true;
    default: return false;
    }
}

// A pattern made only of '0', '#' and '.' counts as numeric even with two points; numericPattern
// rejects those later. "dd/mm/yyyy" is a date pattern, while "#,##0" and "0.00%" raise, because
// they are neither.
PatternKind kindOf(std::string_view p) {
    if (p.empty()) return PatternKind::General;
    bool numeric = true, letters = false;
    for (char c : p) {
        if (c != '0' && c != '#' && c != '.') numeric = false;
        if (isDateLetter(c)) letters = true;
    }
    if (numeric) return PatternKind::Numeric;
    // '.' is not in the excluded set, so "hh.nn" is still a date pattern.
    if (letters && p.find_first_of("0#@&;%\\\"") == std::string_view::npos) return PatternKind::Date;
    raise(err::InvalidCall);
}

// The tie rule of Format's digit placeholders, kept in one place.
Decimal roundForPattern(const Decimal& d, int decimals) {
    return detail::roundDecimal(d, decimals, detail::Tie::HalfAway);
}

// A numeric pattern's parts: its digits before the point that always show
// ('0'), its decimals, and those of them that always show.
struct NumericPattern {
    bool point;
    int intMin, fracCount, fracMin;
};

// Only '0' counts before the point, since '#' adds no digit that must show. Example "#0.0#": point
// true, intMin 1, fracCount 2, fracMin 1 (the last '0' after the point is its first). A second '.'
// raises InvalidCall.
NumericPattern numericPattern(std::string_view p) {
    std::size_t point = p.find('.');
    if (point != std::string_view::npos && p.find('.', point + 1) != std::string_view::npos)
        raise(err::InvalidCall);
    std::string_view intPat = p.substr(0, point);
    std::string_view fracPat = point == std::string_view::npos ? std::string_view{} : p.substr(point + 1);
    NumericPattern n{point != std::string_view::npos, 0, static_cast<int>(fracPat.size()),
                     static_cast<int>(fracPat.find_last_of('0') + 1)};  // npos + 1 == 0
    for (char c : intPat) n.intMin += c == '0';
    return n;
}

// The text of a rounded number's digits as the pattern shows them.
std::string patternText(const NumericPattern& n, bool negative, std::string intDigits, std::string frac) {
    // Pads the integer digits with leading zeros up to intMin, then trims trailing zeros from the
    // decimals down to fracMin.
    if (static_cast<int>(intDigits.size()) < n.intMin) intDigits.insert(0, n.intMin - intDigits.size(), '0');
    while (static_cast<int>(frac.size()) > n.fracMin && frac.back() == '0') frac.pop_back();
    std::string out = negative ? "-" : "";
    out += intDigits;
    // The separator is written whenever the pattern has a point, even when every decimal was
    // trimmed: 3 with "#.##" gives "3." followed by nothing.
    if (n.point) {
        out += currentLocale().decimalText();
        out += frac;
    }
    return out;
}

std::string formatDecimal(const Decimal& value, std::string_view p) {
    const NumericPattern n = numericPattern(p);
    // The value is rounded to the pattern's full count of decimals before any zeros are trimmed.
    Decimal r = roundForPattern(value, n.fracCount);
    return patternText(n, r.negative, r.integerDigits(), r.fractionDigits(n.fracCount));
}

// formatDecimal of an amount's ticks (four implied decimals) for a pattern of
// at most four decimals, worked on the whole ticks; nothing when the pattern
// has more decimals.
std::optional<std::string> formatTicks(int64_t ticks, std::string_view p) {
    // Works wholly in integers, so the amount's exact ticks never pass through a double. Example:
    // ticks -12345 with "0.00" give unit 100 and scale 100, magnitude 12345 and q 123 (the
    // remainder 45 doubled is 90, below 100). That leaves frac "23" and integer "1", so the result
    // is "-1.23".
    const NumericPattern n = numericPattern(p);
    if (n.fracCount > 4) return std::nullopt;
    uint64_t unit = 1, scale = 1;
    for (int i = n.fracCount; i < 4; ++i) unit *= 10;
    for (int i = 0; i < n.fracCount; ++i) scale *= 10;
    const bool negative = ticks < 0;
    // Negation in unsigned arithmetic, so that the most negative int64 still yields its magnitude.
    const uint64_t mag = negative ? ~static_cast<uint64_t>(ticks) + 1 : static_cast<uint64_t>(ticks);
    uint64_t q = mag / unit;
    if ((mag % unit) * 2 >= unit && unit > 1) ++q;  // halves away from zero
    // The decimals are filled from the right with q's low digits; 5000 ticks with "#.##" give q 50
    // and frac "50". patternText trims that to "5", and the empty integer part makes the result
    // ".5".
    std::string frac(static_cast<std::size_t>(n.fracCount), '0');
    uint64_t f = q % scale;
    for (int i = n.fracCount - 1; i >= 0; --i, f /= 10) frac[static_cast<std::size_t>(i)] = char('0' + f % 10);
    // No minus is shown when the value rounds to zero: -40 ticks with "0.00" give q 0 and so
    // "0.00".
    return patternText(n, negative && q != 0, q / scale == 0 ? std::string() : std::to_string(q / scale),
                       std::move(frac));
}

// Either one run of a single date letter with its length, or a run of literal characters (letter
// 0).
struct Token {
    char letter;  // lower case date letter, or 0 for literal text
    int count;
    std::string literal;
};

// Runs are matched without regard to case, so "yyyy-MM-dd" becomes y×4, "-", m×2, "-", d×2.
// Consecutive literal characters join one token.
std::vector<Token> tokenise(std::string_view p) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < p.size();) {
        char c = p[i];
        if (isDateLetter(c)) {
            char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::size_t j = i;
            while (j < p.size() && std::tolower(static_cast<unsigned char>(p[j])) == l) ++j;
            tokens.push_back({l, static_cast<int>(j - i), {}});
            i = j;
        } else {
            if (tokens.empty() || tokens.back().letter != 0) tokens.push_back({0, 0, {}});
            tokens.back().literal += c;
            ++i;
        }
    }
    return tokens;
}

std::string formatDate(DateTime d, std::string_view p) {
    std::vector<Token> tokens = tokenise(p);
    const int y = year(d), mo = month(d), dd = day(d), hh = hour(d), mi = minute(d), ss = second(d);
    std::string out;
    out.reserve(p.size() + 4);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.letter == 0) {
            out += t.literal;
            continue;
        }
        auto put = [&](int v) {
            // A run of one letter shows no padding: "d" of the 5th gives "5", "dd" gives "05".
            if (t.count >= 2 && v < 10) out += '0';
            out += std::to_string(v);
        };
        // A run longer than two letters raises for every letter but 'y'. The year also raises
        // unless its run is exactly two or four letters long.
        if (t.count > 2 && t.letter != 'y') raise(err::InvalidCall);
        switch (t.letter) {
        case 'd': put(dd); break;
        case 'y':
            if (t.count == 2) put(y % 100);
            else if (t.count == 4) out += std::to_string(y);
            else raise(err::InvalidCall);
            break;
        case 'h': put(hh); break;
        case 'n': put(mi); break;
        case 's': put(ss); break;
        case 'm': {
            // Minutes right after an hour or right before seconds, month otherwise.
            auto letterAt = [&](std::size_t k) { return k < tokens.size() ? tokens[k].letter : char(1); };
            // At most one literal token may stand between: "hh:mm" and "mm:ss" show minutes,
            // "mm/dd" shows the month.
            bool minutes = (i >= 1 && letterAt(i - 1) == 'h')
                           || (i >= 2 && letterAt(i - 1) == 0 && letterAt(i - 2) == 'h')
                           || letterAt(i + 1) == 's' || (letterAt(i + 1) == 0 && letterAt(i + 2) == 's');
            put(minutes ? mi : mo);
            break;
        }
        default: break;
        }
    }
    return out;
}

}  // namespace

std::string format(double v, std::string_view pattern) {
    switch (kindOf(pattern)) {
    case PatternKind::General: return cstr(v);
    case PatternKind::Numeric: return formatDecimal(detail::decimalOf(v, 15), pattern);
    case PatternKind::Date: return formatDate(cdate(v), pattern);
    }
    return {};
}

std::string format(float v, std::string_view pattern) {
    switch (kindOf(pattern)) {
    case PatternKind::General: return cstr(v);
    case PatternKind::Numeric: return formatDecimal(detail::decimalOf(v, 7), pattern);
    case PatternKind::Date: return formatDate(cdate(static_cast<double>(v)), pattern);
    }
    return {};
}

std::string format(int32_t v, std::string_view pattern) { return format(static_cast<int64_t>(v), pattern); }

std::string format(int64_t v, std::string_view pattern) {
    switch (kindOf(pattern)) {
    case PatternKind::General: return std::to_string(v);
    case PatternKind::Numeric:
        // An integer reaches formatDecimal through its decimal text, so large values are not
        // rounded through a double.
        return formatDecimal(detail::decimalOfText(detail::normaliseNumber(std::to_string(v), ".").value()),
                             pattern);
    case PatternKind::Date: return formatDate(cdate(static_cast<double>(v)), pattern);
    }
    return {};
}

std::string format(Currency v, std::string_view pattern) {
    switch (kindOf(pattern)) {
    case PatternKind::General: return cstr(v);
    case PatternKind::Numeric:
        // Patterns of up to four decimals use the exact ticks path; longer ones fall back to the
        // amount's Decimal.
        if (auto t = formatTicks(v.ticks(), pattern)) return std::move(*t);
        return formatDecimal(detail::decimalOfTicks(v.ticks()), pattern);
    case PatternKind::Date: return formatDate(cdate(v.toDouble()), pattern);
    }
    return {};
}

std::string format(DateTime v, std::string_view pattern) {
    switch (kindOf(pattern)) {
    case PatternKind::General: return cstr(v);
    // A date with a numeric pattern formats its serial number as a double.
    case PatternKind::Numeric: return format(v.serial, pattern);
    case PatternKind::Date: return formatDate(v, pattern);
    }
    return {};
}

// With a date pattern, the text is first parsed as a date. Failing that, text that reads as a
// number in the locale's decimal form goes to formatDecimal for numeric patterns and to the double
// overload for date ones. Any other text comes back unchanged.
std::string format(std::string_view text, std::string_view pattern) {
    PatternKind kind = kindOf(pattern);
    if (kind == PatternKind::General) return std::string(text);
    if (kind == PatternKind::Date) {
        if (auto d = parseDate(text)) return formatDate(*d, pattern);
    }
    if (auto n = detail::normaliseNumber(text, currentLocale().decimalText())) {
        if (kind == PatternKind::Numeric) return formatDecimal(detail::decimalOfText(*n), pattern);
        return format(cdbl(text), pattern);
    }
    return std::string(text);
}

std::string format(const std::string& text, std::string_view pattern) {
    return format(std::string_view(text), pattern);
}

std::string format(const char* text, std::string_view pattern) {
    // A null pointer is formatted as empty text.
    return format(std::string_view(text ? text : ""), pattern);
}

// Null gives empty text whatever the pattern. Empty and Boolean with a non-empty pattern are
// formatted as numbers, True as -1, so "0" turns True into "-1".
std::string format(const Variant& v, std::string_view pattern) {
    switch (v.type()) {
    case Variant::Type::Null: return {};
    case Variant::Type::Empty: return pattern.empty() ? std::string() : format(int64_t{0}, pattern);
    case Variant::Type::Boolean: return pattern.empty() ? cstr(v) : format(int64_t{v.asBool() ? -1 : 0}, pattern);
    case Variant::Type::Byte:
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::LongLong: return format(cint64(v), pattern);
    case Variant::Type::Single: return format(csng(v), pattern);
    case Variant::Type::Double: return format(cdbl(v), pattern);
    case Variant::Type::Currency: return format(ccur(v), pattern);
    case Variant::Type::Date: return format(cdate(v), pattern);
    case Variant::Type::String: return format(v.asString(), pattern);
    }
    return {};
}

}  // namespace vbrt
