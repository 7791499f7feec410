/*
 * Connection keeps an optional Provider, and a null one means the connection is closed. Open
 * parses the connection text, builds a provider for its kind and opens it, and only then stores
 * it. Every later call first passes requireOpen. Before each statement, sync pushes CommandTimeout
 * and IsolationLevel to the provider, but only when they differ from the values it last applied.
 * Every provider failure goes through raiseFailure, which fills Errors(), counts reports of a
 * replaced file and raises the error. Execute, runQuery and OpenSchema turn provider rowsets into
 * recordsets tied to this connection.
 */
#include "platform/db/connection.h"

#include <algorithm>

#include "platform/db/connection_text.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/messages.h"
#include "platform/db/provider.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"

namespace ado {

Connection::Connection() = default;
Connection::~Connection() = default;

// Assignment is routed through switchDatabase, so an open provider really switches; the value then
// held is what the provider reports back.
Connection::DefaultDatabaseProperty& Connection::DefaultDatabaseProperty::operator=(const std::string& name) {
    owner_->switchDatabase(name);
    return *this;
}

void Connection::switchDatabase(const std::string& name) {
    if (!provider_) {
        // Before the open it only names the database to open.
        DefaultDatabase.value_ = name;
        return;
    }
    // Cleared first so that Errors() holds only this switch's failure.
    errors_.Clear();
    try {
        provider_->setDatabase(name);
    } catch (const ProviderFailure& f) {
        raiseFailure(f.number, f.errors);
    }
    // The name is read back from the provider rather than kept as given. A failed switch never
    // reaches here, so the old value stays.
    DefaultDatabase.value_ = provider_->database();
}

// The description and source come from the first provider error; with no errors they come from the
// layer's text for the number and kSourceAdo. The errors are moved into errors_ before raising, so
// a handler finds them in Errors().
void Connection::raiseFailure(int32_t number, std::vector<Error> errors) {
    std::string description = errors.empty() ? adoDescription(number) : errors.front().Description;
    std::string source = errors.empty() ? kSourceAdo : errors.front().Source;
    // One failure adds one to the count, however many of its errors report the replacement.
    if (std::any_of(errors.begin(), errors.end(), tellsFileReplaced)) ++fileReplacements_;
    errors_.assign(std::move(errors));
    vbrt::raise(number, description, source);
}

void Connection::Open(const std::string& connectionString, const std::string& userId,
                      const std::string& password, long) {
    // A second open raises 3705 before Errors() is cleared, so the first open's errors survive.
    if (provider_) raiseAdo(err::ObjectOpen);
    errors_.Clear();
    // An empty argument falls back to the ConnectionString property.
    ConnectionText text(connectionString.empty() ? ConnectionString : connectionString);
    // A DefaultDatabase set before the open fills in only when the text names no database; the
    // text's own database wins.
    if (!DefaultDatabase.value_.empty() && text.database().empty()) text.set("Database", DefaultDatabase.value_);
    std::unique_ptr<Provider> p;
    switch (text.kind()) {
    case ProviderKind::Embedded: p = makeEmbeddedProvider(); break;
    case ProviderKind::SqlServer:
    case ProviderKind::Oracle:
    case ProviderKind::Odbc: p = makeOdbcProvider(text.kind()); break;
    case ProviderKind::Unknown: raiseAdo(err::ProviderNotFound);
    }
    try {
        // The provider stays in a local until its open succeeds. A failed open therefore leaves
        // provider_ null, and State() reads closed.
        p->open(text, userId, password, CommandTimeout);
    } catch (const ProviderFailure& f) {
        raiseFailure(f.number, f.errors);
    }
    provider_ = std::move(p);
    // As the providers do by default, the text read back keeps no password.
    ConnectionString = text.textWithoutPassword();
    DefaultDatabase.value_ = provider_->database();
    // The open already received CommandTimeout. -2 is none of the isolation values, so the sync
    // below always pushes IsolationLevel once.
    appliedTimeout_ = CommandTimeout;
    appliedIsolation_ = -2;
    sync();
}

void Connection::Close() {
    // Closing a closed connection raises 3704. ConnectionString and DefaultDatabase keep their
    // values for a later Open.
    if (!provider_) raiseAdo(err::ObjectClosed);
    provider_->close();
    provider_.reset();
}

long Connection::State() const { return provider_ ? adStateOpen : adStateClosed; }

void Connection::WhenFileChecked(std::function<void()> run) {
    requireOpen();
    provider_->whenPagesChecked(std::move(run));
}

void Connection::requireOpen() {
    if (!provider_) raiseAdo(err::ConnectionInvalid);
}

Provider& Connection::provider() {
    requireOpen();
    return *provider_;
}

// Example: CommandTimeout goes from 30 to 60 between statements; the next statement calls
// setCommandTimeout(60) once, and later ones skip it.
void Connection::sync() {
    if (CommandTimeout != appliedTimeout_) {
        provider_->setCommandTimeout(CommandTimeout);
        appliedTimeout_ = CommandTimeout;
    }
    if (IsolationLevel != appliedIsolation_) {
        provider_->setIsolationLevel(IsolationLevel);
        appliedIsolation_ = IsolationLevel;
    }
}

// Unlike Execute, this calls no execute observer and gives no affected count. A statement that
// returns no rows leaves *returnedRows false and yields an empty RowSet.
RowSet Connection::runQuery(const std::string& source, bool* returnedRows, bool literalsAsWritten) {
    requireOpen();
    errors_.Clear();
    sync();
    ExecResult r = literalsAsWritten ? provider_->executeAsWritten(source) : provider_->execute(source);
    if (r.errorNumber) raiseFailure(r.errorNumber, std::move(r.errors));
    // Without an error number, the provider's messages are still kept in Errors() as warnings.
    if (!r.errors.empty()) errors_.assign(std::move(r.errors));
    *returnedRows = r.rowset.has_value();
    return r.rowset ? std::move(*r.rowset) : RowSet{};
}

RecordsetPtr Connection::Execute(const std::string& text, long* recordsAffected, long) {
    requireOpen();
    if (const auto& observer = executeObserver()) observer(text);
    errors_.Clear();
    sync();
    ExecResult r = provider_->execute(text);
    // The count is stored before any raise, so the caller sees it even on failure. A row-returning
    // statement that reports 0 gives -1; an UPDATE touching no rows gives 0.
    if (recordsAffected) *recordsAffected = r.rowset && r.recordsAffected == 0 ? -1 : r.recordsAffected;
    if (r.errorNumber) raiseFailure(r.errorNumber, std::move(r.errors));
    if (!r.errors.empty()) errors_.assign(std::move(r.errors));
    // Statements without rows get a closed recordset from create().
    if (!r.rowset) return Recordset::create();
    return Recordset::fromRows(shared_from_this(), std::move(*r.rowset));
}

// Going through Execute gives the observer, sync and error handling; the nesting level is read
// only after the statement succeeds.
long Connection::BeginTrans() {
    Execute("BEGIN TRANSACTION");
    return provider_->transactionCount();
}

void Connection::CommitTrans() { Execute("COMMIT TRANSACTION"); }
void Connection::RollbackTrans() { Execute("ROLLBACK TRANSACTION"); }

namespace {

// True means the row passes. A missing, Empty or Null restriction matches anything; otherwise
// trimmed texts are compared without regard to case, so {Empty, "dbo ", "clientes"} selects table
// CLIENTES.
bool restricted(const std::vector<vbrt::Variant>& r, size_t i, const std::string& value) {
    if (i >= r.size() || r[i].isEmpty() || r[i].isNull()) return true;
    return vbrt::equalsText(vbrt::trim(vbrt::cstr(r[i])), vbrt::trim(value));
}

Column textColumn(const char* name, long size = 128) { return Column{name, adVarWChar, size, "", false}; }

}  // namespace

RecordsetPtr Connection::OpenSchema(long schema, const std::vector<vbrt::Variant>& restrictions) {
    requireOpen();
    errors_.Clear();
    // Every row carries the current database as catalog and "dbo" as schema.
    const std::string catalog = provider_->database();
    RowSet rs;
    try {
        if (schema == adSchemaTables) {
            rs.columns = {textColumn("TABLE_CATALOG"), textColumn("TABLE_SCHEMA"), textColumn("TABLE_NAME"),
                          textColumn("TABLE_TYPE", 32), textColumn("DESCRIPTION", 255)};
            // Catalog and schema are checked once; a mismatch gives the columns with no rows.
            if (restricted(restrictions, 0, catalog) && restricted(restrictions, 1, "dbo")) {
                for (const auto& t : provider_->tables())
                    if (restricted(restrictions, 2, t.name) && restricted(restrictions, 3, t.type))
                        rs.rows.push_back({vbrt::Variant(catalog), vbrt::Variant(std::string("dbo")),
                                           vbrt::Variant(t.name), vbrt::Variant(t.type), vbrt::Variant::null()});
            }
        } else if (schema == adSchemaColumns) {
            rs.columns = {textColumn("TABLE_CATALOG"), textColumn("TABLE_SCHEMA"), textColumn("TABLE_NAME"),
                          textColumn("COLUMN_NAME"), Column{"ORDINAL_POSITION", adInteger, 4, "", false},
                          Column{"IS_NULLABLE", adBoolean, 2, "", false},
                          Column{"DATA_TYPE", adSmallInt, 2, "", false},
                          Column{"CHARACTER_MAXIMUM_LENGTH", adInteger, 4, "", false}};
            if (restricted(restrictions, 0, catalog) && restricted(restrictions, 1, "dbo")) {
                for (const auto& t : provider_->tables()) {
                    if (!restricted(restrictions, 2, t.name)) continue;
                    // In this schema the fourth restriction filters column names, whereas for
                    // tables it filters the table type.
                    for (const auto& c : provider_->columns(t.name)) {
                        if (!restricted(restrictions, 3, c.name)) continue;
                        rs.rows.push_back({vbrt::Variant(catalog), vbrt::Variant(std::string("dbo")),
                                           vbrt::Variant(t.name), vbrt::Variant(c.name),
                                           vbrt::Variant(static_cast<int32_t>(c.ordinal)),
                                           vbrt::Variant(c.nullable),
                                           vbrt::Variant(static_cast<int16_t>(c.type)),
                                           vbrt::Variant(static_cast<int32_t>(c.definedSize))});
                    }
                }
            }
        } else {
            raiseAdo(err::NotSupported);
        }
    } catch (const ProviderFailure& f) {
        // The schema could not be read (another program's lock held past the time-out, among others).
        raiseFailure(f.number, f.errors);
    }
    // fromRows calls shared_from_this, so the connection must be owned by a shared_ptr, as
    // create() makes it.
    auto out = Recordset::fromRows(shared_from_this(), std::move(rs));
    out->CursorType = adOpenStatic;  // schema rows are counted, whatever the cursor location
    return out;
}

}  // namespace ado
