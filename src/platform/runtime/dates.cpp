/*
 * Converts between calendar parts, texts and the serial form of DateTime: whole days since the
 * zero date, with the time of day as the fraction. Every reading of a serial goes through split,
 * which gives whole days and rounded seconds, and every result is built by compose, which checks
 * the date range. Day, week, month and year steps work on those parts, while hour, minute and
 * second steps go through a linear count of seconds so that they can cross midnight. Texts are
 * parsed with the locale's date order and year window, and ScopedNow can pin the clock through a
 * shared static.
 */
#include "platform/runtime/dates.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <ostream>

#include "platform/runtime/errors.h"
#include "platform/runtime/format.h"
#include "platform/runtime/locale.h"

namespace vbrt {

namespace {
constexpr long kEpochOffset = 25569;  // days from 30/12/1899 to 01/01/1970
constexpr double kMinSerial = -657434.0;             // 01/01/100
constexpr double kMaxSerial = 2958465.99999999;      // 31/12/9999 23:59:59

// Days since 01/01/1970 of a proleptic Gregorian date.
long daysFromCivil(long y, unsigned m, unsigned d) {
    // The year is shifted to start in March, so the leap day falls at its end. era counts 400-year
    // cycles of 146097 days, floored for negative years. 719468 is the day count from 1 March of
    // year 0 to 01/01/1970, so that date gives 0: y=1969, era=4, yoe=369, doy=306, doe=135080, and
    // 4*146097+135080-719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

struct Civil {
    int y, m, d;
};

// This is the inverse of daysFromCivil. The day number is moved to the March-based count and split
// into 400-year eras and the day within the era. The year, a March-based month mp (0 = March) and
// the day follow from those. January and February belong to the next civil year, hence y + (m <=
// 2).
Civil civilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12 for the table lookup; every caller here checks or computes it in that range
// before calling.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// A serial split into its day number and the seconds of its time of day.
struct Parts {
    long days;
    long secs;
};

Parts split(DateTime dt) {
    if (!(dt.serial >= kMinSerial - 1 && dt.serial <= kMaxSerial + 1)) raise(err::Overflow);
    double whole = std::trunc(dt.serial);
    long secs = std::lround(std::fabs(dt.serial - whole) * 86400.0);
    long days = static_cast<long>(whole);
    if (secs >= 86400) {
        secs -= 86400;
        days += dt.serial < 0 ? -1 : 1;
    }
    return {days, secs};
}

// This is the inverse of split: a negative day number carries its time of day as a subtracted
// fraction, so compose(-1, 21600) is -1.25. A result outside the date range raises 5, not the
// overflow that split raises.
DateTime compose(long days, long secs) {
    double frac = secs / 86400.0;
    double serial = days >= 0 ? days + frac : days - frac;
    if (serial < kMinSerial || serial > kMaxSerial) raise(err::InvalidCall);
    return DateTime{serial};
}

// The time line position of a serial (a negative serial's fraction counts forward).
long double linearSeconds(DateTime dt) {
    Parts p = split(dt);
    return static_cast<long double>(p.days) * 86400 + p.secs;
}

// Floor division keeps secs in 0..86399 for negative positions too: -64800 gives days -1 and secs
// 21600, which is serial -1.25 again. Rounding can still reach 86400, which carries into the next
// day.
DateTime fromLinearSeconds(long double s) {
    long double days = std::floor(s / 86400);
    long secs = std::lround(static_cast<double>(s - days * 86400));
    if (secs >= 86400) {
        secs -= 86400;
        days += 1;
    }
    return compose(static_cast<long>(days), secs);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads up to maxDigits digits at s[i]; returns the count read.
int readNumber(std::string_view s, std::size_t& i, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    // The loop takes one digit more than maxDigits, so a caller sees an overlong run as a count
    // above maxDigits and refuses it, as readTime does with three digits.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && count < maxDigits + 1) {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++count;
    }
    return count;
}

// Reads h:m or h:m:s with one or two digits per part; seconds default to 0, so "7:05" gives
// 7*3600+5*60 = 25500. On failure, i may be left past the digits already read.
bool readTime(std::string_view s, std::size_t& i, long& secs) {
    int h, m, sec = 0;
    int nh = readNumber(s, i, 2, h);
    if (nh < 1 || nh > 2 || i >= s.size() || s[i] != ':') return false;
    ++i;
    int nm = readNumber(s, i, 2, m);
    if (nm < 1 || nm > 2) return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        int ns = readNumber(s, i, 2, sec);
        if (ns < 1 || ns > 2) return false;
    }
    if (h > 23 || m > 59 || sec > 59) return false;
    secs = h * 3600L + m * 60L + sec;
    return true;
}

// Places a two-digit year in the hundred years that end at the locale's twoDigitYearMax: with
// 2029, 29 becomes 2029 and 30 becomes 1930.
int windowYear(int y2) {
    int max = currentLocale().twoDigitYearMax;
    int y = (max / 100) * 100 + y2;
    return y > max ? y - 100 : y;
}

// Reads "a/b/c" in the locale's order; false when it is no valid date.
bool readDate(std::string_view s, std::size_t& i, long& days) {
    int n[3];
    int len[3];
    // Each part is read with at most 4 digits. Either "/" or "-" separates the parts, even mixed,
    // so "1-2/2024" is read too.
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= s.size() || (s[i] != '/' && s[i] != '-')) return false;
            ++i;
        }
        len[k] = readNumber(s, i, 4, n[k]);
        if (len[k] < 1 || len[k] > 4) return false;
    }
    int y, m, d, ylen;
    switch (currentLocale().dateOrder) {
    case DateOrder::DMY: d = n[0], m = n[1], y = n[2], ylen = len[2]; break;
    case DateOrder::MDY: m = n[0], d = n[1], y = n[2], ylen = len[2]; break;
    default: y = n[0], m = n[1], d = n[2], ylen = len[0]; break;
    }
    // dlen and mlen are the digit counts of the parts that the switch took as day and month,
    // following the same locale order.
    int dlen = currentLocale().dateOrder == DateOrder::YMD ? len[2] : (currentLocale().dateOrder == DateOrder::DMY ? len[0] : len[1]);
    int mlen = currentLocale().dateOrder == DateOrder::MDY ? len[0] : len[1];
    // A 3-digit year is refused, and 1 or 2 digits go through the window. With DMY and a 2029
    // window, "5/3/7" is 05/03/2007.
    if (dlen > 2 || mlen > 2 || ylen == 3) return false;
    if (ylen <= 2) y = windowYear(y);
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return false;
    days = daysFromCivil(y, m, d) + kEpochOffset;
    return true;
}
}  // namespace

