#pragma once
// Text rules of the server's default collation (case folded, optionally
// accents folded, trailing blanks ignored) and the date forms the server
// reads, over UTF-8 texts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/text.h"

namespace ado::tsql {

using vbrt::appendUtf8;
using vbrt::nextCodePoint;
char32_t foldCase(char32_t cp);
char32_t foldAccent(char32_t cp);   // expects a case-folded code point
// Code points folded by case (and by accent when foldAccents).
std::u32string folded(std::string_view s, bool foldAccents);
std::string_view trimTrailingBlanks(std::string_view s);

// Compares as the collation does: trailing blanks ignored, case folded; the
// accents decide only between texts that are otherwise equal, unless
// accentInsensitive.
int collate(std::string_view a, std::string_view b, bool accentInsensitive);

// The server's LIKE: % _ [set] [^set] [a-z], escape character optional; case
// and accents folded; trailing blanks of the value ignored.
bool likeMatch(std::string_view pattern, std::string_view value, std::optional<char32_t> escape);

// The stored form of dates: "YYYY-MM-DD HH:MM:SS.fff".
struct DateTime {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, milli = 0;
    std::string stored() const;
};
// Reads a date text as the server does with day-first dates: dd/mm/yy,
// dd/mm/yyyy (also with - or .), optionally followed by hh:mm[:ss[.fff]] and
// AM/PM; one- and two-digit years 0-49 are 20xx and 50-99 are 19xx (1/2/3 is
// the 1st of February 2003). Also reads the unambiguous yyyymmdd and the
// stored form yyyy-mm-dd[ hh:mm[:ss[.fff]]] (or with T). An empty text is
// 1900-01-01, as in the server, and so is the day of a time alone (10:30). Days, months and times must exist, and the
// year lie between 1753 and 9999.
std::optional<DateTime> parseDate(std::string_view text);

// Why the server refuses a text as a date: it is no date form at all (error
// 241), or a date form whose day, month, time or year is out of range (242:
// 31/02/2026, 13/13/2026, 31/12/1752).
enum class DateRefusal { None, NotADate, OutOfRange };
DateRefusal dateRefusal(std::string_view text);
inline constexpr int kNotADateNative = 241;
inline constexpr int kDateOutOfRangeNative = 242;
inline constexpr const char* kNotADateMessage =
    "Conversion failed when converting date and/or time from character string.";
inline constexpr const char* kDateOverflowMessage =
    "Arithmetic overflow error converting expression to data type datetime.";
inline constexpr const char* kDateOutOfRangeMessage =
    "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.";

}  // namespace ado::tsql
