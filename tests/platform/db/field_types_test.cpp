/*
 * Checks that ado::readPlainNumber accepts a sign, a point and an exponent, and rejects a comma,
 * hex, inf, nan, empty text and trailing blanks.
 */
#include <gtest/gtest.h>

#include "platform/db/field_types.h"

namespace {

struct PlainCase {
    const char* text;
    bool isNumber;
    double value;
};

TEST(PlainNumbers, ReadWithAPointWhateverTheLocale) {
    const PlainCase cases[] = {
        {"1234.5", true, 1234.5}, {"-0.25", true, -0.25}, {"+7", true, 7},   {".5", true, 0.5},
        {"5.", true, 5},          {"1e3", true, 1000},    {"1234,5", false, 0}, {"", false, 0},
        {"0x1A", false, 0},       {"inf", false, 0},      {"nan", false, 0},  {"+-1", false, 0},
        {"12 ", false, 0},        {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        // -99 matches no expected value, so an accepted case that leaves v unset fails.
        double v = -99;
        EXPECT_EQ(ado::readPlainNumber(c.text, v), c.isNumber) << c.text;
        // A rejected case's value of 0 is never checked.
        if (c.isNumber) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
