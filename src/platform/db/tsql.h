#pragma once
// The embedded engine speaks the system's SQL Server dialect: a batch of SQL
// Server text is cut into statements and each is rewritten into SQLite's
// dialect. Quotes, brackets, comments and parentheses are respected; nothing
// is done by plain search-and-replace over the whole text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::tsql {

enum class Kind {
    Query,            // returns rows (SELECT)
    Modify,           // INSERT / UPDATE / DELETE
    Ddl,              // CREATE / DROP / ALTER: cached column types are forgotten after it
    Begin,            // BEGIN TRAN[SACTION]: the connection keeps SQL Server's nesting count
    Commit,           // COMMIT TRAN[SACTION]
    Rollback,         // ROLLBACK TRAN[SACTION]
    SystemProcedure,  // EXEC sp_...: `name` holds the procedure's name, `arguments` its texts
                      // (quotes removed; a named one reads "@name=value")
    IfExists,         // IF [NOT] EXISTS (condition) statement: `sql` is a query giving one row
                      // with 1/0, `negate` flips it, `then` holds the statement(s) to run
    NoOp,             // SET options, USE, PRINT and the like: nothing to run here
};

// A literal of a statement taken out of its text: `sql` holds ?1, ?2, ...
// where the statement had literals, and values[n-1] is what ?n stands for.
struct BoundValue {
    enum class Type { Integer, Real, Text } type = Type::Text;
    int64_t integer = 0;
    double real = 0;
    std::string text;
};

struct Statement {
    Kind kind = Kind::Query;
    std::string sql;        // SQLite text to run (empty where the kind needs none)
    std::string original;   // the SQL Server text of this statement, as given
    std::string name;       // SystemProcedure: procedure name; NoOp from USE: the database
    std::vector<std::string> arguments;
    bool negate = false;
    std::vector<Statement> then;
    // `sql` as the statement cache keeps it prepared on the translator's
    // connection (null outside the cache): shared by every statement of the
    // same shape, it is bound, stepped and reset, never finalised by its user.
    // The cache keeps only statements prepared from the whole of `sql`.
    std::shared_ptr<sqlite3_stmt> prepared;
    // The literals `sql` takes as bound values (statement cache only).
    std::vector<BoundValue> values;
};

// A name written as an identifier of the engine's dialect, its quotes doubled.
std::string quoteName(std::string_view name);

// Binds values to ?1..?n of st (those st has).
void bindValues(sqlite3_stmt* st, const std::vector<BoundValue>& values);

// A batch as a connection runs it (Translator::translateBatch(text, Batch&)).
// Its statements in order are its steps: a statement found in the statement
// cache is a step of its own, its prepared statement and the values it takes;
// any other statement is kept whole in `statements`. The values of all steps
// are kept together, their texts viewing the batch's text where a literal
// needs no change (else the batch's own store), so that a batch of thousands
// of statements makes no room per statement and holds nothing of one
// statement that the next could read. The batch's text must live while the
// batch runs; clear() keeps the room for the next batch.
class Batch {
public:
    struct Value {
        BoundValue::Type type = BoundValue::Type::Text;
        union {
            int64_t integer = 0;
            double real;
        };
        std::string_view text;
    };
    struct Step {
        std::shared_ptr<sqlite3_stmt> prepared;  // null: the step is statements[first]
        Kind kind = Kind::Query;
        uint32_t first = 0;   // its first value (or its statement)
        uint32_t count = 0;   // how many values
        size_t begin = 0;     // where the statement stands in the batch's text
        size_t end = 0;
    };

    const std::vector<Step>& steps() const { return steps_; }
    // The step's statement when it is kept whole, else null.
    const Statement* statement(const Step& s) const { return s.prepared ? nullptr : &statements_[s.first]; }
    // The step's values, bound to ?1..?n of st (those st has).
    void bind(sqlite3_stmt* st, const Step& s) const;
    // Empties the batch, keeping its room (unless very large) for the next one.
    void clear();

private:
    friend class Translator;
    friend class StatementCache;
    std::string_view keep(std::string_view text);  // a copy in the batch's store

