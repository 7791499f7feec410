// Collation, LIKE and date reading as the server's default rules give them.
#include <gtest/gtest.h>

#include "platform/db/tsql_dates.h"
#include "platform/db/tsql_text.h"

using namespace ado::tsql;

namespace {

// One row of the date table: the text as typed and the form parseDate must give back,
// year-month-day with milliseconds.
struct DateCase {
    const char* text;
    const char* stored;  // nullptr: not a date
};

// A value-parameterised fixture: each DateCase of the instantiation below becomes a test of its
// own.
class DateReading : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateReading, GivesTheStoredForm) {
    const auto& c = GetParam();
    const auto d = parseDate(c.text);
    if (!c.stored) {
        // gtest evaluates the streamed message only when the expectation fails, that is when d
        // holds a value, so d->stored() is never reached on an empty result.
        EXPECT_FALSE(d.has_value()) << c.text << " read as " << d->stored();
    } else {
        // ASSERT rather than EXPECT: on failure it leaves the test, so the next line never
        // dereferences an empty result.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->stored(), c.stored) << c.text;
    }
}

// Day first and month second: "01/04/13" is 1 April 2013, not 4 January. "12:00:00 AM" is midnight
// and "01:02:03 PM" is 13:02:03. An empty text reads as the server's day zero, 1900-01-01.
// "29/02/2012" is a date, but "29/02/2013" is not, 2013 not being a leap year. Short digit runs
// such as "125" or "0001" are refused, while the eight digits "20130315" read as a date.
INSTANTIATE_TEST_SUITE_P(
    DayFirst, DateReading,
    ::testing::Values(
        DateCase{"15/03/13", "2013-03-15 00:00:00.000"}, DateCase{"01/04/13", "2013-04-01 00:00:00.000"},
        DateCase{"1/4/13", "2013-04-01 00:00:00.000"}, DateCase{"15/03/2013", "2013-03-15 00:00:00.000"},
        DateCase{"15/3/2013", "2013-03-15 00:00:00.000"}, DateCase{"15/03/13 10:20", "2013-03-15 10:20:00.000"},
        DateCase{"15/03/2013 10:20:30", "2013-03-15 10:20:30.000"},
        DateCase{"15/03/2013 10:20:30.5", "2013-03-15 10:20:30.500"},
        DateCase{"15/03/2013 01:02:03 PM", "2013-03-15 13:02:03.000"},
        DateCase{"15/03/2013 12:00:00 AM", "2013-03-15 00:00:00.000"},
        DateCase{"15/03/2013 09:05:00 p.m.", "2013-03-15 21:05:00.000"},
        DateCase{"15/03/2013 9:05 a. m.", "2013-03-15 09:05:00.000"}, DateCase{"15/03/2013 9:05 xm", nullptr},
        DateCase{"15-03-2013", "2013-03-15 00:00:00.000"}, DateCase{"15.03.2013", "2013-03-15 00:00:00.000"},
        // two-digit years: 00-49 are this century, 50-99 the last one
        DateCase{"31/12/49", "2049-12-31 00:00:00.000"}, DateCase{"01/01/50", "1950-01-01 00:00:00.000"},
        DateCase{"01/01/00", "2000-01-01 00:00:00.000"}, DateCase{"31/12/99", "1999-12-31 00:00:00.000"},
        // unambiguous forms and the stored one read back
        DateCase{"20130315", "2013-03-15 00:00:00.000"}, DateCase{"2013-03-15", "2013-03-15 00:00:00.000"},
        DateCase{"2013-03-15 10:20:30.123", "2013-03-15 10:20:30.123"},
        DateCase{"2013-03-15T10:20:30", "2013-03-15 10:20:30.000"}, DateCase{"  15/03/13  ", "2013-03-15 00:00:00.000"},
        DateCase{"", "1900-01-01 00:00:00.000"}, DateCase{"29/02/2012", "2012-02-29 00:00:00.000"},
        // not dates
        DateCase{"29/02/2013", nullptr}, DateCase{"32/01/13", nullptr}, DateCase{"15/13/13", nullptr},
        DateCase{"15/03", nullptr}, DateCase{"15/03/2013 25:00", nullptr}, DateCase{"15/03/2013 10:61", nullptr},
        DateCase{"abc", nullptr}, DateCase{"15/03/13x", nullptr}, DateCase{"15/03-13", nullptr},
        DateCase{"125", nullptr}, DateCase{"0001", nullptr}));

// One comparison: two texts and the sign collate must give for them.
struct CollateCase {
    const char* a;
    const char* b;
    int sign;  // of collate(a, b) under the accent-sensitive rules
};

