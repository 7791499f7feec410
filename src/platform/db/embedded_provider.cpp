// The embedded engine: SQLite files in the data folder, spoken to in the SQL
// Server dialect through the translator, reporting errors as SQL Server does.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_file_identity.h"
#include "platform/db/embedded_file_layer.h"
#include "platform/db/embedded_open_file.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/quiet_time.h"
#include "platform/db/field_types.h"
#include "platform/db/lock_wait.h"
#include "platform/db/provider.h"
#include "platform/db/sqlite_functions.h"
#include "platform/db/tsql.h"
#include "platform/db/tsql_dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"

namespace ado {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSource = "Motor de datos incrustado";

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The statement's verb as SQL Server names it in constraint messages.
std::string verbOf(std::string_view original) {
    std::string t = vbrt::trim(original);
    size_t end = 0;
    while (end < t.size() && std::isalpha(static_cast<unsigned char>(t[end]))) ++end;
    std::string verb = upperAscii(t.substr(0, end));
    if (verb != "INSERT" && verb != "UPDATE" && verb != "DELETE") verb = "INSERT";
    return verb;
}

// What follows the first ": " of an SQLite message ("no such table: T" -> "T").
std::string afterColon(const std::string& msg) {
    size_t p = msg.find(": ");
    return p == std::string::npos ? std::string() : msg.substr(p + 2);
}

// A cell as the engine gives it; the text is the engine's own until the next step.
struct RawCell {
    int type = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string_view s;
};

vbrt::Variant numberOf(const RawCell& c, long type) {
    double d = c.type == SQLITE_INTEGER ? static_cast<double>(c.i) : c.d;
    bool whole = c.type == SQLITE_INTEGER;
    int64_t i = c.i;
    if (c.type == SQLITE_TEXT) {
        // A text in a numeric column (the engine keeps what does not read as a number).
        if (!readPlainNumber(c.s, d)) return vbrt::Variant(c.s);
        whole = std::floor(d) == d && std::fabs(d) < 9e18;
        i = static_cast<int64_t>(d);
    }
    switch (type) {
    case adBoolean: return vbrt::Variant(whole ? i != 0 : d != 0);
    case adSmallInt:
        if (whole && i >= INT16_MIN && i <= INT16_MAX) return vbrt::Variant(static_cast<int16_t>(i));
        break;
    case adTinyInt:
    case adUnsignedTinyInt:
        if (whole && i >= 0 && i <= 255) return vbrt::Variant(static_cast<uint8_t>(i));
        break;
    case adInteger:
        if (whole && i >= INT32_MIN && i <= INT32_MAX) return vbrt::Variant(static_cast<int32_t>(i));
        break;
    case adBigInt:
        if (whole) return vbrt::Variant(i);
        break;
    case adSingle: return vbrt::Variant(static_cast<float>(d));
    case adCurrency:
        try {
            return vbrt::Variant(vbrt::Currency::fromDouble(d));
        } catch (const vbrt::Error&) {
            return vbrt::Variant(d);
        }
    default: break;
    }
    if (whole && i >= INT32_MIN && i <= INT32_MAX && type != adDouble && type != adNumeric)
        return vbrt::Variant(static_cast<int32_t>(i));
    return vbrt::Variant(d);
}

vbrt::Variant valueOf(const RawCell& c, long type) {
    if (c.type == SQLITE_NULL) return vbrt::Variant::null();
    if (isDateType(type)) {
        if (c.type == SQLITE_TEXT) {
            if (auto d = parseStoredDate(c.s)) return vbrt::Variant(*d);
            return vbrt::Variant(c.s);
        }
        return vbrt::Variant(vbrt::DateTime{c.type == SQLITE_INTEGER ? static_cast<double>(c.i) : c.d});
    }
    if (isTextType(type)) {
        if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) return vbrt::Variant(c.s);
        if (c.type == SQLITE_INTEGER) return vbrt::Variant(std::to_string(c.i));
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", c.d);
        return vbrt::Variant(std::string(buf));
    }
    return numberOf(c, type);
}

// A kept cell as the engine gave it (undeclared columns keep that until their type is known).
RawCell rawOf(const RowStore& rows, size_t r, size_t col) {
    const RowStore::Raw x = rows.raw(r, col);
    RawCell c;
    switch (x.kind) {
    case RowStore::Kind::Whole: c.type = SQLITE_INTEGER; c.i = x.whole; break;
    case RowStore::Kind::Real: c.type = SQLITE_FLOAT; c.d = x.real; break;
    case RowStore::Kind::Text: c.type = SQLITE_TEXT; c.s = x.text; break;
    default: break;
    }
    return c;
}

// The size of a computed text column: its longest value, in characters, as the
// server sizes an expression from its operands.
long longestText(const RowStore& rows, size_t col) {
    long longest = 1;
    for (size_t r = 0; r < rows.size(); ++r) {
        const RawCell c = rawOf(rows, r, col);
        if (c.type == SQLITE_TEXT) longest = std::max(longest, vbrt::len(c.s));
    }
    return longest;
}

// The type of a column the engine declares nothing for (an expression): taken
// from its values, a text in the stored date form counting as a date.
TypeInfo typeFromValues(const RowStore& rows, size_t col) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const RawCell c = rawOf(rows, r, col);
        switch (c.type) {
        case SQLITE_NULL: continue;
        case SQLITE_INTEGER:
            return c.i >= INT32_MIN && c.i <= INT32_MAX ? TypeInfo{adInteger, 4} : TypeInfo{adBigInt, 8};
        case SQLITE_FLOAT: return TypeInfo{adDouble, 8};
        default:
            if (c.s.size() >= 19 && parseStoredDate(c.s)) return TypeInfo{adDBTimeStamp, 16};
            return TypeInfo{adVarChar, longestText(rows, col)};
        }
    }
    return TypeInfo{adVarChar, longestText(rows, col)};
}

// A cell kept as the field of its type holds it; a text for a text field is
// kept without making a value.
void keepCell(RowStore& rows, size_t r, size_t col, const RawCell& c, long type) {
    if (c.type == SQLITE_NULL) return;  // a new row's cells are Null
    if ((c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) && isTextType(type)) rows.setText(r, col, c.s);
    else rows.setValue(r, col, valueOf(c, type));
}

class EmbeddedProvider final : public Provider {
public:
    ~EmbeddedProvider() override { close(); }

    void open(const ConnectionText& text, const std::string& user, const std::string&,
              long commandTimeout) override {
        user_ = user.empty() ? text.user() : user;
        timeout_ = commandTimeout;
        openFile(vbrt::trim(text.database()));
    }

    void close() override {
        if (!db_ && !file_) return;
        setConnectionBusy(this, false);
        closeHandle();
        if (file_) file_->leave(this);
        file_.reset();
    }

    void whenPagesChecked(std::function<void()> run) override {
        if (const auto v = verdict()) v->whenWhole(std::move(run));
        else runWhenQuiet(std::move(run));
    }

    ExecResult execute(std::string_view text) override { return executeBatch(text, true); }
    ExecResult executeAsWritten(std::string_view text) override { return executeBatch(text, false); }

