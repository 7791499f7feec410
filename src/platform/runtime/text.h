#pragma once
// Texts of the program: UTF-8 inside, Windows-1252 (one byte per character)
// at the boundaries (files, fixed records, the database driver). Every
// position, length and count below is in characters, never in bytes, and
// positions start at 1. Faulty arguments raise vbrt::Error 5.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vbrt {

// ---------- encoding ----------

// UTF-8 to Windows-1252 bytes. A character the code page lacks becomes "?".
// The five bytes the code page leaves undefined (81, 8D, 8F, 90, 9D) travel as
// U+0081.. and come back as the same byte, so foreign files survive a round trip.
std::string toAnsi(std::string_view utf8);
// The same, appended to out.
void appendAnsi(std::string& out, std::string_view utf8);
// Windows-1252 bytes to UTF-8; every byte gives one character (0 gives U+0000).
std::string fromAnsi(std::string_view bytes);

// The separator character 255 of the code page (U+00FF) and its UTF-8 form.
inline constexpr char32_t kChr255 = U'\u00FF';
inline const std::string kSep255 = "\xC3\xBF";

// UTF-8 of one code point / of a sequence of code points.
std::string utf8(char32_t c);
std::string utf8(std::u32string_view s);
// Code points of a UTF-8 text; a byte that starts no valid sequence reads as
// the code point of the same value, one character.
std::u32string codePoints(std::string_view s);
// The code point at byte `pos` of a UTF-8 text (pos < s.size()), moving pos
// past it; a byte that starts no valid sequence reads as itself, one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& pos);
// Appends the UTF-8 of one code point.
void appendUtf8(std::string& out, char32_t c);

// ---------- comparison ----------

// Binary = exact; Text = without regard to case over the code page's letters
// (accents are not folded: "a" and "á" differ).
enum class Compare { Binary, Text };

bool equalsText(std::string_view a, std::string_view b);
// -1, 0 or 1.
int strComp(std::string_view a, std::string_view b, Compare c = Compare::Binary);

// ---------- measuring and cutting ----------

long len(std::string_view s);
std::string left(std::string_view s, long n);                  // n < 0 -> 5
std::string right(std::string_view s, long n);                 // n < 0 -> 5
std::string mid(std::string_view s, long start);               // to the end; start < 1 -> 5
std::string mid(std::string_view s, long start, long length);  // start < 1 or length < 0 -> 5
// As mid, but a negative length or a start before 1 give what is left of the
// text instead of failing (link parsing, where a missing marker gives "").
std::string midClamped(std::string_view s, long start, long length);

// ---------- searching and replacing ----------

// Position of the first occurrence of `find` at or after `start`; 0 when none.
// An empty `s` gives 0; an empty `find` gives `start` (when within the text).
long inStr(std::string_view s, std::string_view find, Compare c = Compare::Binary, long start = 1);
// Position of the last occurrence that ends at or before `start` (-1: the end).
long inStrRev(std::string_view s, std::string_view find, Compare c = Compare::Binary, long start = -1);
// Every non-overlapping occurrence, left to right, at most `count` (-1: all).
// The result is only the text from `start` on: replace("L1|L2|", "|", "x", Binary, 2)
// is "1xL2x".
std::string replace(std::string_view s, std::string_view find, std::string_view with,
                    Compare c = Compare::Binary, long start = 1, long count = -1);

// ---------- blanks and case ----------

// Remove blanks (the space character only); tabs, line ends, NUL and character 255 stay.
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

// Case mapping of the code page's repertoire (á <-> Á, ñ <-> Ñ, ÿ <-> Ÿ, š, ž, œ).
char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);
std::string ucase(std::string_view s);
std::string lcase(std::string_view s);
// First character of each word upper case, the others lower case; words are
// separated by blanks, tabs, line ends and NUL.
std::string properCase(std::string_view s);

// ---------- building ----------

std::string space(long n);                       // n blanks; n < 0 -> 5
std::string stringOf(long n, char32_t c);        // n copies of c; n < 0 -> 5
std::string stringOf(long n, std::string_view c);  // copies of c's first character; "" -> 5
std::string chr(int ansiCode);                   // code page character; outside 0..255 -> 5
int asc(std::string_view s);                     // code page code of the first character; "" -> 5
                                                 // (a character outside the code page gives 63, "?")

// ---------- small compositions used everywhere ----------

// The text without any of the given characters.
std::string removeChars(std::string_view s, std::u32string_view chars);
// Right-aligned to `width` with `pad` in front; a text as long as the width or longer comes back unchanged.
std::string padLeft(std::string_view s, long width, char32_t pad = U' ');
// Cut to `width` or padded with blanks on the right (a fixed-length text field).
std::string fitRight(std::string_view s, long width);

}  // namespace vbrt
