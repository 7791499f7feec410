#include "platform/runtime/text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/runtime/errors.h"

namespace vbrt {

namespace {

// Code points of the bytes 80..9F of Windows-1252; the five undefined bytes
// map to the C1 control of the same value so that nothing is lost.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ansiToCode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    return b;
}

// -1 when the code page has no such character.
int codeToAnsi(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// Length in bytes of the UTF-8 character starting at s[i]; an invalid start
// or a cut sequence counts as one byte. Sets `cp` to the code point.
std::size_t decodeAt(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) { cp = b0; return 1; }
    std::size_t n = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) { n = 2; c = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; c = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; c = b0 & 0x07; }
    else { cp = b0; return 1; }
    if (i + n > s.size()) { cp = b0; return 1; }
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) { cp = b0; return 1; }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    if ((n == 2 && c < 0x80) || (n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
        cp = b0;
        return 1;
    }
    cp = c;
    return n;
}


// Byte offset of every character start, plus s.size() at the end:
// character k (0-based) is bytes [b[k], b[k+1]).
std::vector<std::size_t> boundaries(std::string_view s) {
    std::vector<std::size_t> b;
    b.reserve(s.size() + 1);
    char32_t cp;
    for (std::size_t i = 0; i < s.size(); i += decodeAt(s, i, cp)) b.push_back(i);
    b.push_back(s.size());
    return b;
}

// Byte offset where character `k` (0-based) starts, or s.size() when the text is shorter.
std::size_t offsetOf(std::string_view s, long k) {
    char32_t cp;
    std::size_t i = 0;
    for (long n = 0; n < k && i < s.size(); ++n) i += decodeAt(s, i, cp);
    return i;
}

void checkNotNegative(long n) {
    if (n < 0) raise(err::InvalidCall);
}

// The text with each character folded for the comparison `c`: the same number
// of characters, so positions found in the folded text hold for the original.
std::u32string folded(std::string_view s, Compare c) {
    std::u32string out = codePoints(s);
    if (c == Compare::Text)
        for (auto& ch : out) ch = upperChar(ch);
    return out;
}

bool isBlank(char c) { return c == ' '; }

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
    char32_t cp = 0;
    pos += decodeAt(s, pos, cp);
    return cp;
}

// ---------- encoding ----------

namespace {
// Where the run of ASCII bytes that starts at i ends, eight bytes at a time.
std::size_t asciiRunEnd(std::string_view s, std::size_t i) {
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if ((w & 0x8080808080808080ULL) != 0) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}
}  // namespace

void appendAnsi(std::string& out, std::string_view s) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        // Most text is plain ASCII, the same bytes in both: copied a run at a time.
        const std::size_t j = asciiRunEnd(s, i);
        out.append(s.data() + i, j - i);
        if (j == s.size()) break;
        const std::size_t n = decodeAt(s, j, cp);
        // A stray byte that is no UTF-8 is no character of ours either.
        const int b = (n == 1 && cp >= 0x80) ? -1 : codeToAnsi(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        i = j + n;
    }
}

std::string toAnsi(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    appendAnsi(out, s);
    return out;
}

std::string fromAnsi(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char b : bytes) appendUtf8(out, ansiToCode(static_cast<unsigned char>(b)));
    return out;
}

std::string utf8(char32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}

std::string utf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) appendUtf8(out, c);
    return out;
}

std::u32string codePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        i += decodeAt(s, i, cp);
        out += cp;
    }
    return out;
}

// ---------- comparison ----------

