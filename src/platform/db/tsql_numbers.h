#pragma once
// A quoted text added to or subtracted from a number, as the server computes it.
//
// The server's "+" and "-" between a text and a number convert the text to the
// number's type (a number outranks every text): '5' + 1 is 6, '1.5' + 1.0 is
// 2.5, and a text that is no number of that type fails the statement. The
// engine would instead take the text's leading number ('abc' + 1 is 1,
// '1899-12-29 06:00' + 2 is 1901), a wrong result given as a right one.
//
// Where both sides are known as the statement is translated (a quoted literal
// on one side; a number literal, signed or not, or a column declared int or
// decimal/numeric on the other), the translator converts the literal here and
// writes the number in its place, or refuses the whole batch, before any of it
// runs, with the server's error:
// - int (a literal 1, a column declared int): blanks, a sign and digits, or
//   only blanks (0); anything else (a sign alone too) is 245 "Conversion
//   failed when converting the varchar value '...' to data type int.", a
//   number past the int's range 248 "The conversion of the varchar value
//   '...' overflowed an int column.";
// - decimal(p,s) (a literal 1.0 is decimal(2,1); 3000000000, past the int's
//   range, decimal(10,0); a column as declared): blanks, a sign, digits and one
//   decimal point, rounded half away from zero to s places; anything else is
//   8114 "Error converting data type varchar to numeric.", more than p - s
//   digits before the point 8115 "Arithmetic overflow error converting varchar
//   to data type numeric.".
// An N'...' text is an nvarchar in those messages. A chain a + b + c is read
// from the left, each step's type the server's for the sum (int and int is
// int; with a decimal, the decimal the server gives), as far as every term's
// type is known; a chain of texts alone is joined, not converted. Any other
// side (a text column, a float, money, a product, a function) is left as the
// engine computes it. A literal that meets a date column right before the
// "+" (SET F = '...' + 1, F = '...' + 1) is read as a date first, and refused
// with 241 or 242 where it is none (tsql_dates.h).
//
// The statement cache: the conversion depends on the literals' values and the
// numbers' types, so a statement where one took place is never kept with
// bound values; it is translated anew each time (StatementCache::translate).
// Nor is one whose chain holds a quoted text and a number literal where none
// took place: a number's type is known only from its digits ('5' + 1e3, a
// float, is left as the engine computes it, 'x' + 1 is refused), so the same
// shape with other values may convert.
#include <optional>
#include <string>
#include <string_view>

namespace ado::tsql {

struct SyntaxError;

// The server's type of a number a text meets: int, or decimal(precision, scale).
struct NumberType {
    bool decimal = false;
    int precision = 10;
    int scale = 0;
};

// The type of a number literal as written (digits, an optional point and
// digits); nothing for another form (1e3 is a float).
std::optional<NumberType> literalNumberType(std::string_view number);
// The type of a column declared so (int, integer, decimal(p[,s]), numeric(p[,s])); nothing for any other.
std::optional<NumberType> declaredNumberType(std::string_view declared);
// The type of a + b or a - b; nothing past the server's greatest precision.
std::optional<NumberType> sumType(const NumberType& a, const NumberType& b);

// The text converted to the type, written as a number in the engine's
// dialect (a negative one in parentheses); throws the server's refusal
// (SyntaxError). national: the text was written N'...'.
std::string textAsNumber(std::string_view text, bool national, const NumberType& type);

inline constexpr int kTextNotIntNative = 245;
inline constexpr int kTextOverflowsIntNative = 248;
inline constexpr int kTextNotDecimalNative = 8114;
inline constexpr int kTextOverflowsDecimalNative = 8115;

}  // namespace ado::tsql
