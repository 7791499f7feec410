#pragma once
// The parts of the translator its files share (nothing outside the translator
// uses them): the declared column types read from the database, and the
// rewriting of one statement's tokens into the engine's dialect (tsql.cpp),
// which the statement cache (tsql_cache.cpp) calls for a shape it has not seen.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/tsql.h"
#include "platform/db/tsql_lexer.h"

namespace ado::tsql {

enum class ColType { Unknown, Text, Number, Date, Null };

struct TableColumns {
    std::vector<std::string> order;                 // lower-case names in table order
    std::unordered_map<std::string, ColType> types;  // by lower-case name
    std::unordered_map<std::string, std::string> declared;  // by lower-case name: its declared type, lower case
    std::string identity;                            // the identity column, lower case, if any
};

// A key of a table: the index of its primary key or of a unique constraint
// or index (a partial one is none), and its columns in order, lower case.
// The index finds a column's value only by a comparison made in the index's
// collation, of a value of the column's kind (text or number).
struct TableKey {
    struct Column {
        std::string name;       // lower case
        std::string collation;  // the index's for this column
        std::string own;        // the column's own collation (a comparison without COLLATE uses it)
        bool text = false;      // the column takes texts (its affinity is TEXT)
    };
    std::string index;
    std::vector<Column> columns;
};

// Declared column types and keys per table, read from the database when first
// asked for and again whenever the file's schema has changed, by this
// connection or another.
struct Catalog {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, TableColumns> cache;
    std::unordered_map<std::string, std::vector<TableKey>> keys;

    Catalog() = default;
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;
    ~Catalog();

    const TableColumns* columns(const std::string& table);
    // None for a view, a rowid table without other keys, or a table not there.
    const std::vector<TableKey>& keysOf(const std::string& table);
    void forget() {
        cache.clear();
        keys.clear();
    }
    // The file's schema is not the one read last (another connection or this
    // one changed it since): what was read of it is forgotten and true given.
    bool schemaMoved();

private:
    sqlite3_stmt* version_ = nullptr;  // PRAGMA schema_version
    long long seen_ = -1;              // the schema's version when the catalog was last current
};

// The kinds of the server's type names (CONVERT, CAST, declared lengths).
enum class TypeClass { Integer, Real, Decimal, Text, Date, Other };
TypeClass typeClass(std::string_view name);

// A literal meeting a column of the given type takes the server's reading.
// The type is noted on the token: a statement of the same shape with other
// literals reads them the same way.
// A text the server refuses as a date throws its error (241 or 242).
void coerceLiteral(ColType type, Token& lit);
// The note (Token::met) on a literal the translation wrote by its value (a
// text added to a number, see tsql_numbers.h) and on the literals that value
// depended on: the statement is never kept with bound values.
inline constexpr unsigned char kMetByValue = 0xff;

// The translator's date rules (tsql_dates.cpp; see tsql_dates.h).
// DATEADD, DATEDIFF, DATEPART and DATENAME: refused by name.
bool refusedDateFunction(const Token& k);
SyntaxError dateFunctionRefused(const Token& k);
// "<what> is not supported by this database." (native 0): a date form the
// translator does not write for the engine, refused rather than run wrong.
SyntaxError notSupported(std::string_view what);
inline constexpr std::string_view kDateArithmetic = "Date arithmetic other than a date plus or minus a number of days";

// The engine's message says the text could not be read (a syntax error).
bool isSyntaxMessage(const std::string& msg);

struct TableRef {
    std::string name;   // lower case
    std::string alias;  // lower case, may be empty
    size_t last = 0;    // its last token (the name, or the alias)
    bool otherDatabase = false;  // named with its database (or a schema other than dbo)
    // The name that stands for the table in the statement: its alias where it has one.
    const std::string& qualifier() const { return alias.empty() ? name : alias; }
};

// One statement's tokens being rewritten.
class Rewriter {
public:
    Rewriter(std::vector<Token>& toks, Catalog& impl) : t_(toks), impl_(impl) {}

