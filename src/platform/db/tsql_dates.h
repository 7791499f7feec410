#pragma once
// Dates as the server reads, writes and moves them; what every road of the
// dialect layer does with a date follows this one definition.
//
// The stored form. A date column holds "YYYY-MM-DD HH:MM:SS.fff" texts, which
// sort as dates. Like the server's datetime, a stored date lies between
// 1753-01-01 and 9999-12-31 23:59:59.997 and counts time in three-hundredths
// of a second: a time read or computed is rounded to the nearest 1/300 s
// (.998 is .997, .999 is the next second), which may carry into the next day.
//
// Reading a text (parseDate, dateRefusal). Day-first dates dd/mm/yy and
// dd/mm/yyyy (also with - or .), optionally followed by hh:mm[:ss[.fff]] and
// AM/PM; one- and two-digit years 0-49 are 20xx and 50-99 are 19xx; the
// unambiguous yyyymmdd and yymmdd; the stored form yyyy-mm-dd[ hh:mm[:ss[.fff]]]
// (or with T). An empty text is 1900-01-01, the server's day zero, and so is
// the day of a time alone (10:30). A text that is no date form at all is
// refused with 241; a date form whose day, month, time or year is out of
// range (31/02/2026, 31/12/1752, 1/2/003), or rounds past 9999, with 242.
//
// Numbers (dateOfDays). A number meeting a date counts days from the server's
// day zero, 1900-01-01, its fraction the time of day (-0.25 is 1899-12-31
// 18:00); outside the range it is an arithmetic overflow (8115).
//
// Moving a date (addDays). A date plus or minus a number of days moves along
// time, whichever side of day zero it stands; past either end of the range it
// is the server's overflow (517).
//
// The translator's rules (Rewriter, tsql_dates.cpp):
// - A literal text meeting a date column (VALUES, SET, INSERT ... SELECT,
//   comparisons, BETWEEN, IN) is read where it stands and written in the
//   stored form; one the server refuses stops the whole batch before any of
//   it runs (dateRefused). The statement cache reads the bound literals of a
//   shape met again with the same parseDate.
// - Any other value written into a date column, and a number or a text or
//   number column compared with a date column, goes through the engine
//   function tsql_todate, which reads texts with parseDate and numbers with
//   dateOfDays; CAST and CONVERT to a date type are tsql_date, the same
//   reading.
// - A date plus or minus numbers of days becomes tsql_add(tsql_todate(date),
//   +-n), which moves it with addDays.
// - Anything else done with a date (two dates, a date subtracted, multiplied
//   or joined to a text) and the functions DATEADD, DATEDIFF, DATEPART and
//   DATENAME are refused by name ("... is not supported by this database.",
//   native 0), before anything of the batch runs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ado {

// The server would take the text as a date (see parseDate).
bool isServerDate(std::string_view text);

}  // namespace ado

namespace ado::tsql {

struct SyntaxError;

// A date in its parts, as stored.
struct DateTime {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, milli = 0;
    std::string stored() const;  // "YYYY-MM-DD HH:MM:SS.fff"
};

std::optional<DateTime> parseDate(std::string_view text);

// Why the server refuses a text as a date.
enum class DateRefusal { None, NotADate, OutOfRange };
DateRefusal dateRefusal(std::string_view text);

// A number of days from 1900-01-01 as a date; nothing when out of range.
std::optional<DateTime> dateOfDays(double days);
// The date moved by a number of days; nothing when that leaves the range.
std::optional<DateTime> addDays(const DateTime& date, double days);

inline constexpr int kNotADateNative = 241;
inline constexpr int kDateOutOfRangeNative = 242;
inline constexpr int kDateOverflowNative = 8115;
inline constexpr int kDateAddOverflowNative = 517;
inline constexpr const char* kNotADateMessage =
    "Conversion failed when converting date and/or time from character string.";
inline constexpr const char* kDateOverflowMessage =
    "Arithmetic overflow error converting expression to data type datetime.";
inline constexpr const char* kDateAddOverflowMessage = "Adding a value to a 'datetime' column caused an overflow.";
inline constexpr const char* kDateOutOfRangeMessage =
    "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.";

// The server's refusal of a text as a date (241 or 242), for the translator to throw.
SyntaxError dateRefused(std::string_view text);
// A literal text meeting a date column, in the stored form; throws dateRefused.
std::string storedDate(std::string_view text);

// The server's number and state for a date failure the engine's functions
// report by one of the messages above; nothing for any other message.
struct DateFailure {
    int native;
    const char* state;
};
std::optional<DateFailure> dateFailureOf(std::string_view message);

}  // namespace ado::tsql
