#pragma once
// Dates and times as the language holds them: a count of days since
// 30/12/1899 with the time of day as the fraction. Texts are read in the
// locale's date order (day first by default) with its two-digit-year window.
#include <compare>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace vbrt {

struct DateTime {
    double serial = 0;  // days since 30/12/1899; the zero date is that day at midnight

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
};

// Test output: "yyyy-mm-dd hh:mm:ss".
std::ostream& operator<<(std::ostream& os, DateTime d);

DateTime now();    // the computer's date and time, whole seconds
DateTime today();  // the computer's date at midnight

// Makes now() and today() answer a fixed moment while the object lives
// (tests of what stamps dates); the previous clock comes back afterwards.
class ScopedNow {
public:
    explicit ScopedNow(DateTime fixed);
    ~ScopedNow();
    ScopedNow(const ScopedNow&) = delete;
    ScopedNow& operator=(const ScopedNow&) = delete;

private:
    std::optional<DateTime> saved_;
};

// A date from its parts; a part out of range (day 31/02, month 13, year outside
// 100..9999, hour 24...) raises the invalid-argument error (5).
DateTime makeDate(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0);
// A time of day alone (on the zero date); out of range -> 5.
DateTime makeTime(int hh, int mi, int ss = 0);

// Calendar arithmetic; a month or year step that lands past a month's end gives
// that month's last day; the time of day is kept.
enum class Interval { Day, Week, Month, Year, Hour, Minute, Second };
DateTime dateAdd(Interval interval, long n, DateTime d);
// The same with the language's interval codes, in any case: "yyyy", "q" (three
// months), "m", "d", "y" and "w" (days), "ww", "h", "n", "s"; another code raises 5.
DateTime dateAdd(std::string_view interval, long n, DateTime d);

int year(DateTime d);
int month(DateTime d);
int day(DateTime d);
int hour(DateTime d);
int minute(DateTime d);
int second(DateTime d);
int weekday(DateTime d);  // 1 = Sunday .. 7 = Saturday
DateTime dateOnly(DateTime d);
DateTime timeOnly(DateTime d);

// Reads a date text in the locale's order: day, month and year of 1-2, 1-2 and
// 2 or 4 digits separated by "/" or "-", optionally followed by a time
// "hh:mm[:ss]"; a time alone is accepted too. Nothing else is.
std::optional<DateTime> parseDate(std::string_view s);
bool isDate(std::string_view s);
DateTime cdate(std::string_view s);  // not a date -> type mismatch (13)
DateTime cdate(double serial);       // out of the date range -> overflow (6)
inline DateTime cdate(const std::string& s) { return cdate(std::string_view(s)); }
inline DateTime cdate(const char* s) { return cdate(std::string_view(s ? s : "")); }

// The locale's short date, followed by a blank and the time when it is not midnight.
std::string cstr(DateTime d);

}  // namespace vbrt