    ExecResult executeBatch(std::string_view text, bool literalsBound) {
        InCall inCall(*this);
        WaitEnds waitEnds(*this);
        ExecResult r;
        if (refused()) {
            refuseDamaged(r);
            return r;
        }
        if (!readable(r)) return r;
        // The batch's room is kept from one batch to the next (a save sends
        // batches of thousands); a call made while this one runs gets its own.
        std::unique_ptr<tsql::Batch> batch = std::move(batch_);
        if (!batch) batch = std::make_unique<tsql::Batch>();
        struct GiveBack {
            std::unique_ptr<tsql::Batch>& from;
            std::unique_ptr<tsql::Batch>& to;
            ~GiveBack() {
                from->clear();
                if (!to) to = std::move(from);
            }
        } giveBack{batch, batch_};
        // The command time-out counts from here: translating and checking a
        // long batch is part of running it.
        startClock();
        translator_->setStatementCache(true);
        translator_->setInterrupt([this] { return expired(); });
        translator_->setLiteralsBound(literalsBound);
        try {
            translator_->translateBatch(text, *batch);
        } catch (const tsql::SyntaxError& e) {
            deadline_.reset();
            failTranslation(r, e);
            return r;
        } catch (const tsql::Interrupted&) {
            deadline_.reset();
            timedOut(r);
            return r;
        }
        try {
            const auto& steps = batch->steps();
            for (size_t i = 0; i < steps.size(); ++i) {
                const auto& step = steps[i];
                const tsql::Statement* st = batch->statement(step);
                // The steps of one statement's text stand together: this one
                // is the how-manieth of its text.
                size_t nth = 0;
                while (nth < i && steps[i - nth - 1].begin == step.begin) ++nth;
                StatementUnderWay underWay(*this, nth);
                bool goOn = st ? run(*st, r) : runStep(*batch, step, text, r);
                if (underWay.indexGone) {
                    const std::vector<size_t> at = std::exchange(underWay.at, {});
                    // A failure of the run again is its own.
                    underWay.indexGone = underWay.mayRunAgain = false;
                    goOn = runAgain(text.substr(step.begin, step.end - step.begin), at, r);
                }
                if (!goOn) break;
            }
        } catch (const std::exception& e) {
            // Whatever else goes wrong reaches the caller as the provider's failure.
            fail(r, err::Fail, 0, "HY000", e.what());
        }
        deadline_.reset();
        waitEnded();
        // The damage is told once the batch let go of its statements.
        batch->clear();
        tellDamageFound(r);
        return r;
    }

    // A batch refused as it is translated: a syntax error, or a date the
    // server would not read (with the server's state for a conversion).
    void failTranslation(ExecResult& r, const tsql::SyntaxError& e) {
        fail(r, err::ErrorsInCommand, e.native, e.state.c_str(), e.message);
    }

    // A statement translated with a key's index that another program dropped
    // after the batch was translated (the translator follows the schema from
    // one batch to the next): the part of it that failed changed nothing, so
    // the statement is translated again on the schema as it is now and run
    // once more from that part on; what of it ran before (an IF's condition
    // and the statements before the failed one) is not run twice. A failure
    // then is its own.
    bool runAgain(std::string_view source, const std::vector<size_t>& at, ExecResult& r) {
        translator_->schemaChanged();
        tsql::Batch again;
        try {
            translator_->translateBatch(source, again);
        } catch (const tsql::SyntaxError& e) {
            failTranslation(r, e);
            return false;
        } catch (const tsql::Interrupted&) {
            timedOut(r);
            return false;
        }
        if (at[0] >= again.steps().size()) return changedWhenTranslatedAgain(r);
        const auto& step = again.steps()[at[0]];
        const tsql::Statement* st = again.statement(step);
        if (at.size() == 1) return st ? run(*st, r) : runStep(again, step, source, r);
        return st ? runFrom(*st, at, 1, r) : changedWhenTranslatedAgain(r);
    }

    // Inside an IF whose condition ran and held: its statements from the one
    // at `at[depth]` on (inside that one, when it is an IF too, from the one
    // the rest of `at` names).
    bool runFrom(const tsql::Statement& guarded, const std::vector<size_t>& at, size_t depth, ExecResult& r) {
        if (guarded.kind != tsql::Kind::IfExists || at[depth] >= guarded.then.size())
            return changedWhenTranslatedAgain(r);
        const tsql::Statement& failed = guarded.then[at[depth]];
        if (!(depth + 1 < at.size() ? runFrom(failed, at, depth + 1, r) : run(failed, r))) return false;
        return runGuarded(guarded.then, at[depth] + 1, r);
    }

    bool changedWhenTranslatedAgain(ExecResult& r) {
        fail(r, err::Fail, 0, "HY000", "The statement changed while it was translated again.");
        return false;
    }

    // An IF's statements from the `from`th on, each one's place noted while it runs.
    bool runGuarded(const std::vector<tsql::Statement>& statements, size_t from, ExecResult& r) {
        StatementUnderWay* underWay = statementUnderWay();
        for (size_t k = from; k < statements.size(); ++k) {
            if (underWay) underWay->at.push_back(k);
            if (!run(statements[k], r)) return false;
            if (underWay) underWay->at.pop_back();
        }
        return true;
    }

    // Read by the wait for a lock (onBusy) and by each batch's clock.
    void setCommandTimeout(long seconds) override { timeout_ = seconds; }
    void setIsolationLevel(long) override {}  // readers never wait for writers here (WAL)

    void setDatabase(const std::string& name) override {
        std::string wanted = vbrt::trim(name);
        if (db_ && vbrt::equalsText(wanted, database_)) return;
        openFile(wanted);
    }
    std::string database() const override { return database_; }
    std::string sourceName() const override { return kSource; }
    int transactionCount() const override { return tranCount_; }

