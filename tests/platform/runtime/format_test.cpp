/*
 * Checks format, which turns a number, amount, whole number, date, text or Variant into text under
 * a pattern. The Format suite runs each case under both decimal separators, while FormatPatterns
 * and FormatDates run once. The cases pin how 0 and # digits round, pad and drop signs, how date
 * letters are read, which forms raise error 5, and, by a random sweep, that amounts format exactly
 * like their doubles.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/runtime/format.h"
#include "platform/runtime/variant.h"
#include "runtime_test_util.h"

using namespace vbrt;
using runtime_test::errorOf;

namespace {

// Each TEST_P of this suite runs once per separator listed below, so every case is checked under
// ',' and under '.'.
class Format : public runtime_test::BothSeparators {};
INSTANTIATE_TEST_SUITE_P(Locales, Format, ::testing::Values(',', '.'), runtime_test::separatorName);

}  // namespace

// Ties round away from zero (12.5 under ### gives 13, 8.5 gives 09). Digits beyond the pattern are
// never cut: 12345 under 0000 stays whole, and 1e20 prints in full. ### shows nothing for 0, and a
// negative that rounds to zero loses its sign (-0.001 gives 0,00).
TEST_P(Format, NumericPatternsOfNumbers) {
    struct Case { std::string pattern; double value; std::string expected; };
    const std::vector<Case> cases = {
        {"0000", 3, "0003"},
        {"0000", 12345, "12345"},
        {"00000000", 15, "00000015"},
        {"00", 3, "03"},
        {"000000", 125, "000125"},
        {"###", 0, ""},
        {"###", 33.6, "34"},
        {"###", 12.5, "13"},
        {"###", 50, "50"},
        {"#####.00", 0.5, S(",50")},
        {"#####.00", 1.5, S("1,50")},
        {"#####.00", 0, S(",00")},
        {"#####.00", 1.0 / 60, S(",02")},
        {"#####00", 1, "01"},
        {"#####00", 100, "100"},
        {"#####00", -30, "-30"},
        {"##########00", 8, "08"},
        {"##########00", 123, "123"},
        {"##########00", 8.5, "09"},
        {"############0.", 1235, S("1235,")},
        {"############0.00", 1234.5, S("1234,50")},
        {"############0.00", -200.5, S("-200,50")},
        {"############0.000000", 2.5, S("2,500000")},
        {"0.00", 1.5, S("1,50")},
        {"0.00", 90.0 / 60, S("1,50")},
        {"0.00", 5.0 / 60, S("0,08")},
        {"0.00", 0, S("0,00")},
        {"0.00", -0.001, S("0,00")},
        {"0.00", 2.345, S("2,35")},
        {"0.00", -2.345, S("-2,35")},
        {"########0.0", 1, S("1,0")},
        {"########0.00", 3, S("3,00")},
        {"0", 0.5, "1"},
        {"0", -0.4, "0"},
        {"0000", 1e20, "100000000000000000000"},
        {"0.0#", 1.5, S("1,5")},
        {"0.0#", 1.25, S("1,25")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(c.value, c.pattern), c.expected) << "format(" << c.value << ", \"" << c.pattern << "\")";
}

TEST_P(Format, NumericPatternsOfAmountsWholeNumbersAndTexts) {
    EXPECT_EQ(format(ccur(S("1234,5")), "############0.00"), S("1234,50"));
    // round(2) acts before the pattern does: 2,125 goes half even to 2,12, and -0,004 becomes zero
    // ticks, printed without a sign.
    EXPECT_EQ(format(ccur(S("2,125")).round(2), "############0.00"), S("2,12"));
    EXPECT_EQ(format(ccur(S("-0,5")), "############0.00"), S("-0,50"));
    EXPECT_EQ(format(ccur(S("-0,004")).round(2), "############0.00"), S("0,00"));
    EXPECT_EQ(format(Currency::max(), "0.0000"), S("922337203685477,5807"));
    // 25000 ticks is 2.5. round(0) would give 2 by going half even, yet the pattern rounds the tie
    // away from zero, to 3.
    EXPECT_EQ(format(Currency::fromTicks(25000), "0"), "3");  // the pattern's own tie rule
    EXPECT_EQ(format(int32_t{7}, "00"), "07");
    EXPECT_EQ(format(int64_t{9000000000}, "0000"), "9000000000");
    // The sign goes before the padding and is not counted as a digit, so -5 under 000 gives -005.
    EXPECT_EQ(format(int32_t{-5}, "000"), "-005");
    EXPECT_EQ(format(1.5f, "0.00"), S("1,50"));
    // The Single is formatted as the decimal 0.1, so none of the binary tail its bits carry as a
    // double shows in ten decimals.
    EXPECT_EQ(format(0.1f, "0.0000000000"), S("0,1000000000"));

    // A text that reads as a number is formatted as that number; any other text,
    // the empty one included, comes back as typed.
    struct Case { std::string pattern, text, expected; };
    // Surrounding spaces are skipped (" 7 " gives 0007), while blanks, 1A and a pattern-like text
    // stay as typed.
    const std::vector<Case> texts = {
        {"0000", "1", "0001"},         {"0000", "12345", "12345"}, {"0000", "AB", "AB"},
        {"0000", "", ""},              {"0000", " 7 ", "0007"},    {"00000000", "15", "00000015"},
        {"0000", S("0,5"), "0001"},    {"0000", "  ", "  "},       {"0000", "1A", "1A"},
        {"########0.00", "3", S("3,00")}, {"########0.00", S("2,345"), S("2,35")},
        {"########0.00", "0.######", "0.######"},
    };
    for (const auto& c : texts)
        EXPECT_EQ(format(c.text, c.pattern), c.expected) << "format(\"" << c.text << "\", \"" << c.pattern << "\")";
}

// An empty pattern gives the plain text of the value: numbers and amounts with no trailing zeros,
// a date as dd/mm/yyyy, and a text unchanged, trailing space included.
TEST_P(Format, EmptyPatternGivesThePlainText) {
    EXPECT_EQ(format(2.5, ""), S("2,5"));
    EXPECT_EQ(format(Currency::fromTicks(15000), ""), S("1,5"));
    EXPECT_EQ(format(makeDate(2013, 3, 15), ""), "15/03/2013");
    EXPECT_EQ(format("as typed ", ""), "as typed ");
}

// Grouping, percent, a second point, sections, text placeholders, exponents and escapes all raise
// error 5, whatever locale is current.
TEST(FormatPatterns, FormsNoPartUsesAreRefused) {
    for (const char* p : {"#,##0", "0%", "0.0.0", "0;(0)", "@@@", "0E+00", "\\0"})
        EXPECT_EQ(errorOf([&] { format(1.0, p); }), 5) << p;
}

// mm reads as minutes after hh or before ss and as months elsewhere. Letters match in either case,
// nn is minutes, and single letters drop the leading zero.
TEST(FormatDates, PatternsOfDatesAndTimes) {
    ScopedLocale l(Locale::comma());
    const DateTime d = makeDate(2013, 2, 1, 3, 4, 5);
    struct Case { std::string pattern, expected; };
    const std::vector<Case> cases = {
        {"dd/mm/yy", "01/02/13"},
        {"dd/mm/yy hh:mm", "01/02/13 03:04"},
        {"hh:mm", "03:04"},
        {"dd/mm/yyyy", "01/02/2013"},
        {"dd/mm/yyyy hh:mm:ss", "01/02/2013 03:04:05"},
        {"dd-mm-yyyy", "01-02-2013"},
        {"mm-dd-yyyy", "02-01-2013"},
        {"hh:mm:ss", "03:04:05"},
        {"mm:ss", "04:05"},
        {"d/m/yyyy", "1/2/2013"},
        {"DD/MM/YYYY", "01/02/2013"},
        {"hh:nn", "03:04"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(d, c.pattern), c.expected) << c.pattern;
    EXPECT_EQ(format(makeDate(2013, 3, 15, 14, 5), "dd/mm/yy hh:mm"), "15/03/13 14:05");
    EXPECT_EQ(format(makeDate(2013, 3, 15, 23, 59), "hh:mm"), "23:59");
    EXPECT_EQ(format(DateTime{}, "dd/mm/yyyy"), "30/12/1899");
    EXPECT_EQ(format(makeDate(2000, 1, 1), "dd/mm/yy"), "01/01/00");
    // Date texts under a date pattern are read day first.
    EXPECT_EQ(format("01/1/2013", "dd/mm/yy"), "01/01/13");
    EXPECT_EQ(format("01/3/13", "dd/mm/yy"), "01/03/13");
    EXPECT_EQ(format("abc", "dd/mm/yy"), "abc");
    EXPECT_EQ(format("", "dd/mm/yy"), "");
    // A double under a date pattern is taken as a day count: the .5 of 41348.5 is half a day, so
    // the time is 12:00.
    EXPECT_EQ(format(41348.5, "dd/mm/yyyy hh:mm"), "15/03/2013 12:00");
    EXPECT_EQ(errorOf([&] { format(d, "dddd"); }), 5);
    EXPECT_EQ(errorOf([&] { format(d, "yyy"); }), 5);
}

// Null gives an empty text under a number or date pattern. An empty Variant acts as zero: nothing
// under ### or the empty pattern, 0,00 under 0.00. True formats as -1.
TEST_P(Format, VariantsFormatByWhatTheyHold) {
    EXPECT_EQ(format(Variant::null(), "0000"), "");
    EXPECT_EQ(format(Variant::null(), "dd/mm/yy"), "");
    EXPECT_EQ(format(Variant(), "###"), "");
    EXPECT_EQ(format(Variant(), "0.00"), S("0,00"));
    EXPECT_EQ(format(Variant(), ""), "");
    EXPECT_EQ(format(Variant(int16_t{3}), "0000"), "0003");
    EXPECT_EQ(format(Variant(int64_t{12}), "0000"), "0012");
    EXPECT_EQ(format(Variant(true), "0"), "-1");
    EXPECT_EQ(format(Variant(0.5f), "0.00"), S("0,50"));
    EXPECT_EQ(format(Variant(33.6), "###"), "34");
    EXPECT_EQ(format(Variant(ccur(S("1234,5"))), "############0.00"), S("1234,50"));
    EXPECT_EQ(format(Variant(makeDate(2013, 3, 15)), "dd/mm/yy"), "15/03/13");
    EXPECT_EQ(format(Variant("12345"), "0000"), "12345");
    EXPECT_EQ(format(Variant("AB"), "0000"), "AB");
    EXPECT_EQ(format(std::string("7"), "00"), "07");
}

// An amount is formatted on its whole ticks; the text is the one its number
// gives (amounts of up to 15 digits are exact as numbers), ties away from zero.
TEST_P(Format, AmountsFormatLikeTheirNumbers) {
    const std::vector<std::string> patrones = {"0",    "#",      "0.00", "############0.00", "#.##", "0.0000",
                                               "00.0", "0.000", "#0.#", "000",              "0.",   ".00"};
    std::mt19937_64 azar(7);
    // These fixed ticks sit on ties of the patterns: 50 is 0.005, 150 is 0.015 and 125000 is 12.5.
    std::vector<int64_t> ticks = {0, 1, -1, 5, -5, 49, 50, -50, 150, 250, -250, 9999, -9999, 10000, 15000, 125000};
    for (int i = 0; i < 3000; ++i) {
        // A draw below 10^15 ticks, up to 15 digits, is shifted right by 0 to 50 bits to spread
        // the magnitudes. The sign alternates with i.
        const int64_t t = static_cast<int64_t>(azar() % 1000000000000000ull) >>
                          std::uniform_int_distribution<int>(0, 50)(azar);
        ticks.push_back(i % 2 ? t : -t);
    }
    // Each amount must give exactly the text of its double, ticks divided by 10000, under the same
    // pattern.
    for (const int64_t t : ticks)
        for (const auto& p : patrones)
            EXPECT_EQ(format(Currency::fromTicks(t), p), format(static_cast<double>(t) / 10000, p)) << t << " " << p;
}