    std::vector<Step> steps_;
    std::vector<Statement> statements_;
    std::vector<Value> values_;
    // The store: the texts that are not in the batch's text, in blocks that never move.
    struct Block {
        std::unique_ptr<char[]> data;
        size_t size = 0;
    };
    std::vector<Block> blocks_;
    size_t current_ = 0, used_ = 0;  // the block being filled and how much of it
    std::string_view dateLiteral_, dateValue_;     // the last date read and its value in the store
};

// The time allowed for a batch ran out while it was translated or checked.
struct Interrupted {};

// A batch the engine cannot read: nothing of it runs. native is 102 (incorrect
// syntax near ...) or 156 (incorrect syntax near the keyword ...); also 105
// (unclosed quotation mark), 113 (missing end comment mark), 137 (a
// variable not declared) and 191 (nested too deeply: parentheses past
// kMostNesting, or deeper than the engine's parser reads), as the server
// numbers those; 241 and 242 for a date
// it would not read (tsql_dates.h); 245, 248, 8114 and 8115 for a quoted text
// added to a number that the server would not convert to the number's type
// (tsql_numbers.h); 0 for a form refused by name ("... is not supported by
// this database."). state is the server's SQLSTATE for it: a conversion's
// (22007, 22008, 22018, 22003) where the text is refused for a value it holds.
struct SyntaxError {
    int native = 102;
    std::string message;
    std::string state = "42000";
};

// Name of the collation that compares texts as the server's default one does:
// without regard to case, ignoring trailing blanks.
inline constexpr const char* kCollation = "RZ_CI";
// Declared lengths are enforced by CHECK constraints whose names start with
// this prefix; the connection reports their failure as 8152 (truncation).
inline constexpr const char* kLengthCheckPrefix = "rz_len_";
// Date columns hold dates only. A text the translator did not turn into the
// stored form (one the server would refuse, or one written where the
// translator could not see the column) is refused by CHECK constraints whose
// names start with these prefixes; the connection reports their failure as
// the server reports the conversion: 241 (no date at all) and 242 (a day-first
// date whose day, month or year is out of range, such as 31/12/1752).
inline constexpr const char* kDateCheckPrefix = "rz_date_";
inline constexpr const char* kDateRangeCheckPrefix = "rz_range_";

class Translator {
public:
    // Installs the functions and collations the translated text needs on db.
    explicit Translator(sqlite3* db);
    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // Throws SyntaxError.
    std::vector<Statement> translateBatch(std::string_view tsql);
    // The same as a connection runs it (see Batch): a statement found in the
    // statement cache is a step without texts, only where it stands.
    void translateBatch(std::string_view tsql, Batch& out);
    // Forget cached column types (after DDL).
    void schemaChanged();

    // Accents decide in comparisons unless set (the server's CI_AS against
    // CI_AI); LIKE folds accents either way. Off by default.
    void setAccentInsensitive(bool on);
    // Every statement of a batch is checked before the batch is returned, so
    // that a syntax error anywhere in it runs nothing. On by default.
    void setValidation(bool on);
    // Statements that differ only in their literals are translated and
    // prepared once: their numbers and quoted texts become bound values
    // (Statement::values) and the translation is kept, with its prepared
    // statement, in a cache of at most `capacity` shapes. Off by default.
    void setStatementCache(bool on, size_t capacity = 512);
    size_t cachedShapes() const;
    // While off, statements keep their literals in their text and pass the
    // statement cache by (what it holds stays): for a caller whose text never
    // changes and must be prepared as written, since the engine uses an index
    // whose condition names literals only for a text that names them too. On
    // by default.
    void setLiteralsBound(bool on);
    // Called between the statements of a batch while it is translated and
    // checked; when it gives true the batch is abandoned with Interrupted.
    void setInterrupt(std::function<bool()> expired);

private:
    void translateInto(std::string_view tsql, std::vector<Statement>& out, Batch* steps);
    void validate(std::vector<Statement>& batch) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ado::tsql
