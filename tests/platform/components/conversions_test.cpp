// Amount and number conversions of the component library: one grammar,
// both decimal separators, whatever the locale.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/components/utilidades.h"
#include "platform/runtime/locale.h"

namespace {

using Zentrax2::ClsUtilidades;

// Expected amounts are in ticks of ten-thousandths: "1234,5" is 12345000.
struct AmountCase {
    const char* text;
    int64_t ticks;  // ten-thousandths
};

// Parameterised on the locale's decimal separator; every case must give the same result under ','
// and '.'.
class TextoAMonedaTest : public ::testing::TestWithParam<char32_t> {};

TEST_P(TextoAMonedaTest, ReadsBothSeparatorsUnderEitherLocale) {
    vbrt::Locale loc;
    loc.decimalSep = GetParam();
    vbrt::ScopedLocale scoped(loc);
    // With both separators the last one is the decimal point. A repeated one groups only in threes
    // ("1.234.567"), so "1,2,3" is rejected. Text that does not parse gives 0, not an error. The
    // fifth decimal rounds half to even: 0,5 ticks gives 0, 1,5 gives 2, 20002,5 gives 20002 and
    // -20003,5 gives -20004. The last case is the largest value that fits.
    const AmountCase cases[] = {
        {"1234,5", 12345000},     {"1234.5", 12345000},    {"  -0,5 ", -5000},
        {"+7", 70000},            {"", 0},                 {"   ", 0},
        {"abc", 0},               {"12abc", 0},            {"1.234,56", 12345600},
        {"1,234.56", 12345600},   {"1.234.567", 12345670000}, {"1,2,3", 0},
        {"12,34,5", 0},           {"0,00005", 0},          {"0,00015", 2},
        {"0,000150001", 2},       {"2,00025", 20002},      {"-2,00035", -20004},
        {"1E3", 10000000},        {"1,5E-2", 150},         {",5", 5000},
        {"5,", 50000},            {"-", 0},                {"1 234", 0},
        {"922337203685477,5807", INT64_MAX},
    };
    ClsUtilidades u;
    for (const auto& c : cases)
        EXPECT_EQ(u.TextoAMoneda(c.text).ticks(), c.ticks) << "text \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Separators, TextoAMonedaTest, ::testing::Values(U',', U'.'));

// One whole unit above the largest amount raises Overflow instead of giving 0.
TEST(TextoAMoneda, OutOfRangeRaisesOverflow) {
    ClsUtilidades u;
    try {
        u.TextoAMoneda("922337203685478");
        FAIL() << "no error";
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, vbrt::err::Overflow);
    }
}

// The same grammar as for amounts, including grouping and leading zeros; an exponent beyond the
// range of a double raises an error instead of giving 0.
TEST(TextoADoble, Table) {
    ClsUtilidades u;
    struct Case { const char* text; double value; };
    const Case cases[] = {{"2,5", 2.5},  {"2.5", 2.5},    {"", 0.0},      {"x", 0.0},
                          {"-1E-05", -1e-05}, {"1.200,75", 1200.75}, {"0012", 12.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(u.TextoADoble(c.text), c.value) << c.text;
    EXPECT_THROW(u.TextoADoble("1E400"), vbrt::Error);
}

// Rounding is decided on the text itself: "2,5" goes to 2 and "3,5" to 4, while "2,50001" is just
// above the half and goes to 3.
TEST(TextoAEntero, HalvesGoToTheEvenNeighbourOnTheExactText) {
    ClsUtilidades u;
    struct Case { const char* text; int32_t value; };
    const Case cases[] = {{"2,5", 2},        {"3,5", 4},  {"2,50001", 3}, {"-2,5", -2},
                          {"2147483647", 2147483647}, {"", 0}, {"7 ", 7}, {"1.5.5", 0}};
    for (const auto& c : cases) EXPECT_EQ(u.TextoAEntero(c.text), c.value) << c.text;
    // One above the int32_t maximum raises an error rather than wrapping.
    EXPECT_THROW(u.TextoAEntero("2147483648"), vbrt::Error);
}

// Unlike TextoAMoneda, blank or unparsable text is reported as invalid, and so is a value beyond
// the amount range.
TEST(ValidaImporte, Table) {
    ClsUtilidades u;
    struct Case { const char* text; bool valid; };
    const Case cases[] = {{"48", true},  {"-12,50", true}, {"12.50", true}, {"", false},
                          {" ", false},  {"12a", false},   {"1,2,3", false}, {"--1", false},
                          {"9999999999999999", false}};
    for (const auto& c : cases) EXPECT_EQ(u.ValidaImporte(c.text), c.valid) << c.text;
}

// The cents show the first two decimals: "-16,125" gives 12/100, and empty text reads as zero.
TEST(FormateaImporte, AmountInWords) {
    ClsUtilidades u;
    struct Case { const char* text; const char* words; };
    const Case cases[] = {
        {"1234,5", "SON PESOS MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100"},
        {"0", "SON PESOS CERO CON 00/100"},
        {"100", "SON PESOS CIEN CON 00/100"},
        {"101.07", "SON PESOS CIENTO UNO CON 07/100"},
        {"21000", "SON PESOS VEINTIÚN MIL CON 00/100"},
        {"1000000", "SON PESOS UN MILLÓN CON 00/100"},
        {"2031001", "SON PESOS DOS MILLONES TREINTA Y UN MIL UNO CON 00/100"},
        {"-16,125", "SON PESOS MENOS DIECISÉIS CON 12/100"},
        {"", "SON PESOS CERO CON 00/100"},
    };
    for (const auto& c : cases) EXPECT_EQ(u.FormateaImporte(c.text), c.words) << c.text;
    // With these further arguments only the number words are returned, with no "SON PESOS" prefix
    // and no cents part.
    EXPECT_EQ(u.FormateaImporte("5", "", "", false), "CINCO");
}

}  // namespace
