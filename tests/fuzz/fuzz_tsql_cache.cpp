// The statement cache changes nothing: the same text run through a translator
// with the cache and one without, each on its own copy of a small database,
// gives the same rows, the same errors and leaves the same data.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/tsql.h"
#include "platform/runtime/dates.h"

using namespace ado::tsql;

namespace {

// Run as one batch by each Db's constructor, with the statements joined by carriage returns. Both
// sides start with the same table, an index, and two rows that hold two-digit-year dates, a NULL
// money value and accented text.
constexpr const char* kSchema =
    "CREATE TABLE T (K varchar(10) NOT NULL PRIMARY KEY, N int NULL, F datetime NULL, M money NULL, "
    "B bit NOT NULL DEFAULT (0), S nvarchar(20) NULL)\r"
    "CREATE INDEX IX_T_S ON T (S)\r"
    "INSERT INTO T (K, N, F, M, S) VALUES ('a', 1, '15/03/13', 2.5, 'José')\r"
    "INSERT INTO T (K, N, F, M, S) VALUES ('B', 22, '01/04/13 10:30', NULL, 'ART0123')";

// One in-memory SQLite database with its own Translator. run turns everything a batch produced
// into one string, so the cached and uncached copies can be compared with a single string
// comparison.
class Db {
public:
    // The cache is set before the schema runs, so on the cached side even the schema batch goes
    // through the cache, which holds 8 statements.
    explicit Db(bool cache) {
        sqlite3_open(":memory:", &db_);
        tr_ = std::make_unique<Translator>(db_);
        tr_->setStatementCache(cache, 8);
        run(kSchema);
    }
    // The translator was built on db_, so it is destroyed before that handle is closed.
    ~Db() {
        tr_.reset();
        sqlite3_close(db_);
    }
    // What the text gave, written out: rows, errors, or the syntax error.
    std::string run(const std::string& text) {
        // out_ is cleared on each call, so the returned text covers only this batch; execute and
        // exec append to it.
        out_.clear();
        try {
            for (const auto& s : tr_->translateBatch(text)) execute(s);
        } catch (const SyntaxError& e) {
            // A syntax error ends the batch. Output from statements already executed stays,
            // followed by the error's native number, and both sides must agree on that too.
            out_ += "syntax " + std::to_string(e.native) + "\n";
        }
        return out_;
    }

private:
    void execute(const Statement& s) {
        switch (s.kind) {
        // Transaction statements go straight to SQLite. Their return codes are not written to
        // out_, so the two sides are compared only on what later statements show.
        case Kind::Begin: sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr); break;
        case Kind::Commit: sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); break;
        case Kind::Rollback: sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); break;
        case Kind::NoOp:
        case Kind::SystemProcedure: break;
        // The probe's rows are appended and then cut back to the saved text, so the probe leaves
        // nothing in the result; only the chosen branch's statements do. negate flips which
        // outcome runs the branch.
        case Kind::IfExists: {
            const std::string before = out_;
            exec(s.sql, s.values);
            const bool exists = out_.size() > before.size() && out_.substr(before.size(), 2) == "1\n";
            out_ = before;
            if (exists != s.negate)
                for (const auto& t : s.then) execute(t);
            break;
        }
        default:
            exec(s.sql, s.values);
            // schemaChanged is called after every Ddl statement on both sides alike, so the
            // translators see the same sequence of notices.
            if (s.kind == Kind::Ddl) tr_->schemaChanged();
        }
    }
    // A failed prepare writes a single "error" line. Cells print NULL as the text NULL, and float
    // cells end with "~|" instead of "|". For example, the row ('a', 2.5) gives "a|2.5~|", so an
    // integer 2 and a float 2.0 cannot compare equal.
    void exec(const std::string& sql, const std::vector<BoundValue>& values) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
            out_ += "error\n";
            return;
        }
        bindValues(st, values);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                // column_bytes sets the length, so text with embedded zero bytes is kept whole.
                out_ += v ? std::string(v, static_cast<size_t>(sqlite3_column_bytes(st, c))) : "NULL";
                out_ += sqlite3_column_type(st, c) == SQLITE_FLOAT ? "~|" : "|";
            }
            out_ += "\n";
        }
        // An error during stepping adds its line after any rows already written.
        if (rc != SQLITE_DONE) out_ += "error\n";
        sqlite3_finalize(st);
    }

    sqlite3* db_ = nullptr;
    std::unique_ptr<Translator> tr_;
    std::string out_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // This object is static, so it is built once and every input in the process runs under the
    // same fixed moment from makeDate.
    static const vbrt::ScopedNow fixed(vbrt::makeDate(2013, 3, 15, 10, 20, 30));
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string folded = text;
    // The text is folded to lower case so that RANDOM is caught in any mix of cases; the cast to
    // unsigned char keeps tolower defined for bytes above 127.
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
    if (folded.find("random") != std::string::npos) return 0;  // differs between runs by design
    // A fresh pair is made for each input, so no data or cached statement carries over from an
    // earlier input.
    Db plain(false), cached(true);
    // Twice: the second time the cached side takes its statements from the cache.
    for (int pass = 0; pass < 2; ++pass)
        if (plain.run(text) != cached.run(text)) std::abort();
    // After both passes, the whole table is read in key order, so the data each side left must
    // match row for row.
    const char* check = "SELECT * FROM T ORDER BY K";
    if (plain.run(check) != cached.run(check)) std::abort();
    return 0;
}