// Out-of-range parts raise 5 here, before compose. The day is checked against the month's real
// length, so 29/02 passes only in leap years.
DateTime makeDate(int y, int m, int d, int hh, int mi, int ss) {
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m) || hh < 0 || hh > 23
        || mi < 0 || mi > 59 || ss < 0 || ss > 59)
        raise(err::InvalidCall);
    return compose(daysFromCivil(y, m, d) + kEpochOffset, hh * 3600L + mi * 60L + ss);
}

DateTime makeTime(int hh, int mi, int ss) {
    if (hh < 0 || hh > 23 || mi < 0 || mi > 59 || ss < 0 || ss > 59) raise(err::InvalidCall);
    return compose(0, hh * 3600L + mi * 60L + ss);
}

// Shared by ScopedNow and now(); when it is empty, the real clock is read.
static std::optional<DateTime>& fixedNow() {
    static std::optional<DateTime> fixed;
    return fixed;
}

// The constructor keeps whatever was pinned before, so nested ScopedNow objects restore in reverse
// order of creation.
ScopedNow::ScopedNow(DateTime fixed) : saved_(fixedNow()) { fixedNow() = fixed; }
ScopedNow::~ScopedNow() { fixedNow() = saved_; }

DateTime now() {
    if (fixedNow()) return *fixedNow();
    // localtime_r gives local time. A leap second (tm_sec 60) is clamped to 59 so that makeDate
    // accepts it.
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return makeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                    tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

DateTime today() { return dateOnly(now()); }

DateTime dateAdd(Interval interval, long n, DateTime d) {
    Parts p = split(d);
    switch (interval) {
    case Interval::Day: return compose(p.days + n, p.secs);
    case Interval::Week: return compose(p.days + 7 * n, p.secs);
    case Interval::Month:
    // Months are counted from year 0 and turned back with floor division, then the day is clamped.
    // For 31/01/2024 plus one month, months is 24289, so year 2024, month 2 and day min(31, 29) =
    // 29.
    case Interval::Year: {
        Civil c = civilFromDays(p.days - kEpochOffset);
        long months = static_cast<long>(c.y) * 12 + (c.m - 1) + (interval == Interval::Year ? 12 * n : n);
        long y = months >= 0 ? months / 12 : (months - 11) / 12;
        int m = static_cast<int>(months - y * 12) + 1;
        if (y < 100 || y > 9999) raise(err::InvalidCall);
        int dd = std::min(c.d, daysInMonth(static_cast<int>(y), m));
        return compose(daysFromCivil(y, m, dd) + kEpochOffset, p.secs);
    }
    // These steps go through linear seconds, so midnight and the sign change of the serial are
    // crossed by plain addition.
    case Interval::Hour: return fromLinearSeconds(linearSeconds(d) + 3600.0L * n);
    case Interval::Minute: return fromLinearSeconds(linearSeconds(d) + 60.0L * n);
    case Interval::Second: return fromLinearSeconds(linearSeconds(d) + n);
    }
    // Reached only for an Interval value outside the listed ones.
    raise(err::InvalidCall);
}

DateTime dateAdd(std::string_view interval, long n, DateTime d) {
    std::string code;
    // Only ASCII letters are lowered. "y" and "w" step by days like "d", and "q" steps by three
    // months.
    for (char c : interval) code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (code == "yyyy") return dateAdd(Interval::Year, n, d);
    if (code == "q") return dateAdd(Interval::Month, 3 * n, d);
    if (code == "m") return dateAdd(Interval::Month, n, d);
    if (code == "d" || code == "y" || code == "w") return dateAdd(Interval::Day, n, d);
    if (code == "ww") return dateAdd(Interval::Week, n, d);
    if (code == "h") return dateAdd(Interval::Hour, n, d);
    if (code == "n") return dateAdd(Interval::Minute, n, d);
    if (code == "s") return dateAdd(Interval::Second, n, d);
    raise(err::InvalidCall);
}

// Each getter goes through split, so a serial out of range raises 6, and a fraction that rounds to
// a whole day counts in the next day.
int year(DateTime d) { return civilFromDays(split(d).days - kEpochOffset).y; }
int month(DateTime d) { return civilFromDays(split(d).days - kEpochOffset).m; }
int day(DateTime d) { return civilFromDays(split(d).days - kEpochOffset).d; }
int hour(DateTime d) { return static_cast<int>(split(d).secs / 3600); }
int minute(DateTime d) { return static_cast<int>(split(d).secs / 60 % 60); }
int second(DateTime d) { return static_cast<int>(split(d).secs % 60); }

int weekday(DateTime d) {
    long days = split(d).days;  // day 0 (30/12/1899) was a Saturday
    // The double modulo keeps w in 0..6 for negative days: day 0 gives 6, that is 7 (Saturday);
    // day -1 gives 5, that is 6 (Friday).
    long w = ((days + 6) % 7 + 7) % 7;
    return static_cast<int>(w) + 1;
}

// split truncates toward zero, so -1.25 gives -1.
DateTime dateOnly(DateTime d) { return DateTime{static_cast<double>(split(d).days)}; }
DateTime timeOnly(DateTime d) { return compose(0, split(d).secs); }

std::optional<DateTime> parseDate(std::string_view s) {
    // Surrounding blanks and tabs are ignored; an empty text is no date.
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    s = s.substr(b, e - b);
    if (s.empty()) return std::nullopt;
    std::size_t i = 0;
    long days = 0, secs = 0;
    std::size_t save = i;
    // The date is tried first. When it fails, the position goes back to the start and the whole
    // text must be a time alone, which lands on the zero date.
    if (!readDate(s, i, days)) {
        i = save;
        if (!readTime(s, i, secs) || i != s.size()) return std::nullopt;
        return compose(0, secs);
    }
    if (i == s.size()) return compose(days, 0);
    // A date and a time need at least one blank or tab between them: "1/2/2024 10:30" is read,
    // "1/2/2024T10:30" is not.
    if (!isBlank(s[i])) return std::nullopt;
    while (i < s.size() && isBlank(s[i])) ++i;
    if (!readTime(s, i, secs) || i != s.size()) return std::nullopt;
    return compose(days, secs);
}

bool isDate(std::string_view s) { return parseDate(s).has_value(); }

DateTime cdate(std::string_view s) {
    auto d = parseDate(s);
    if (!d) raise(err::TypeMismatch);
    return *d;
}

DateTime cdate(double serial) {
    // Unlike split, this allows no extra day at either end, and NaN fails as well.
    if (!(serial >= kMinSerial && serial <= kMaxSerial)) raise(err::Overflow);
    return DateTime{serial};
}

std::ostream& operator<<(std::ostream& os, DateTime d) {
    // Out-of-range values are shown by their serial instead of raising through format.
    if (!(d.serial >= kMinSerial && d.serial <= kMaxSerial)) return os << "DateTime(" << d.serial << ")";
    return os << format(d, "yyyy-mm-dd hh:mm:ss");
}

std::string cstr(DateTime d) {
    const Locale& l = currentLocale();
    std::string out = format(d, l.shortDatePattern);
    // The time is added only when the seconds of the day are not zero; a time that split rounds to
    // midnight counts as zero.
    if (split(d).secs != 0) out += " " + format(d, l.timePattern);
    return out;
}

}  // namespace vbrt
