/*
 * Maps declared column types to ADO type codes and sizes, classifies type codes, and converts
 * between date serials and calendar parts. It also reads and writes the stored date text, fits
 * values to a field's type, and reads numbers whatever the locale. A date serial counts whole days
 * from 1899-12-30 (kEpoch) and carries the time of day as its fraction. dateFromParts and
 * partsOfDate undo each other through the two day-count helpers, and parseStoredDate checks a date
 * by a round trip through them. fitToType turns the runtime's type-mismatch error, and any text
 * that is no date, into the layer's wrong-value-type error.
 */
#include "platform/db/field_types.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/db/ado_constants.h"
#include "platform/db/messages.h"
#include "platform/runtime/errors.h"

namespace ado {
namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Moves January and February to the end of the previous year, so that the leap day is the last
    // day of a year. For 2000-02-15, y becomes 1999, and the result traces to 11002, which is
    // 10957 for 2000-01-01 plus 45.
    y -= m <= 2;
    // Subtracting 399 before dividing rounds negative years down, so y = -1 lands in era -1 rather
    // than 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Counts the day of the year from March 1. Example: m = 2 gives index 11, (153*11+2)/5 = 337,
    // plus d-1.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Adds 365 days per year and one leap day every fourth year, takes back one per century and
    // restores one per 400 years.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant shifts the count so that 1970-01-01 gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, so the last day of an era (doe 146096) still
    // gives year 399: 146096-100+4-1 = 145999, and 145999/365 = 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// The day number of the zero date, computed once. Subtracting it makes serial 0 fall on
// 1899-12-30.
const long long kEpoch = daysFromCivil(1899, 12, 30);

// Reads exactly `digits` ASCII digits starting at pos. On a short text or a non-digit it returns
// false and leaves pos and out untouched; on success pos moves past the digits.
bool readInt(std::string_view s, size_t& pos, size_t digits, int& out) {
    if (pos + digits > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += digits;
    out = v;
    return true;
}

}  // namespace

std::optional<TypeInfo> typeFromDeclared(std::string_view declared) {
    // Every column of every result set comes through here: no allocation.
    const size_t start = declared.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    // The base name ends at a space, tab or '('. So "int identity" gives "int" and "varchar(20)"
    // gives "varchar".
    const size_t end = declared.find_first_of(" (\t", start);
    const std::string_view nombre = declared.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                                          : end - start);
    char buf[16];
    if (nombre.size() > sizeof buf) return std::nullopt;  // longer than any known type
    for (size_t i = 0; i < nombre.size(); ++i)
        buf[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(nombre[i])));
    const std::string_view base(buf, nombre.size());
    long size = 0;
    // The size is read after the first '(', with leading spaces skipped. from_chars stops at ',',
    // so "decimal(12,4)" reads 12. If no digits follow, size stays 0.
    const size_t paren = declared.find('(');
    if (paren != std::string_view::npos) {
        size_t p = paren + 1;
        while (p < declared.size() && declared[p] == ' ') ++p;
        auto es = [&](size_t k, char c) {
            return p + k < declared.size() && std::tolower(static_cast<unsigned char>(declared[p + k])) == c;
        };
        // "max" is matched in any case and gives the largest 32-bit value.
        if (es(0, 'm') && es(1, 'a') && es(2, 'x')) size = 2147483647;
        else std::from_chars(declared.data() + p, declared.data() + declared.size(), size);
    }
    // A positive declared size wins, otherwise the type's default. "varchar" gives {adVarChar, 1}
    // and "nvarchar(max)" gives 2147483647.
    auto sized = [&](long type, long deflt) { return TypeInfo{type, size > 0 ? size : deflt}; };
    // Date types take size 16 whatever the parentheses held, so "datetime2(7)" gives
    // {adDBTimeStamp, 16}.
    if (base == "datetime" || base == "smalldatetime" || base == "date" || base == "datetime2" ||
        base == "timestamp")
        return TypeInfo{adDBTimeStamp, 16};
    if (base == "int" || base == "integer") return TypeInfo{adInteger, 4};
    if (base == "smallint") return TypeInfo{adSmallInt, 2};
    if (base == "tinyint") return TypeInfo{adUnsignedTinyInt, 1};
    if (base == "bigint") return TypeInfo{adBigInt, 8};
    if (base == "bit" || base == "boolean") return TypeInfo{adBoolean, 2};
    if (base == "float" || base == "double") return TypeInfo{adDouble, 8};
    if (base == "real") return TypeInfo{adSingle, 4};
    if (base == "money" || base == "smallmoney") return TypeInfo{adCurrency, 8};
    // Precision and scale are ignored: "decimal(12,4)" gives {adNumeric, 19}.
    if (base == "decimal" || base == "numeric") return TypeInfo{adNumeric, 19};
    if (base == "char" || base == "character") return sized(adChar, 1);
    if (base == "varchar") return sized(adVarChar, 1);
    if (base == "nchar") return sized(adWChar, 1);
    if (base == "nvarchar") return sized(adVarWChar, 1);
    if (base == "text") return TypeInfo{adLongVarChar, 2147483647};
    if (base == "ntext") return TypeInfo{adLongVarWChar, 1073741823};
    return std::nullopt;
}

