#pragma once
// A value of any type, as the language's Variant: Empty (never assigned),
// Null (no value, as a database field), or a typed value. Conversions out of a
// Variant raise invalid use of Null (94) for Null and type mismatch (13) for a
// text that does not read as the wanted type; arithmetic propagates Null;
// comparisons are three-valued.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "platform/runtime/dates.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

namespace vbrt {

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Byte, Integer, Long, LongLong, Single, Double, Currency, Date, String };

    Variant() = default;  // Empty
    static Variant null();

    Variant(bool v) : v_(v) {}
    Variant(uint8_t v) : v_(v) {}
    Variant(int16_t v) : v_(v) {}
    Variant(int32_t v) : v_(v) {}
    Variant(int64_t v) : v_(v) {}
    Variant(long long v) : v_(static_cast<int64_t>(v)) {}
    Variant(float v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(vbrt::Currency v) : v_(v) {}
    Variant(DateTime v) : v_(v) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(std::string_view v) : v_(std::string(v)) {}
    Variant(const char* v) : v_(std::string(v ? v : "")) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isEmpty() const { return type() == Type::Empty; }
    // Boolean, a whole or floating number, or an amount (not a date, not a text).
    bool isNumber() const;
    // Null reads as "", anything else as its plain text (a database field read
    // the system's usual way).
    std::string textOrEmpty() const;
    // The name of the type, as the language's TypeName gives it.
    std::string typeName() const;

    // Direct access to the value held; the wrong type raises type mismatch (13).
    bool asBool() const;
    const std::string& asString() const;

    // Identity: same type and same value (Null equals Null). This is not the
    // language's "=", which is compare().
    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

private:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };
    using Storage = std::variant<std::monostate, NullTag, bool, uint8_t, int16_t, int32_t, int64_t, float,
                                 double, vbrt::Currency, DateTime, std::string>;
    explicit Variant(NullTag t) : v_(t) {}
    Storage v_;

    friend struct VariantAccess;
};

// Test output: the type name and the value, e.g. Double(2.5), Null.
std::ostream& operator<<(std::ostream& os, const Variant& v);

// Typed conversions: Null -> 94; a text read by the regional rules -> 13 when it is no
// number (or date); out of range -> 6. Empty reads as "", 0, False or the zero date.
std::string cstr(const Variant& v);
double cdbl(const Variant& v);
float csng(const Variant& v);
vbrt::Currency ccur(const Variant& v);
int16_t cint(const Variant& v);
int32_t clng(const Variant& v);
int64_t cint64(const Variant& v);
bool cbool(const Variant& v);
DateTime cdate(const Variant& v);

// Arithmetic: Null on either side gives Null; Empty counts as 0; texts are read
// as numbers (13 when they are none), except that + of two texts joins them.
// Whole-number results widen instead of overflowing; sums and differences with
// an amount are amounts, as are products of amounts and whole numbers, while an
// amount times a floating-point number is floating; a date plus or minus a
// number stays a date.
Variant add(const Variant& a, const Variant& b);
Variant sub(const Variant& a, const Variant& b);
Variant mul(const Variant& a, const Variant& b);
Variant div(const Variant& a, const Variant& b);  // always floating; / 0 -> 11, 0 / 0 -> 6
Variant neg(const Variant& a);

// "&": Null and Empty are "", numbers and dates their regional plain text.
std::string concat(const Variant& a, const Variant& b);

enum class Tri { False, True, Null };
enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };

// Three-valued comparison: Null on either side gives Null; Empty is "" against a
// text and 0 against a number; a text against a number is read as a number (13
// when it is none); texts compare by character, or without case under Compare::Text.
Tri compare(const Variant& a, CmpOp op, const Variant& b, Compare c = Compare::Binary);
// -1, 0 or 1; Null on either side is the invalid-use-of-Null error (94).
int compareValues(const Variant& a, const Variant& b, Compare c = Compare::Binary);

// A condition: only True is taken (Null counts as False).
inline bool truthy(Tri t) { return t == Tri::True; }
// A value as an If condition: Null and Empty are False, numbers are True when not
// zero, texts through cbool (13 when not a truth value or number).
bool truthy(const Variant& v);

// Tri from a bool.
inline Tri tri(bool b) { return b ? Tri::True : Tri::False; }
Tri triNot(Tri t);
Tri triAnd(Tri a, Tri b);
Tri triOr(Tri a, Tri b);

}  // namespace vbrt
