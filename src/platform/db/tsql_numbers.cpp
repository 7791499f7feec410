// Texts added to numbers as the server converts them (see the header): the
// types of numbers, the reading of a text as one, and the translator's rule
// that writes the number in the text's place.
#include "platform/db/tsql_numbers.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/db/tsql.h"
#include "platform/db/tsql_rewriter.h"

namespace ado::tsql {

namespace {

constexpr int kMostPrecision = 38;
constexpr int kIntPrecision = 10;  // an int taken as a decimal

bool digit(char c) { return c >= '0' && c <= '9'; }

std::string_view withoutLeadingZeros(std::string_view digits) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// Digits that are an int's (at most 2147483647, or 2147483648 negated).
bool fitsInt(std::string_view digits, bool negative, int64_t& value) {
    digits = withoutLeadingZeros(digits);
    if (digits.size() > 10) return false;
    value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    if (negative) value = -value;
    return value >= INT32_MIN && value <= INT32_MAX;
}

// A text as the server reads a number: blanks around, a sign, digits, and
// (where a point is allowed) one decimal point among them.
struct Reading {
    bool negative = false;
    bool sign = false;
    std::string whole, fraction;
};

bool readNumber(std::string_view s, bool point, Reading& r) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        r.sign = true;
        r.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    bool afterPoint = false;
    for (char c : s) {
        if (digit(c)) (afterPoint ? r.fraction : r.whole) += c;
        else if (c == '.' && point && !afterPoint) afterPoint = true;
        else return false;
    }
    return true;
}

std::string negated(bool negative, std::string number) { return negative ? "(-" + number + ")" : number; }

std::string quotedValue(std::string_view kind, std::string_view text) {
    return "the " + std::string(kind) + " value '" + std::string(text) + "'";
}

}  // namespace

std::optional<NumberType> literalNumberType(std::string_view number) {
    const size_t point = number.find('.');
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return digit(c) || c == '.'; }) ||
        number.find('.', point == std::string_view::npos ? point : point + 1) != std::string_view::npos)
        return std::nullopt;
    int64_t value = 0;
    if (point == std::string_view::npos && fitsInt(number, false, value)) return NumberType{};
    const std::string_view whole = withoutLeadingZeros(number.substr(0, point));
    const int scale = point == std::string_view::npos ? 0 : static_cast<int>(number.size() - point - 1);
    const int precision = std::max(static_cast<int>(whole.size()) + scale, 1);
    if (precision > kMostPrecision) return std::nullopt;
    return NumberType{true, precision, scale};
}

std::optional<NumberType> declaredNumberType(std::string_view declared) {
    std::string t;
    for (char c : declared)
        if (c != ' ') t += c;
    if (t == "int" || t == "integer") return NumberType{};
    if (t.rfind("decimal", 0) != 0 && t.rfind("numeric", 0) != 0) return std::nullopt;
    std::string_view rest = std::string_view(t).substr(7);
    int precision = 18, scale = 0;  // the server's for a bare decimal
    if (!rest.empty()) {
        if (rest.front() != '(' || rest.back() != ')') return std::nullopt;
        rest = rest.substr(1, rest.size() - 2);
        const size_t comma = rest.find(',');
        const auto number = [](std::string_view d, int& v) {
            if (d.empty() || d.size() > 2 || !std::all_of(d.begin(), d.end(), digit)) return false;
            v = std::stoi(std::string(d));
            return true;
        };
        if (!number(rest.substr(0, comma), precision)) return std::nullopt;
        if (comma != std::string_view::npos && !number(rest.substr(comma + 1), scale)) return std::nullopt;
    }
    if (precision < 1 || precision > kMostPrecision || scale > precision) return std::nullopt;
    return NumberType{true, precision, scale};
}

std::optional<NumberType> sumType(const NumberType& a, const NumberType& b) {
    if (!a.decimal && !b.decimal) return NumberType{};
    const int pa = a.decimal ? a.precision : kIntPrecision, sa = a.decimal ? a.scale : 0;
    const int pb = b.decimal ? b.precision : kIntPrecision, sb = b.decimal ? b.scale : 0;
    const int scale = std::max(sa, sb);
    const int precision = scale + std::max(pa - sa, pb - sb) + 1;
    if (precision > kMostPrecision) return std::nullopt;
    return NumberType{true, precision, scale};
}

