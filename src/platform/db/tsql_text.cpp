#include "platform/db/tsql_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace ado::tsql {

char32_t foldCase(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    if (cp == 0x178) return 0xFF;
    if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) return cp | 1;
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) return (cp & 1) ? cp + 1 : cp;
    return cp;
}

char32_t foldAccent(char32_t cp) {
    // Base letters of the Latin-1 and Latin Extended-A lower-case letters; '?' keeps the letter.
    static constexpr std::string_view latin1 = "aaaaaa?ceeeeiiiidnooooo?ouuuuy?y";
    static constexpr std::string_view extendedA =
        "aaaaaaccccccccdd" "ddeeeeeeeeeegggg" "gggghhhhiiiiiiii" "ii??jjkkklllllll"
        "lllnnnnnnnnnoooo" "oo??rrrrrrssssss" "ssttttttuuuuuuuu" "uuuuwwyyyzzzzzzs";
    char c = '?';
    if (cp >= 0xE0 && cp <= 0xFF) c = latin1[cp - 0xE0];
    else if (cp >= 0x100 && cp <= 0x17F) c = extendedA[cp - 0x100];
    return c == '?' ? cp : static_cast<char32_t>(c);
}

std::string_view trimTrailingBlanks(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

std::u32string folded(std::string_view s, bool foldAccents) {
    std::u32string r;
    r.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = foldCase(nextCodePoint(s, pos));
        if (foldAccents) cp = foldAccent(cp);
        r += cp;
    }
    return r;
}

namespace {

int compareFolded(std::string_view a, std::string_view b, bool foldAccents) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x, y;
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {  // the common case, without decoding
            x = (ca >= 'A' && ca <= 'Z') ? ca + 32u : ca;
            y = (cb >= 'A' && cb <= 'Z') ? cb + 32u : cb;
            ++i;
            ++j;
        } else {
            x = foldCase(nextCodePoint(a, i));
            y = foldCase(nextCodePoint(b, j));
            if (foldAccents) {
                x = foldAccent(x);
                y = foldAccent(y);
            }
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

int collate(std::string_view a, std::string_view b, bool accentInsensitive) {
    a = trimTrailingBlanks(a);
    b = trimTrailingBlanks(b);
    // The common case, plain letters and digits, decides without decoding and
    // in one pass: accents cannot decide between texts without them.
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if ((x | y) & 0x80) break;
        if (x == y) continue;
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return x < y ? -1 : 1;
    }
    if (i == n) return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    // What went before is equal either way: the rest decides.
    a.remove_prefix(i);
    b.remove_prefix(i);
    const int primary = compareFolded(a, b, true);
    if (primary != 0 || accentInsensitive) return primary;
    return compareFolded(a, b, false);
}

namespace {

struct Matcher {
    const std::u32string& p;
    const std::u32string& v;
    std::optional<char32_t> esc;

    // Reads a [set] at p[i] (i at '['); returns the index after it, or npos if unclosed.
    size_t matchSet(size_t i, char32_t c, bool& hit) const {
        size_t k = i + 1;
        bool negate = false;
        if (k < p.size() && p[k] == U'^') {
            negate = true;
            ++k;
        }
        bool found = false;
        bool first = true;
        while (k < p.size() && (p[k] != U']' || first)) {
            first = false;
            if (k + 2 < p.size() && p[k + 1] == U'-' && p[k + 2] != U']') {
                if (c >= p[k] && c <= p[k + 2]) found = true;
                k += 3;
            } else {
                if (c == p[k]) found = true;
                ++k;
            }
        }
        if (k >= p.size()) return std::u32string::npos;
        hit = found != negate;
        return k + 1;
    }

    bool match(size_t pi, size_t vi) const {
        while (pi < p.size()) {
            const char32_t pc = p[pi];
            if (esc && pc == *esc && pi + 1 < p.size()) {
                if (vi >= v.size() || v[vi] != p[pi + 1]) return false;
                pi += 2;
                ++vi;
                continue;
            }
            if (pc == U'%') {
                while (pi < p.size() && p[pi] == U'%') ++pi;
                if (pi == p.size()) return true;
                for (size_t k = vi; k <= v.size(); ++k)
                    if (match(pi, k)) return true;
                return false;
            }
            if (vi >= v.size()) return false;
            if (pc == U'_') {
                ++pi;
                ++vi;
                continue;
            }
            if (pc == U'[') {
                bool hit = false;
                const size_t next = matchSet(pi, v[vi], hit);
                if (next != std::u32string::npos) {
                    if (!hit) return false;
                    pi = next;
                    ++vi;
                    continue;
                }
            }
            if (pc != v[vi]) return false;
            ++pi;
            ++vi;
        }
        return vi == v.size();
    }
};

}  // namespace

bool likeMatch(std::string_view pattern, std::string_view value, std::optional<char32_t> escape) {
    const std::u32string p = folded(pattern, true);
    const std::u32string v = folded(trimTrailingBlanks(value), true);
    if (escape) escape = foldAccent(foldCase(*escape));
    return Matcher{p, v, escape}.match(0, 0);
}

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
    } else if (n1 == 8 && (r.done() || r.peek() == ' ')) {  // yyyymmdd
        d.year = first / 10000;
        d.month = first / 100 % 100;
        d.day = first % 100;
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
    return valid(d) ? DateRefusal::None : DateRefusal::OutOfRange;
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

}  // namespace ado::tsql
