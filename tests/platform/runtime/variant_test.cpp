/*
 * Checks the runtime's Variant value: which type each constructor picks, how the
 * cstr/cdbl/ccur/cint family converts between types and which error numbers failed conversions
 * raise, how Null and Empty pass through joining, arithmetic and three-valued comparison, and how
 * values print. Tests declared with TEST_P run once for each decimal separator through the
 * Variants fixture, so texts that carry a decimal mark are written with a comma and wrapped in S.
 * Failing calls sit inside lambdas handed to errorOf, whose result is compared with the expected
 * error number.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/runtime/variant.h"
#include "runtime_test_util.h"

using namespace vbrt;
using runtime_test::errorOf;
using VT = Variant::Type;

namespace {

// Deriving from BothSeparators and instantiated with ',' and '.', every TEST_P on this fixture
// runs twice, once per separator, and separatorName labels each run.
class Variants : public runtime_test::BothSeparators {};
INSTANTIATE_TEST_SUITE_P(Locales, Variants, ::testing::Values(',', '.'), runtime_test::separatorName);

// A shared Null, which is not the same as a default-constructed Variant (that one is Empty); it
// serves both as an operand and as the expected result of Null propagation.
const Variant kNull = Variant::null();

}  // namespace

// Each constructor argument type maps to exactly one Variant type: uint8_t is Byte, int16_t is
// Integer, plain int is Long, int64_t and long long are LongLong, float is Single, and every
// string form is String. Equality compares the type as well as the value, so Long 3 differs from
// Integer 3 and Null differs from Empty.
TEST(Variant, HoldsEachTypeAndComparesByIdentity) {
    struct Case { Variant v; VT type; const char* name; };
    const std::vector<Case> cases = {
        {Variant(), VT::Empty, "Empty"},
        {kNull, VT::Null, "Null"},
        {Variant(true), VT::Boolean, "Boolean"},
        {Variant(uint8_t{7}), VT::Byte, "Byte"},
        {Variant(int16_t{3}), VT::Integer, "Integer"},
        {Variant(3), VT::Long, "Long"},
        {Variant(int64_t{3}), VT::LongLong, "LongLong"},
        {Variant(3LL), VT::LongLong, "LongLong"},
        {Variant(2.5f), VT::Single, "Single"},
        {Variant(2.5), VT::Double, "Double"},
        {Variant(Currency::fromTicks(15000)), VT::Currency, "Currency"},
        {Variant(makeDate(2013, 3, 15)), VT::Date, "Date"},
        {Variant("x"), VT::String, "String"},
        {Variant(std::string("x")), VT::String, "String"},
        {Variant(std::string_view("x")), VT::String, "String"},
    };
    // The name column doubles as the expected typeName, and it also labels a failing row.
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.type(), c.type) << c.name;
        EXPECT_EQ(c.v.typeName(), c.name);
    }
    EXPECT_EQ(Variant(3), Variant(3));
    EXPECT_NE(Variant(3), Variant(int16_t{3}));
    EXPECT_EQ(kNull, Variant::null());
    EXPECT_NE(kNull, Variant());
    EXPECT_TRUE(Variant(2.5).isNumber());
    EXPECT_FALSE(Variant("2").isNumber());
    // asString reads only a String: on a Long it raises 13, whereas cstr converts (Long 12 gives
    // "12" below).
    EXPECT_EQ(errorOf([] { Variant(1).asString(); }), 13);
}

// cstr of Empty is the empty text, True reads as "-1" and False as "0", and a Date prints
// day/month/year with 24-hour time whatever the separator.
TEST_P(Variants, TypedConversions) {
    EXPECT_EQ(cstr(Variant()), "");
    EXPECT_EQ(cstr(Variant(2.5)), S("2,5"));
    EXPECT_EQ(cstr(Variant(0.1f)), S("0,1"));
    EXPECT_EQ(cstr(Variant(true)), "-1");
    EXPECT_EQ(cstr(Variant(false)), "0");
    EXPECT_EQ(cstr(Variant(int16_t{-7})), "-7");
    // Currency counts ten-thousandths and cstr drops trailing zeros: 1089000 ticks / 10000 =
    // 108.9, shown with the separator in force.
    EXPECT_EQ(cstr(Variant(Currency::fromTicks(1089000))), S("108,9"));
    EXPECT_EQ(cstr(Variant(makeDate(2013, 3, 15, 14, 5, 0))), "15/03/2013 14:05:00");
    // textOrEmpty turns Null into "" where cstr(Null) raises 94 (see the error table).
    EXPECT_EQ(kNull.textOrEmpty(), "");
    EXPECT_EQ(Variant(12).textOrEmpty(), "12");

    EXPECT_EQ(cdbl(Variant(S("2,5"))), 2.5);
    EXPECT_EQ(cdbl(Variant()), 0);
    EXPECT_EQ(cdbl(Variant(true)), -1);
    // A Date converts to its day serial, and that serial is 2 for the first day of 1900; cdate
    // reads a Double serial back the same way, so 41348.0 and the day/month/year text give the
    // same date.
    EXPECT_EQ(cdbl(Variant(makeDate(1900, 1, 1))), 2);
    EXPECT_EQ(ccur(Variant(S("1234,5"))).ticks(), 12345000);
    // ccur rounds to four decimals: 10/3 = 3.33333… gives 33333.33 ticks, kept as 33333.
    EXPECT_EQ(ccur(Variant(10.0 / 3)).ticks(), 33333);
    EXPECT_EQ(ccur(Variant(int64_t{5})).ticks(), 50000);
    // Halves round to the even neighbour in every source type: 2.5 gives 2, 3.5 gives 4 (as
    // Currency and as text), and -2.5 gives -2.
    EXPECT_EQ(cint(Variant(2.5)), 2);
    EXPECT_EQ(cint(Variant(Currency::fromTicks(35000))), 4);
    EXPECT_EQ(cint(Variant(Currency::fromTicks(-25000))), -2);
    EXPECT_EQ(cint(Variant(S("3,5"))), 4);
    EXPECT_EQ(clng(Variant(S("2147483647"))), 2147483647);
    EXPECT_EQ(cint64(Variant(int64_t{9000000000})), 9000000000);
    // Any non-zero number counts as True, fractions included, even when it arrives as text.
    EXPECT_EQ(cbool(Variant(S("0,5"))), true);
    EXPECT_EQ(cdate(Variant("15/03/2013")), makeDate(2013, 3, 15));
    EXPECT_EQ(cdate(Variant(41348.0)), makeDate(2013, 3, 15));
    // cdate of Empty is the default DateTime rather than an error.
    EXPECT_EQ(cdate(Variant()), DateTime{});

    // Error numbers of failed conversions.
    struct Case { std::function<void()> f; int error; const char* what; };
    // Null raises 94 from every c* function; empty or non-numeric text and an impossible calendar
    // day raise 13; values outside the target's range raise 6, e.g. 32768 for cint, 3e9 for clng,
    // 1e39 for csng and 1e16 for ccur.
    const std::vector<Case> errors = {
        {[] { cstr(kNull); }, 94, "cstr(Null)"},
        {[] { cdbl(kNull); }, 94, "cdbl(Null)"},
        {[] { ccur(kNull); }, 94, "ccur(Null)"},
        {[] { cint(kNull); }, 94, "cint(Null)"},
        {[] { clng(kNull); }, 94, "clng(Null)"},
        {[] { cbool(kNull); }, 94, "cbool(Null)"},
        {[] { cdate(kNull); }, 94, "cdate(Null)"},
        {[] { cdbl(Variant("")); }, 13, "cdbl(\"\")"},
        {[] { cdbl(Variant("abc")); }, 13, "cdbl(abc)"},
        {[] { ccur(Variant("")); }, 13, "ccur(\"\")"},
        {[] { cint(Variant("x")); }, 13, "cint(x)"},
        {[] { cbool(Variant("x")); }, 13, "cbool(x)"},
        {[] { cdate(Variant("31/02/2024")); }, 13, "cdate(31/02/2024)"},
        {[] { cint(Variant(32768)); }, 6, "cint(32768)"},
        {[] { cint(Variant("40000")); }, 6, "cint(\"40000\")"},
        {[] { clng(Variant(int64_t{3000000000})); }, 6, "clng(3e9)"},
        {[] { csng(Variant(1e39)); }, 6, "csng(1e39)"},
        {[] { ccur(Variant(1e16)); }, 6, "ccur(1e16)"},
    };
    // The what column names the failing row, since every row shares the same lambda signature.
    for (const auto& c : errors) EXPECT_EQ(errorOf(c.f), c.error) << c.what;
}

// Truth words are accepted in English or Spanish, in any letter case and with surrounding blanks;
// "-1" and "1" count as True. No separator is involved, so a plain TEST is enough.
TEST(Variant, TruthValuesOfTexts) {
    struct Case { const char* text; bool value; };
    const std::vector<Case> cases = {
        {"True", true}, {"true", true}, {"Verdadero", true}, {"-1", true},  {"1", true},
        {"False", false}, {"FALSO", false}, {"0", false},    {" False ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(cbool(Variant(c.text)), c.value) << c.text;
}

// concat treats both Null and Empty as empty text, so joining never yields Null; numbers join
// through their text, e.g. Integer 1 and Long 2 give "12". Arithmetic with Null on either side
// yields Null, even against Empty or a zero divisor.
TEST_P(Variants, NullPropagatesThroughArithmeticButNotThroughJoining) {
    EXPECT_EQ(concat(kNull, Variant("x")), "x");
    EXPECT_EQ(concat(Variant("00"), kNull), "00");
    EXPECT_EQ(concat(Variant(), Variant()), "");
    EXPECT_EQ(concat(Variant(2.5), Variant("x")), S("2,5x"));
    EXPECT_EQ(concat(Variant(int16_t{1}), Variant(2)), "12");
    // Each operator is passed as a plain function, so one loop covers add, sub, mul and div.
    for (auto op : {add, sub, mul, div}) {
        EXPECT_TRUE(op(kNull, Variant(1)).isNull());
        EXPECT_TRUE(op(Variant(1), kNull).isNull());
        EXPECT_TRUE(op(kNull, Variant()).isNull());
    }
    // Null wins over the zero divisor: no division error is raised.
    EXPECT_TRUE(div(kNull, Variant(0)).isNull());
    EXPECT_TRUE(neg(kNull).isNull());
}

// Each result is checked against the expected type and the expected value. Integer 32767 + 1
// becomes Long 32768, Long 2147483647 + 1 becomes Double, and Byte 200 * 2 becomes Integer 400.
// Text plus text joins, while text with a number adds. Currency stays exact: 1.0005 × 0.5 =
// 0.50025, which is 5002.5 ticks and rounds to the even 5002. Date minus Date is a Double count of
// days.
TEST_P(Variants, ArithmeticWidensAndKeepsAmountsExact) {
    struct Case { Variant result; Variant expected; const char* what; };
    const std::vector<Case> cases = {
        {add(Variant(), Variant(1)), Variant(1), "Empty + 1"},
        {add(Variant(), Variant()), Variant(int16_t{0}), "Empty + Empty"},
        {add(Variant(int16_t{32767}), Variant(int16_t{1})), Variant(32768), "Integer overflow widens"},
        {add(Variant(2147483647), Variant(1)), Variant(2147483648.0), "Long overflow widens"},
        {mul(Variant(uint8_t{200}), Variant(uint8_t{2})), Variant(int16_t{400}), "Byte widens"},
        {add(Variant(true), Variant(true)), Variant(int16_t{-2}), "True + True"},
        {add(Variant("1"), Variant("2")), Variant("12"), "text + text joins"},
        {add(Variant(S("2,5")), Variant(2)), Variant(4.5), "text + number adds"},
        {mul(Variant(S("2,5")), Variant(2)), Variant(5.0), "text * number"},
        {sub(Variant("10"), Variant("4")), Variant(6.0), "text - text"},
        {add(Variant(1.5f), Variant(int16_t{1})), Variant(2.5f), "Single stays Single"},
        {add(Variant(1.5f), Variant(1)), Variant(2.5), "Single + Long is Double"},
        {add(Variant(Currency::fromTicks(1000)), Variant(0.2)), Variant(Currency::fromTicks(3000)), "amount + double"},
        {mul(Variant(Currency::fromTicks(10005)), Variant(Currency::fromTicks(5000))),
         Variant(Currency::fromTicks(5002)), "amount x amount"},
        {add(Variant(Currency::fromTicks(1)), Variant(S("0,0001"))), Variant(Currency::fromTicks(2)), "amount + text"},
        {mul(Variant(Currency::fromTicks(20000)), Variant(0.12345)), Variant(0.2469), "amount x double is floating"},
        {mul(Variant(Currency::fromTicks(15000)), Variant(int16_t{3})), Variant(Currency::fromTicks(45000)),
         "amount x whole number"},
        {add(Variant(makeDate(2013, 3, 15)), Variant(1)), Variant(makeDate(2013, 3, 16)), "date + 1"},
        {sub(Variant(makeDate(2013, 3, 15)), Variant(1)), Variant(makeDate(2013, 3, 14)), "date - 1"},
        {sub(Variant(makeDate(2013, 3, 15)), Variant(makeDate(2013, 3, 1))), Variant(14.0), "date - date"},
        {div(Variant(10), Variant(4)), Variant(2.5), "10 / 4"},
        {neg(Variant(int16_t{-32768})), Variant(32768), "-(-32768)"},
        {neg(Variant()), Variant(int16_t{0}), "-Empty"},
    };
    // typeName is compared first, so a right value of the wrong width fails with a readable
    // message.
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.typeName(), c.expected.typeName()) << c.what;
        EXPECT_EQ(c.result, c.expected) << c.what;
    }
    EXPECT_EQ(errorOf([] { mul(Variant(""), Variant(2)); }), 13);
    EXPECT_EQ(errorOf([] { add(Variant(Currency::fromTicks(1)), Variant("")); }), 13);
    EXPECT_EQ(errorOf([] { sub(Variant("x"), Variant(1)); }), 13);
    // A zero divisor raises 11 when dividing 1, but 0 divided by Empty (which counts as zero)
    // raises 6.
    EXPECT_EQ(errorOf([] { div(Variant(1), Variant(0)); }), 11);
    EXPECT_EQ(errorOf([] { div(Variant(0), Variant()); }), 6);
    // Overflow raises 6 both past Currency's maximum and past the Double range (1e308 + 1e308).
    EXPECT_EQ(errorOf([] { add(Variant(Currency::max()), Variant(Currency::fromTicks(1))); }), 6);
    EXPECT_EQ(errorOf([] { add(Variant(1e308), Variant(1e308)); }), 6);
    // Text is read only with the separator in force: "2.5" under ',' and "2,5" under '.' both fail
    // with 13.
    std::string other = GetParam() == ',' ? "2.5" : "2,5";
    EXPECT_EQ(errorOf([&] { mul(Variant(other), Variant(2)); }), 13);
}

// Null on either side gives Tri::Null, even Null = Null. Empty equals both "" and 0. Compare::Text
// folds letter case, ñ/Ñ and ú/Ú included, but does not treat a and á as equal. A text against a
// number compares as numbers ("10" > 9), while two texts compare as texts ("10" < "9"). The 64-bit
// case needs exact integer comparison because 9007199254740993 and 9007199254740992 are the same
// double.
TEST_P(Variants, ComparisonsAreThreeValued) {
    struct Case { Variant a; CmpOp op; Variant b; Compare c; Tri expected; const char* what; };
    const std::vector<Case> cases = {
        {kNull, CmpOp::Lt, Variant(5), Compare::Binary, Tri::Null, "Null < 5"},
        {Variant(5), CmpOp::Ne, kNull, Compare::Binary, Tri::Null, "5 <> Null"},
        {kNull, CmpOp::Eq, kNull, Compare::Binary, Tri::Null, "Null = Null"},
        {Variant(), CmpOp::Eq, Variant(""), Compare::Binary, Tri::True, "Empty = \"\""},
        {Variant(), CmpOp::Eq, Variant(0), Compare::Binary, Tri::True, "Empty = 0"},
        {Variant(), CmpOp::Lt, Variant(1), Compare::Binary, Tri::True, "Empty < 1"},
        {Variant(), CmpOp::Eq, Variant(), Compare::Binary, Tri::True, "Empty = Empty"},
        {Variant("abc"), CmpOp::Eq, Variant("ABC"), Compare::Text, Tri::True, "abc = ABC as text"},
        {Variant("abc"), CmpOp::Eq, Variant("ABC"), Compare::Binary, Tri::False, "abc = ABC binary"},
        {Variant("ñandú"), CmpOp::Eq, Variant("ÑANDÚ"), Compare::Text, Tri::True, "accented letters"},
        {Variant("a"), CmpOp::Eq, Variant("á"), Compare::Text, Tri::False, "accents not folded"},
        {Variant("B"), CmpOp::Gt, Variant("A"), Compare::Binary, Tri::True, "B > A"},
        {Variant("10"), CmpOp::Gt, Variant(9), Compare::Binary, Tri::True, "text 10 > number 9"},
        {Variant("10"), CmpOp::Lt, Variant("9"), Compare::Binary, Tri::True, "texts compare as texts"},
        {Variant(S("2,5")), CmpOp::Eq, Variant(2.5), Compare::Binary, Tri::True, "regional text = number"},
        {Variant(Currency::fromTicks(3000)), CmpOp::Eq, add(Variant(Currency::fromTicks(1000)), Variant(Currency::fromTicks(2000))),
         Compare::Binary, Tri::True, "amounts exact"},
        {Variant(Currency::fromTicks(15000)), CmpOp::Eq, Variant(1.5), Compare::Binary, Tri::True, "amount = double"},
        {Variant(int64_t{9007199254740993}), CmpOp::Gt, Variant(int64_t{9007199254740992}), Compare::Binary, Tri::True,
         "64-bit whole numbers exact"},
        {Variant(makeDate(2013, 3, 15)), CmpOp::Eq, Variant("15/03/2013"), Compare::Binary, Tri::True, "date = date text"},
        {Variant(makeDate(2013, 3, 14)), CmpOp::Lt, Variant(makeDate(2013, 3, 15)), Compare::Binary, Tri::True, "dates"},
        {Variant(true), CmpOp::Eq, Variant(-1), Compare::Binary, Tri::True, "True = -1"},
        {Variant(3), CmpOp::Ge, Variant(int16_t{3}), Compare::Binary, Tri::True, "3 >= 3"},
        {Variant(3), CmpOp::Le, Variant(2.5), Compare::Binary, Tri::False, "3 <= 2.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(compare(c.a, c.op, c.b, c.c), c.expected) << c.what;
    // Although Empty = 0 holds, the text "" against 0 raises 13, as does non-numeric text against
    // a number.
    EXPECT_EQ(errorOf([] { compare(Variant(""), CmpOp::Eq, Variant(0)); }), 13);
    EXPECT_EQ(errorOf([] { compare(Variant("x"), CmpOp::Lt, Variant(1)); }), 13);
    // compareValues is two-valued: Null raises 94 instead of yielding Tri::Null, and a smaller
    // left side gives -1.
    EXPECT_EQ(errorOf([] { compareValues(kNull, Variant(1)); }), 94);
    EXPECT_EQ(compareValues(Variant("a"), Variant("b")), -1);
}

// A condition is taken only for Tri::True; Null and False are not taken. For a Variant, Null,
// Empty and zero Currency are false, any non-zero number is true, truth words are read, and any
// other text raises 13.
TEST(Variant, ConditionsTakeOnlyTrue) {
    EXPECT_FALSE(truthy(Tri::Null));
    EXPECT_FALSE(truthy(Tri::False));
    EXPECT_TRUE(truthy(Tri::True));
    EXPECT_FALSE(truthy(kNull));
    EXPECT_FALSE(truthy(Variant()));
    EXPECT_TRUE(truthy(Variant(-1)));
    EXPECT_TRUE(truthy(Variant(0.5)));
    EXPECT_FALSE(truthy(Variant(Currency())));
    EXPECT_FALSE(truthy(Variant("Falso")));
    EXPECT_TRUE(truthy(Variant("True")));
    EXPECT_EQ(errorOf([] { truthy(Variant("x")); }), 13);
    // A Null test "does not differ" is not taken either: Not Null is Null.
    EXPECT_FALSE(truthy(triNot(compare(kNull, CmpOp::Ne, Variant(1)))));

    // In this three-valued logic False decides And, True decides Or, and Null is the result
    // otherwise; each row is checked in both operand orders to show both operations are symmetric.
    const Tri T = Tri::True, F = Tri::False, N = Tri::Null;
    struct Case { Tri a, b, andR, orR; };
    const std::vector<Case> cases = {
        {T, T, T, T}, {T, F, F, T}, {F, F, F, F}, {T, N, N, T}, {F, N, F, N}, {N, N, N, N},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(triAnd(c.a, c.b), c.andR);
        EXPECT_EQ(triAnd(c.b, c.a), c.andR);
        EXPECT_EQ(triOr(c.a, c.b), c.orR);
        EXPECT_EQ(triOr(c.b, c.a), c.orR);
    }
    EXPECT_EQ(triNot(T), F);
    EXPECT_EQ(triNot(N), N);
}

// Streaming gives TypeName(value): strings quoted, Null bare, Currency as a decimal, and Date as
// year-month-day, so failure messages do not depend on the separator.
TEST(Variant, PrintsReadablyInTestOutput) {
    std::ostringstream os;
    os << Variant(2.5) << " " << kNull << " " << Variant("x") << " " << Variant(int16_t{3}) << " "
       << Variant(Currency::fromTicks(15000)) << " " << Variant(makeDate(2013, 3, 15, 14, 5, 9));
    EXPECT_EQ(os.str(), "Double(2.5) Null String(\"x\") Integer(3) Currency(1.5) Date(2013-03-15 14:05:09)");
    // A bool argument converts as a Boolean, giving "-1" and "0".
    EXPECT_EQ(cstr(true), "-1");
    EXPECT_EQ(cstr(false), "0");
    EXPECT_EQ(cstr("x"), "x");  // a text never reads as a truth value
}
