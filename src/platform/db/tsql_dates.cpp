// Dates as the server reads and moves them (see the header): the reading of
// a text, numbers of days and days added, all in the server's 1/300 s; then
// the translator's rules that send every date of a statement through them.
#include "platform/db/tsql_dates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/db/tsql.h"
#include "platform/db/tsql_rewriter.h"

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
    if (dateRefusal(text) == DateRefusal::OutOfRange) return SyntaxError{kDateOutOfRangeNative, kDateOutOfRangeMessage, "22008"};
    return SyntaxError{kNotADateNative, kNotADateMessage, "22007"};
}

std::optional<DateFailure> dateFailureOf(std::string_view message) {
    if (message == kNotADateMessage) return DateFailure{kNotADateNative, "22007"};
    if (message == kDateOutOfRangeMessage) return DateFailure{kDateOutOfRangeNative, "22008"};
    if (message == kDateOverflowMessage) return DateFailure{kDateOverflowNative, "22003"};
    if (message == kDateAddOverflowMessage) return DateFailure{kDateAddOverflowNative, "22008"};
    return std::nullopt;
}

// ---- The translator's date rules

constexpr std::string_view kToDate = "tsql_todate(";

bool refusedDateFunction(const Token& k) {
    return k.is("dateadd") || k.is("datediff") || k.is("datepart") || k.is("datename");
}

SyntaxError notSupported(std::string_view what) {
    return SyntaxError{0, std::string(what) + " is not supported by this database."};
}

SyntaxError dateFunctionRefused(const Token& k) {
    std::string name = k.text;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return notSupported(name);
}

std::string storedDate(std::string_view text) {
    // Read where it stands, on every file: a text the server refuses as a
    // date is refused before anything of the batch runs.
    const auto d = parseDate(text);
    if (!d) throw dateRefused(text);
    return d->stored();
}

void Rewriter::daysAsDate(Token& number) {
    number.pre = std::string(kToDate) + number.pre;
    number.post = ")" + number.post;
}

// A date compared with a text or a number column (or such a column with a
// date): the other side is converted to a date, as the server converts it,
// where each side is a whole operand. [start, l] is the left operand, of type
// left; the column on the right starts at r.
void Rewriter::dateMeetsColumn(ColType left, size_t start, size_t l, size_t r, size_t b, size_t e) {
    size_t last = r;
    const ColType right = columnType(r, e, &last);
    const auto arithmetic = [&](size_t i) {
        return i < e && i != SIZE_MAX && (t_[i].isOp("+") || t_[i].isOp("-") || t_[i].isOp("*") ||
                                           t_[i].isOp("/") || t_[i].isOp("%"));
    };
    if (arithmetic(prevKept(start, b)) || arithmetic(nextKept(last, e))) return;
    const bool other = [](ColType t) { return t == ColType::Text || t == ColType::Number; }(left == ColType::Date ? right : left);
    if (!other || (left == ColType::Date) == (right == ColType::Date)) return;
    const size_t first = left == ColType::Date ? r : start;
    const size_t end = left == ColType::Date ? last : l;
    t_[first].pre = std::string(kToDate) + t_[first].pre;
    t_[end].post += ")";
}

