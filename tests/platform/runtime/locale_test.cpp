/*
 * Checks the runtime locale: its defaults and presets, how ScopedLocale nests and restores, and
 * reading the separator from the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/runtime/locale.h"

using namespace vbrt;

TEST(Locale, DefaultsWriteTheDayFirstWithADecimalComma) {
    Locale l;
    EXPECT_EQ(l.decimalText(), ",");
    EXPECT_EQ(l.dateOrder, DateOrder::DMY);
    EXPECT_EQ(l.shortDatePattern, "dd/mm/yyyy");
    EXPECT_EQ(l.twoDigitYearMax, 2029);
    EXPECT_EQ(l.currencyDigits, 2);
    EXPECT_EQ(Locale::point().decimalText(), ".");
}

TEST(Locale, ScopedLocalesNestAndRestore) {
    // Kept to check that the separator in force before both scopes returns after them.
    const char32_t before = currentLocale().decimalSep;
    {
        ScopedLocale a(Locale::point());
        EXPECT_EQ(currentLocale().decimalSep, U'.');
        {
            Locale other = Locale::comma();
            other.currencyDigits = 3;
            ScopedLocale b(other);
            EXPECT_EQ(currentLocale().currencyDigits, 3);
            EXPECT_EQ(currentLocale().decimalSep, U',');
        }
        EXPECT_EQ(currentLocale().decimalSep, U'.');
        // The three currency digits of the inner copy end with its scope; the point preset has
        // two.
        EXPECT_EQ(currentLocale().currencyDigits, 2);
    }
    EXPECT_EQ(currentLocale().decimalSep, before);
}

TEST(Locale, TheSystemsSeparatorIsRead) {
    // LC_ALL is saved and put back, so forcing the C locale, whose decimal point is '.', leaves
    // later tests untouched.
    const char* saved = std::getenv("LC_ALL");
    std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("LC_ALL", "C", 1);
    Locale l = Locale::fromSystem();
    if (keep) setenv("LC_ALL", keep->c_str(), 1);
    else unsetenv("LC_ALL");
    EXPECT_EQ(l.decimalText(), ".");
    EXPECT_EQ(l.dateOrder, DateOrder::DMY);
    EXPECT_EQ(l.currencyDigits, 2);  // the C locale names none: the default stays
}