namespace {
// Compares character by character, folding case under Compare::Text, without
// building folded copies (names are compared this way in every lookup).
int compareChars(std::string_view a, std::string_view b, Compare c) {
    std::size_t i = 0, j = 0;
    char32_t x, y;
    while (i < a.size() && j < b.size()) {
        i += decodeAt(a, i, x);
        j += decodeAt(b, j, y);
        if (c == Compare::Text) {
            x = upperChar(x);
            y = upperChar(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}
}  // namespace

bool equalsText(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // Column and key names are ASCII: compared here byte by byte. Folding keeps
    // ASCII in ASCII and the rest out of it, so a pair with one ASCII byte
    // only matches an equal ASCII byte; two other bytes go to the full comparison.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < n; ++k) {
        const auto x = static_cast<unsigned char>(a[k]);
        const auto y = static_cast<unsigned char>(b[k]);
        if ((x & y) >= 0x80) return compareChars(a.substr(k), b.substr(k), Compare::Text) == 0;
        if (x == y) continue;
        if (((x | y) & 0x80) != 0) return false;
        if ((x >= 'a' && x <= 'z' ? x - 0x20 : x) != (y >= 'a' && y <= 'z' ? y - 0x20 : y)) return false;
    }
    return a.size() == b.size();
}

int strComp(std::string_view a, std::string_view b, Compare c) {
    if (c == Compare::Binary) {
        // UTF-8 byte order is code point order.
        const int r = a.compare(b);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    return compareChars(a, b, c);
}

// ---------- measuring and cutting ----------

long len(std::string_view s) {
    long n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < s.size(); i += decodeAt(s, i, cp)) ++n;
    return n;
}

std::string left(std::string_view s, long n) {
    checkNotNegative(n);
    return std::string(s.substr(0, offsetOf(s, n)));
}

std::string right(std::string_view s, long n) {
    checkNotNegative(n);
    const long total = len(s);
    if (n >= total) return std::string(s);
    return std::string(s.substr(offsetOf(s, total - n)));
}

std::string mid(std::string_view s, long start) {
    if (start < 1) raise(err::InvalidCall);
    return std::string(s.substr(offsetOf(s, start - 1)));
}

std::string mid(std::string_view s, long start, long length) {
    if (start < 1 || length < 0) raise(err::InvalidCall);
    const std::size_t from = offsetOf(s, start - 1);
    const std::string_view rest = s.substr(from);
    return std::string(rest.substr(0, offsetOf(rest, length)));
}

std::string midClamped(std::string_view s, long start, long length) {
    if (start < 1) {
        length += start - 1;
        start = 1;
    }
    if (length <= 0) return {};
    return mid(s, start, length);
}

// ---------- searching and replacing ----------

long inStr(std::string_view s, std::string_view find, Compare c, long start) {
    if (start < 1) raise(err::InvalidCall);
    if (s.empty()) return 0;
    const std::u32string hay = folded(s, c);
    if (find.empty()) return start <= static_cast<long>(hay.size()) ? start : 0;
    if (start > static_cast<long>(hay.size())) return 0;
    const auto pos = hay.find(folded(find, c), static_cast<std::size_t>(start - 1));
    return pos == std::u32string::npos ? 0 : static_cast<long>(pos) + 1;
}

long inStrRev(std::string_view s, std::string_view find, Compare c, long start) {
    if (start == 0 || start < -1) raise(err::InvalidCall);
    const std::u32string hay = folded(s, c);
    const long total = static_cast<long>(hay.size());
    if (total == 0) return 0;
    if (start == -1) start = total;
    if (start > total) return 0;
    if (find.empty()) return start;
    const std::u32string needle = folded(find, c);
    const long n = static_cast<long>(needle.size());
    if (n > start) return 0;
    const auto pos = hay.rfind(needle, static_cast<std::size_t>(start - n));
    return pos == std::u32string::npos ? 0 : static_cast<long>(pos) + 1;
}

std::string replace(std::string_view s, std::string_view find, std::string_view with, Compare c,
                    long start, long count) {
    if (start < 1 || count < -1) raise(err::InvalidCall);
    const std::string_view tail = s.substr(offsetOf(s, start - 1));
    if (tail.empty() || find.empty() || count == 0) return std::string(tail);
    const std::vector<std::size_t> bounds = boundaries(tail);
    const std::u32string hay = folded(tail, c);
    const std::u32string needle = folded(find, c);
    std::string out;
    out.reserve(tail.size());
    std::size_t from = 0;  // characters
    long done = 0;
    while (count < 0 || done < count) {
        const auto pos = hay.find(needle, from);
        if (pos == std::u32string::npos) break;
        out.append(tail.substr(bounds[from], bounds[pos] - bounds[from]));
        out.append(with);
        from = pos + needle.size();
        ++done;
    }
    out.append(tail.substr(bounds[from]));
    return out;
}

// ---------- blanks and case ----------

std::string ltrim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string rtrim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && isBlank(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) {
    std::size_t i = 0, n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    while (n > i && isBlank(s[n - 1])) --n;
    return std::string(s.substr(i, n - i));
}

char32_t upperChar(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    switch (c) {
    case 0xFF: return 0x178;
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    default: return c;
    }
}

char32_t lowerChar(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    default: return c;
    }
}

namespace {
template <class F>
std::string mapChars(std::string_view s, F f) {
    // Codes and names are mostly ASCII, each byte its own character: those
    // are mapped in place, the rest (from the first other byte) one by one.
    std::string out(s);
    std::size_t i = 0;
    bool enSitio = true;
    for (; i < s.size() && static_cast<unsigned char>(s[i]) < 0x80; ++i) {
        const char32_t m = f(static_cast<char32_t>(s[i]));
        if (m < 0x80) {
            out[i] = static_cast<char>(m);
            continue;
        }
        out.resize(i);
        appendUtf8(out, m);
        ++i;
        enSitio = false;
        break;
    }
    if (enSitio) {
        if (i == s.size()) return out;
        out.resize(i);
    }
    char32_t cp;
    while (i < s.size()) {
        const std::size_t n = decodeAt(s, i, cp);
        if (n == 1 && cp >= 0x80) out += s[i];  // a stray byte stays as it was
        else appendUtf8(out, f(cp));
        i += n;
    }
    return out;
}
}  // namespace

std::string ucase(std::string_view s) { return mapChars(s, upperChar); }
std::string lcase(std::string_view s) { return mapChars(s, lowerChar); }

std::string properCase(std::string_view s) {
    // Words are separated by blanks, tabs, line ends, form feeds and NUL only:
    // "o'neil" gives "O'neil" and "2da-parte" stays "2da-parte".
    bool wordStart = true;
    return mapChars(s, [&](char32_t c) {
        const char32_t r = wordStart ? upperChar(c) : lowerChar(c);
        wordStart = c == U' ' || c == 0 || (c >= 9 && c <= 13);
        return r;
    });
}

// ---------- building ----------

std::string space(long n) {
    checkNotNegative(n);
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string stringOf(long n, char32_t c) {
    checkNotNegative(n);
    const std::string one = utf8(c);
    std::string out;
    out.reserve(one.size() * static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) out += one;
    return out;
}

std::string stringOf(long n, std::string_view c) {
    if (c.empty()) raise(err::InvalidCall);
    char32_t cp;
    const std::size_t k = decodeAt(c, 0, cp);
    checkNotNegative(n);
    std::string out;
    for (long i = 0; i < n; ++i) out.append(c.substr(0, k));
    return out;
}

std::string chr(int code) {
    if (code < 0 || code > 255) raise(err::InvalidCall);
    return utf8(ansiToCode(static_cast<unsigned char>(code)));
}

int asc(std::string_view s) {
    if (s.empty()) raise(err::InvalidCall);
    char32_t cp;
    const std::size_t n = decodeAt(s, 0, cp);
    if (n == 1 && cp >= 0x80) return '?';
    const int b = codeToAnsi(cp);
    return b < 0 ? '?' : b;
}

// ---------- small compositions ----------

std::string removeChars(std::string_view s, std::u32string_view chars) {
    std::string out;
    out.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = decodeAt(s, i, cp);
        if (chars.find(cp) == std::u32string_view::npos) out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string padLeft(std::string_view s, long width, char32_t pad) {
    const long n = len(s);
    if (n >= width) return std::string(s);
    return stringOf(width - n, pad) + std::string(s);
}

std::string fitRight(std::string_view s, long width) {
    checkNotNegative(width);
    const long n = len(s);
    if (n >= width) return left(s, width);
    return std::string(s) + space(width - n);
}

}  // namespace vbrt