std::string textAsNumber(std::string_view text, bool national, const NumberType& type) {
    const std::string_view kind = national ? "nvarchar" : "varchar";
    Reading r;
    if (!type.decimal) {
        int64_t value = 0;
        if (!readNumber(text, false, r) || (r.whole.empty() && r.sign))
            throw SyntaxError{kTextNotIntNative,
                              "Conversion failed when converting " + quotedValue(kind, text) + " to data type int.", "22018"};
        if (!fitsInt(r.whole, r.negative, value))
            throw SyntaxError{kTextOverflowsIntNative, "The conversion of " + quotedValue(kind, text) +
                                                           " overflowed an int column.", "22003"};
        return negated(value < 0, std::to_string(value < 0 ? -value : value));
    }
    if (!readNumber(text, true, r) || (r.whole.empty() && r.fraction.empty()))
        throw SyntaxError{kTextNotDecimalNative, "Error converting data type " + std::string(kind) + " to numeric.", "22018"};
    // Rounded to the type's places, half away from zero.
    const auto scale = static_cast<size_t>(type.scale);
    const bool up = r.fraction.size() > scale && r.fraction[scale] >= '5';
    r.fraction.resize(scale, '0');
    std::string digits = r.whole + r.fraction;
    if (up) {
        size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k == 0) digits.insert(digits.begin(), '1');
        else ++digits[k - 1];
    }
    const std::string_view whole = withoutLeadingZeros(std::string_view(digits).substr(0, digits.size() - scale));
    if (whole.size() > static_cast<size_t>(type.precision - type.scale))
        throw SyntaxError{kTextOverflowsDecimalNative,
                          "Arithmetic overflow error converting " + std::string(kind) + " to data type numeric.", "22003"};
    std::string number = whole.empty() ? "0" : std::string(whole);
    if (scale > 0) number += "." + digits.substr(digits.size() - scale);
    return negated(r.negative, number);
}

// ---- The translator's rule

// A chain's terms read from the left: while each is a quoted text or a number
// of a known type, a text meeting a number is written as that number.
void Rewriter::textsMeetNumbers(const std::vector<Term>& terms) {
    if (terms.size() < 2) return;
    // What a term is to the rule: a quoted text (its token), a number of a
    // known type (the literal's token, if one), or anything else (a number
    // literal of no type known here, 1e3, keeps its token).
    struct Side {
        enum { Other, Text, Number } what = Other;
        size_t token = SIZE_MAX;
        NumberType type;
    };
    const auto sideOf = [&](const Term& term) {
        Side side;
        size_t f = term.first, l = term.last;
        while (f < l && t_[f].isOp("(") && static_cast<size_t>(t_[f].match) == l) {
            ++f;
            --l;
        }
        if (f == l && t_[f].type == TokType::String) {
            side.what = Side::Text;
            side.token = f;
            return side;
        }
        size_t n = f;
        while (n < l && (t_[n].isOp("+") || t_[n].isOp("-"))) ++n;
        if (n == l && t_[n].type == TokType::Number) {
            // $12.50 is money, whose conversion of a text is none of these.
            const bool money = n > 0 && t_[n - 1].drop && t_[n - 1].isOp("$");
            if (money) return side;
            // A number of no type known here (1e3) is still a literal of the chain.
            side.token = n;
            if (const auto type = literalNumberType(t_[n].text)) {
                side.what = Side::Number;
                side.type = *type;
            }
            return side;
        }
        std::string column;
        size_t last = f;
        if (const TableColumns* cols = n == f ? columnAt(f, l + 1, column, &last) : nullptr; cols && last == l) {
            const auto it = cols->declared.find(column);
            const auto type = it == cols->declared.end() ? std::nullopt : declaredNumberType(it->second);
            if (type) {
                side.what = Side::Number;
                side.type = *type;
            }
        }
        return side;
    };
    const auto convert = [&](size_t token, const NumberType& type) {
        Token& text = t_[token];
        // The literal as written: an earlier rule may have rewritten its text.
        const bool national = text.end - text.begin > text.view.size();
        text.text = textAsNumber(unquote(text.view), national, type);
        text.type = TokType::Number;
    };
    std::vector<Side> sides;
    std::vector<size_t> literals;  // of the chain's terms
    bool text = false, number = false;
    for (const Term& term : terms) {
        const Side& side = sides.emplace_back(sideOf(term));
        if (side.token == SIZE_MAX) continue;
        literals.push_back(side.token);
        (side.what == Side::Text ? text : number) = true;
    }
    bool converted = false;
    Side running = sides[0];
    for (size_t k = 1; k < terms.size(); ++k) {
        const Side& next = sides[k];
        std::optional<NumberType> sum;
        if (running.what == Side::Text && next.what == Side::Number) {
            convert(running.token, next.type);
            converted = true;
            sum = sumType(next.type, next.type);
        } else if (running.what == Side::Number && next.what == Side::Text) {
            convert(next.token, running.type);
            converted = true;
            sum = sumType(running.type, running.type);
        } else if (running.what == Side::Number && next.what == Side::Number) {
            sum = sumType(running.type, next.type);
        }
        if (!sum) break;
        running = Side{Side::Number, SIZE_MAX, *sum};
    }
    // A quoted text and a number literal in one chain: whether the text is
    // converted, and to what, follows the number's digits (1e3 is a float, a
    // sum may pass the greatest precision) as much as the text's, so the chain
    // is decided by its values every time, even where nothing was converted.
    if (!converted && !(text && number)) return;
    for (size_t i : literals) t_[i].met = kMetByValue;
}

}  // namespace ado::tsql
