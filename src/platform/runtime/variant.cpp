/*
 * Implements the runtime's Variant: conversions to each typed value, arithmetic, concatenation and
 * three-valued comparison. Each operation switches on type() and reads the held value through the
 * file's get helper. Most conversions share wholeOf for the whole-number kinds and numberOf for
 * everything numeric. Arithmetic picks a result kind by trying, in order, Null, dates, amounts,
 * whole numbers and then floating numbers. Comparisons first look for Null, then texts and
 * amounts, and otherwise compare numerically.
 */
#include "platform/runtime/variant.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/runtime/errors.h"

namespace vbrt {

using T = Variant::Type;

// Friend of Variant that lets this file's unnamed-namespace helpers read the private storage
// without widening the class's public interface.
struct VariantAccess {
    static const Variant::Storage& of(const Variant& v) { return v.v_; }
};

namespace {

// std::get throws on a kind mismatch, so every caller switches on type() before reading.
template <class X>
const X& get(const Variant& v) {
    return std::get<X>(VariantAccess::of(v));
}

// Empty is not whole here; callers that accept it test for it separately.
bool isWhole(T t) { return t == T::Boolean || t == T::Byte || t == T::Integer || t == T::Long || t == T::LongLong; }

// Boolean True reads as -1, as the language stores it, and any kind without a whole value raises
// type mismatch.
int64_t wholeOf(const Variant& v) {
    switch (v.type()) {
    case T::Empty: return 0;
    case T::Boolean: return get<bool>(v) ? -1 : 0;
    case T::Byte: return get<uint8_t>(v);
    case T::Integer: return get<int16_t>(v);
    case T::Long: return get<int32_t>(v);
    case T::LongLong: return get<int64_t>(v);
    default: raise(err::TypeMismatch);
    }
}

void rejectNull(const Variant& v) {
    if (v.isNull()) raise(err::InvalidUseOfNull);
}

// The value as a double for arithmetic and comparisons; texts through the regional rules.
double numberOf(const Variant& v) {
    // Empty and the whole kinds fall through to wholeOf, so Empty is 0 and True is -1.
    switch (v.type()) {
    case T::Null: raise(err::InvalidUseOfNull);
    case T::Single: return get<float>(v);
    case T::Double: return get<double>(v);
    case T::Currency: return get<Currency>(v).toDouble();
    case T::Date: return get<DateTime>(v).serial;
    case T::String: return cdbl(get<std::string>(v));
    default: return static_cast<double>(wholeOf(v));
    }
}

// The narrowest whole-number Variant holding n, not narrower than `at least`.
Variant wholeResult(__int128 n, T atLeast) {
    if (atLeast <= T::Byte && n >= 0 && n <= 255) return Variant(static_cast<uint8_t>(n));
    if (atLeast <= T::Integer && n >= INT16_MIN && n <= INT16_MAX) return Variant(static_cast<int16_t>(n));
    if (atLeast <= T::Long && n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<int32_t>(n));
    if (atLeast == T::LongLong) {
        if (n >= INT64_MIN && n <= INT64_MAX) return Variant(static_cast<int64_t>(n));
        raise(err::Overflow);
    }
    return Variant(static_cast<double>(n));
}

// Boolean and Empty operands count as Integer, so True + Byte 1 = -1 + 1 gives Integer 0, not Byte
// 0.
T wholeRank(T t) { return t == T::Boolean || t == T::Empty ? T::Integer : t; }

// An infinite or NaN result raises overflow instead of being stored.
Variant checkedDouble(double r) {
    if (!std::isfinite(r)) raise(err::Overflow);
    return Variant(r);
}

enum class Op { Add, Sub, Mul };

// The cases are tried in a fixed order: Null, then dates, then amounts, then whole numbers, then
// floating numbers. A date beside an amount is therefore handled as a date.
Variant arith(const Variant& a, const Variant& b, Op op) {
    if (a.isNull() || b.isNull()) return Variant::null();
    T ta = a.type(), tb = b.type();
    if (ta == T::Date || tb == T::Date) {
        if (op == Op::Mul) return checkedDouble(numberOf(a) * numberOf(b));
        double r = op == Op::Add ? numberOf(a) + numberOf(b) : numberOf(a) - numberOf(b);
        // Date minus Date is a count of days as a Double; for example, serials 45010 and 45000
        // give 10. Date plus or minus a number goes back through cdate.
        if (op == Op::Sub && ta == T::Date && tb == T::Date) return checkedDouble(r);
        return Variant(cdate(r));
    }
    if (ta == T::Currency || tb == T::Currency) {
        // A product with a floating-point number stays floating (rounded only where it is
        // stored as an amount); sums, differences and products of amounts and whole
        // numbers are exact amounts.
        auto floating = [](T t) { return t == T::Single || t == T::Double || t == T::String; };
        if (op == Op::Mul && (floating(ta) || floating(tb))) return checkedDouble(numberOf(a) * numberOf(b));
        // Texts and floating operands are read as amounts here; ccur raises for a text that is not
        // a number.
        Currency x = ccur(a), y = ccur(b);
        switch (op) {
        case Op::Add: return Variant(x + y);
        case Op::Sub: return Variant(x - y);
        case Op::Mul: return Variant(x * y);
        }
    }
    bool wholeA = isWhole(ta) || ta == T::Empty, wholeB = isWhole(tb) || tb == T::Empty;
    if (wholeA && wholeB) {
        // 128-bit arithmetic holds any sum, difference or product of two 64-bit values exactly, so
        // wholeResult can still choose a wider kind.
        __int128 x = wholeOf(a), y = wholeOf(b);
        __int128 r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        T rank = std::max(wholeRank(ta), wholeRank(tb));
        if (ta == T::Byte && tb == T::Byte) rank = T::Byte;
        return wholeResult(r, rank);
    }
    // Single survives only beside Single, Byte, Integer, Boolean or Empty; beside a Long or
    // LongLong the result is Double.
    bool single = (ta == T::Single && (tb == T::Single || tb == T::Byte || tb == T::Integer || tb == T::Boolean
                                       || tb == T::Empty))
                  || (tb == T::Single && (ta == T::Byte || ta == T::Integer || ta == T::Boolean || ta == T::Empty));
    double x = numberOf(a), y = numberOf(b);
    double r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
    // A Single result beyond float's range is kept as a Double rather than becoming infinity.
    if (single && std::fabs(r) <= std::numeric_limits<float>::max()) return Variant(static_cast<float>(r));
    return checkedDouble(r);
}

// Takes a long double so that the differences computed in compareValues keep their precision.
int sign(long double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

}  // namespace

Variant Variant::null() { return Variant(NullTag{}); }

bool Variant::isNumber() const {
    T t = type();
    return t != T::Empty && t != T::Null && t != T::Date && t != T::String;
}

// Empty gives "" through cstr, just as Null does here.
std::string Variant::textOrEmpty() const { return isNull() ? std::string() : cstr(*this); }

// The names are in Type's declaration order, because type() is the storage index.
std::string Variant::typeName() const {
    static const char* const names[] = {"Empty", "Null",   "Boolean",  "Byte", "Integer", "Long",
                                        "LongLong", "Single", "Double", "Currency", "Date", "String"};
    return names[static_cast<int>(type())];
}

bool Variant::asBool() const {
    if (type() != T::Boolean) raise(err::TypeMismatch);
    return std::get<bool>(v_);
}

const std::string& Variant::asString() const {
    if (type() != T::String) raise(err::TypeMismatch);
    return std::get<std::string>(v_);
}

// The whole kinds print through wholeOf, so True prints as Boolean(-1).
std::ostream& operator<<(std::ostream& os, const Variant& v) {
    switch (v.type()) {
    case T::Empty:
    case T::Null: return os << v.typeName();
    case T::Currency: return os << "Currency(" << get<Currency>(v) << ")";
    case T::Date: return os << "Date(" << get<DateTime>(v) << ")";
    case T::String: return os << "String(\"" << get<std::string>(v) << "\")";
    case T::Single: return os << "Single(" << get<float>(v) << ")";
    case T::Double: return os << "Double(" << get<double>(v) << ")";
    default: return os << v.typeName() << "(" << wholeOf(v) << ")";
    }
}

// ---------- conversions ----------

std::string cstr(const Variant& v) {
    // The whole kinds print as plain decimal integers, so True becomes "-1".
    switch (v.type()) {
    case T::Empty: return {};
    case T::Null: raise(err::InvalidUseOfNull);
    case T::Boolean: return get<bool>(v) ? "-1" : "0";
    case T::Single: return cstr(get<float>(v));
    case T::Double: return cstr(get<double>(v));
    case T::Currency: return cstr(get<Currency>(v));
    case T::Date: return cstr(get<DateTime>(v));
    case T::String: return get<std::string>(v);
    default: return std::to_string(wholeOf(v));
    }
}

double cdbl(const Variant& v) { return numberOf(v); }

// Raises overflow beyond float's range instead of returning infinity.
float csng(const Variant& v) {
    double d = numberOf(v);
    if (std::fabs(d) > std::numeric_limits<float>::max()) raise(err::Overflow);
    return static_cast<float>(d);
}

Currency ccur(const Variant& v) {
    switch (v.type()) {
    case T::Null: raise(err::InvalidUseOfNull);
    case T::Currency: return get<Currency>(v);
    case T::String: return ccur(get<std::string>(v));
    case T::Single: return Currency::fromDouble(get<float>(v));
    case T::Double: return Currency::fromDouble(get<double>(v));
    case T::Date: return Currency::fromDouble(get<DateTime>(v).serial);
    default: return Currency::fromWhole(wholeOf(v));
    }
}

// Floating values, dates and texts round with nearbyint; under the default rounding mode ties go
// to even, so 2.5 gives 2 and 3.5 gives 4. The range test is written negated so that NaN also
// raises overflow.
int64_t cint64(const Variant& v) {
    switch (v.type()) {
    case T::Null: raise(err::InvalidUseOfNull);
    // Rounds to whole ticks, then divides by the scale to get whole units.
    case T::Currency: return get<Currency>(v).round(0).ticks() / Currency::kScale;
    case T::Single:
    case T::Double:
    case T::Date:
    case T::String: {
        double r = std::nearbyint(numberOf(v));
        if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) raise(err::Overflow);
        return static_cast<int64_t>(r);
    }
    default: return wholeOf(v);
    }
}

// Narrowing goes through the 64-bit conversion, so its rounding and its Null and text rules apply
// before the range check.
int16_t cint(const Variant& v) { return checkedInt16(cint64(v)); }
int32_t clng(const Variant& v) { return checkedInt32(cint64(v)); }

bool cbool(const Variant& v) {
    switch (v.type()) {
    case T::Null: raise(err::InvalidUseOfNull);
    case T::Boolean: return get<bool>(v);
    case T::Currency: return get<Currency>(v).ticks() != 0;
    case T::String: {
        const std::string& s = get<std::string>(v);
        std::string t = trim(s);
        // The trimmed text is matched against the truth words; when none matches, the untrimmed
        // text must read as a number, and it is true when not zero.
        if (equalsText(t, "True") || equalsText(t, "Verdadero")) return true;
        if (equalsText(t, "False") || equalsText(t, "Falso")) return false;
        if (!isNumeric(s)) raise(err::TypeMismatch);
        return cdbl(s) != 0;
    }
    case T::Empty: return false;
    default: return numberOf(v) != 0;
    }
}

DateTime cdate(const Variant& v) {
    switch (v.type()) {
    case T::Null: raise(err::InvalidUseOfNull);
    case T::Date: return get<DateTime>(v);
    case T::String: return cdate(std::string_view(get<std::string>(v)));
    default: return cdate(numberOf(v));
    }
}

// ---------- arithmetic ----------

Variant add(const Variant& a, const Variant& b) {
    // Texts are joined only when both sides are text or Empty and at least one is text. Empty +
    // Empty is arithmetic and gives Integer 0.
    T ta = a.type(), tb = b.type();
    if (!a.isNull() && !b.isNull() && (ta == T::String || ta == T::Empty) && (tb == T::String || tb == T::Empty)
        && (ta == T::String || tb == T::String))
        return Variant(concat(a, b));
    return arith(a, b, Op::Add);
}

Variant sub(const Variant& a, const Variant& b) { return arith(a, b, Op::Sub); }
Variant mul(const Variant& a, const Variant& b) { return arith(a, b, Op::Mul); }

// Both sides are always read as doubles, whatever their kinds.
Variant div(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    return Variant(divide(numberOf(a), numberOf(b)));
}

// The minuend is Integer 0, so negating a Byte 5 gives Integer -5, and negating Empty gives
// Integer 0.
Variant neg(const Variant& a) { return sub(Variant(int16_t{0}), a.isEmpty() ? Variant(int16_t{0}) : a); }

std::string concat(const Variant& a, const Variant& b) {
    return (a.isNull() ? std::string() : cstr(a)) + (b.isNull() ? std::string() : cstr(b));
}

// ---------- comparison ----------

int compareValues(const Variant& a, const Variant& b, Compare c) {
    rejectNull(a);
    rejectNull(b);
    T ta = a.type(), tb = b.type();
    // Empty beside a text is compared as "". Beside anything else it goes to the numeric path as
    // 0.
    bool textA = ta == T::String || ta == T::Empty, textB = tb == T::String || tb == T::Empty;
    if (textA && textB) {
        if (ta == T::Empty && tb == T::Empty) return 0;
        return strComp(ta == T::Empty ? std::string_view() : std::string_view(get<std::string>(a)),
                       tb == T::Empty ? std::string_view() : std::string_view(get<std::string>(b)), c);
    }
    // Two amounts compare by exact ticks, with no trip through floating point.
    if (ta == T::Currency && tb == T::Currency) {
        int64_t x = get<Currency>(a).ticks(), y = get<Currency>(b).ticks();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    auto value = [](const Variant& v, T other) -> long double {
        // A text beside a date is read as a date; other texts are read as numbers.
        if (v.type() == T::String && other == T::Date) return cdate(std::string_view(get<std::string>(v))).serial;
        if (v.type() == T::Currency) return static_cast<long double>(get<Currency>(v).ticks()) / Currency::kScale;
        if (isWhole(v.type())) return static_cast<long double>(wholeOf(v));
        return numberOf(v);
    };
    return sign(value(a, tb) - value(b, ta));
}

Tri compare(const Variant& a, CmpOp op, const Variant& b, Compare c) {
    // Null is caught here, before compareValues would raise invalid use of Null.
    if (a.isNull() || b.isNull()) return Tri::Null;
    int r = compareValues(a, b, c);
    switch (op) {
    case CmpOp::Eq: return tri(r == 0);
    case CmpOp::Ne: return tri(r != 0);
    case CmpOp::Lt: return tri(r < 0);
    case CmpOp::Le: return tri(r <= 0);
    case CmpOp::Gt: return tri(r > 0);
    case CmpOp::Ge: return tri(r >= 0);
    }
    return Tri::Null;
}

// Empty is False without calling cbool; other kinds follow cbool's rules.
bool truthy(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return false;
    return cbool(v);
}

Tri triNot(Tri t) { return t == Tri::Null ? Tri::Null : tri(t == Tri::False); }

// False wins over Null, so Null And False is False.
Tri triAnd(Tri a, Tri b) {
    if (a == Tri::False || b == Tri::False) return Tri::False;
    if (a == Tri::Null || b == Tri::Null) return Tri::Null;
    return Tri::True;
}

// True wins over Null, so Null Or True is True.
Tri triOr(Tri a, Tri b) {
    if (a == Tri::True || b == Tri::True) return Tri::True;
    if (a == Tri::Null || b == Tri::Null) return Tri::Null;
    return Tri::False;
}

}  // namespace vbrt