// INSERT INTO t (cols) SELECT ...: a text given as a whole item of the select
// list meets its date column as a VALUES item does (the server reads
// '13/12/26' as a date there too). Other types keep their literals as written.
void Rewriter::selectIntoColumns(size_t select, size_t e, const TableColumns& cols,
                                 const std::vector<std::string>& names) {
    const int depth = t_[select].depth;
    size_t q = nextKept(select, e);
    if (q < e && (t_[q].is("distinct") || t_[q].is("all"))) q = nextKept(q, e);
    if (q < e && t_[q].is("top")) {
        q = nextKept(q, e);
        if (q < e) q = nextKept(after(q) - 1, e);
    }
    size_t col = 0, first = e, kept = 0;
    while (true) {
        const bool atEnd = q >= e || (t_[q].depth == depth && (t_[q].is("from") || t_[q].is("where") ||
                                                               t_[q].is("union") || t_[q].is("group") ||
                                                               t_[q].is("order")));
        if (atEnd || (t_[q].depth == depth && t_[q].isOp(","))) {
            if (kept > 0 && col < names.size()) {
                const auto it = cols.types.find(names[col]);
                if (it != cols.types.end() && it->second == ColType::Date) {
                    if (kept == 1 && t_[first].type == TokType::String) coerce(ColType::Date, t_[first]);
                    dateValues_.emplace_back(first, std::min(q, e));
                }
            }
            if (atEnd) return;
            ++col;
            kept = 0;
            ++q;
            continue;
        }
        if (!t_[q].drop && kept++ == 0) first = q;
        q = after(q);
    }
}

// UPDATE ... SET column = value, ...: each value written into a date column.
void Rewriter::updateDateValues(size_t e) {
    if (!setBegin_) return;
    const int depth = t_[setBegin_].depth;
    size_t i = nextKept(setBegin_, setEnd_);
    while (i < setEnd_) {
        size_t last = i;
        const ColType ct = columnType(i, e, &last);
        const size_t eq = nextKept(last, setEnd_);
        const size_t value = eq < setEnd_ ? nextKept(eq, setEnd_) : setEnd_;
        size_t end = value;
        while (end < setEnd_ && !(t_[end].depth == depth && (t_[end].isOp(",") || t_[end].is("from"))))
            end = after(end);
        if (ct == ColType::Date && eq < setEnd_ && t_[eq].isOp("=") && value < end) dateValues_.emplace_back(value, end);
        if (end >= setEnd_ || !t_[end].isOp(",")) break;
        i = nextKept(end, setEnd_);
    }
}

// A value written into a date column is converted as the server converts it
// (tsql_todate): a text read as a date or refused, a number of days from the
// server's day zero. A literal text was read already where it stands.
void Rewriter::dateValues() {
    for (const auto& [s, t] : dateValues_) {
        size_t first = s;
        while (first < t && t_[first].drop) ++first;
        if (first >= t) continue;
        const size_t last = prevKept(t, first);
        if (first == last) {
            const Token& k = t_[first];
            if (k.type == TokType::String || k.is("null") || k.pre.rfind(kToDate, 0) == 0) continue;
        }
        t_[first].pre = std::string(kToDate) + t_[first].pre;
        t_[last].post += ")";
    }
}

// A chain of "+" and "-" with a date among its terms: a date plus or minus
// numbers of days moves the date (tsql_add knows the stored form, which
// tsql_todate writes). Anything else with a date (two dates, a text, a date
// subtracted) is refused.
void Rewriter::dateChain(const std::vector<Term>& terms, const std::vector<size_t>& plusOps) {
    size_t dates = 0;
    for (size_t k = 0; k < terms.size(); ++k) {
        if (terms[k].type == ColType::Date) ++dates;
        const bool subtracted = k > 0 && t_[plusOps[k - 1]].isOp("-");
        if (terms[k].type == ColType::Text || (subtracted && terms[k].type == ColType::Date))
            dates = 2;
    }
    if (dates != 1) throw notSupported(kDateArithmetic);
    std::string opens;
    for (size_t k = 0; k < terms.size(); ++k) {
        Token& first = t_[terms[k].first];
        Token& last = t_[terms[k].last];
        if (terms[k].type == ColType::Date) {
            first.pre = std::string(kToDate) + first.pre;
            last.post += ")";
        }
        if (k > 0) {
            Token& op = t_[plusOps[k - 1]];
            if (op.isOp("-")) {
                first.pre = "-(" + first.pre;
                last.post += ")";
            }
            op.text = ",";
            op.space = false;
            opens += "tsql_add(";
            last.post += ")";
        }
    }
    t_[terms[0].first].pre = opens + t_[terms[0].first].pre;
}

}  // namespace ado::tsql
