#pragma once
// The functions and the collation the translated text relies on, installed on
// an SQLite connection.
struct sqlite3;

namespace ado::tsql {

// Installs the collation (kCollation), LIKE with the server's folding and
// character sets, and the functions: len, charindex, tsql_left, tsql_right (LEFT and RIGHT are keywords here), replicate,
// space, year, month, day, tsql_add (the server's "+": texts join, numbers
// add, NULL gives NULL), tsql_date (a text read as a date, stored form),
// tsql_text (CONVERT to a text, with the server's date styles) and tsql_num
// (a text compared with a number converts to a number) and tsql_now (getdate()
// from the runtime's clock). Returns the SQLite
// result code.
int installFunctions(sqlite3* db, bool accentInsensitive);

}  // namespace ado::tsql
