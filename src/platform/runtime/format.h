#pragma once
// Format: numbers, amounts, dates and texts written through a pattern.
//
// Numeric patterns: "0" is a digit always shown, "#" a digit shown only when
// significant, "." the locale's decimal separator; the integer part is never
// cut, no thousands separator is written, the value is rounded to the
// pattern's decimals (halves away from zero on its 15-digit decimal form) and
// a value that rounds to zero carries no "-".
// Date patterns: d dd, m mm (minutes right after an hour or before seconds),
// yy yyyy, h hh (00-23), n nn, s ss; "/", ":", "-" and blanks are written as
// they stand. An empty pattern gives the plain text form.
// A text that reads as a number is formatted as that number, a date text under
// a date pattern as that date; any other text comes back unchanged.
// Other pattern forms (sections, grouping, percent, text patterns) raise 5.
#include <string>
#include <string_view>

#include "platform/runtime/dates.h"
#include "platform/runtime/numbers.h"

namespace vbrt {

class Variant;

std::string format(double v, std::string_view pattern);
std::string format(float v, std::string_view pattern);
std::string format(int32_t v, std::string_view pattern);
std::string format(int64_t v, std::string_view pattern);
std::string format(Currency v, std::string_view pattern);
std::string format(DateTime v, std::string_view pattern);
std::string format(std::string_view text, std::string_view pattern);
std::string format(const std::string& text, std::string_view pattern);
std::string format(const char* text, std::string_view pattern);
std::string format(const Variant& v, std::string_view pattern);  // Null -> ""; Empty as 0

}  // namespace vbrt