class Collating : public ::testing::TestWithParam<CollateCase> {};

TEST_P(Collating, ComparesAsTheServer) {
    const auto& c = GetParam();
    const int r = collate(c.a, c.b, false);
    // collate only promises a sign, so (r > 0) - (r < 0) folds any result to -1, 0 or 1: r = 37
    // gives 1 - 0 = 1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << "'" << c.a << "' vs '" << c.b << "'";
    // Swapping the arguments must flip the sign, so the order is checked in both directions.
    const int back = collate(c.b, c.a, false);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
}

// Case is folded ("FC" equals "fc") and trailing blanks are ignored ("FC  " equals "FC", "" equals
// "   "), but leading blanks count: "  VJ" sorts before "VJ". With accents significant "José"
// sorts after "JOSE", yet "Árbol" still comes before "Bote" and "é" before "Z": an accented letter
// sorts with its plain letter.
INSTANTIATE_TEST_SUITE_P(
    Rules, Collating,
    ::testing::Values(CollateCase{"FC", "fc", 0}, CollateCase{"FC  ", "FC", 0}, CollateCase{"", "   ", 0},
                      CollateCase{"  VJ", "VJ", -1}, CollateCase{"a", "B", -1}, CollateCase{"Segundo", "remito", 1},
                      CollateCase{"ÑANDÚ", "ñandú", 0}, CollateCase{"José", "JOSE", 1},
                      CollateCase{"José", "Josf", -1}, CollateCase{"Árbol", "Bote", -1},
                      CollateCase{"abc", "abcd", -1}, CollateCase{"ÿRS", "ŸRS", 0},
                      // plain letters up to an accented one, and past it
                      CollateCase{"ART0123é", "art0123E", 1}, CollateCase{"art0123é", "ART0123F", -1},
                      CollateCase{"ARTé1", "arte2", -1}, CollateCase{"ab", "abé", -1}, CollateCase{"abé ", "ABÉ", 0},
                      CollateCase{"Z", "é", 1}, CollateCase{"ab@", "aba", -1}, CollateCase{"AB[", "aba", -1}));

// The third argument true drops accents from the comparison; false keeps them, as in the Collating
// table.
TEST(Collating, AccentInsensitiveEqualsAccentedLetters) {
    EXPECT_EQ(collate("José", "JOSE", true), 0);
    EXPECT_EQ(collate("Pérez ", "perez", true), 0);
    EXPECT_NE(collate("José", "JOSE", false), 0);
}

// One LIKE check: the value, the pattern and whether the value matches it.
struct LikeCase {
    const char* value;
    const char* pattern;
    bool match;
};

class Liking : public ::testing::TestWithParam<LikeCase> {};

// likeMatch takes the pattern first and the value second; std::nullopt means no escape character.
TEST_P(Liking, MatchesAsTheServer) {
    const auto& c = GetParam();
    EXPECT_EQ(likeMatch(c.pattern, c.value, std::nullopt), c.match) << c.value << " LIKE " << c.pattern;
}

// Trailing blanks of the value are ignored ("ABC  " LIKE "ABC") but those of the pattern are not
// ("ABC" LIKE "ABC " fails). A bracketed [%] is a literal percent, so "50%" matches "50[%]" and
// "500" does not; "[x", with no closing bracket, matches itself; "ñandú" LIKE "NANDU" holds
// because case and accents are both folded.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Liking,
    ::testing::Values(LikeCase{"José Pérez", "%JOSE%", true}, LikeCase{"Garcia", "gar%", true},
                      LikeCase{"SUR 1", "SUR%", true}, LikeCase{"NORTE", "SUR%", false},
                      LikeCase{"ABC  ", "ABC", true}, LikeCase{"ABC", "ABC ", false}, LikeCase{"B", "%B%", true},
                      LikeCase{"AXB", "A_B", true}, LikeCase{"AB", "A_B", false}, LikeCase{"Bx", "[AB]%", true},
                      LikeCase{"Cx", "[AB]%", false}, LikeCase{"Cx", "[^AB]%", true}, LikeCase{"m1", "[a-n]1", true},
                      LikeCase{"50%", "50[%]", true}, LikeCase{"500", "50[%]", false},
                      LikeCase{"[x", "[x", true}, LikeCase{"", "%", true}, LikeCase{"ñandú", "NANDU", true}));

// With '!' as the escape, "!%" stands for a literal percent: "50%" matches "50!%" and "500" does
// not.
TEST(Liking, EscapeCharacter) {
    EXPECT_TRUE(likeMatch("50!%", "50%", U'!'));
    EXPECT_FALSE(likeMatch("50!%", "500", U'!'));
}

}  // namespace
