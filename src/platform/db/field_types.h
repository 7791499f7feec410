#pragma once
// Field types and values: ADO type codes from declared column types, the
// stored form of dates, and values fitted to a field's type.
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/variant.h"

namespace ado {

struct TypeInfo {
    long type = 0;         // ADO type code
    long definedSize = 0;
};

// From a declared type such as "varchar(20)", "datetime", "decimal(12,4)", "int identity".
// Unknown or empty declarations give nothing.
std::optional<TypeInfo> typeFromDeclared(std::string_view declared);

bool isDateType(long adoType);
bool isTextType(long adoType);
bool isNumericType(long adoType);

// Dates are stored as "YYYY-MM-DD HH:MM:SS.fff" texts, which sort as dates.
std::string storedDateText(vbrt::DateTime d);
// Reads the stored form (also without milliseconds, seconds or time) or an ODBC
// timestamp text; nothing when the text is not one.
std::optional<vbrt::DateTime> parseStoredDate(std::string_view text);
vbrt::DateTime dateFromParts(int y, int mo, int d, int h, int mi, int s, int ms);
struct DateParts { int y, mo, d, h, mi, s, ms; };
DateParts partsOfDate(vbrt::DateTime d);

// The value as a field of the given type holds it: texts converted to numbers or
// dates (error 3421 when they are not), Empty as Null.
vbrt::Variant fitToType(const vbrt::Variant& value, long adoType);

// Reads a whole text as a number with "." as decimal point, whatever the C
// library's locale says (the desktop switches it to the user's, which may write
// a comma). Signs, digits, one point and an exponent; no hex, infinity or NaN.
bool readPlainNumber(std::string_view text, double& value);

}  // namespace ado
