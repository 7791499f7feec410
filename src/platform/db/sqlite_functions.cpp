/*
 * Gives an SQLite connection the collation and scalar functions that translated statements call to
 * behave as the server does. They cover LIKE with its folding, lengths and slices counted in code
 * points, date parts and conversions, CONVERT to text with date styles, numeric reading of texts,
 * and the server's "+". Each function reads text arguments through textOf and returns text through
 * resultText, which has SQLite copy it. installFunctions registers the collation under kCollation,
 * choosing the accent-sensitive or accent-insensitive comparison, then each function, stopping at
 * the first failure; it must run before statements naming them are prepared. Most functions give
 * NULL for a NULL argument.
 */
#include "platform/db/sqlite_functions.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/db/field_types.h"
#include "platform/db/tsql.h"
#include "platform/db/tsql_dates.h"
#include "platform/db/tsql_text.h"
#include "platform/runtime/dates.h"

namespace ado::tsql {

namespace {

// sqlite3_value_text is called before sqlite3_value_bytes, so the byte count is that of the UTF-8
// form; a NULL pointer reads as an empty view.
std::string_view textOf(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

void resultText(sqlite3_context* ctx, std::string_view s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a local string may be passed and freed at
    // once.
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): é, which takes two bytes,
// counts as one.
size_t codePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Byte offset of code point index k (clamped to the end).
size_t byteOffset(std::string_view s, size_t k) {
    size_t pos = 0;
    while (k > 0 && pos < s.size()) {
        nextCodePoint(s, pos);
        --k;
    }
    return pos;
}

// The two differ only in collate's last argument; installFunctions registers one of them under
// kCollation according to accentInsensitive.
int collationAS(void*, int na, const void* a, int nb, const void* b) {
    return collate({static_cast<const char*>(a), static_cast<size_t>(na)},
                   {static_cast<const char*>(b), static_cast<size_t>(nb)}, false);
}

int collationAI(void*, int na, const void* a, int nb, const void* b) {
    return collate({static_cast<const char*>(a), static_cast<size_t>(na)},
                   {static_cast<const char*>(b), static_cast<size_t>(nb)}, true);
}

// like(pattern, value [, escape]) as SQLite calls it for "value LIKE pattern".
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    std::optional<char32_t> escape;
    if (argc == 3) {
        const std::string_view e = textOf(argv[2]);
        size_t pos = 0;
        // An empty ESCAPE text is an error; of a longer one, only the first code point is used.
        if (e.empty()) return sqlite3_result_error(ctx, "Invalid escape character.", -1);
        escape = nextCodePoint(e, pos);
    }
    sqlite3_result_int(ctx, likeMatch(textOf(argv[0]), textOf(argv[1]), escape) ? 1 : 0);
}

void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // The length is the count of code points in what trimTrailingBlanks leaves.
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(codePoints(trimTrailingBlanks(textOf(argv[0])))));
}

// charindex(find, in [, start]): 1-based position, 0 when absent; folded as the collation folds case.
void charindexFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // Both texts are folded before searching, so the position found is an index into the folded
    // code points.
    const std::u32string find = folded(textOf(argv[0]), false);
    const std::u32string in = folded(textOf(argv[1]), false);
    size_t start = 0;
    if (argc == 3) {
        const sqlite3_int64 s = sqlite3_value_int64(argv[2]);
        // start is 1-based: 3 searches from index 2, while 1, 0 or a negative value searches from
        // the beginning.
        start = s > 1 ? static_cast<size_t>(s - 1) : 0;
    }
    // An empty search text gives 0, and so does a start beyond the text's end.
    if (find.empty()) return sqlite3_result_int(ctx, 0);
    const size_t at = start <= in.size() ? in.find(find, start) : std::u32string::npos;
    // The 0-based index becomes the 1-based position: a match at index 0 returns 1.
    sqlite3_result_int64(ctx, at == std::u32string::npos ? 0 : static_cast<sqlite3_int64>(at + 1));
}

void leftFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const std::string_view s = textOf(argv[0]);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid length parameter passed to the left function.", -1);
    // byteOffset clamps, so a length beyond the text returns all of it.
    resultText(ctx, s.substr(0, byteOffset(s, static_cast<size_t>(n))));
}

void rightFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const std::string_view s = textOf(argv[0]);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Invalid length parameter passed to the right function.", -1);
    const size_t total = codePoints(s);
    // skip is the number of leading code points dropped: abcde with n = 2 gives total 5, skip 3,
    // result de; an n at or past total keeps everything.
    const size_t skip = static_cast<size_t>(n) >= total ? 0 : total - static_cast<size_t>(n);
    resultText(ctx, s.substr(byteOffset(s, skip)));
}

void replicateFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const std::string_view s = textOf(argv[0]);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    // A negative count gives NULL rather than an error.
    if (n < 0) return sqlite3_result_null(ctx);
    // The product is taken in doubles so that a huge count cannot overflow. Past 32000 bytes,
    // SQLite's too-big error is raised: ab repeated 20000 times is 40000 bytes and fails.
    if (static_cast<double>(n) * static_cast<double>(s.size()) > 8000.0 * 4)
        return sqlite3_result_error_toobig(ctx);
    std::string r;
    for (sqlite3_int64 i = 0; i < n; ++i) r += s;
    resultText(ctx, r);
}

void spaceFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
    // Counts outside 0 to 8000 give NULL.
    if (n < 0 || n > 8000) return sqlite3_result_null(ctx);
    resultText(ctx, std::string(static_cast<size_t>(n), ' '));
}

std::optional<DateTime> dateOf(sqlite3_value* v) {
    // Only text is read as a date here; numbers are handled by toDateFunction.
    if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    return parseDate(textOf(v));
}

// A value that is no date: the server's message, out of range or not a date at all.
void notADate(sqlite3_context* ctx, sqlite3_value* v) {
    // dateRefusal tells an out-of-range date from a text that is no date; a value that is not text
    // always gets the not-a-date message.
    const bool outOfRange =
        sqlite3_value_type(v) == SQLITE_TEXT && dateRefusal(textOf(v)) == DateRefusal::OutOfRange;
    sqlite3_result_error(ctx, outOfRange ? kDateOutOfRangeMessage : kNotADateMessage, -1);
}

// part is a pointer to the DateTime field to return, so year, month and day share one body.
void datePart(sqlite3_context* ctx, sqlite3_value* v, int DateTime::*part) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto d = dateOf(v);
    if (!d) return notADate(ctx, v);
    sqlite3_result_int(ctx, (*d).*part);
}

void yearFunction(sqlite3_context* ctx, int, sqlite3_value** argv) { datePart(ctx, argv[0], &DateTime::year); }
void monthFunction(sqlite3_context* ctx, int, sqlite3_value** argv) { datePart(ctx, argv[0], &DateTime::month); }
void dayFunction(sqlite3_context* ctx, int, sqlite3_value** argv) { datePart(ctx, argv[0], &DateTime::day); }

// tsql_todate(x), and tsql_date(x) for CAST and CONVERT to a date type: a
// value as the server converts it to a date: a text read as a date (refused
// as the server refuses it), a number of days from the server's day zero
// (see tsql_dates.h).
void toDateFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Numbers are days counted by dateOfDays, and a result it cannot give is the overflow error. A
    // BLOB falls through to dateOf, which refuses it as no date.
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const auto d = dateOfDays(sqlite3_value_double(argv[0]));
            if (!d) return sqlite3_result_error(ctx, kDateOverflowMessage, -1);
            return resultText(ctx, d->stored());
        }
        default: break;
    }
    const auto d = dateOf(argv[0]);
    if (!d) return notADate(ctx, argv[0]);
    resultText(ctx, d->stored());
}

