/*
 * Implements the collation's text rules over UTF-8. foldCase and foldAccent map one code point,
 * and folded and compareFolded apply them to whole texts. collate orders two texts with trailing
 * blanks dropped, and likeMatch folds the pattern and the value before running the Matcher's
 * backtracking walk. Case is always folded before accents, because foldAccent's tables start at
 * 0xE0, above the upper-case Latin-1 letters.
 */
#include "platform/db/tsql_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace ado::tsql {

// Lowers the upper-case letters of ASCII, Latin-1 and Latin Extended-A; any other code point comes
// back unchanged.
char32_t foldCase(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    if (cp == 0x178) return 0xFF;
    // In these runs the upper-case letter is even and its partner odd, so setting bit 0 folds it:
    // 0x100 becomes 0x101, and 0x101 stays.
    if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) return cp | 1;
    // Here parity is reversed: an odd code point moves up one (0x139 to 0x13A), and an even one is
    // already lower case.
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
    // A '?' entry, or a code point outside both tables, returns cp unchanged.
    return c == '?' ? cp : static_cast<char32_t>(c);
}

// Drops only U+0020, not tabs. The result views s's memory, and an all-blank text gives an empty
// view.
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

// Compares one code point from each text per round. When one text runs out with all else equal,
// the longer one sorts after.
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
            // Both sides are decoded even if only one byte is non-ASCII, so i and j stay on
            // code-point boundaries.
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

// "éa" against "eb" gives -1 in the accent-folded pass. "é" against "e" ties there, and the
// accent-sensitive pass then returns 1 (0xE9 > 0x65), unless accentInsensitive is set.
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
    // No non-ASCII byte was met, so length decides: "ab" against "AbC" gives -1.
    if (i == n) return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    // What went before is equal either way: the rest decides.
    a.remove_prefix(i);
    b.remove_prefix(i);
    const int primary = compareFolded(a, b, true);
    if (primary != 0 || accentInsensitive) return primary;
    return compareFolded(a, b, false);
}

namespace {

// Holds references, so it must not outlive the folded strings it is given.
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
        // A ']' right after '[' or '[^' is a member: "[]a]" holds ']' and 'a'.
        while (k < p.size() && (p[k] != U']' || first)) {
            first = false;
            // A range needs an upper bound that is not ']', so "[a-]" holds 'a' and '-'. The
            // bounds compare folded code points.
            if (k + 2 < p.size() && p[k + 1] == U'-' && p[k + 2] != U']') {
                if (c >= p[k] && c <= p[k + 2]) found = true;
                k += 3;
            } else {
                if (c == p[k]) found = true;
                ++k;
            }
        }
        // With no closing ']', match treats the '[' as an ordinary character.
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
                // A trailing % takes the rest of the value. Otherwise every split from vi to the
                // end is tried, including an empty one.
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
    // Only the value loses its trailing blanks, so the pattern "a " does not match "a".
    const std::u32string v = folded(trimTrailingBlanks(value), true);
    // The escape is folded like the pattern so that it can still be found in it.
    if (escape) escape = foldAccent(foldCase(*escape));
    return Matcher{p, v, escape}.match(0, 0);
}

}  // namespace ado::tsql