    // The schema's reads: a read that failed (another program's lock held
    // past the time-out among others) fails the call, never gives an empty
    // schema.
    std::vector<TableInfo> tables() override {
        InCall inCall(*this);
        WaitEnds waitEnds(*this);
        readableOrThrow();
        std::vector<TableInfo> out;
        const std::string sql = "SELECT name, type FROM sqlite_schema WHERE type IN ('table','view') "
                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name";
        Stmt st(db_, sql);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW)
            out.push_back({st.text(0), st.text(1) == "view" ? "VIEW" : "TABLE"});
        if (rc != SQLITE_DONE) throw failureFromDb("SELECT", sql, st);
        return out;
    }

    std::vector<ColumnInfo> columns(const std::string& table) override {
        InCall inCall(*this);
        WaitEnds waitEnds(*this);
        readableOrThrow();
        std::vector<ColumnInfo> out;
        const std::string sql = "SELECT cid, name, type, \"notnull\", pk FROM pragma_table_info(?1)";
        Stmt st(db_, sql);
        sqlite3_bind_text(st.s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            ColumnInfo c;
            c.ordinal = sqlite3_column_int(st.s, 0) + 1;
            c.name = st.text(1);
            TypeInfo t = typeFromDeclared(st.text(2)).value_or(TypeInfo{adVarChar, 8000});
            c.type = t.type;
            c.definedSize = t.definedSize;
            c.nullable = sqlite3_column_int(st.s, 3) == 0;
            c.keyPosition = sqlite3_column_int(st.s, 4);
            out.push_back(std::move(c));
        }
        if (rc != SQLITE_DONE) throw failureFromDb("SELECT", sql, st);
        return out;
    }

    std::optional<int64_t> insertRow(const std::string& table,
                                     const std::vector<ColumnValue>& values) override {
        std::string sql = "INSERT INTO " + tsql::quoteName(table);
        if (values.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (const auto& v : values) {
                names += (names.empty() ? "" : ",") + tsql::quoteName(v.name);
                marks += marks.empty() ? "?" : ",?";
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        write(sql, values, {}, "INSERT");
        return sqlite3_last_insert_rowid(db_);
    }

    long updateRow(const std::string& table, const std::vector<ColumnValue>& values,
                   const std::vector<ColumnValue>& key) override {
        std::string sql = "UPDATE " + tsql::quoteName(table) + " SET ";
        for (size_t i = 0; i < values.size(); ++i)
            sql += (i ? "," : "") + tsql::quoteName(values[i].name) + "=?";
        sql += whereOf(key);
        return write(sql, values, key, "UPDATE");
    }

    long countRows(const std::string& table, const std::vector<ColumnValue>& key) override {
        InCall inCall(*this);
        WaitEnds waitEnds(*this);
        if (refused()) throw fileFailure(FileCheck{FileFault::Damaged}, database_, path_);
        readableOrThrow();
        std::string sql = "SELECT COUNT(*) FROM " + tsql::quoteName(table) + whereOf(key);
        Stmt st(db_, sql);
        if (!st.s) throw failureFromDb("SELECT", sql, st);
        int i = 1;
        for (const auto& k : key)
            if (!k.value.isNull() && !k.value.isEmpty()) bind(st.s, i++, k);
        const int rc = st.step();
        waitEnded();
        if (rc != SQLITE_ROW) throw failureFromDb("SELECT", sql, st);
        return static_cast<long>(sqlite3_column_int64(st.s, 0));
    }

private:
    // A call under way on the connection: what waited for the file's verdict
    // runs neither inside it (from a wait for a lock or for the verdict that
    // lets the program's events through) nor inside a transaction it leaves
    // open (embedded_page_check.h).
    struct InCall {
        EmbeddedProvider& p;
        // What stands under the file's names is looked at once for the
        // transactions of a call (embedded_file_layer.h), and again after
        // anything ran meanwhile: a wait, or another call from its events.
        explicit InCall(EmbeddedProvider& provider) : p(provider) {
            if (p.callDepth_++ == 0) setConnectionBusy(&p, true);
            if (p.db_) lookOnce(p.db_);
        }
        ~InCall() {
            if (--p.callDepth_ != 0) {
                if (p.db_) lookOnce(p.db_);
                return;
            }
            // Asked to let go of the file while it was inside the call.
            if (p.db_ && p.file_ && p.file_->letGo(&p)) p.closeHandle();
            if (p.db_) lookEachTime(p.db_);
            setConnectionBusy(&p, p.db_ && (p.tranCount_ > 0 || !sqlite3_get_autocommit(p.db_)));
        }
        InCall(const InCall&) = delete;
        InCall& operator=(const InCall&) = delete;
    };

    // One call's statements: a read that failed before it is none of its
    // own, and a wait for another program's lock that it told has ended with
    // it, whichever way it ends (a statement that failed to prepare after
    // its wait included): its notice never stays on screen.
    struct WaitEnds {
        EmbeddedProvider& p;
        explicit WaitEnds(EmbeddedProvider& provider) : p(provider) { takeReadFailure(); }
        ~WaitEnds() { p.waitEnded(); }
        WaitEnds(const WaitEnds&) = delete;
        WaitEnds& operator=(const WaitEnds&) = delete;
    };

    struct Stmt {
        sqlite3_stmt* s = nullptr;
        Stmt(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
        ~Stmt() { sqlite3_finalize(s); }
        void finish() { sqlite3_finalize(std::exchange(s, nullptr)); }
        int step() { return s ? sqlite3_step(s) : SQLITE_ERROR; }
        std::string text(int i) {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            return p ? p : "";
        }
    };

    void openFile(const std::string& name) {
        fs::path path;
        if (!findDatabase(name, path)) throw loginFailure(name);
        // Nothing of the program may write to a file before it is known to be
        // a whole database the program can write: switching the journal mode
        // below would. The engine itself may, as it does for any program that
        // opens the file: a rollback journal another program left beside it
        // (stopped in mid-commit) is played back into the file at the first
        // read, the engine's own open or the check's, and what it brought
        // back is what is checked.
        const FileCheck check = checkDatabaseFile(path);
        if (check.fault != FileFault::None) throw fileFailure(check, name, path);
        // The name may come to name another file while it is opened (a copy
        // moved over it): the check must have read the file the engine
        // opened, else the open is made again, on the file as it stands then.
        sqlite3* db = nullptr;
        std::shared_ptr<OpenDatabaseFile> file;
        std::shared_ptr<PageCheck> pages;
        for (int tries = 1; !openChecked(name, path, check, db, file, pages) && tries < kOpenTries; ++tries)
            closeUntouched(db);
        close();
        db_ = db;
        database_ = name;
        path_ = path;
        file_ = std::move(file);
        file_->join(
            this, std::move(pages),
            [this] {
                // Inside a call (a wait lets the program's events through) the
                // handle goes as the call ends.
                if (callDepth_ == 0) closeHandle();
            },
            [this] { return db_ && namesReplaced(db_); });
        sqlite3_extended_result_codes(db_, 1);
        // The files the program makes keep a write-ahead log from their start.
        // Any other file is switched to it at its first write, not here: a
        // file that only turns out to be another program's database once its
        // tables are read must be left exactly as it was.
        wal_ = journalMode() == "wal";
        sqlite3_exec(db_, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
        installBusyHandler();
        sqlite3_progress_handler(db_, 4000, &EmbeddedProvider::onProgress, this);
        translator_ = std::make_unique<tsql::Translator>(db_);
    }
    static constexpr int kOpenTries = 3;

    // The engine's connection on the file `path` of the database `name`, the
    // record of the file it opened and the check of its pages. False when
    // the check read another file than the one the engine opened.
    bool openChecked(const std::string& name, const fs::path& path, const FileCheck& check, sqlite3*& db,
                     std::shared_ptr<OpenDatabaseFile>& file, std::shared_ptr<PageCheck>& pages) {
        db = nullptr;
        // One thread works a connection at a time: the engine need not lock
        // its own mutex around every call (each cell read took it).
        // Through the layer that knows each read that failed (what the
        // engine makes of one may look like damage).
        // The damage of the file was told, or what some connections of the
        // program hold of it is no longer under its names: they let go of it
        // before the engine opens it again (embedded_open_file.h).
        if (const auto named = statOf(databaseFile(path).path))
            if (const auto told = openFileOf(keyOf(*named))) told->letGoBeforeOpening();
        int rc;
        std::optional<FileKey> opened;
        {
            OpenedFile noted;
            rc = openForWork(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
            opened = noted.key();
        }
        if (rc != SQLITE_OK) {
            closeUntouched(db);
            // The open reads the file's header: a read that failed there
            // says nothing of the file.
            if (failedRead(rc)) throw fileFailure(unreadable(rc), name, path);
            throw loginFailure(name);
        }
        if (auto fault = unusable(db, rc)) {
            closeUntouched(db);
            FileCheck found = *fault == FileFault::Unreadable ? unreadable(rc) : check;
            found.fault = *fault;
            throw fileFailure(found, name, path);
        }
        // The record of the file the engine opened (through a link if need
        // be), held while this connection has it open: damage found in it by
        // any connection holds for all.
        const DatabaseFile names = databaseFile(path);
        if (!opened)
            if (const auto now = statOf(names.path)) opened = keyOf(*now);
        file = opened ? holdOpenFile(*opened, names) : std::make_shared<OpenDatabaseFile>(FileKey{}, names);
        // The check of the file's pages: known already, made now, or under
        // way while the program reads (its writes wait for the verdict).
        pages = checkPages(path, name, std::chrono::seconds(std::max(timeout_, 0L)));
        if (pages->verdict() == PageVerdict::Damaged) {
            closeUntouched(db);
            // The refusal tells the damage: the next open lets go of the
            // connections still on the file, as after the damage notice.
            file->damageTold();
            FileCheck found = check;
            found.fault = FileFault::Damaged;
            throw fileFailure(found, name, path);
        }
        const auto read = pages->state();
        return !opened || !read || keyOf(read->first) == *opened;
    }

    // The engine's handle of the file closed. The checkpoint the engine
    // makes when the connection closes writes to the file: not once the file
    // is known damaged (by a statement or by a check of any connection of the
    // program: another program committed the damage into its log meanwhile),
    // whatever the file holds since and whatever stands under the log's
    // name, nor before its pages are found whole when the log the engine
    // holds has frames, nor from a log that is no longer the file's.
    void closeHandle() {
        if (!db_) return;
        translator_.reset();
        columnsOfStatements_.clear();
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        const auto v = verdict();
        if (file_ && file_->knowsDamage(this)) closeUntouched(db_, true);
        else if (v && v->verdict() != PageVerdict::Whole) closeUntouched(db_);
        // A connection whose file, log or shared index was replaced under
        // its names (a copy restored in place, its side files removed) would
        // fold the old log into the restored file and remove what now stands
        // under the side files' names: the layer refuses it that checkpoint
        // (embedded_file_layer.h).
        else sqlite3_close_v2(db_);
        db_ = nullptr;
        tranCount_ = 0;
    }

    // The verdict this connection goes by; none before it opened.
    std::shared_ptr<PageCheck> verdict() const { return file_ ? file_->verdictOf(this) : nullptr; }
    // It met the damage of its file: it sends nothing more but the reads of
    // the schema.
    bool refused() const { return file_ && file_->hasMetDamage(this); }

    // A connection that let go of its damaged file reads it again, as the
    // program reads on while the damage is told, on a handle opened anew
    // that cannot write (its writes are refused before: beforeWriting).
    // False, with the failure in `r`, when the file cannot be read so.
    bool readable(ExecResult& r) {
        if (db_ || !file_) return true;
        // What it held was replaced: the file under the name is not the one
        // its work so far was done on.
        if (file_->letGoReplaced(this)) {
            refuseReplaced(r);
            return false;
        }
        sqlite3* db = nullptr;
        if (const int rc = openForWork(path_, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX); rc != SQLITE_OK) {
            closeUntouched(db, true);
            refuseDamaged(r);
            return false;
        }
        db_ = db;
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        wal_ = true;  // nothing is switched
        installBusyHandler();
        sqlite3_progress_handler(db_, 4000, &EmbeddedProvider::onProgress, this);
        translator_ = std::make_unique<tsql::Translator>(db_);
        return true;
    }
    void readableOrThrow() {
        if (ExecResult r; !readable(r))
            throw ProviderFailure(r.errorNumber ? r.errorNumber : err::Fail, std::move(r.errors));
    }

    // A connection on a file not found whole (refused, or closed before its
    // verdict, or found damaged) closes without the checkpoint the engine
    // makes when the last connection closes: that would fold the log into
    // the file, damage included, and remove it. The file and its log are
    // left byte for byte as they were. Whether the log holds anything is
    // asked of the log the engine holds open, the one its checkpoint would
    // read, never of the name (the log may have been moved away, or another
    // put in its place). An empty log (the one the engine made at this
    // connection's first read) holds nothing to fold: the engine removes it,
    // with its shared index, as it always does; but a connection that knows
    // its file damaged (`damaged`) never lets the engine touch it, not even
    // to remove what stands under the side files' names. A connection whose
    // statements are still held (a batch that moved to another database with
    // USE holds those it made on this one) is closed by the engine only once
    // they go, later than the log was looked at: it never makes that
    // checkpoint.
    static void closeUntouched(sqlite3* db, bool damaged = false) {
        if (db && (damaged || logHoldsFrames(db) || sqlite3_next_stmt(db, nullptr)))
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
    }

    // The log the engine holds open for the connection holds frames (or its
    // size cannot be told); false when it holds no log open.
    static bool logHoldsFrames(sqlite3* db) {
        sqlite3_file* log = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK) return true;
        if (!log || !log->pMethods) return false;
        sqlite3_int64 size = 0;
        return log->pMethods->xFileSize(log, &size) != SQLITE_OK || size > 0;
    }

    std::string journalMode() {
        Stmt st(db_, "PRAGMA journal_mode");
        return st.step() == SQLITE_ROW ? vbrt::lcase(st.text(0)) : std::string();
    }

    // Before anything is written, the one place every write passes: the
    // file's pages read and found whole, and the write-ahead log, so that
    // readers never wait for writers (once switched, the file keeps it; a
    // switch another program kept from taking is tried again at the next
    // write). False when the check found the file damaged (the connection is
    // done with it), or could not read it even now: nothing is written, and
    // the next write checks it again.
    bool beforeWriting(ExecResult& r) {
        // Damage found on the file by a check or a statement of any other
        // connection of the program holds for this one too, whatever verdict
        // it had at its open; but a check of its open still under way is
        // waited for first: one that reads the file whole (it was restored
        // since the damage was found) lifts that damage.
        if (const auto own = verdict(); own && own->verdict() == PageVerdict::Pending) {
            own->awaitTold();
            lookedBefore();
        }
        const auto check = file_->verdictBeforeWriting(this);
        const PageVerdict v = check ? pagesVerdict(*check) : PageVerdict::Whole;
        if (v == PageVerdict::Damaged) {
            file_->metDamage(this, true);
            damageFound(r);
            return false;
        }
        // The damage was told while it waited (the program's events run
        // then): it lets go of the file as its call ends, and writes nothing.
        if (file_->letGo(this)) {
            if (file_->letGoReplaced(this)) refuseReplaced(r);
            else refuseDamaged(r);
            return false;
        }
        if (v != PageVerdict::Whole) {
            notChecked(r, *check);
            return false;
        }
        if (!wal_ && sqlite3_get_autocommit(db_)) switchToLog();
        return true;
    }

    // The switch to the write-ahead log. Another program that has the file
    // open in the rollback-journal mode (reading it, or writing) keeps the
    // switch from taking ("database is locked"): it is waited for as a
    // statement waits, but only a moment, within the statement's time-out,
    // so that the write itself keeps the rest of it; a switch that did not
    // take is tried again at the next write, each time so. A switch that ran
    // is done with, whatever mode it gave (a file system that keeps no log
    // leaves the file's own).
    void switchToLog() {
        const auto statementDeadline = deadline_;
        const bool ranOut = lockRanOut_;
        const auto most = std::chrono::steady_clock::now() + kLogSwitchWait;
        deadline_ = statementDeadline && *statementDeadline < most ? *statementDeadline : most;
        int rc = SQLITE_OK;
        for (;;) {
            rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            // Taking the lock for its write from its own read, the switch
            // is refused at once, without a wait, while another program
            // writes: it looks again as a wait does.
            const int primary = rc & 0xff;
            if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) break;
            const bool again = lockWait_.pause(database_, deadline_);
            lookedBefore();
            if (!again) break;
        }
        deadline_ = statementDeadline;
        // The switch's own short wait is no wait of the statement's.
        lockRanOut_ = ranOut;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        wal_ = rc == SQLITE_OK;
    }
    static constexpr std::chrono::milliseconds kLogSwitchWait{250};

    // Waits for the check of the file's pages, when one is under way (a wait
    // that goes on a while is told as a wait for the check); a check that
    // could not read is made again, waiting for another program's lock as
    // the statement would.
    PageVerdict pagesVerdict(PageCheck& check) {
        const bool waits = check.verdict() == PageVerdict::Pending;
        const PageVerdict v = check.awaitTold();
        if (waits) lookedBefore();
        if (v != PageVerdict::NotRead) return v;
        using namespace std::chrono;
        std::optional<steady_clock::time_point> until = deadline_;
        if (!until && timeout_ > 0) until = steady_clock::now() + seconds(timeout_);
        const PageVerdict again = check.checkAgain(until);
        lookedBefore();
        return again;
    }

    // The call waited (the program's events ran): what stands under the
    // file's names is looked at again at its next transaction.
    void lookedBefore() {
        if (db_ && callDepth_ > 0) lookOnce(db_);
    }

    // The file's pages could not be read before a write: another program
    // held its lock past the time-out (or the check is still waiting for it,
    // further down this very thread), told as the statement's own wait would
    // be, or the engine could not read them, told in its words as any
    // input/output error is (823); a disk with no room left for the check's
    // reads (its shared index) as a full disk.
    void notChecked(ExecResult& r, const PageCheck& check) {
        const int rc = check.failure();
        if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return lockTimedOut(r);
        if ((rc & 0xff) == SQLITE_FULL) {
            const Error e = fileFailure(FileCheck{FileFault::DiskFull}, database_, path_).errors.front();
            return fail(r, e.Number, e.NativeError, e.SQLState.c_str(), e.Description);
        }
        fail(r, err::Fail, 823, "HY000",
             "The file '" + path_.string() + "' of database \"" + database_ + "\" could not be checked (" +
                 sqlite3_errstr(rc) + "). Nothing was written to it.");
    }

    void lockTimedOut(ExecResult& r) { fail(r, err::Timeout, 1222, "HYT00", "Lock request time out period exceeded."); }

    // Why a freshly opened file cannot serve, found by reading its schema,
    // before anything is written to it (the engine's failure in `rc`). Its
    // pages are checked apart (embedded_page_check.h).
    static std::optional<FileFault> unusable(sqlite3* db, int& rc) {
        if (sqlite3_db_readonly(db, "main") == 1) return FileFault::ReadOnly;
        takeReadFailure();
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) rc = sqlite3_extended_errcode(db);
        if (const int failed = takeReadFailure(); failed != SQLITE_OK && (rc & 0xff) == SQLITE_CORRUPT) rc = failed;
        // Another connection of the program still holds the file that stood
        // under the name (the engine shares it among them): nothing is read.
        if ((rc & 0xff) == SQLITE_IOERR && namesReplaced(db)) return FileFault::Replaced;
        return faultOf(db, rc);
    }

    // The fault an engine's failure on a file stands for; none when it says
    // nothing against the file (another program busy with it, among others).
    // A failed read or write (an input/output error of the disk or the
    // share) says nothing of what the file holds.
    static std::optional<FileFault> faultOf(sqlite3* db, int code) {
        const int rc = code & 0xff;
        if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_INTERRUPT)
            return std::nullopt;
        if (diskFull(db, code)) return FileFault::DiskFull;
        if (rc == SQLITE_IOERR) return FileFault::Unreadable;
        if (rc == SQLITE_NOTADB) return FileFault::NotADatabase;
        if (rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM) return FileFault::ReadOnly;
        return FileFault::Damaged;
    }

    // An input/output error of the disk or the share, or what the engine
    // makes of one (a read the disk failed is given to statements as damage).
    static bool failedRead(int code) { return (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CORRUPT; }

    static FileCheck unreadable(int code) {
        FileCheck c{FileFault::Unreadable};
        c.failure = (code & 0xff) == SQLITE_CORRUPT ? SQLITE_IOERR_READ : code;
        return c;
    }

    // The disk of the file's folder is full: the engine says so, or one of its
    // writes failed (of the file, its log or its shared index) where there is
    // no room left to write: a disk with next to nothing free, or files as
    // large as this process may make them. The engine's own number for the
    // failed write does not survive the clean-up after it, hence the look.
    static bool diskFull(sqlite3* db, int code) {
        if ((code & 0xff) == SQLITE_FULL) return true;
        if ((code & 0xff) != SQLITE_IOERR) return false;
        const char* name = sqlite3_db_filename(db, "main");
        if (!name || !*name) return false;
        const DatabaseFile file = databaseFile(name);
        struct statvfs disk {};
        if (::statvfs(file.path.parent_path().c_str(), &disk) == 0 &&
            uint64_t(disk.f_bavail) * disk.f_frsize < kLittleRoom)
            return true;
        rlimit most{};
        if (::getrlimit(RLIMIT_FSIZE, &most) != 0 || most.rlim_cur == RLIM_INFINITY) return false;
        for (const fs::path& written : {file.path, file.log, file.sharedIndex}) {
            std::error_code ec;
            const uint64_t size = fs::file_size(written, ec);
            if (!ec && size + kLittleRoom > most.rlim_cur) return true;
        }
        return false;
    }
    static constexpr uint64_t kLittleRoom = 1 << 20;

    // The database's file in the data folder; names are database names, never paths.
    static bool findDatabase(const std::string& name, fs::path& out) {
        if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." ||
            name == ".." || std::any_of(name.begin(), name.end(),
                                        [](char c) { return static_cast<unsigned char>(c) < 32; }))
            return false;
        fs::path dir = vbrt::dataDir();
        std::error_code ec;
        fs::path exact = dir / (name + ".sqlite");
        if (fs::is_regular_file(exact, ec)) {
            out = exact;
            return true;
        }
        // Database names compare without regard to case, as the server's do.
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const auto file = entry.path().filename().string();
            if (entry.is_regular_file(ec) && file.size() > 7 &&
                vbrt::equalsText(file, name + ".sqlite")) {
                out = entry.path();
                return true;
            }
        }
        return false;
    }

    ProviderFailure loginFailure(const std::string& name) const {
        std::vector<Error> e;
        e.push_back({err::Fail,
                     "Cannot open database \"" + name + "\" requested by the login. The login failed.",
                     kSource, "42000", 4060});
        e.push_back({err::Fail, "Login failed for user '" + user_ + "'.", kSource, "28000", 18456});
        return ProviderFailure(err::Fail, std::move(e));
    }

    void installBusyHandler() { sqlite3_busy_handler(db_, &EmbeddedProvider::onBusy, this); }

    // Another connection holds the lock a statement needs: wait for it, within
    // the command's time-out (the batch's clock when one runs, else this
    // wait's own), as every wait for a lock waits (lock_wait.h).
    static int onBusy(void* self, int count) { return static_cast<EmbeddedProvider*>(self)->waitForLock(count); }

    int waitForLock(int count) {
        if (count == 0) lockWait_.restart();
        std::optional<std::chrono::steady_clock::time_point> until = deadline_;
        if (!until && timeout_ > 0) until = lockWait_.since() + std::chrono::seconds(timeout_);
        const bool again = lockWait_.pause(database_, until);
        lookedBefore();
        if (again) return 1;
        lockRanOut_ = true;
        return 0;
    }

    // The statement's time ran out: when it ran out waiting for another
    // program's lock, told as the lock's wait that ran out, as a write whose
    // check could not read for the lock is (notChecked).
    void timedOut(ExecResult& r) {
        if (lockRanOut_) return lockTimedOut(r);
        fail(r, err::Timeout, 0, "HYT00", "Query timeout expired");
    }

    // After the statements of a call: a wait that was told has ended.
    void waitEnded() { lockWait_.end(database_); }

    void startClock() {
        lockRanOut_ = false;
        if (timeout_ > 0)
            deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_);
    }

    bool expired() const { return deadline_ && std::chrono::steady_clock::now() > *deadline_; }

    static int onProgress(void* self) { return static_cast<EmbeddedProvider*>(self)->expired() ? 1 : 0; }

    void fail(ExecResult& r, int32_t number, int32_t native, const char* state, std::string text) {
        if (r.errorNumber == 0) r.errorNumber = number;
        r.errors.push_back({number, std::move(text), kSource, state, native});
    }

    void terminated(ExecResult& r, int32_t number) {
        r.errors.push_back({number, "The statement has been terminated.", kSource, "01000", 3621});
    }

    // Records the engine's last error as the server would report it; gives
    // whether the batch goes on (statement-level errors) or stops.
    bool recordError(ExecResult& r, const tsql::Statement& st, int rc) { return recordError(r, textOf(st), rc); }
    static std::string_view textOf(const tsql::Statement& st) {
        return st.original.empty() ? st.sql : st.original;
    }
    // The same for the statement whose text is given (its verb names it).
    bool recordError(ExecResult& r, std::string_view text, int rc) {
        std::string msg = sqlite3_errmsg(db_);
        int ext = sqlite3_extended_errcode(db_);
        // Only a key hint names an index in a statement that is not DDL.
        StatementUnderWay* underWay = statementUnderWay();
        if (underWay && underWay->mayRunAgain && (rc & 0xff) == SQLITE_ERROR &&
            msg.rfind("no such index:", 0) == 0) {
            underWay->indexGone = true;
            return false;
        }
        const std::string verb = verbOf(text);
        bool goOn = true;
        // The engine's detailed code, when it is the one of this failure.
        const int code = (ext & 0xff) == (rc & 0xff) ? ext : rc;
        if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) {
            // The engine gives a read the disk failed as damage: only what
            // it read without a failure is.
            if (const int failed = takeReadFailure(); failed != SQLITE_OK) {
                ioFailed(r, failed);
                return false;
            }
            damageFound(r);
            return false;
        }
        if (diskFull(db_, code)) {
            // The whole operation goes back, not only the statement that
            // found no room: the caller decides again on all of it.
            abandonTransaction();
            const Error e = fileFailure(FileCheck{FileFault::DiskFull}, database_, path_).errors.front();
            fail(r, e.Number, e.NativeError, e.SQLState.c_str(), e.Description);
            terminated(r, e.Number);
            return false;
        }
        if ((rc & 0xff) == SQLITE_CONSTRAINT) {
            std::string detail = afterColon(msg);
            std::string table = detail.substr(0, detail.find('.'));
            if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
                std::string what = ext == SQLITE_CONSTRAINT_PRIMARYKEY ? "PRIMARY KEY" : "UNIQUE KEY";
                fail(r, err::IntegrityViolation, 2627, "23000",
                     "Violation of " + what + " constraint on (" + detail +
                         "). Cannot insert duplicate key in object 'dbo." + table + "'.");
            } else if (ext == SQLITE_CONSTRAINT_NOTNULL) {
                std::string column = detail.substr(detail.find('.') + 1);
                fail(r, err::IntegrityViolation, 515, "23000",
                     "Cannot insert the value NULL into column '" + column + "', table '" +
                         database_ + ".dbo." + table + "'; column does not allow nulls. " + verb +
                         " fails.");
            } else if (ext == SQLITE_CONSTRAINT_CHECK &&
                       detail.rfind(tsql::kLengthCheckPrefix, 0) == 0) {
                fail(r, err::ErrorsInCommand, 8152, "22001", "String or binary data would be truncated.");
            } else if (ext == SQLITE_CONSTRAINT_CHECK && detail.rfind(tsql::kDateRangeCheckPrefix, 0) == 0) {
                fail(r, err::ErrorsInCommand, tsql::kDateOutOfRangeNative, "22008", tsql::kDateOutOfRangeMessage);
            } else if (ext == SQLITE_CONSTRAINT_CHECK && detail.rfind(tsql::kDateCheckPrefix, 0) == 0) {
                fail(r, err::ErrorsInCommand, tsql::kNotADateNative, "22007", tsql::kNotADateMessage);
            } else if (ext == SQLITE_CONSTRAINT_CHECK) {
                fail(r, err::IntegrityViolation, 547, "23000",
                     "The " + verb + " statement conflicted with the CHECK constraint \"" + detail +
                         "\". The conflict occurred in database \"" + database_ + "\".");
            } else if (ext == SQLITE_CONSTRAINT_FOREIGNKEY) {
                fail(r, err::IntegrityViolation, 547, "23000",
                     "The " + verb + " statement conflicted with a FOREIGN KEY constraint. The "
                     "conflict occurred in database \"" + database_ + "\".");
            } else {
                fail(r, err::IntegrityViolation, 547, "23000",
                     "The " + verb + " statement conflicted with a constraint: " + msg + ".");
            }
            terminated(r, r.errors.back().Number);
        } else if ((rc & 0xff) == SQLITE_IOERR) {
            ioFailed(r, code);
            goOn = false;
        } else if (rc == SQLITE_INTERRUPT) {
            timedOut(r);
            goOn = false;
        } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            lockTimedOut(r);
            goOn = false;
        } else if (msg.rfind("no such table", 0) == 0) {
            std::string name = afterColon(msg);
            if (name.rfind("main.", 0) == 0) name = name.substr(5);
            fail(r, err::NoTable, 208, "42S02", "Invalid object name '" + name + "'.");
            goOn = false;
        } else if (msg.rfind("no such column", 0) == 0) {
            fail(r, err::ErrorsInCommand, 207, "42S22", "Invalid column name '" + afterColon(msg) + "'.");
            goOn = false;
        } else if (msg.rfind("ambiguous column name", 0) == 0) {
            fail(r, err::ErrorsInCommand, 209, "42000", "Ambiguous column name '" + afterColon(msg) + "'.");
            goOn = false;
        } else if (const auto date = tsql::dateFailureOf(msg)) {
            // A value read as a date (CONVERT, CAST, YEAR ...) that is none, or a date out of range.
            fail(r, err::ErrorsInCommand, date->native, date->state, msg);
        } else if (msg.find("syntax error") != std::string::npos) {
            std::string near;
            size_t q = msg.find('"');
            if (q != std::string::npos) near = msg.substr(q + 1, msg.find('"', q + 1) - q - 1);
            fail(r, err::ErrorsInCommand, 102, "42000", "Incorrect syntax near '" + near + "'.");
            goOn = false;
        } else {
            fail(r, (rc & 0xff) == SQLITE_ERROR ? err::ErrorsInCommand : err::Fail, 0, "42000", msg);
            goOn = (rc & 0xff) == SQLITE_ERROR;
        }
        // Some failures end the engine's transaction on their own.
        if (tranCount_ > 0 && sqlite3_get_autocommit(db_)) tranCount_ = 0;
        return goOn;
    }

    // The transaction, if any, is rolled back; the batch's own count follows.
    void abandonTransaction() {
        if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        tranCount_ = 0;
    }

    // A read or a write of the file failed (an input/output error of the
    // disk or the share): told in the engine's words, naming the file; the
    // operation goes back. Nothing is remembered of the file, and the next
    // statement reads it again.
    void ioFailed(ExecResult& r, int code) {
        takeReadFailure();
        abandonTransaction();
        const Error e = fileFailure(namesReplaced(db_) ? FileCheck{FileFault::Replaced} : unreadable(code), database_,
                                    path_).errors.front();
        fail(r, e.Number, e.NativeError, e.SQLState.c_str(), e.Description);
    }

    // A statement found the file damaged: what the operation wrote goes
    // back, and from here on nothing reaches the file, not even the
    // checkpoint the engine makes when the connection closes (close()).
    void damageFound(ExecResult& r) {
        abandonTransaction();
        file_->metDamage(this, false);
        refuseDamaged(r);
    }

    void refuseReplaced(ExecResult& r) {
        const Error e = fileFailure(FileCheck{FileFault::Replaced}, database_, path_).errors.front();
        fail(r, e.Number, e.NativeError, e.SQLState.c_str(), e.Description);
    }

    void refuseDamaged(ExecResult& r) {
        const Error e = fileFailure(FileCheck{FileFault::Damaged}, database_, path_).errors.front();
        fail(r, e.Number, e.NativeError, e.SQLState.c_str(), e.Description);
    }

    // The program is told of the damage once, when the call that found it
    // has let go of its statements.
    void tellDamageFound(const ExecResult& r) {
        if (!file_ || !file_->firstTelling(this)) return;
        const bool byCheck = file_->metDamageByCheck(this);
        const auto told = byCheck ? verdict() : foundDamaged(path_, database_);
        file_->damageFound(told, byCheck ? OpenDatabaseFile::Finder::Check : OpenDatabaseFile::Finder::Statement);
        // Before the program is told (the notice asks the operator to
        // restore the file, and waits), this connection lets go of it: now,
        // its statements gone, unless it runs inside another call of its own
        // (then as that call ends). The next open lets go of the others.
        file_->letGoOf(this);
        if (callDepth_ <= 1) closeHandle();
        file_->damageTold();
        // The check's verdict, or another connection's statement, may have
        // told it already.
        if (!told || !told->claimTelling()) return;
        for (const auto& e : r.errors)
            if (e.NativeError == 824) return tellDamage(database_, e);
    }

    // Runs one SQLite text; rows of the first row-returning statement are kept.
    bool runSql(const std::string& sql, const tsql::Statement& st, ExecResult& r, bool* firstRow = nullptr) {
        const char* tail = sql.c_str();
        const char* end = tail + sql.size();
        // The translator hands its own text over already prepared, whole (the
        // cache keeps nothing else): nothing of it is left to prepare.
        sqlite3_stmt* given = nullptr;
        if (st.prepared && &sql == &st.sql) {
            given = st.prepared.get();
            tail = end;
        }
        while (tail < end || given) {
            if (expired()) return recordError(r, st, SQLITE_INTERRUPT);
            sqlite3_stmt* s = given;
            int rc = SQLITE_OK;
            const char* before = tail;
            if (!s) rc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &s, &tail);
            if (rc != SQLITE_OK) return recordError(r, st, rc);
            if (!s) {
                if (tail > before) continue;  // blanks or a comment
                // The engine reads no further than a NUL byte: the rest is a
                // stray character, as the server would report it.
                fail(r, err::ErrorsInCommand, 102, "42000", "Incorrect syntax near ''.");
                return false;
            }
            if (!st.values.empty()) tsql::bindValues(s, st.values);
            const std::shared_ptr<sqlite3_stmt>* cached = s == given ? &st.prepared : nullptr;
            given = nullptr;
            bool goOn = true;
            if (!stepOne(s, cached, textOf(st), r, firstRow, goOn)) return goOn;
        }
        return true;
    }

    // Steps a bound statement to its end, keeping the rows of the first
    // row-returning statement of the batch (none when firstRow: that tells
    // whether the first row's first value is true). A statement of the
    // translator's is reset afterwards, any other finalised. False when it
    // failed (text is the statement's, for the message): goOn says whether the
    // batch goes on.
    bool stepOne(sqlite3_stmt* s, const std::shared_ptr<sqlite3_stmt>* cached, std::string_view text, ExecResult& r,
                 bool* firstRow, bool& goOn) {
        const bool own = cached == nullptr;
        auto finish = [&](sqlite3_stmt* x) {
            if (own) {
                sqlite3_finalize(x);
            } else {
                sqlite3_reset(x);
                sqlite3_clear_bindings(x);
            }
        };
        bool rows = sqlite3_column_count(s) > 0;
        bool keep = rows && !r.rowset && !firstRow;
        RowSet kept;
        std::vector<char> declared;
        if (keep) kept = own ? columnsOf(s, declared) : columnsOfKept(*cached, declared);
        const size_t n = kept.columns.size();
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            if (firstRow) {
                *firstRow = sqlite3_column_type(s, 0) != SQLITE_NULL && sqlite3_column_int64(s, 0) != 0;
                rc = SQLITE_DONE;
                break;
            }
            if (!keep) continue;
            const size_t row = kept.rows.addRow(n);
            for (size_t i = 0; i < n; ++i) {
                const int col = static_cast<int>(i);
                RawCell c;
                c.type = sqlite3_column_type(s, col);
                if (c.type == SQLITE_INTEGER) c.i = sqlite3_column_int64(s, col);
                else if (c.type == SQLITE_FLOAT) c.d = sqlite3_column_double(s, col);
                else if (c.type != SQLITE_NULL) {
                    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
                    c.s = std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, col)));
                }
                if (declared[i]) {
                    keepCell(kept.rows, row, i, c, kept.columns[i].type);
                } else if (c.type == SQLITE_INTEGER) {
                    kept.rows.setValue(row, i, vbrt::Variant(c.i));
                } else if (c.type == SQLITE_FLOAT) {
                    kept.rows.setValue(row, i, vbrt::Variant(c.d));
                } else if (c.type != SQLITE_NULL) {
                    kept.rows.setText(row, i, c.s);
                }
            }
        }
        if (rc != SQLITE_DONE) {
            goOn = recordError(r, text, rc);
            finish(s);
            return false;
        }
        if (keep) {
            settleUndeclared(kept, declared);
            r.rowset = std::move(kept);
        } else if (!rows) {
            r.recordsAffected += sqlite3_changes(db_);
        }
        finish(s);
        return true;
    }

    // The result's columns; a column the engine declares a type for is marked,
    // the others get theirs from their values once every row is in.
    RowSet columnsOf(sqlite3_stmt* s, std::vector<char>& declared) {
        RowSet rs;
        const int n = sqlite3_column_count(s);
        declared.assign(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = sqlite3_column_name(s, i);
            const char* decl = sqlite3_column_decltype(s, i);
            if (auto t = decl ? typeFromDeclared(decl) : std::nullopt) {
                c.type = t->type;
                c.definedSize = t->definedSize;
                declared[static_cast<size_t>(i)] = 1;
            }
            if (const char* tab = sqlite3_column_table_name(s, i)) c.table = tab;
            rs.columns.push_back(std::move(c));
        }
        return rs;
    }

    // The columns of a statement the translator's cache keeps prepared, made
    // once for it: they are the same at every run until the engine prepares
    // it again (the schema changed) or the cache drops it (another statement
    // may then take its address, never its owner).
    struct ColumnsOfStatement {
        std::weak_ptr<sqlite3_stmt> owner;
        int prepared = 0;  // the engine's count of its preparations again
        std::vector<Column> columns;
        std::vector<char> declared;
        uint64_t number = 0;
    };
    RowSet columnsOfKept(const std::shared_ptr<sqlite3_stmt>& st, std::vector<char>& declared) {
        sqlite3_stmt* s = st.get();
        const int prepared = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
        auto it = columnsOfStatements_.find(s);
        const bool same = it != columnsOfStatements_.end() && it->second.prepared == prepared &&
                          !it->second.owner.owner_before(st) && !st.owner_before(it->second.owner) &&
                          !it->second.owner.expired();
        if (!same) {
            if (it == columnsOfStatements_.end() && columnsOfStatements_.size() >= 4096)
                std::erase_if(columnsOfStatements_, [](const auto& e) { return e.second.owner.expired(); });
            static uint64_t numbers = 0;
            RowSet rs = columnsOf(s, declared);
            auto& m = columnsOfStatements_[s];
            m = ColumnsOfStatement{st, prepared, rs.columns, declared, ++numbers};
            rs.sameColumnsAs = m.number;
            return rs;
        }
        RowSet rs;
        rs.columns = it->second.columns;
        rs.sameColumnsAs = it->second.number;
        declared = it->second.declared;
        return rs;
    }

    // Undeclared columns hold the engine's values as they came: their type is
    // taken from them, and each is then kept as a field of that type holds it.
    static void settleUndeclared(RowSet& rs, const std::vector<char>& declared) {
        for (size_t i = 0; i < rs.columns.size(); ++i) {
            if (declared[i]) continue;
            rs.sameColumnsAs = 0;  // their types follow this result's values
            const TypeInfo ti = typeFromValues(rs.rows, i);
            rs.columns[i].type = ti.type;
            rs.columns[i].definedSize = ti.definedSize;
            for (size_t r = 0; r < rs.rows.size(); ++r) {
                const RawCell c = rawOf(rs.rows, r, i);
                if (c.type == SQLITE_NULL || (c.type == SQLITE_TEXT && isTextType(ti.type))) continue;
                rs.rows.setValue(r, i, valueOf(c, ti.type));
            }
        }
    }

    bool simple(const char* sql, const tsql::Statement& st, ExecResult& r) {
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? true : recordError(r, st, rc);
    }

    bool run(const tsql::Statement& st, ExecResult& r) {
        using K = tsql::Kind;
        switch (st.kind) {
        case K::Query:
            return runSql(st.sql, st, r);
        case K::Modify:
            if (!beforeWriting(r)) return false;
            return runSql(st.sql, st, r);
        case K::Ddl: {
            if (StatementUnderWay* underWay = statementUnderWay()) underWay->mayRunAgain = false;
            if (!beforeWriting(r)) return false;
            bool ok = runSql(st.sql, st, r);
            translator_->schemaChanged();
            return ok;
        }
        case K::Begin:
            if (tranCount_ == 0) {
                if (!beforeWriting(r)) return false;
                size_t before = r.errors.size();
                bool goOn = simple("BEGIN IMMEDIATE", st, r);
                if (r.errors.size() != before) return goOn;
            }
            ++tranCount_;
            return true;
        case K::Commit:
            if (tranCount_ == 0) {
                fail(r, err::ErrorsInCommand, 3902, "25000",
                     "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
                return true;
            }
            if (--tranCount_ == 0 && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                // A commit that cannot finish must not leave the transaction hanging.
                recordError(r, st, sqlite3_extended_errcode(db_));
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return true;
        case K::Rollback:
            if (tranCount_ == 0) {
                fail(r, err::ErrorsInCommand, 3903,
                     "25000", "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
                return true;
            }
            tranCount_ = 0;
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return true;
        case K::SystemProcedure:
            return runProcedure(st, r);
        case K::IfExists: {
            bool found = false;
            size_t before = r.errors.size();
            bool goOn = runSql(st.sql, st, r, &found);
            if (r.errors.size() != before) return goOn;
            if (const StatementUnderWay* underWay = statementUnderWay(); underWay && underWay->indexGone) return false;
            return found == st.negate || runGuarded(st.then, 0, r);
        }
        case K::NoOp:
            if (!st.name.empty()) {
                try {
                    setDatabase(st.name);
                } catch (const ProviderFailure& f) {
                    r.errorNumber = r.errorNumber ? r.errorNumber : f.number;
                    r.errors.insert(r.errors.end(), f.errors.begin(), f.errors.end());
                    return false;
                }
            }
            return true;
        }
        return true;
    }

    // A statement found in the translator's cache: its prepared statement
    // bound with its values.
    bool runStep(const tsql::Batch& batch, const tsql::Batch::Step& step, std::string_view text, ExecResult& r) {
        const std::string_view source = text.substr(step.begin, step.end - step.begin);
        if (step.kind == tsql::Kind::Modify && !beforeWriting(r)) return false;
        if (expired()) return recordError(r, source, SQLITE_INTERRUPT);
        sqlite3_stmt* s = step.prepared.get();
        batch.bind(s, step);
        bool goOn = true;
        return stepOne(s, &step.prepared, source, r, nullptr, goOn) || goOn;
    }

    bool runProcedure(const tsql::Statement& st, ExecResult& r) {
        std::string name = st.name;
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) name = name.substr(dot + 1);
        // The embedded engine has no logins or roles: the login and its rights stand already.
        static const char* const known[] = {"sp_addlogin", "sp_addsrvrolemember", "sp_grantdbaccess",
                                            "sp_addrolemember"};
        for (const char* k : known)
            if (vbrt::equalsText(name, k)) return true;
        fail(r, err::ErrorsInCommand, 2812, "42000", "Could not find stored procedure '" + st.name + "'.");
        return true;
    }

    void bind(sqlite3_stmt* s, int index, const ColumnValue& cv) {
        using T = vbrt::Variant::Type;
        const vbrt::Variant& v = cv.value;
        switch (v.type()) {
        case T::Empty:
        case T::Null: sqlite3_bind_null(s, index); return;
        case T::Boolean: sqlite3_bind_int(s, index, v.asBool() ? 1 : 0); return;
        case T::Byte:
        case T::Integer:
        case T::Long:
        case T::LongLong: {
            double d = vbrt::cdbl(v);
            sqlite3_bind_int64(s, index, static_cast<int64_t>(d));
            return;
        }
        case T::Single:
        case T::Double:
        case T::Currency: sqlite3_bind_double(s, index, vbrt::cdbl(v)); return;
        case T::Date: {
            auto t = storedDateText(vbrt::cdate(v));
            sqlite3_bind_text(s, index, t.c_str(), -1, SQLITE_TRANSIENT);
            return;
        }
        case T::String: {
            const std::string& text = v.asString();
            if (isDateType(cv.type)) {
                vbrt::Variant d = fitToType(v, cv.type);
                auto t = storedDateText(vbrt::cdate(d));
                sqlite3_bind_text(s, index, t.c_str(), -1, SQLITE_TRANSIENT);
                return;
            }
            sqlite3_bind_text(s, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return;
        }
        }
    }

    static std::string whereOf(const std::vector<ColumnValue>& key) {
        std::string sql;
        for (size_t i = 0; i < key.size(); ++i) {
            sql += i ? " AND " : " WHERE ";
            bool null = key[i].value.isNull() || key[i].value.isEmpty();
            sql += tsql::quoteName(key[i].name) + (null ? " IS NULL" : "=?");
        }
        return sql;
    }

    // The failure of `statement`, which is let go before damage is told.
    ProviderFailure failureFromDb(const char* verb, const std::string& sql, Stmt& statement) {
        ExecResult r;
        tsql::Statement st;
        st.original = verb;
        st.sql = sql;
        recordError(r, st, sqlite3_extended_errcode(db_));
        statement.finish();
        tellDamageFound(r);
        return ProviderFailure(r.errorNumber ? r.errorNumber : err::Fail, std::move(r.errors));
    }

    long write(const std::string& sql, const std::vector<ColumnValue>& values,
               const std::vector<ColumnValue>& key, const char* verb) {
        InCall inCall(*this);
        WaitEnds waitEnds(*this);
        if (refused()) throw fileFailure(FileCheck{FileFault::Damaged}, database_, path_);
        readableOrThrow();
        if (ExecResult r; !beforeWriting(r)) {
            tellDamageFound(r);
            throw ProviderFailure(r.errorNumber ? r.errorNumber : err::Fail, std::move(r.errors));
        }
        Stmt st(db_, sql);
        if (!st.s) throw failureFromDb(verb, sql, st);
        int i = 1;
        for (const auto& v : values) bind(st.s, i++, v);
        for (const auto& k : key)
            if (!k.value.isNull() && !k.value.isEmpty()) bind(st.s, i++, k);
        startClock();
        int rc = st.step();
        deadline_.reset();
        waitEnded();
        if (rc != SQLITE_DONE) throw failureFromDb(verb, sql, st);
        return sqlite3_changes(db_);
    }

    sqlite3* db_ = nullptr;
    std::unique_ptr<tsql::Translator> translator_;
    std::unordered_map<sqlite3_stmt*, ColumnsOfStatement> columnsOfStatements_;
    std::unique_ptr<tsql::Batch> batch_;  // room for the next batch, empty
    // A statement of a batch under way, as far as running it again goes: made
    // for each and gone with it, whatever way it ends. A call made from
    // inside it (from a wait's events) is no part of it: a batch it runs has
    // its statements of its own.
    struct StatementUnderWay {
        StatementUnderWay(EmbeddedProvider& provider, size_t nth)
            : p(provider), outer(provider.underWay_), depth(provider.callDepth_), at{nth} {
            p.underWay_ = this;
        }
        ~StatementUnderWay() { p.underWay_ = outer; }
        StatementUnderWay(const StatementUnderWay&) = delete;
        StatementUnderWay& operator=(const StatementUnderWay&) = delete;

        EmbeddedProvider& p;
        StatementUnderWay* const outer;
        const int depth;  // the call it belongs to
        // Where the part under way stands: the how-manieth step of the
        // statement's text, then its place among each IF's statements.
        std::vector<size_t> at;
        bool mayRunAgain = true;  // it runs no DDL (whose index names are the operator's own)
        bool indexGone = false;   // the part under way named an index that is gone: it runs again
    };
    // The statement under way in this very call, if any.
    StatementUnderWay* statementUnderWay() const {
        return underWay_ && underWay_->depth == callDepth_ ? underWay_ : nullptr;
    }
    StatementUnderWay* underWay_ = nullptr;
    std::string database_;
    fs::path path_;            // the database's file
    // What the program knows of the file the engine opened, this
    // connection's verdict and damage included (embedded_open_file.h).
    std::shared_ptr<OpenDatabaseFile> file_;
    std::string user_;
    long timeout_ = 30;
    int tranCount_ = 0;
    int callDepth_ = 0;  // calls under way (one made from inside another's wait included)
    bool wal_ = false;  // the file keeps a write-ahead log, or its switch to one ran
    LockWait lockWait_{WaitNotice::Lock};  // the current wait for another program's lock
    bool lockRanOut_ = false;  // a wait of the batch under way for another program's lock ran out of time
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

}  // namespace

std::unique_ptr<Provider> makeEmbeddedProvider() { return std::make_unique<EmbeddedProvider>(); }

}  // namespace ado
