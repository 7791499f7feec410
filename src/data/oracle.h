#pragma once
// Statements for an Oracle server. The system writes every statement in the SQL
// Server dialect; on an Oracle connection the text is rewritten just before it
// runs. The rewriting reads the statement as the server does: quoted values,
// bracketed or double-quoted names and comments are pieces of their own, so a
// value that happens to hold "[", "= ''", "top" or a function name is sent as
// typed.
//
// What is rewritten (every name and keyword without regard to case):
// - TOP n: a ROWNUM filter. When the filter would pick rows before the query
//   sorts, groups, removes duplicates or joins conditions with OR, the query
//   becomes an inline view filtered from outside, so the first n rows of the
//   finished result are the ones returned.
// - LEN( -> LENGTH(, SUBSTRING( -> SUBSTR(, ISNULL( -> NVL(.
// - CHARINDEX(sought, text[, start]) -> InStr(text, sought[, start]).
// - CONVERT(NVARCHAR, x) -> TO_CHAR( x), CONVERT(INT, x) -> TO_NUMBER( x); a
//   style 103 given to TO_CHAR becomes 'DD/MM/YYYY'.
// - [name] -> "name".
// - A quoted value that reads as a date (day first) -> TO_DATE('dd/mm/yyyy',
//   'DD/MM/YYYY'), with the time of day kept when it has one.
// - From the first WHERE on, "= ''" (an empty text, which Oracle stores as
//   null) -> " IS NULL ".
// - The lock hint WITH(NOLOCK) is taken out: Oracle readers never wait on
//   writers and its grammar has no such hint.
// Everything else (text concatenation with "+", other functions) stays as written.
#include <string>
#include <string_view>

namespace data::oracle {

// The statement rewritten for Oracle. A quote without its closing partner
// raises the invalid-argument error (5); the statement is then not run.
std::string reescribe(std::string_view sql);

// The reduced TOP rewrite of the access log's read-back query: "SELECT TOP n *
// FROM T ..." becomes "SELECT  * FROM T ... WHERE ROWNUM <= n". Meant for a
// query without a WHERE of its own; a TOP count not followed by "*" raises the
// invalid-argument error (5).
std::string adaptaTop(std::string_view sql);

}  // namespace data::oracle

namespace ModGlobal {
// The statement with its TOP written for Oracle (adaptaTop) when the business
// connection (gDB) is one; a lone "LEN" becomes "LENGTH". Otherwise unchanged.
std::string AdaptaSQL(const std::string& Sentencia);
}  // namespace ModGlobal