// Besides the two named date codes, three raw codes count as dates. fitToType and cellOf choose
// their date handling by this test.
bool isDateType(long t) { return t == adDate || t == adDBTimeStamp || t == 133 || t == 134 || t == 64; }
bool isTextType(long t) {
    return t == adChar || t == adWChar || t == adVarChar || t == adVarWChar || t == adLongVarChar ||
           t == adLongVarWChar || t == 8;
}
// adBoolean counts as numeric here.
bool isNumericType(long t) {
    switch (t) {
    case adSmallInt: case adInteger: case adSingle: case adDouble: case adCurrency: case adBoolean:
    case adTinyInt: case adUnsignedTinyInt: case adBigInt: case adNumeric: case 14: case 18:
    case 19: case 21:
        return true;
    default:
        return false;
    }
}

vbrt::DateTime dateFromParts(int y, int mo, int d, int h, int mi, int s, int ms) {
    // Whole days between the date and the zero date. One day after the zero date gives 1.
    double days = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - kEpoch);
    // The time of day as a fraction of 86,400,000 ms: 12:00 gives 0.5 and 06:00 gives 0.25.
    double frac = (h * 3600000.0 + mi * 60000.0 + s * 1000.0 + ms) / 86400000.0;
    // Before the zero date the whole part counts back while the time still counts forward.
    return vbrt::DateTime{days < 0 ? days - frac : days + frac};
}

// Splits a serial into days, truncated toward zero, and milliseconds of the day taken from the
// absolute fraction and rounded. Example: -1.25 gives days -1 and 21,600,000 ms, that is 06:00 on
// the day before the zero date.
DateParts partsOfDate(vbrt::DateTime dt) {
    double whole = std::trunc(dt.serial);
    long long msOfDay = std::llround(std::fabs(dt.serial - whole) * 86400000.0);
    long long days = static_cast<long long>(whole);
    // Rounding can reach a full day, as with a fraction of 0.9999999999. The day then moves one
    // step away from zero and the time becomes 00:00:00.000.
    if (msOfDay >= 86400000) {
        msOfDay -= 86400000;
        days += dt.serial < 0 ? -1 : 1;
    }
    DateParts p{};
    // Adding kEpoch turns the day count back into one measured from 1970.
    civilFromDays(days + kEpoch, p.y, p.mo, p.d);
    p.h = static_cast<int>(msOfDay / 3600000);
    p.mi = static_cast<int>(msOfDay / 60000 % 60);
    p.s = static_cast<int>(msOfDay / 1000 % 60);
    p.ms = static_cast<int>(msOfDay % 1000);
    return p;
}

// Writes zero-padded fields, so for four-digit years the texts sort as dates. Serial 1.5 gives
// "1899-12-31 12:00:00.000".
std::string storedDateText(vbrt::DateTime d) {
    DateParts p = partsOfDate(d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.y, p.mo, p.d, p.h, p.mi,
                  p.s, p.ms);
    return buf;
}