    std::vector<Statement> statement(size_t b, size_t e, std::string_view source);
    // Key hints (see tsql_keys.cpp) are given unless off: a statement that
    // follows DDL of its own batch is translated before that DDL runs, and
    // the keys it would name may not be there when it runs.
    void setKeyHints(bool on) { keyHints_ = on; }
    // The statement's text with the literals at the given token indices
    // (ascending) written as ?1, ?2, ...
    std::string renderBound(size_t b, size_t e, const std::vector<size_t>& literals) const {
        return render(b, e, &literals);
    }

private:
    std::vector<Token>& t_;
    Catalog& impl_;
    std::vector<TableRef> refs_;
    size_t setBegin_ = 0, setEnd_ = 0;  // assignments of an UPDATE
    bool keyHints_ = true;
    bool inDdl_ = false;  // a view's text is stored in the file: it names no index
    std::vector<std::pair<size_t, size_t>> dateValues_;  // [first, end) of each value written into a date column
    std::vector<std::string> declared_;  // the variables the batch's DECLAREs name so far, lower case

    // Navigation over kept tokens.
    size_t nextKept(size_t i, size_t e) const {
        ++i;
        while (i < e && t_[i].drop) ++i;
        return i;
    }
    size_t prevKept(size_t i, size_t b) const {
        while (i > b) {
            --i;
            if (!t_[i].drop) return i;
        }
        return SIZE_MAX;
    }
    // Index after the unit at i at the same level (a parenthesised group counts as one).
    size_t after(size_t i) const { return t_[i].isOp("(") ? static_cast<size_t>(t_[i].match) + 1 : i + 1; }

    std::string render(size_t b, size_t e, const std::vector<size_t>* literals = nullptr) const;
    void dropRange(size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) t_[i].drop = true;
    }

    Statement plain(Kind kind, size_t b, size_t e, std::string_view source);
    void declare(size_t b, size_t e);
    void engineParameters(size_t b, size_t e);
    void tokenRules(size_t b, size_t e);
    void convertCall(size_t i);
    void castCall(size_t i);
    // Reads the table reference at k (name, database.name, alias with or
    // without AS): the token after it, or SIZE_MAX where k names no table.
    size_t tableRef(size_t k, size_t e, TableRef& ref) const;
    void collectTables(size_t b, size_t e);
    ColType columnType(size_t i, size_t e, size_t* last = nullptr);
    // The table's columns that hold the column named at i (a.b or b), and its
    // lower-case name; null where no table of the statement has it.
    const TableColumns* columnAt(size_t i, size_t e, std::string& column, size_t* last = nullptr);
    void coerce(ColType type, Token& lit);
    ColType operandEndingAt(size_t l, size_t b, size_t e, size_t& start);
    void literalsMeetColumns(size_t b, size_t e);
    void insertValues(size_t b, size_t e);
    void collations(size_t b, size_t e);
    bool inSelectList(size_t i, size_t b) const;
    // A term of a chain of "+" and "-" (plusChains): its first and last token, its type.
    struct Term {
        size_t first, last;
        ColType type;
    };
    void plusChains(size_t b, size_t e);
    // Texts added to numbers (tsql_numbers.cpp; see tsql_numbers.h).
    void textsMeetNumbers(const std::vector<Term>& terms);

    // Dates (tsql_dates.cpp): values written into or compared with a date
    // column become dates as the server converts them, a date plus or minus
    // days moves along time.
    void daysAsDate(Token& number);
    void dateMeetsColumn(ColType left, size_t start, size_t l, size_t r, size_t b, size_t e);
    void selectIntoColumns(size_t select, size_t e, const TableColumns& cols, const std::vector<std::string>& names);
    void updateDateValues(size_t e);
    void dateValues();
    void dateChain(const std::vector<Term>& terms, const std::vector<size_t>& plusOps);
    ColType unitType(size_t s, size_t e);
    std::string plainColumnName(size_t first, size_t end) const;
    void selectItems(size_t b, size_t e);
    void topToLimit(size_t b, size_t e);
    void likePrefixes(size_t b, size_t e);
    void keyLookups(size_t b, size_t e);
    void keyLookup(size_t b, size_t where, size_t e);
    void queryRules(size_t b, size_t e);
    std::vector<Statement> ddl(size_t b, size_t e, std::string_view source);
    std::string columnDefinition(const std::vector<size_t>& k, const std::string& table, bool& identity,
                                 std::string& columnName);
};

}  // namespace ado::tsql
