#pragma once
// Text rules of the server's default collation (case folded, optionally
// accents folded, trailing blanks ignored), over UTF-8 texts. The date forms
// the server reads are in tsql_dates.h.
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

}  // namespace ado::tsql