// The date part is required. After it comes an optional ' ' or 'T' with HH:MM, then optional :SS,
// then an optional fraction. Any other trailing character gives nothing.
std::optional<vbrt::DateTime> parseStoredDate(std::string_view s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    size_t p = 0;
    if (!readInt(s, p, 4, y) || p >= s.size() || s[p++] != '-' || !readInt(s, p, 2, mo) ||
        p >= s.size() || s[p++] != '-' || !readInt(s, p, 2, d))
        return std::nullopt;
    if (p < s.size()) {
        if (s[p] != ' ' && s[p] != 'T') return std::nullopt;
        ++p;
        if (!readInt(s, p, 2, h) || p >= s.size() || s[p++] != ':' || !readInt(s, p, 2, mi))
            return std::nullopt;
        if (p < s.size()) {
            if (s[p++] != ':' || !readInt(s, p, 2, sec)) return std::nullopt;
            if (p < s.size()) {
                if (s[p++] != '.') return std::nullopt;
                // Up to nine fraction digits (ODBC timestamps); milliseconds kept.
                int digits = 0;
                double frac = 0, scale = 0.1;
                // The loop stops after nine digits. A tenth digit then fails the p != s.size()
                // test below.
                while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p])) && digits < 9) {
                    frac += (s[p] - '0') * scale;
                    scale /= 10;
                    ++p;
                    ++digits;
                }
                if (digits == 0 || p != s.size()) return std::nullopt;
                // ".1234" gives 123 ms. ".9996" rounds to 1000, which is held at 999 so the time
                // stays within its second.
                ms = static_cast<int>(std::lround(frac * 1000));
                if (ms == 1000) ms = 999;
            }
        }
    }
    // No field can be negative, because readInt reads only digits. The checks therefore cover only
    // the upper bounds and the lower bounds of month and day.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    int cy = 0, cm = 0, cd = 0;
    // A day past the month's end rolls into the next month on the round trip: February 30 comes
    // back as March 1 or 2, so cm differs from mo.
    civilFromDays(daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)), cy, cm, cd);
    if (cm != mo || cd != d) return std::nullopt;  // 31/02 and the like
    return dateFromParts(y, mo, d, h, mi, sec, ms);
}

// Empty and Null become Null. Other values are converted with the runtime's conversion for the
// type, and overflow stays an overflow error.
vbrt::Variant fitToType(const vbrt::Variant& value, long adoType) {
    using T = vbrt::Variant::Type;
    if (value.isEmpty() || value.isNull()) return vbrt::Variant::null();
    try {
        if (isDateType(adoType)) {
            if (value.type() == T::Date) return value;
            if (value.type() == T::String) {
                // Text is tried first with vbrt::parseDate, then as the stored form. Text that
                // fits neither raises the wrong-value-type error.
                if (auto d = vbrt::parseDate(value.asString())) return *d;
                if (auto d = parseStoredDate(value.asString())) return *d;
                raiseAdo(err::WrongValueType);
            }
            return vbrt::cdate(value);
        }
        switch (adoType) {
        case adBoolean: return vbrt::cbool(value);
        case adSmallInt: return vbrt::cint(value);
        case adTinyInt:
        case adUnsignedTinyInt: {
            int16_t v = vbrt::cint(value);
            // Both tiny-int codes accept only 0 to 255, so 300 or -1 raises Overflow.
            if (v < 0 || v > 255) vbrt::raise(vbrt::err::Overflow);
            return static_cast<uint8_t>(v);
        }
        case adInteger: return vbrt::clng(value);
        case adBigInt: {
            double v = vbrt::cdbl(value);
            // Values within ±9.2e18 keep llround inside int64. NaN fails the comparison, so it
            // raises Overflow too.
            if (!(std::fabs(v) < 9.2e18)) vbrt::raise(vbrt::err::Overflow);
            return static_cast<int64_t>(std::llround(v));
        }
        case adSingle: return vbrt::csng(value);
        case adDouble:
        case adNumeric: return vbrt::cdbl(value);
        case adCurrency: return vbrt::ccur(value);
        default: break;
        }
        // Text types turn non-text values into text with cstr. Types not handled above return the
        // value unchanged.
        if (isTextType(adoType)) return value.type() == T::String ? value : vbrt::Variant(vbrt::cstr(value));
        return value;
    } catch (const vbrt::Error& e) {
        // Only a type mismatch is translated. Any other runtime error propagates as it was.
        if (e.number == vbrt::err::TypeMismatch) raiseAdo(err::WrongValueType);
        throw;
    }
}

// "1.5e3" gives 1500 and "+2" gives 2. "1,5", "inf" and "0x1" fail the character filter, and
// "1.2.3" fails because from_chars stops at the second point.
bool readPlainNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    if (text.find_first_not_of("+-0123456789.eE") != std::string_view::npos) return false;
    // from_chars takes no leading plus sign.
    if (text.front() == '+') {
        text.remove_prefix(1);
        // After a stripped plus sign, another sign would be taken by from_chars as the number's
        // own, so "+-2" is refused here.
        if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // An out-of-range value such as "1e999" sets ec, so it gives false.
    return ec == std::errc() && ptr == last;
}

}  // namespace ado