// tsql_text(x [, style [, length]]): CONVERT to a text; dates take the server's styles.
void textFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // out starts as SQLite's text form of the value, so a number keeps its own spelling when no
    // style applies.
    std::string out(textOf(argv[0]));
    // A style is applied only when the value is text that parses as a date; otherwise it is
    // ignored.
    if (argc >= 2 && sqlite3_value_type(argv[1]) != SQLITE_NULL && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const auto d = dateOf(argv[0]);
        if (d) {
            char buf[40];
            const int style = sqlite3_value_int(argv[1]);
            // y2 is the two-digit year for the short styles: 2024-03-07 in style 1 gives 03/07/24,
            // and in style 103 it gives 07/03/2024.
            const int y2 = d->year % 100;
            switch (style) {
                case 1: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d->month, d->day, y2); break;
                case 101: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d->month, d->day, d->year); break;
                case 3: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d->day, d->month, y2); break;
                case 103: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d->day, d->month, d->year); break;
                case 4: std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", d->day, d->month, y2); break;
                case 104: std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d->day, d->month, d->year); break;
                case 5: std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d->day, d->month, y2); break;
                case 105: std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d->day, d->month, d->year); break;
                case 8:
                case 108: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d->hour, d->minute, d->second); break;
                case 12: std::snprintf(buf, sizeof buf, "%02d%02d%02d", y2, d->month, d->day); break;
                case 112: std::snprintf(buf, sizeof buf, "%04d%02d%02d", d->year, d->month, d->day); break;
                case 20:
                case 120:
                    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d->year, d->month, d->day,
                                  d->hour, d->minute, d->second);
                    break;
                // Any other style writes the stored form.
                default: std::snprintf(buf, sizeof buf, "%s", d->stored().c_str()); break;
            }
            out = buf;
        }
    }
    if (argc >= 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const sqlite3_int64 n = sqlite3_value_int64(argv[2]);
        // The length counts code points, and a negative or NULL length keeps the whole text: style
        // 120 with length 10 gives 2024-03-07.
        if (n >= 0) out.resize(byteOffset(out, static_cast<size_t>(n)));
    }
    resultText(ctx, out);
}

// Reads a text as a number the way the server converts it; false if it is none.
bool numberOf(std::string_view s, sqlite3_int64& i, double& d, bool& isInt) {
    std::string t(s);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    size_t b = 0;
    while (b < t.size() && (t[b] == ' ' || t[b] == '\t')) ++b;
    t = t.substr(b);
    // Spaces and tabs are trimmed from both ends; a text that is then empty reads as integer 0.
    if (t.empty()) {
        i = 0;
        isInt = true;
        return true;
    }
    char* end = nullptr;
    errno = 0;
    // strtoll must consume the whole text without setting errno; an out-of-range integer sets
    // ERANGE and is tried as a double instead.
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (end && *end == '\0' && errno == 0) {
        i = v;
        isInt = true;
        return true;
    }
    // readPlainNumber's result is accepted only when it is finite.
    if (ado::readPlainNumber(t, d) && std::isfinite(d)) {
        isInt = false;
        return true;
    }
    return false;
}

// The message names the text that could not be read.
void conversionError(sqlite3_context* ctx, std::string_view text) {
    const std::string msg = "Conversion failed when converting the varchar value '" + std::string(text) +
                            "' to data type int.";
    sqlite3_result_error(ctx, msg.c_str(), -1);
}

// tsql_num(x): a text compared with a number becomes a number. A text that
// is none matches nothing: the server would fail the statement, but only if
// its plan happened to reach that row, so no row-order-dependent error here.
void numFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Any non-text value, NULL included, is returned unchanged.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
    sqlite3_int64 i = 0;
    double d = 0;
    bool isInt = false;
    // A text that is no number becomes NULL, so comparisons with it are never true.
    if (!numberOf(textOf(argv[0]), i, d, isInt)) return sqlite3_result_null(ctx);
    if (isInt) sqlite3_result_int64(ctx, i);
    else sqlite3_result_double(ctx, d);
}

