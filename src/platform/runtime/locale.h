#pragma once
// The regional settings every locale-dependent conversion reads: one
// process-wide Locale, replaceable at start-up and overridden in tests.
#include <string>

namespace vbrt {

enum class DateOrder { DMY, MDY, YMD };

struct Locale {
    char32_t decimalSep = U',';
    char32_t groupSep = U'.';                    // accepted nowhere, never written
    DateOrder dateOrder = DateOrder::DMY;
    std::string shortDatePattern = "dd/mm/yyyy";
    std::string timePattern = "hh:mm:ss";
    int twoDigitYearMax = 2029;                  // two-digit years fall in 1930..2029
    int currencyDigits = 2;

    // The decimal separator as UTF-8 text.
    std::string decimalText() const;

    // The program's default settings with a decimal comma, and the same with a decimal point.
    static Locale comma();
    static Locale point();
    // The default settings with the decimal separator and currency digits of the
    // system's regional settings (LC_NUMERIC / LC_MONETARY); the date order stays day first.
    static Locale fromSystem();
};

const Locale& currentLocale();
void setLocale(const Locale& locale);

// Sets a locale for the lifetime of the object and restores the previous one.
class ScopedLocale {
public:
    explicit ScopedLocale(const Locale& locale);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    Locale saved_;
};

}  // namespace vbrt
