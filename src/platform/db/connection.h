#pragma once
// The connection to the business database, with the members and numbers the
// system's data-access code expects of it. The engine is chosen from the
// connection text: the embedded engine for the server "(embedded)", SQL Server
// over ODBC otherwise, Oracle over ODBC for an Oracle provider, and a plain
// ODBC text handed to the driver manager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/ado_constants.h"
#include "platform/db/provider_errors.h"
#include "platform/runtime/variant.h"

namespace ado {

class Provider;
struct RowSet;
class Recordset;
class Connection;
using RecordsetPtr = std::shared_ptr<Recordset>;
using ConnectionPtr = std::shared_ptr<Connection>;

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The database the connection works in; assigning it switches database.
    class DefaultDatabaseProperty {
    public:
        DefaultDatabaseProperty& operator=(const std::string& name);
        operator std::string() const { return value_; }
        const std::string& str() const { return value_; }

    private:
        friend class Connection;
        explicit DefaultDatabaseProperty(Connection* owner) : owner_(owner) {}
        Connection* owner_;
        std::string value_;
    };

    static ConnectionPtr create() { return ConnectionPtr(new Connection()); }
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // After the open, the text read back holds no password.
    std::string ConnectionString;
    long CommandTimeout = 30;            // seconds; 0 waits without limit
    long CursorLocation = adUseServer;
    DefaultDatabaseProperty DefaultDatabase{this};
    long IsolationLevel = adXactReadCommitted;

    // Opening an open connection raises 3705; a failure fills Errors() and raises
    // the provider's error (E_FAIL with native 4060 for a missing database).
    void Open(const std::string& connectionString = "", const std::string& userId = "",
              const std::string& password = "", long options = -1);
    void Close();  // 3704 when closed
    long State() const;

    // Runs a statement or a batch. Statement-level errors do not stop the batch;
    // every error is left in Errors() and the first one's class is raised at the end.
    // Gives an open recordset for row-returning text, a closed one otherwise.
    RecordsetPtr Execute(const std::string& text, long* recordsAffected = nullptr, long options = -1);

    long BeginTrans();  // gives the nesting level
    void CommitTrans();
    void RollbackTrans();

    ado::Errors& Errors() { return errors_; }

    // How many of this connection's failures, over all its opens, told that
    // the file of its database was replaced under the program while it had
    // it open (a copy restored in its place). What it committed before such
    // a failure is not in the file that stands under the name, whatever it
    // is opened on again: work of several transactions notes the count when
    // it commits its first and sends nothing more once the count has grown.
    long FileReplacements() const { return fileReplacements_; }

    // Runs `run`, work the program does on its own (the access-log row),
    // once the database's file may be written and no operation of the
    // program is under way. On the embedded engine it goes through the
    // quiet-time routine (quiet_time.h): at once when both hold now; else
    // held, and run later on the program's own thread as an event of its
    // own. The file may be written once its pages were found whole, or once
    // a check could not read them (each write then checks the file again
    // first); a file found damaged drops what was held for it. A connection
    // that closes drops nothing of it: what is still held at the program's
    // end runs there (runHeldNow), once the verdict is in. On a server, where
    // no file is checked, it runs at once.
    void WhenFileChecked(std::function<void()> run);

    // adSchemaTables (restrictions: catalog, schema, table, type) and
    // adSchemaColumns (catalog, schema, table, column); others raise 3251.
    RecordsetPtr OpenSchema(long schema, const std::vector<vbrt::Variant>& restrictions = {});

    // For the recordset class.
    Provider& provider();
    RowSet runQuery(const std::string& source, bool* returnedRows, bool literalsAsWritten = false);
    [[noreturn]] void raiseFailure(int32_t number, std::vector<Error> errors);

private:
    Connection();
    void requireOpen();
    void sync();
    void switchDatabase(const std::string& name);

    std::unique_ptr<Provider> provider_;
    ado::Errors errors_;
    long fileReplacements_ = 0;
    long appliedTimeout_ = -2;
    long appliedIsolation_ = -2;
};

}  // namespace ado