// tsql_add(a, b): the server's "+": two texts are joined, otherwise numbers are added.
void addFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    // Only two texts join; a text with a number is read as a number below.
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        std::string r(textOf(argv[0]));
        r += textOf(argv[1]);
        return resultText(ctx, r);
    }
    sqlite3_int64 ia = 0, ib = 0;
    double da = 0, db = 0;
    bool inta = true, intb = true;
    auto read = [&](sqlite3_value* v, int t, sqlite3_int64& i, double& d, bool& isInt) {
        if (t == SQLITE_INTEGER) {
            i = sqlite3_value_int64(v);
            isInt = true;
            return true;
        }
        if (t == SQLITE_FLOAT) {
            d = sqlite3_value_double(v);
            isInt = false;
            return true;
        }
        return numberOf(textOf(v), i, d, isInt);
    };
    // A date in the stored form plus a number of days (either order).
    for (int k = 0; k < 2; ++k) {
        sqlite3_value* date = argv[k];
        sqlite3_value* days = argv[1 - k];
        // The date side must be text and the day side must not be; the loop tries both orders.
        if (sqlite3_value_type(date) != SQLITE_TEXT || sqlite3_value_type(days) == SQLITE_TEXT) continue;
        const std::string_view text = textOf(date);
        // Only the stored form's shape is tried: 23 characters with '-' at index 4 and a space at
        // index 10, such as 2024-03-07 00:00:00.000. The days may be fractional.
        if (text.size() != 23 || text[4] != '-' || text[10] != ' ') continue;
        if (const auto d = parseDate(text)) {
            const auto moved = addDays(*d, sqlite3_value_double(days));
            // A moved date that falls out of range is an error, not NULL.
            if (!moved) return sqlite3_result_error(ctx, kDateAddOverflowMessage, -1);
            return resultText(ctx, moved->stored());
        }
    }
    // Unlike tsql_num, a text that is no number here fails the statement with a conversion error.
    if (!read(argv[0], ta, ia, da, inta)) return conversionError(ctx, textOf(argv[0]));
    if (!read(argv[1], tb, ib, db, intb)) return conversionError(ctx, textOf(argv[1]));
    if (inta && intb) {
        sqlite3_int64 r = 0;
        // Two integers add with an overflow check, so 9223372036854775807 + 1 is the arithmetic
        // overflow error; '5' + 2 reads 5 and gives 7.
        if (!__builtin_add_overflow(ia, ib, &r)) return sqlite3_result_int64(ctx, r);
        return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
    }
    // Any real operand makes the sum a double.
    sqlite3_result_double(ctx, (inta ? static_cast<double>(ia) : da) + (intb ? static_cast<double>(ib) : db));
}

// tsql_now(): the server's getdate(), from the runtime's clock (which tests can fix).
void nowFunction(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, storedDateText(vbrt::now())); }

// One registration. The same name appears with several argument counts, and each is its own SQLite
// function.
struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

}  // namespace

int installFunctions(sqlite3* db, bool accentInsensitive) {
    // The collation is registered first; if that fails, its code is returned and no function is
    // installed.
    int rc = sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr,
                                         accentInsensitive ? collationAI : collationAS, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Registering like overrides SQLite's built-in LIKE operator; the 3-argument form serves LIKE
    // ... ESCAPE.
    static constexpr Fn fns[] = {
        {"like", 2, likeFunction},        {"like", 3, likeFunction},
        {"len", 1, lenFunction},          {"charindex", 2, charindexFunction},
        {"charindex", 3, charindexFunction}, {"tsql_left", 2, leftFunction},
        {"tsql_right", 2, rightFunction},      {"replicate", 2, replicateFunction},
        {"space", 1, spaceFunction},      {"year", 1, yearFunction},
        {"month", 1, monthFunction},      {"day", 1, dayFunction},
        {"tsql_date", 1, toDateFunction},   {"tsql_todate", 1, toDateFunction},
        {"tsql_text", 1, textFunction},
        {"tsql_text", 2, textFunction},   {"tsql_text", 3, textFunction},
        {"tsql_num", 1, numFunction},     {"tsql_add", 2, addFunction},
    };
    // tsql_now is registered without SQLITE_DETERMINISTIC because its value changes between calls;
    // the others carry the flag so SQLite may treat a constant call as a constant.
    rc = sqlite3_create_function_v2(db, "tsql_now", 0, SQLITE_UTF8, nullptr, nowFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (const auto& f : fns) {
        // SQLITE_UTF8 makes SQLite pass text arguments in UTF-8, the encoding the functions here
        // work in.
        rc = sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn,
                                        nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace ado::tsql
