#pragma once
// What a database engine gives the connection and recordset classes: batches
// run to completion with their errors collected, fully fetched row sets, the
// schema, and single-row writes for updatable recordsets.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/ado_constants.h"
#include "platform/db/connection_text.h"
#include "platform/db/provider_errors.h"
#include "platform/db/row_store.h"
#include "platform/runtime/variant.h"

namespace ado {

struct Column {
    std::string name;
    long type = adVarChar;   // ADO type code
    long definedSize = 0;
    std::string table;       // the base table, when the engine knows it
    bool hidden = false;     // fetched only to find the row again (key columns)
};

struct RowSet {
    std::vector<Column> columns;
    RowStore rows;
    // Not 0: these columns are, as given, those of earlier results that bore
    // the same number (the provider made them once for a statement it keeps
    // prepared), so what was built from them then can be used again. Whoever
    // changes the columns sets it to 0.
    uint64_t sameColumnsAs = 0;
};

struct ExecResult {
    std::optional<RowSet> rowset;   // the first row-returning statement's rows
    long recordsAffected = 0;
    std::vector<Error> errors;      // in the order the engine reported them
    int32_t errorNumber = 0;        // the number to raise; 0 when nothing failed
};

struct TableInfo {
    std::string name;
    std::string type;  // "TABLE", "VIEW" or "SYSTEM TABLE"
};

struct ColumnInfo {
    std::string name;
    int ordinal = 0;        // 1-based
    bool nullable = true;
    long type = adVarChar;  // ADO type code
    long definedSize = 0;
    int keyPosition = 0;    // 1-based position in the primary key; 0 when not a key column
};

// One column value of a row write.
struct ColumnValue {
    std::string name;
    long type = adVarChar;
    vbrt::Variant value;
};

class Provider {
public:
    virtual ~Provider() = default;

    // Throws ProviderFailure. user and password, when not empty, take the place of the text's.
    virtual void open(const ConnectionText& text, const std::string& user,
                      const std::string& password, long commandTimeout) = 0;
    virtual void close() = 0;
    virtual ExecResult execute(std::string_view text) = 0;
    // The same for a text that never changes: an engine that binds literals
    // prepares this one with its literals as written. Others run it as usual.
    virtual ExecResult executeAsWritten(std::string_view text) { return execute(text); }

    virtual void setCommandTimeout(long seconds) = 0;
    virtual void setIsolationLevel(long level) = 0;
    virtual void setDatabase(const std::string& name) = 0;  // throws ProviderFailure
    virtual std::string database() const = 0;
    virtual std::string sourceName() const = 0;
    // The nesting count of open transactions.
    virtual int transactionCount() const = 0;

    virtual std::vector<TableInfo> tables() = 0;
    virtual std::vector<ColumnInfo> columns(const std::string& table) = 0;

    // Writes of updatable recordsets; they throw ProviderFailure.
    // insertRow gives the new row's identity when the table has one.
    virtual std::optional<int64_t> insertRow(const std::string& table,
                                             const std::vector<ColumnValue>& values) = 0;
    // Changes the rows matching every key value (Null matched as null); gives the count.
    virtual long updateRow(const std::string& table, const std::vector<ColumnValue>& values,
                           const std::vector<ColumnValue>& key) = 0;
    virtual long countRows(const std::string& table, const std::vector<ColumnValue>& key) = 0;

    // Connection::WhenFileChecked: `run` goes through the quiet-time routine
    // (quiet_time.h), its gate the check of the file's pages where the engine
    // checks them (open once they are found whole or could not be read; shut,
    // dropping it, once they are found damaged). It is never dropped because
    // the connection closes. An engine that checks no file runs it at once.
    virtual void whenPagesChecked(std::function<void()> run) { run(); }
};

std::unique_ptr<Provider> makeEmbeddedProvider();
std::unique_ptr<Provider> makeOdbcProvider(ProviderKind kind);

namespace detail {
// Run with each text the ODBC road hands to the driver, just before (tests
// read there what a server would be sent).
extern std::function<void(std::string_view text)> odbcTextSent;
// One result of a batch as a stand-in for the driver gives it (tests): a
// count of rows changed, or rows, given by the first one's first value (none:
// NULL, or no row).
struct OdbcResult {
    bool rows = false;
    std::optional<int64_t> first;
};
// When set, the batch that inserts a row on a server and asks its identity
// gets these results, in order, in place of the driver's: its text goes to
// odbcTextSent and to this, never to the driver (tests).
extern std::function<std::vector<OdbcResult>(std::string_view text)> odbcInsertResults;
}  // namespace detail

}  // namespace ado
