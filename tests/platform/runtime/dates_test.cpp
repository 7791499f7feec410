/*
 * Tests the date runtime: a DateTime is a serial count of days from 30/12/1899 with the time as
 * its fraction; makeDate and dateAdd raise 5 on parts out of range; parseDate, isDate and cdate
 * read text by the active Locale's day order and two-digit year window, which ScopedLocale
 * installs for a scope. The helpers turn a parse result into its six parts so one check compares
 * whole dates, and ScopedNow fixes the clock behind now and today.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/runtime/dates.h"
#include "runtime_test_util.h"

using namespace vbrt;
using runtime_test::errorOf;

namespace {

// The time parts default to zero, so a date-only case lists just three numbers.
struct Ymdhms {
    int y, m, d, hh = 0, mi = 0, ss = 0;
};

// An empty result means the text did not parse; expectDate compares that before any field.
std::optional<Ymdhms> partsOf(std::optional<DateTime> d) {
    if (!d) return std::nullopt;
    return Ymdhms{year(*d), month(*d), day(*d), hour(*d), minute(*d), second(*d)};
}

void expectDate(std::string_view text, std::optional<Ymdhms> expected) {
    auto got = partsOf(parseDate(text));
    // ASSERT ends this helper on a mismatch, so the fields below are never read from an empty
    // optional.
    ASSERT_EQ(got.has_value(), expected.has_value()) << "\"" << text << "\"";
    if (!got) return;
    EXPECT_EQ(got->y, expected->y) << text;
    EXPECT_EQ(got->m, expected->m) << text;
    EXPECT_EQ(got->d, expected->d) << text;
    EXPECT_EQ(got->hh, expected->hh) << text;
    EXPECT_EQ(got->mi, expected->mi) << text;
    EXPECT_EQ(got->ss, expected->ss) << text;
}

}  // namespace

TEST(Dates, SerialsCountDaysFromTheZeroDate) {
    EXPECT_EQ(makeDate(1899, 12, 30).serial, 0);
    // 30/12/1899 is 0 and 31/12/1899 is 1, so 1/1/1900 is 2.
    EXPECT_EQ(makeDate(1900, 1, 1).serial, 2);
    EXPECT_EQ(makeDate(2013, 3, 15).serial, 41348);
    // Twelve hours add half a day: 41348 + 0.5.
    EXPECT_EQ(makeDate(2013, 3, 15, 12).serial, 41348.5);
    // Before the zero date the time still counts forward from the day.
    DateTime early = makeDate(1899, 12, 29, 6);
    // The day part is -1 and six hours are 0.25, giving -1.25 rather than -0.75.
    EXPECT_EQ(early.serial, -1.25);
    EXPECT_EQ(day(early), 29);
    EXPECT_EQ(hour(early), 6);
    // Friday being 6 makes Sunday 1, so Saturday 30/12/1899 is 7.
    EXPECT_EQ(weekday(makeDate(2013, 3, 15)), 6);  // a Friday
    EXPECT_EQ(weekday(makeDate(1899, 12, 30)), 7);
    EXPECT_EQ(dateOnly(makeDate(2013, 3, 15, 14, 5, 9)), makeDate(2013, 3, 15));
    EXPECT_EQ(timeOnly(makeDate(2013, 3, 15, 14, 5, 9)), makeTime(14, 5, 9));
    EXPECT_LT(makeDate(2009, 12, 31), makeDate(2010, 1, 1));
    // A serial far beyond any representable date raises 6 once it is split into parts.
    EXPECT_EQ(errorOf([] { year(DateTime{1e300}); }), 6);
}

TEST(Dates, MakeDateRejectsPartsOutOfRange) {
    struct Case { int y, m, d, hh, mi, ss; };
    // Each case has exactly one bad part: February 30, February 29 of 2023, month 13 or 0, year 99
    // or 10000, hour 24, minute 60, day 0, April 31.
    const std::vector<Case> bad = {
        {2024, 2, 30, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
        {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
        {2024, 1, 0, 0, 0, 0},  {2024, 4, 31, 0, 0, 0},
    };
    for (const auto& c : bad)
        EXPECT_EQ(errorOf([&] { makeDate(c.y, c.m, c.d, c.hh, c.mi, c.ss); }), 5) << c.y << "-" << c.m << "-" << c.d;
    // errorOf gives 0 when nothing is raised.
    EXPECT_EQ(errorOf([] { makeDate(2024, 2, 29); }), 0);
    EXPECT_EQ(errorOf([] { makeDate(2000, 2, 29); }), 0);
    // 2000 is divisible by 400 and is a leap year; 1900 is divisible by 100 only, so it is not.
    EXPECT_EQ(errorOf([] { makeDate(1900, 2, 29); }), 5);
}

TEST(Dates, TextsReadDayFirstWithTheTwoDigitYearWindow) {
    vbrt::ScopedLocale l(Locale::comma());
    expectDate("15/03/2013", Ymdhms{2013, 3, 15});
    expectDate("01/02/2024", Ymdhms{2024, 2, 1});
    expectDate("1/2/2024", Ymdhms{2024, 2, 1});
    expectDate("15-03-2013", Ymdhms{2013, 3, 15});
    expectDate("  15/03/2013  ", Ymdhms{2013, 3, 15});
    expectDate("01/01/13", Ymdhms{2013, 1, 1});
    // Under this locale the window ends at 2029: 29 reads as 2029 and 30 as 1930.
    expectDate("15/03/29", Ymdhms{2029, 3, 15});
    expectDate("15/03/30", Ymdhms{1930, 3, 15});
    expectDate("15/03/45", Ymdhms{1945, 3, 15});
    expectDate("15/03/2013 14:05:09", Ymdhms{2013, 3, 15, 14, 5, 9});
    expectDate("15/03/13 14:05", Ymdhms{2013, 3, 15, 14, 5, 0});
    expectDate("29/02/2024", Ymdhms{2024, 2, 29});
    // A time alone falls on the zero date.
    expectDate("12:30", Ymdhms{1899, 12, 30, 12, 30, 0});
    // Each of these is rejected: impossible days, month 13, missing or three- or five-digit years,
    // bad or incomplete times, trailing text, and a time placed before the date.
    for (const char* notADate : {"", " ", "31/02/2024", "29/02/2023", "01/13/2024", "2024", "1.5", "15/03",
                                 "15/03/013", "15/03/2013 25:00", "15/03/2013 10:61", "15/03/2013x", "abc",
                                 "15/03/2013 14", "32/01/2024", "15/03/99999", "12:30 15/03/2013"})
        expectDate(notADate, std::nullopt);
    EXPECT_TRUE(isDate("31/12/2009"));
    EXPECT_FALSE(isDate("31/02/2024"));
    // Text that does not parse raises 13 in cdate; a number out of range raises 6 instead.
    EXPECT_EQ(errorOf([] { cdate("31/02/2024"); }), 13);
    EXPECT_EQ(errorOf([] { cdate(""); }), 13);
    EXPECT_EQ(cdate("15/03/2013"), makeDate(2013, 3, 15));
    EXPECT_EQ(errorOf([] { cdate(1e9); }), 6);
}

TEST(Dates, TheLocaleDecidesOrderAndWindow) {
    Locale mdy;
    mdy.dateOrder = DateOrder::MDY;
    {
        ScopedLocale l(mdy);
        expectDate("01/02/2024", Ymdhms{2024, 1, 2});
        // In month-first order 15 cannot be a month, so nothing parses.
        expectDate("15/03/2013", std::nullopt);
    }
    Locale ymd;
    ymd.dateOrder = DateOrder::YMD;
    {
        ScopedLocale l(ymd);
        expectDate("2024-02-01", Ymdhms{2024, 2, 1});
    }
    Locale window;
    // Moving the window end to 2049 makes 45 read as 2045 and 50 as 1950.
    window.twoDigitYearMax = 2049;
    {
        ScopedLocale l(window);
        expectDate("15/03/45", Ymdhms{2045, 3, 15});
        expectDate("15/03/50", Ymdhms{1950, 3, 15});
    }
    expectDate("01/02/2024", Ymdhms{2024, 2, 1});  // restored
}

TEST(Dates, DateAddClampsToTheMonthEndAndKeepsTheTime) {
    struct Case { DateTime from; Interval i; long n; DateTime expected; };
    const std::vector<Case> cases = {
        {makeDate(2023, 1, 31), Interval::Month, 1, makeDate(2023, 2, 28)},
        {makeDate(2024, 1, 31), Interval::Month, 1, makeDate(2024, 2, 29)},
        {makeDate(2024, 2, 29), Interval::Year, 1, makeDate(2025, 2, 28)},
        {makeDate(2013, 3, 15), Interval::Month, -2, makeDate(2013, 1, 15)},
        {makeDate(2013, 12, 31), Interval::Month, -2, makeDate(2013, 10, 31)},
        {makeDate(2024, 4, 30), Interval::Month, -2, makeDate(2024, 2, 29)},
        {makeDate(2013, 1, 15), Interval::Month, -1, makeDate(2012, 12, 15)},
        {makeDate(2013, 11, 15), Interval::Month, 14, makeDate(2015, 1, 15)},
        {makeDate(2013, 3, 15), Interval::Week, 1, makeDate(2013, 3, 22)},
        {makeDate(2013, 3, 15), Interval::Day, -15, makeDate(2013, 2, 28)},
        {makeDate(2024, 1, 31, 10, 30), Interval::Month, 1, makeDate(2024, 2, 29, 10, 30)},
        {makeDate(2013, 3, 15, 23, 30), Interval::Hour, 1, makeDate(2013, 3, 16, 0, 30)},
        {makeDate(2013, 3, 15, 0, 10), Interval::Minute, -20, makeDate(2013, 3, 14, 23, 50)},
        {makeDate(1899, 12, 30, 1), Interval::Hour, -2, makeDate(1899, 12, 29, 23)},
        {makeDate(2013, 3, 15), Interval::Second, 61, makeDate(2013, 3, 15, 0, 1, 1)},
    };
    // Month and year steps clamp the day to the target month's end and keep the time; day, hour,
    // minute and second steps cross midnight and month ends by plain arithmetic.
    for (const auto& c : cases) EXPECT_EQ(dateAdd(c.i, c.n, c.from), c.expected) << c.from.serial << " + " << c.n;
    // Repeated steps go from the previous occurrence: 31/01 -> 28/02 -> 28/03.
    DateTime d = makeDate(2023, 1, 31);
    d = dateAdd(Interval::Month, 1, d);
    d = dateAdd(Interval::Month, 1, d);
    EXPECT_EQ(d, makeDate(2023, 3, 28));
    struct Code { const char* code; long n; DateTime expected; };
    const DateTime base = makeDate(2024, 1, 31, 8);
    // The text codes select the same intervals; "q" is three months, so 31/01 plus one lands on
    // 30/04, and 16 hours from 08:00 reach the next midnight.
    const std::vector<Code> codes = {
        {"yyyy", 1, makeDate(2025, 1, 31, 8)}, {"q", 1, makeDate(2024, 4, 30, 8)}, {"M", 1, makeDate(2024, 2, 29, 8)},
        {"d", 1, makeDate(2024, 2, 1, 8)},    {"ww", -1, makeDate(2024, 1, 24, 8)}, {"h", 16, makeDate(2024, 2, 1)},
        {"n", 90, makeDate(2024, 1, 31, 9, 30)}, {"s", -1, makeDate(2024, 1, 31, 7, 59, 59)},
    };
    for (const auto& c : codes) EXPECT_EQ(dateAdd(c.code, c.n, base), c.expected) << c.code;
    EXPECT_EQ(errorOf([&] { dateAdd("x", 1, base); }), 5);
    EXPECT_EQ(errorOf([] { dateAdd(Interval::Day, 1, makeDate(9999, 12, 31)); }), 5);
    EXPECT_EQ(errorOf([] { dateAdd(Interval::Year, -9900, makeDate(2013, 1, 1)); }), 5);
}

TEST(Dates, TextOfADateIsTheShortDatePlusTheTimeUnlessMidnight) {
    ScopedLocale l(Locale::comma());
    // Midnight prints the date alone; a single second past it prints the time too.
    EXPECT_EQ(cstr(makeDate(2013, 3, 15)), "15/03/2013");
    EXPECT_EQ(cstr(makeDate(2013, 3, 15, 14, 5, 9)), "15/03/2013 14:05:09");
    EXPECT_EQ(cstr(makeDate(2013, 3, 15, 0, 0, 1)), "15/03/2013 00:00:01");
    // A default DateTime has serial 0, the zero date.
    EXPECT_EQ(cstr(DateTime{}), "30/12/1899");
    // What the text says reads back as the same value.
    DateTime d = makeDate(2024, 2, 29, 23, 59, 59);
    // Printing keeps seconds, so the text reads back to an equal value.
    EXPECT_EQ(cdate(cstr(d)), d);
}

TEST(Dates, NowAndTodayComeFromTheClock) {
    DateTime n = now();
    DateTime t = today();
    // today carries no time part.
    EXPECT_EQ(dateOnly(t), t);
    EXPECT_LE(t, n);
    EXPECT_LT(n.serial - t.serial, 1.0 + 1e-6);  // at most a midnight apart
    EXPECT_GE(year(n), 2020);
}

TEST(Dates, AFixedClockForTests) {
    const DateTime fixed = makeDate(2013, 3, 15, 14, 5, 9);
    {
        // Inside this scope now returns the fixed value and today its date; afterwards the real
        // clock is back.
        ScopedNow clock(fixed);
        EXPECT_EQ(now(), fixed);
        EXPECT_EQ(today(), makeDate(2013, 3, 15));
    }
    EXPECT_NE(now(), fixed);
}
