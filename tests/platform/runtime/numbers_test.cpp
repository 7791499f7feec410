/*
 * Checks the runtime's numeric conversions and arithmetic: reading texts, rounding to whole
 * numbers and currency ticks, writing number texts, checked division and colour packing. The
 * Numbers suite runs under both separators to show which operations follow the locale. Overflow
 * raises error 6, a bad argument 5, a non-numeric text 13 and division by zero 11; random sweeps
 * compare the texts with detail::decimalOf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/runtime/decimal.h"
#include "platform/runtime/numbers.h"
#include "runtime_test_util.h"

using namespace vbrt;
using runtime_test::errorOf;

namespace {

class Numbers : public runtime_test::BothSeparators {};
INSTANTIATE_TEST_SUITE_P(Locales, Numbers, ::testing::Values(',', '.'), runtime_test::separatorName);

}  // namespace

// The numeric value of a text never looks at the locale: the same under both separators.
TEST_P(Numbers, ValReadsOnlyAPointAndStopsAtTheFirstOtherCharacter) {
    // val takes only a point as decimal mark, skips leading spaces, keeps a sign and stops at the
    // first other character. So 12,5 gives 12, 1.2.3 gives 1.2, and 1E3 gives 1 because no
    // exponent is read.
    struct Case { std::string text; double value; };
    const std::vector<Case> cases = {
        {"12,5", 12},  {"1,5", 1},      {"1.5", 1.5}, {"  -3.25abc", -3.25},   {"0012", 12},
        {"", 0},       {" ", 0},        {"hhhh", 0},  {"1.2.3", 1.2},          {".5", 0.5},
        {std::string(23, ' ') + "41", 41}, {"48.0", 48}, {"5.0", 5},           {"-", 0},
        {"+7", 7},     {"1E3", 1},      {"&H10", 0},  {"2.5 kg", 2.5},         {"-0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(val(c.text), c.value) << "val(\"" << c.text << "\")";
}

// Ties go to the even whole before the range check: 32767.5 becomes 32768 and overflows, while
// -32768.5 becomes -32768 and fits. NaN also raises 6.
TEST(WholeNumbers, RoundHalvesToEvenAndOverflowWithError6) {
    struct Case { double v; int expected; int error; };
    const std::vector<Case> int16Cases = {
        {2.5, 2, 0},          {3.5, 4, 0},       {-2.5, -2, 0},   {12.5, 12, 0},     {-0.5, 0, 0},
        {1.5, 2, 0},          {0.49, 0, 0},      {32767.4, 32767, 0}, {32767.5, 0, 6}, {-32768.5, -32768, 0},
        {-32768.6, 0, 6},     {std::numeric_limits<double>::quiet_NaN(), 0, 6},
    };
    for (const auto& c : int16Cases) {
        if (c.error) EXPECT_EQ(errorOf([&] { cint(c.v); }), c.error) << c.v;
        else EXPECT_EQ(cint(c.v), c.expected) << c.v;
    }
    // clng keeps the same rule at 32 bits. The lowest value is written as -2147483647 - 1 so the
    // literal stays an int.
    const std::vector<Case> int32Cases = {
        {2147483646.5, 2147483646, 0}, {2147483647.5, 0, 6}, {-2147483648.5, -2147483647 - 1, 0},
        {-2147483649.0, 0, 6},         {40000.5, 40000, 0},  {1e300, 0, 6},
    };
    for (const auto& c : int32Cases) {
        if (c.error) EXPECT_EQ(errorOf([&] { clng(c.v); }), c.error) << c.v;
        else EXPECT_EQ(clng(c.v), c.expected) << c.v;
    }
    EXPECT_EQ(checkedInt16(32767), 32767);
    EXPECT_EQ(errorOf([] { checkedInt16(32768); }), 6);
    EXPECT_EQ(errorOf([] { checkedInt16(-32769); }), 6);
    EXPECT_EQ(errorOf([] { checkedInt32(2147483648LL); }), 6);
}

TEST(CurrencyAmounts, RoundToTenThousandthsHalfEvenAndNeverWrap) {
    // Doubles become ticks of 1/10000, rounded. 10/3 is 33333.33 ticks, so 33333; 0.00021 is 2.1
    // ticks, so 2; 0.00029 gives 3.
    EXPECT_EQ(Currency::fromDouble(10.0 / 3).ticks(), 33333);
    EXPECT_EQ(Currency::fromDouble(0.00021).ticks(), 2);
    EXPECT_EQ(Currency::fromDouble(0.00029).ticks(), 3);
    EXPECT_EQ(Currency::fromDouble(-0.00029).ticks(), -3);
    // Exact decimal ties arise from amount x amount: halves go to the even neighbour.
    EXPECT_EQ((Currency::fromTicks(10005) * Currency::fromTicks(5000)).ticks(), 5002);
    EXPECT_EQ((Currency::fromTicks(10015) * Currency::fromTicks(5000)).ticks(), 5008);
    EXPECT_EQ((Currency::fromTicks(-10005) * Currency::fromTicks(5000)).ticks(), -5002);
    // Money summed as amounts is exact where doubles are not.
    Currency sum = Currency::fromDouble(0.1) + Currency::fromDouble(0.2);
    EXPECT_EQ(sum, Currency::fromTicks(3000));
    // A price with VAT at 21%: 0.001 + 0.00021 -> 0.0012.
    Currency price = Currency::fromDouble(0.001);
    // 0.001 is 10 ticks. Times 2100 ticks that is 2.1 ticks, rounded to 2, so 12 in all.
    EXPECT_EQ((price + price * Currency::fromDouble(0.21)).ticks(), 12);
    EXPECT_EQ(Currency::fromWhole(-7).ticks(), -70000);

    // Every result outside the tick range raises 6 instead of wrapping. Negating min has no
    // positive counterpart, 10^15 whole units need 10^19 ticks, and 10^11 squared is 10^22.
    EXPECT_EQ(errorOf([] { Currency::max() + Currency::fromTicks(1); }), 6);
    EXPECT_EQ(errorOf([] { Currency::min() - Currency::fromTicks(1); }), 6);
    EXPECT_EQ(errorOf([] { -Currency::min(); }), 6);
    EXPECT_EQ(errorOf([] { Currency::fromDouble(1e16); }), 6);
    EXPECT_EQ(errorOf([] { Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); }), 6);
    EXPECT_EQ(errorOf([] { Currency::fromWhole(1000000000000000LL); }), 6);
    EXPECT_EQ(errorOf([] { Currency::fromWhole(100000000000LL) * Currency::fromWhole(100000000000LL); }), 6);
}

TEST(CurrencyAmounts, RoundToFewerDecimalsHalfEven) {
    struct Case { int64_t ticks; int decimals; int64_t expected; };
    const std::vector<Case> cases = {
        {21250, 2, 21200},     {23750, 2, 23800},  {-5000, 2, -5000},   {-40, 2, 0},
        {12345600, 0, 12350000}, {25000, 0, 20000}, {35000, 0, 40000},  {-25000, 0, -20000},
        {12345, 4, 12345},     {12345, 6, 12345},  {12351, 3, 12350},   {12355, 3, 12360},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromTicks(c.ticks).round(c.decimals).ticks(), c.expected) << c.ticks << " " << c.decimals;
    // Negative decimals raise 5. Rounding max to whole units goes up past the range, so it raises
    // 6.
    EXPECT_EQ(errorOf([] { Currency::fromTicks(1).round(-1); }), 5);
    EXPECT_EQ(errorOf([] { Currency::max().round(0); }), 6);
}

// cstr writes up to 15 significant digits with the locale separator. It switches to E notation
// from 1E+15 and below 0.0001, with at least two exponent digits, and -0 prints as 0.
TEST_P(Numbers, NumbersToTextUseTheLocaleSeparatorWithoutGroupingOrTrailingZeros) {
    EXPECT_EQ(cstr(1200.5), S("1200,5"));
    EXPECT_EQ(cstr(0.1 + 0.2), S("0,3"));
    EXPECT_EQ(cstr(-0.5), S("-0,5"));
    EXPECT_EQ(cstr(100.0), "100");
    EXPECT_EQ(cstr(0.0), "0");
    EXPECT_EQ(cstr(-0.0), "0");
    EXPECT_EQ(cstr(1234567.25), S("1234567,25"));
    EXPECT_EQ(cstr(123456789012345.0), "123456789012345");
    EXPECT_EQ(cstr(1e15), "1E+15");
    EXPECT_EQ(cstr(-2.5e20), S("-2,5E+20"));
    EXPECT_EQ(cstr(0.0001), S("0,0001"));
    EXPECT_EQ(cstr(0.00001), "1E-05");
    EXPECT_EQ(cstr(1.5e-7), S("1,5E-07"));
    EXPECT_EQ(cstr(2.0 / 3), S("0,666666666666667"));
    // A Single shows 7 significant digits, not the float's binary expansion.
    EXPECT_EQ(cstr(0.1f), S("0,1"));
    EXPECT_EQ(cstr(1234.567f), S("1234,567"));
    EXPECT_EQ(cstr(16777216.0f), S("1,677722E+07"));
    // Amounts: significant decimals only.
    EXPECT_EQ(cstr(Currency::fromTicks(1089000)), S("108,9"));
    EXPECT_EQ(cstr(ccur(S("0,00"))), "0");
    EXPECT_EQ(cstr(Currency::fromTicks(-5000)), S("-0,5"));
    EXPECT_EQ(cstr(Currency::max()), S("922337203685477,5807"));
    EXPECT_EQ(cstr(Currency::min()), S("-922337203685477,5808"));
    EXPECT_EQ(cstr(int32_t{-42}), "-42");
    EXPECT_EQ(cstr(int64_t{9000000000}), "9000000000");
}

// The texts are written straight from the digits; they must match, byte for
// byte, the rounded decimal form of the value (digits, point, E notation).
TEST_P(Numbers, NumberTextsMatchTheirDecimalFormAcrossMagnitudes) {
    const std::string sep = S(",");
    // Builds the expected text from decimalOf. It uses plain form when the exponent, pointPos - 1,
    // lies from -4 to sig - 1. Otherwise it writes one leading digit, the rest after the
    // separator, and E with a sign and two or more digits; 0.00001 has exponent -5, giving 1E-05.
    const auto porDecimal = [&](double v, int sig) {
        if (v == 0) return std::string("0");
        const detail::Decimal d = detail::decimalOf(v, sig);
        const int exp = d.pointPos - 1;
        if (exp < sig && exp >= -4) return detail::plainText(d, sep);
        std::string t = (d.negative ? "-" : "") + d.digits.substr(0, 1);
        if (d.digits.size() > 1) t += sep + d.digits.substr(1);
        const int a = exp < 0 ? -exp : exp;
        return t + (exp < 0 ? "E-" : "E+") + (a < 10 ? "0" : "") + std::to_string(a);
    };
    std::mt19937_64 azar(31);
    // Border values: 9.99999999999999e-5 sits just under the switch to E notation,
    // 999999999999999.5 at the half of the fifteenth digit, and products like 14.2 * 3 carry
    // binary tails.
    std::vector<double> valores = {1, -1, 9.5, 0.1, 1e-4, 9.99999999999999e-5, 999999999999999.0, 999999999999999.5,
                                   1e14, 123456789012345.6, 0.000123, 12.3456789012345678, 43.56, 14.2 * 3, 0.021 * 3};
    // Each round adds a value from about 1e-8 to 1e19 in size, its nearest whole, and a value with
    // two decimals.
    for (int i = 0; i < 4000; ++i) {
        const double mantisa = std::uniform_real_distribution<double>(-10, 10)(azar);
        const int exp = std::uniform_int_distribution<int>(-8, 18)(azar);
        valores.push_back(mantisa * std::pow(10.0, exp));
        valores.push_back(std::round(mantisa * std::pow(10.0, exp)));
        valores.push_back(std::round(mantisa * 10000) / 100);
    }
    for (double v : valores) {
        EXPECT_EQ(cstr(v), porDecimal(v, 15)) << v;
        EXPECT_EQ(cstr(static_cast<float>(v)), porDecimal(static_cast<float>(v), 7)) << v;
    }
    for (int i = 0; i < 4000; ++i) {
        // Random 64-bit ticks shifted right by 0 to 60 bits span full-size down to small amounts.
        // Their text must equal decimalOfTicks in plain form.
        const auto ticks = static_cast<int64_t>(azar()) >> std::uniform_int_distribution<int>(0, 60)(azar);
        EXPECT_EQ(cstr(Currency::fromTicks(ticks)), detail::plainText(detail::decimalOfTicks(ticks), sep)) << ticks;
    }
}

// str puts a space before a non-negative number and numberText puts none. Both use a point under
// either locale, and val("12,5") is already 12.
TEST_P(Numbers, StrAndNumberTextAlwaysUseAPoint) {
    EXPECT_EQ(str(16), " 16");
    EXPECT_EQ(str(-3), "-3");
    EXPECT_EQ(str(2.5), " 2.5");
    EXPECT_EQ(str(0), " 0");
    EXPECT_EQ(numberText(val("12,5")), "12");
    EXPECT_EQ(numberText(7.25), "7.25");
    EXPECT_EQ(numberText(-0.125), "-0.125");
    EXPECT_EQ(numberText(1e15), "1E+15");
    EXPECT_EQ(numberText(Currency::min()), "-922337203685477.5808");
    EXPECT_EQ(numberText(Currency::fromTicks(12345000)), "1234.5");
    // Reading a regional text back with the numeric value loses the fraction under a comma.
    EXPECT_EQ(val(cstr(90.5)), GetParam() == ',' ? 90 : 90.5);
}

// isNumeric accepts surrounding spaces and tabs, a sign, an exponent and a separator at either
// end. It rejects a lone sign or separator and an inner space.
TEST_P(Numbers, RegionalReadingAcceptsOnlyTheLocaleSeparator) {
    struct Case { std::string text; bool numeric; };
    const std::vector<Case> cases = {
        {S("2,5"), true},  {" 12 ", true},  {"-7", true},      {"+7", true},    {S("-1,5e3"), true},
        {"1E+2", true},    {S(",5"), true}, {S("5,"), true},   {"", false},     {" ", false},
        {"abc", false},    {"1 2", false},  {S("1,2,3"), false}, {"1e", false}, {"12a", false},
        {"-", false},      {S(","), false}, {"15A200", false}, {"\t3\t", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isNumeric(c.text), c.numeric) << "isNumeric(\"" << c.text << "\")";
    // The other separator makes the text no number rather than a grouped one.
    std::string other = GetParam() == ',' ? "2.5" : "2,5";
    EXPECT_FALSE(isNumeric(other));
    // cdbl raises 13 for texts that are not numbers and 6 for overflow, and it gives 0 for an
    // underflow such as 1e-400.
    EXPECT_EQ(errorOf([&] { cdbl(other); }), 13);

    EXPECT_EQ(cdbl(S("2,5")), 2.5);
    EXPECT_EQ(cdbl(S(" -1,25 ")), -1.25);
    EXPECT_EQ(cdbl("1e3"), 1000);
    EXPECT_EQ(cdbl("1e-400"), 0);
    EXPECT_EQ(errorOf([] { cdbl(""); }), 13);
    EXPECT_EQ(errorOf([] { cdbl("x"); }), 13);
    EXPECT_EQ(errorOf([] { cdbl("1e400"); }), 6);

    EXPECT_EQ(ccur(S("2,125")).ticks(), 21250);
    EXPECT_EQ(ccur(S("1234,5")).ticks(), 12345000);
    EXPECT_EQ(ccur(S("0,00005")).ticks(), 0);   // half a tick goes to the even 0
    EXPECT_EQ(ccur(S("0,00015")).ticks(), 2);   // ... and 1.5 ticks to 2
    EXPECT_EQ(ccur(S("-0,00015")).ticks(), -2);
    EXPECT_EQ(ccur("922337203685477").ticks(), 9223372036854770000);
    EXPECT_EQ(ccur(S("1,5e2")).ticks(), 1500000);
    EXPECT_EQ(errorOf([] { ccur("922337203685478"); }), 6);
    EXPECT_EQ(errorOf([] { ccur(""); }), 13);
}

TEST(Rounding, HalfEvenOnTheDecimalForm) {
    struct Case { double v; int decimals; double expected; };
    const std::vector<Case> cases = {
        {2.125, 2, 2.12}, {2.375, 2, 2.38}, {2.5, 0, 2}, {-2.5, 0, -2}, {3.5, 0, 4},
        {0.285, 2, 0.28}, {1.005, 2, 1.0},  {1234.5678, 3, 1234.568}, {0.0, 2, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.v, c.decimals), c.expected) << c.v;
}

TEST(Arithmetic, ChecksWhatFloatingPointWouldLetThrough) {
    EXPECT_EQ(errorOf([] { divide(1, 0); }), 11);
    EXPECT_EQ(errorOf([] { divide(0, 0); }), 6);
    EXPECT_EQ(errorOf([] { divide(1e308, 1e-10); }), 6);
    EXPECT_EQ(divide(10, 4), 2.5);
    struct Case { double a, b; int quotient, remainder; };
    const std::vector<Case> cases = {
        {7.5, 2, 4, 0},  {-30, 60, 0, -30}, {605, 60, 10, 5}, {6.5, 2, 3, 0},
        {10.5, 4, 2, 2}, {-7, 2, -3, -1},   {7, -2, -3, 1},   {2.5, 1.5, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intDiv(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
        EXPECT_EQ(mod(c.a, c.b), c.remainder) << c.a << " Mod " << c.b;
    }
    EXPECT_EQ(errorOf([] { intDiv(5, 0); }), 11);
    EXPECT_EQ(errorOf([] { mod(5, 0.4); }), 11);  // 0.4 rounds to 0
    EXPECT_EQ(errorOf([] { intDiv(-2147483648.0, -1); }), 6);
    EXPECT_EQ(mod(-2147483648.0, -1), 0);
    EXPECT_EQ(errorOf([] { intDiv(3e9, 2); }), 6);
}

// Red goes to the low byte, green to the middle and blue to the high one. A component above 255 is
// taken as 255, and a negative one raises 5.
TEST(Colours, RgbPacksRedGreenBlue) {
    EXPECT_EQ(rgb(255, 0, 0), 0x0000FF);
    EXPECT_EQ(rgb(0, 0, 255), 0xFF0000);
    EXPECT_EQ(rgb(1, 2, 3), 0x030201);
    EXPECT_EQ(rgb(300, 0, 0), 0x0000FF);
    EXPECT_EQ(errorOf([] { rgb(-1, 0, 0); }), 5);
}
