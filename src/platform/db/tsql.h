#pragma once
// The embedded engine speaks the system's SQL Server dialect: a batch of SQL
// Server text is cut into statements and each is rewritten into SQLite's
// dialect. Quotes, brackets, comments and parentheses are respected; nothing
// is done by plain search-and-replace over the whole text.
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

struct Statement {
    Kind kind = Kind::Query;
    std::string sql;        // SQLite text to run (empty where the kind needs none)
    std::string original;   // the SQL Server text of this statement, as given
    std::string name;       // SystemProcedure: procedure name; NoOp from USE: the database
    std::vector<std::string> arguments;
    bool negate = false;
    std::vector<Statement> then;
    // `sql` already prepared on the translator's connection while the batch
    // was checked (null when it could not be, e.g. a table made earlier in the
    // same batch): stepping it saves preparing the text a second time.
    std::shared_ptr<sqlite3_stmt> prepared;
};

// A batch the engine cannot read: nothing of it runs. native is 102 (incorrect
// syntax near ...) or 156 (incorrect syntax near the keyword ...); also 105
// (unclosed quotation mark) and 113 (missing end comment mark), as the server
// numbers those.
struct SyntaxError {
    int native = 102;
    std::string message;
};

// Name of the collation that compares texts as the server's default one does:
// without regard to case, ignoring trailing blanks.
inline constexpr const char* kCollation = "RZ_CI";
// Declared lengths are enforced by CHECK constraints whose names start with
// this prefix; the connection reports their failure as 8152 (truncation).
inline constexpr const char* kLengthCheckPrefix = "rz_len_";

class Translator {
public:
    // Installs the functions and collations the translated text needs on db.
    explicit Translator(sqlite3* db);
    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    // Throws SyntaxError.
    std::vector<Statement> translateBatch(std::string_view tsql);
    // Forget cached column types (after DDL).
    void schemaChanged();

    // Accents decide in comparisons unless set (the server's CI_AS against
    // CI_AI); LIKE folds accents either way. Off by default.
    void setAccentInsensitive(bool on);
    // Every statement of a batch is prepared before the batch is returned, so
    // that a syntax error anywhere in it runs nothing. On by default.
    void setValidation(bool on);

private:
    void validate(std::vector<Statement>& batch) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ado::tsql
