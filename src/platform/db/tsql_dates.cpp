#include "platform/db/tsql_dates.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/db/tsql.h"

namespace ado {

bool isServerDate(std::string_view text) { return tsql::parseDate(text).has_value(); }

}  // namespace ado

namespace ado::tsql {

std::string DateTime::stored() const {
    const auto fits = [](int v, int most) { return v >= 0 && v <= most; };
    if (fits(year, 9999) && fits(month, 99) && fits(day, 99) && fits(hour, 99) && fits(minute, 99) &&
        fits(second, 99) && fits(milli, 999)) {
        // Every part within its width: written digit by digit (a save writes thousands).
        std::string r = "0000-00-00 00:00:00.000";
        const auto put = [&r](size_t at, int v, int width) {
            for (int k = width - 1; k >= 0; --k, v /= 10)
                r[at + static_cast<size_t>(k)] = static_cast<char>('0' + v % 10);
        };
        put(0, year, 4);
        put(5, month, 2);
        put(8, day, 2);
        put(11, hour, 2);
        put(14, minute, 2);
        put(17, second, 2);
        put(20, milli, 3);
        return r;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute,
                  second, milli);
    return buf;
}

namespace {

struct Reader {
    std::string_view s;
    size_t i = 0;
    bool done() const { return i >= s.size(); }
    char peek() const { return done() ? '\0' : s[i]; }
    void blanks() {
        while (!done() && s[i] == ' ') ++i;
    }
    // Reads 1..maxDigits digits; returns the number of digits read.
    int digits(int& value, int maxDigits) {
        int count = 0;
        value = 0;
        while (!done() && count < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++count;
        }
        return count;
    }
};

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool valid(const DateTime& d) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1753 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    const int dim = days[d.month - 1] + (d.month == 2 && leap(d.year) ? 1 : 0);
    return d.day <= dim && d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 &&
           d.second < 60;
}

// [ hh:mm[:ss[.fff]] [AM|PM] ] up to the end of the text.
bool readTime(Reader& r, DateTime& d) {
    r.blanks();
    if (r.done()) return true;
    if (r.digits(d.hour, 2) == 0 || r.peek() != ':') return false;
    ++r.i;
    if (r.digits(d.minute, 2) != 2) return false;
    if (r.peek() == ':') {
        ++r.i;
        if (r.digits(d.second, 2) != 2) return false;
        if (r.peek() == '.' || r.peek() == ':') {
            ++r.i;
            int frac = 0;
            const int n = r.digits(frac, 3);
            if (n == 0) return false;
            for (int k = n; k < 3; ++k) frac *= 10;
            d.milli = frac;
            int rest = 0;
            r.digits(rest, 9);  // finer digits are dropped
        }
    }
    r.blanks();
    if (!r.done()) {
        // "PM", "pm", "p.m.", "p. m." alike.
        std::string ampm;
        for (char c : r.s.substr(r.i))
            if (c != '.' && c != ' ') ampm += c;
        const bool am = ampm.size() == 2 && (ampm[0] == 'a' || ampm[0] == 'A') && (ampm[1] == 'm' || ampm[1] == 'M');
        const bool pm = ampm.size() == 2 && (ampm[0] == 'p' || ampm[0] == 'P') && (ampm[1] == 'm' || ampm[1] == 'M');
        if (!am && !pm) return false;
        if (d.hour < 1 || d.hour > 12) return false;
        if (am && d.hour == 12) d.hour = 0;
        if (pm && d.hour != 12) d.hour += 12;
        r.i = r.s.size();
    }
    return true;
}

// Time counted as the server counts it: ticks of 1/300 s from the runtime's
// day zero, 1899-12-30 (two days before the server's).
constexpr int64_t kTicksPerSecond = 300;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

// Days from 1899-12-30 to the given day of the proleptic Gregorian calendar.
constexpr int64_t daysOf(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;  // 719468: 0000-03-01 to 1970-01-01; 25569: 1899-12-30 to 1970
}

constexpr int64_t kFirstTick = daysOf(1753, 1, 1) * kTicksPerDay;
constexpr int64_t kLastTick = (daysOf(9999, 12, 31) + 1) * kTicksPerDay - 1;

int64_t ticksOf(const DateTime& d) {
    const int64_t seconds = (static_cast<int64_t>(d.hour) * 60 + d.minute) * 60 + d.second;
    return daysOf(d.year, d.month, d.day) * kTicksPerDay + seconds * kTicksPerSecond + (d.milli * 3 + 5) / 10;
}

// The date at a tick; nothing outside 1753-01-01 .. 9999-12-31 23:59:59.997.
std::optional<DateTime> dateOfTicks(int64_t t) {
    if (t < kFirstTick || t > kLastTick) return std::nullopt;
    int64_t days = t / kTicksPerDay;
    int64_t rest = t % kTicksPerDay;
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    DateTime d;
    const int64_t z = days - 25569 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    const int64_t seconds = rest / kTicksPerSecond;
    d.hour = static_cast<int>(seconds / 3600);
    d.minute = static_cast<int>(seconds / 60 % 60);
    d.second = static_cast<int>(seconds % 60);
    d.milli = static_cast<int>((rest % kTicksPerSecond * 10 + 1) / 3);
    return d;
}

// A number of days as ticks; nothing for a number far outside any date.
std::optional<int64_t> ticksOfDays(double days) {
    if (!(days > -1e7 && days < 1e7)) return std::nullopt;
    return std::llround(days * static_cast<double>(kTicksPerDay));
}

// The date a text holds, or why it holds none.
DateRefusal readDate(std::string_view text, DateTime& d) {
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    Reader r{text.substr(b, e - b)};
    d = DateTime{};
    if (r.done()) return DateRefusal::None;
    int first = 0;
    const int n1 = r.digits(first, 8);
    if (n1 >= 1 && n1 <= 2 && r.peek() == ':') {  // a time alone is of the first day, 1900-01-01
        r.i = 0;
    } else if ((n1 == 8 || n1 == 6) && (r.done() || r.peek() == ' ')) {  // yyyymmdd, yymmdd
        d.year = first / 10000;
        d.month = first / 100 % 100;
        d.day = first % 100;
        if (n1 == 6) d.year += d.year <= 49 ? 2000 : 1900;
    } else if (n1 == 4 && (r.peek() == '-' || r.peek() == '/' || r.peek() == '.')) {  // yyyy-mm-dd
        const char sep = r.peek();
        d.year = first;
        ++r.i;
        if (r.digits(d.month, 2) == 0 || r.peek() != sep) return DateRefusal::NotADate;
        ++r.i;
        if (r.digits(d.day, 2) == 0) return DateRefusal::NotADate;
        if (r.peek() == 'T') r.i++;
    } else if (n1 >= 1 && n1 <= 2 && (r.peek() == '/' || r.peek() == '-' || r.peek() == '.')) {  // dd/mm/y[y][yy]
        const char sep = r.peek();
        d.day = first;
        ++r.i;
        if (r.digits(d.month, 2) == 0 || r.peek() != sep) return DateRefusal::NotADate;
        ++r.i;
        // One or two digits: the server's two-digit year cutoff, 2049; three
        // are a year before 1753.
        const int ny = r.digits(d.year, 4);
        if (ny == 1 || ny == 2) d.year += d.year <= 49 ? 2000 : 1900;
        else if (ny == 0) return DateRefusal::NotADate;
    } else {
        return DateRefusal::NotADate;
    }
    if (!readTime(r, d)) return DateRefusal::NotADate;
    if (!valid(d)) return DateRefusal::OutOfRange;
    // Milliseconds as the server keeps them, in 1/300 s: .999 is the next second.
    const auto rounded = dateOfTicks(ticksOf(d));
    if (!rounded) return DateRefusal::OutOfRange;
    d = *rounded;
    return DateRefusal::None;
}

}  // namespace

std::optional<DateTime> parseDate(std::string_view text) {
    DateTime d;
    if (readDate(text, d) != DateRefusal::None) return std::nullopt;
    return d;
}

DateRefusal dateRefusal(std::string_view text) {
    DateTime d;
    return readDate(text, d);
}

std::optional<DateTime> dateOfDays(double days) {
    const auto t = ticksOfDays(days + 2);  // the server's day zero is the runtime's day 2
    if (!t) return std::nullopt;
    return dateOfTicks(*t);
}

std::optional<DateTime> addDays(const DateTime& date, double days) {
    const auto t = ticksOfDays(days);
    if (!t) return std::nullopt;
    return dateOfTicks(ticksOf(date) + *t);
}

SyntaxError dateRefused(std::string_view text) {
    if (dateRefusal(text) == DateRefusal::OutOfRange) return SyntaxError{kDateOutOfRangeNative, kDateOutOfRangeMessage};
    return SyntaxError{kNotADateNative, kNotADateMessage};
}

std::optional<DateFailure> dateFailureOf(std::string_view message) {
    if (message == kNotADateMessage) return DateFailure{kNotADateNative, "22007"};
    if (message == kDateOutOfRangeMessage) return DateFailure{kDateOutOfRangeNative, "22008"};
    if (message == kDateOverflowMessage) return DateFailure{kDateOverflowNative, "22003"};
    if (message == kDateAddOverflowMessage) return DateFailure{kDateAddOverflowNative, "22008"};
    return std::nullopt;
}

}  // namespace ado::tsql
