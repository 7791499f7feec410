// SQL Server and Oracle sites, and any ODBC data source, through the ODBC
// driver manager. The texts run unchanged; what the server reports is read
// from every result of a batch so that no statement's error is lost.
#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/db/field_types.h"
#include "platform/db/provider.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"

namespace ado {
namespace {

// The source name on every Error built in this file, also returned by sourceName().
constexpr const char* kSource = "ODBC";

// SQL_NO_DATA is not success here. Callers that accept it test for it themselves.
bool ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The class of a failure as the providers report it, from the SQL state.
int32_t numberForState(const std::string& state, int32_t native) {
    // Native codes are checked before states. Any state of class "23" is an integrity violation,
    // "42S02" means no table, and the timeout states mean Timeout.
    if (native == 2627 || native == 547 || native == 515 || state.rfind("23", 0) == 0)
        return err::IntegrityViolation;
    if (state == "42S02" || native == 208) return err::NoTable;
    if (state == "HYT00" || state == "HYT01") return err::Timeout;
    // "42000" or "22003" gives ErrorsInCommand, while "S0002" gives NoTable. Unlisted states such
    // as "08S01" fall through to Fail.
    if (state.rfind("42", 0) == 0 || state.rfind("37", 0) == 0 || state.rfind("22", 0) == 0 ||
        state.rfind("25", 0) == 0 || state == "S0002" || state == "S0022")
        return state == "S0002" ? err::NoTable : err::ErrorsInCommand;
    return err::Fail;
}

// "[unixODBC][Driver][Server]text" -> "text"
std::string withoutPrefixes(std::string text) {
    // Strips bracketed tags one after another. A '[' with no ']' stops the stripping and keeps the
    // rest.
    while (!text.empty() && text.front() == '[') {
        size_t close = text.find(']');
        if (close == std::string::npos) break;
        text.erase(0, close + 1);
    }
    return text;
}

std::string upperTrim(std::string_view s) { return vbrt::ucase(vbrt::trim(s)); }

// The driver's type name is tried first, lowercased, through typeFromDeclared, so "nvarchar" wins
// over the SQL code. Names it does not know fall back to the SQL type code, and anything else
// becomes adVarChar.
long adoTypeOf(SQLSMALLINT sqlType, const std::string& typeName) {
    std::string tn = vbrt::lcase(typeName);
    if (tn == "money" || tn == "smallmoney") return adCurrency;
    if (auto t = typeFromDeclared(tn); t && !tn.empty()) return t->type;
    switch (sqlType) {
    case SQL_CHAR: return adChar;
    case SQL_VARCHAR: return adVarChar;
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_WCHAR: return adWChar;
    case SQL_WVARCHAR: return adVarWChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_INTEGER: return adInteger;
    case SQL_SMALLINT: return adSmallInt;
    case SQL_TINYINT: return adUnsignedTinyInt;
    case SQL_BIGINT: return adBigInt;
    case SQL_BIT: return adBoolean;
    case SQL_FLOAT:
    case SQL_DOUBLE: return adDouble;
    case SQL_REAL: return adSingle;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return adNumeric;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
    case SQL_DATE: return adDBTimeStamp;
    default: return adVarChar;
    }
}

// Numeric and date types get the same fixed sizes as typeFromDeclared. Other types take the
// driver's column size, capped at 0x7fffffff so that it fits in a long.
long sizeOf(long adoType, SQLULEN columnSize) {
    switch (adoType) {
    case adInteger: case adSingle: return 4;
    case adSmallInt: case adBoolean: return 2;
    case adUnsignedTinyInt: return 1;
    case adBigInt: case adDouble: case adCurrency: return 8;
    case adNumeric: return 19;
    case adDBTimeStamp: return 16;
    default: return columnSize > 0x7fffffff ? 0x7fffffff : static_cast<long>(columnSize);
    }
}

// One connection through the ODBC driver manager. The environment handle is made once and kept,
// each open makes a connection handle, and each call takes its own statement handle through Stmt.
// tranCount_ tracks transaction depth: for Oracle it is the only record, because transaction texts
// are turned into driver calls.
class OdbcProvider final : public Provider {
public:
    explicit OdbcProvider(ProviderKind kind) : kind_(kind) {}
    // close() runs first, because it may need the connection to roll back; the environment goes
    // last.
    ~OdbcProvider() override {
        close();
        if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }

    // The password in effect, the explicit one or else the connection text's, is kept in secret_
    // so diagnostics can hide it. open() has no check for an open connection.
    void open(const ConnectionText& text, const std::string& user, const std::string& password,
              long commandTimeout) override {
        timeout_ = commandTimeout;
        secret_ = password.empty() ? text.password() : password;
        std::string odbcText = buildText(text, user, password);
        if (!env_) {
            SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
            SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        }
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        // A login timeout is set only for a positive command timeout; otherwise the driver's own
        // applies.
        if (timeout_ > 0)
            SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                              reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout_)), 0);
        SQLCHAR out[1024];
        SQLSMALLINT outLen = 0;
        SQLRETURN rc = SQLDriverConnect(dbc_, nullptr,
                                        reinterpret_cast<SQLCHAR*>(const_cast<char*>(odbcText.c_str())),
                                        SQL_NTS, out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
        // The text held the password: it leaves memory now.
        std::fill(odbcText.begin(), odbcText.end(), '\0');
        // On failure all records, warnings included, are kept. The handle is freed and set to null
        // so that close() and the destructor skip it.
        if (!ok(rc)) {
            std::vector<Error> errors = diagnostics(SQL_HANDLE_DBC, dbc_, true);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
            dbc_ = nullptr;
            if (errors.empty()) errors.push_back({err::Fail, "The connection could not be opened.", kSource, "08001", 0});
            throw ProviderFailure(err::Fail, std::move(errors));
        }
        // The result is discarded, so open() succeeds even if the setting is refused.
        if (kind_ == ProviderKind::SqlServer) {
            // The system writes day-first date texts.
            ExecResult r = execute("SET DATEFORMAT dmy");
            (void)r;
        }
        // database_ is empty when the driver cannot report a catalog.
        database_ = currentCatalog();
    }

    // An Oracle transaction still open is rolled back explicitly before the disconnect.
    void close() override {
        if (!dbc_) return;
        if (kind_ == ProviderKind::Oracle && tranCount_ > 0) SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = nullptr;
        tranCount_ = 0;
    }

    // Oracle transaction texts are handled without sending them. Anything else goes out once on a
    // fresh statement handle, and every result of the batch is then walked so that each
    // statement's diagnostics are collected. Only the first row set is kept. Row counts add up
    // over positive counts, so updates of 3 and 2 rows give 5, and unknown counts of -1 are
    // skipped.
    ExecResult execute(std::string_view text) override {
        ExecResult r;
        if (handleTransactionText(text, r)) return r;
        Stmt st(dbc_);
        applyTimeout(st.h);
        std::string sql(text);
        SQLRETURN rc = send(st.h, sql);
        // The guard stops the walk after 100000 results.
        for (int guard = 0; guard < 100000; ++guard) {
            collect(r, st.h, rc);
            // After an invalid handle or a need-data return, no further results can be read.
            if (rc == SQL_INVALID_HANDLE || rc == SQL_NEED_DATA) break;
            if (ok(rc)) {
                SQLSMALLINT cols = 0;
                SQLNumResultCols(st.h, &cols);
                if (cols > 0) {
                    if (!r.rowset) r.rowset = fetchAll(st.h, cols, r);
                } else {
                    SQLLEN n = 0;
                    if (ok(SQLRowCount(st.h, &n)) && n > 0) r.recordsAffected += static_cast<long>(n);
                }
            }
            rc = SQLMoreResults(st.h);
            if (rc == SQL_NO_DATA) break;
        }
        // A text that failed leaves the tracked depth unchanged.
        trackTransactionText(text, r);
        return r;
    }

    void setCommandTimeout(long seconds) override { timeout_ = seconds; }

    // Any level other than the three named becomes read committed.
    void setIsolationLevel(long level) override {
        if (!dbc_) return;
        SQLULEN iso = level == adXactReadUncommitted ? SQL_TXN_READ_UNCOMMITTED
                      : level == adXactRepeatableRead ? SQL_TXN_REPEATABLE_READ
                      : level == adXactSerializable   ? SQL_TXN_SERIALIZABLE
                                                      : SQL_TXN_READ_COMMITTED;
        // A driver that cannot change it keeps its own; the read-only texts carry their hints.
        SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(iso), 0);
    }

    // When the driver refuses and gives diagnostics, the first record's number is thrown. When it
    // refuses with none, the method goes on. database_ then takes the driver's catalog, or the
    // requested name if the driver reports none.
    void setDatabase(const std::string& name) override {
        std::string n = vbrt::trim(name);
        SQLRETURN rc = SQLSetConnectAttr(dbc_, SQL_ATTR_CURRENT_CATALOG,
                                         reinterpret_cast<SQLPOINTER>(n.data()), static_cast<SQLINTEGER>(n.size()));
        if (!ok(rc)) {
            auto errors = diagnostics(SQL_HANDLE_DBC, dbc_, true);
            if (!errors.empty()) throw ProviderFailure(errors.front().Number, std::move(errors));
        }
        std::string now = currentCatalog();
        database_ = now.empty() ? n : now;
    }

    std::string database() const override { return database_; }
    std::string sourceName() const override { return kSource; }
    // Kinds other than SqlServer, and a closed connection, answer from tranCount_. The query goes
    // through execute, which is not const, hence the const_cast. A failed or empty answer also
    // falls back to the counter.
    int transactionCount() const override {
        if (kind_ != ProviderKind::SqlServer || !dbc_) return tranCount_;
        // The server counts the batches' own transaction statements too.
        ExecResult r = const_cast<OdbcProvider*>(this)->execute("SELECT @@TRANCOUNT");
        if (r.errorNumber || !r.rowset || r.rowset->rows.empty()) return tranCount_;
        return static_cast<int>(vbrt::cdbl(r.rowset->rows[0][0]));
    }

    std::vector<TableInfo> tables() override {
        std::vector<TableInfo> out;
        Stmt st(dbc_);
        SQLCHAR types[] = "TABLE,VIEW";
        if (!ok(SQLTables(st.h, nullptr, 0, nullptr, 0, nullptr, 0, types, SQL_NTS))) return out;
        while (ok(SQLFetch(st.h))) {
            // In the SQLTables result, column 3 is the table name and column 4 its type. Every
            // type other than "VIEW" is reported as "TABLE".
            std::string type = upperTrim(textOf(st.h, 4));
            out.push_back({textOf(st.h, 3), type == "VIEW" ? "VIEW" : "TABLE"});
        }
        return out;
    }

    std::vector<ColumnInfo> columns(const std::string& table) override {
        std::vector<ColumnInfo> out;
        {
            // The scope frees this statement before the key query takes its own.
            Stmt st(dbc_);
            std::string t = table;
            if (!ok(SQLColumns(st.h, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(t.data()), SQL_NTS,
                               nullptr, 0)))
                return out;
            int ordinal = 0;
            while (ok(SQLFetch(st.h))) {
                ColumnInfo c;
                // In the SQLColumns result, column 4 is the name, 5 the SQL type, 6 the type name,
                // 7 the size and 11 the nullability. A nullability other than "0", unknown
                // included, counts as nullable.
                c.name = textOf(st.h, 4);
                SQLSMALLINT dataType = static_cast<SQLSMALLINT>(std::atoi(textOf(st.h, 5).c_str()));
                c.type = adoTypeOf(dataType, textOf(st.h, 6));
                c.definedSize = sizeOf(c.type, static_cast<SQLULEN>(std::atol(textOf(st.h, 7).c_str())));
                c.nullable = textOf(st.h, 11) != "0";
                // Ordinals follow the order in which the driver returns the rows, starting at 1.
                c.ordinal = ++ordinal;
                out.push_back(std::move(c));
            }
        }
        Stmt st(dbc_);
        std::string t = table;
        if (ok(SQLPrimaryKeys(st.h, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(t.data()), SQL_NTS))) {
            while (ok(SQLFetch(st.h))) {
                // In the SQLPrimaryKeys result, column 4 is the column name and 5 its key
                // sequence. A sequence of zero or one that cannot be read becomes 1. Names are
                // matched with vbrt::equalsText.
                std::string name = textOf(st.h, 4);
                int seq = std::atoi(textOf(st.h, 5).c_str());
                for (auto& c : out)
                    if (vbrt::equalsText(c.name, name)) c.keyPosition = seq > 0 ? seq : 1;
            }
        }
        return out;
    }

    // On SQL Server the new row's identity is read in the insert's own batch,
    // with SCOPE_IDENTITY(): the identity made by this insert, never one a
    // trigger of the table made in another table (as @@IDENTITY would give).
    // OUTPUT without INTO is refused on a table with triggers.
    std::optional<int64_t> insertRow(const std::string& table, const std::vector<ColumnValue>& values) override {
        // Names are quoted and each value gets one '?'. For the SqlServer kind, columns a and b
        // give INSERT INTO [t] ([a],[b]) VALUES (?,?). With no values, the table's defaults fill
        // the row.
        std::string sql = "INSERT INTO " + quote(table);
        if (values.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (const auto& v : values) {
                names += (names.empty() ? "" : ",") + quote(v.name);
                marks += marks.empty() ? "?" : ",?";
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        // Other kinds run the insert through write() and report no identity.
        if (kind_ != ProviderKind::SqlServer) {
            write(sql, values, {});
            return std::nullopt;
        }
        sql += ";SELECT CAST(SCOPE_IDENTITY() AS bigint)";
        Params params;
        Stmt st(dbc_);
        applyTimeout(st.h);
        SQLUSMALLINT i = 1;
        for (const auto& v : values) bindOne(st.h, params, i++, v);
        // With the test hook set, results come from odbcInsertResults and nothing is sent to the
        // driver. Both sources feed the same loop below.
        Results results = detail::odbcInsertResults ? standInResults(sql) : driverResults(st.h);
        SQLRETURN rc = detail::odbcInsertResults ? results.next() : send(st.h, sql);
        // SQL_NO_DATA is not a failure here. Any other unsuccessful return throws the statement's
        // diagnostics.
        if (!ok(rc) && rc != SQL_NO_DATA) throw failure(st.h);
        // The insert's count (and those of a trigger's statements) come first;
        // the batch's last result is the identity.
        std::optional<int64_t> id;
        for (int guard = 0; guard < 100000; ++guard) {
            if (ok(rc) && results.rows()) id = results.first();
            rc = results.next();
            if (rc == SQL_NO_DATA) break;
            if (rc == SQL_ERROR) throw failure(st.h);
        }
        return id;
    }

    // The results of a batch sent, one after another, as the driver gives
    // them (or a test's stand-in for it).
    struct Results {
        std::function<bool()> rows;                     // the one at hand is a set of rows
        std::function<std::optional<int64_t>()> first;  // its first row's first value, unless NULL
        std::function<SQLRETURN()> next;                // on to the next one (SQL_NO_DATA: none)
    };

    // The three lambdas capture the statement handle by value. first() fetches one row and reads
    // column 1 as a signed 64-bit number.
    static Results driverResults(SQLHSTMT h) {
        return {[h] {
                    SQLSMALLINT cols = 0;
                    return ok(SQLNumResultCols(h, &cols)) && cols > 0;
                },
                [h]() -> std::optional<int64_t> {
                    SQLBIGINT v = 0;
                    SQLLEN ind = 0;
                    if (ok(SQLFetch(h)) && ok(SQLGetData(h, 1, SQL_C_SBIGINT, &v, sizeof v, &ind)) &&
                        ind != SQL_NULL_DATA)
                        return static_cast<int64_t>(v);
                    return std::nullopt;
                },
                [h] { return SQLMoreResults(h); }};
    }

    // The stand-in's results for `sql`; the first next() gives the first.
    static Results standInResults(const std::string& sql) {
        if (detail::odbcTextSent) detail::odbcTextSent(sql);
        // The three lambdas share the results and a position. The position is 1-based and is 0
        // until the first next(), so rows() is false before the first next() and past the end.
        auto given = std::make_shared<std::vector<detail::OdbcResult>>(detail::odbcInsertResults(sql));
        auto at = std::make_shared<size_t>(0);
        return {[given, at] { return *at > 0 && *at <= given->size() && (*given)[*at - 1].rows; },
                [given, at] { return (*given)[*at - 1].first; },
                [given, at]() -> SQLRETURN { return ++*at <= given->size() ? SQL_SUCCESS : SQL_NO_DATA; }};
    }

    long updateRow(const std::string& table, const std::vector<ColumnValue>& values,
                   const std::vector<ColumnValue>& key) override {
        // Values are bound before the key parts that are not null, so the placeholders in SET ...
        // WHERE line up with the binding order.
        std::string sql = "UPDATE " + quote(table) + " SET ";
        for (size_t i = 0; i < values.size(); ++i) sql += (i ? "," : "") + quote(values[i].name) + "=?";
        sql += whereOf(key);
        return write(sql, values, key);
    }

    // Only the key parts that are not null are bound, numbered from 1. The count is read back as
    // text and turned into a number with atol.
    long countRows(const std::string& table, const std::vector<ColumnValue>& key) override {
        Params params;
        std::string sql = "SELECT COUNT(*) FROM " + quote(table) + whereOf(key);
        Stmt st(dbc_);
        bindKey(st.h, params, key, 1);
        SQLRETURN rc = send(st.h, sql);
        if (!ok(rc) || !ok(SQLFetch(st.h))) throw failure(st.h);
        return std::atol(textOf(st.h, 1).c_str());
    }

private:
    struct Stmt {
        SQLHSTMT h = SQL_NULL_HSTMT;
        // Each call gets its own statement handle. It is freed when the Stmt leaves scope,
        // including when a failure is thrown.
        explicit Stmt(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h); }
        ~Stmt() {
            if (h) SQLFreeHandle(SQL_HANDLE_STMT, h);
        }
    };

    // Buffers of bound parameters; they live until the statement has run.
    struct Params {
        std::vector<std::string> texts;
        std::vector<SQL_TIMESTAMP_STRUCT> stamps;
        std::vector<double> doubles;
        std::vector<SQLBIGINT> ints;
        std::vector<SQLLEN> lengths;
        // Bound parameters point into these vectors. Reserving 256 entries keeps those addresses
        // fixed while each vector holds at most 256 entries, because push_back then does not
        // reallocate.
        Params() {
            texts.reserve(256);
            stamps.reserve(256);
            doubles.reserve(256);
            ints.reserve(256);
            lengths.reserve(256);
        }
    };

    // An explicit user or password overrides the one in the connection text. The SqlServer and
    // Oracle kinds build a fresh text from the server, database and credentials, with the driver
    // name read from the environment or a default. Every other kind passes the connection text's
    // items through, except the provider, and appends any explicit credentials at the end in place
    // of the text's own.
    std::string buildText(const ConnectionText& text, const std::string& user, const std::string& password) const {
        std::string uid = user.empty() ? text.user() : user;
        std::string pwd = password.empty() ? text.password() : password;
        std::string out;
        if (kind_ == ProviderKind::SqlServer) {
            std::string driver = vbrt::environText("RIVE_SQLSERVER_ODBC_DRIVER");
            if (driver.empty()) driver = "FreeTDS";
            std::string server = vbrt::trim(text.server());
            std::string port;
            size_t comma = server.find(',');
            // "srv, 4000" splits into SERVER "srv" and PORT "4000", both trimmed.
            if (comma != std::string::npos) {
                port = vbrt::trim(server.substr(comma + 1));
                server = vbrt::trim(server.substr(0, comma));
            }
            out = odbcItem("DRIVER", driver) + odbcItem("SERVER", server);
            if (!port.empty()) out += odbcItem("PORT", port);
            if (!vbrt::trim(text.database()).empty()) out += odbcItem("DATABASE", vbrt::trim(text.database()));
            out += odbcItem("UID", uid) + odbcItem("PWD", pwd);
            // FreeTDS: texts travel as UTF-8, with a protocol that knows current servers.
            out += "ClientCharset=UTF-8;";
            std::string tds = vbrt::environText("RIVE_TDS_VERSION");
            // The protocol version comes from the environment, or "7.4" when that is not set.
            out += odbcItem("TDS_Version", tds.empty() ? "7.4" : tds);
        } else if (kind_ == ProviderKind::Oracle) {
            std::string driver = vbrt::environText("RIVE_ORACLE_ODBC_DRIVER");
            if (driver.empty()) driver = "Oracle";
            out = odbcItem("DRIVER", driver) + odbcItem("DBQ", vbrt::trim(text.server())) +
                  odbcItem("UID", uid) + odbcItem("PWD", pwd);
        } else {
            for (const auto& [k, v] : text.items()) {
                if (vbrt::equalsText(k, "provider")) continue;
                if (isPasswordKey(k) && !password.empty()) continue;
                if ((vbrt::equalsText(k, "uid") || vbrt::equalsText(k, "user id")) && !user.empty()) continue;
                out += odbcItem(k, v);
            }
            if (!user.empty()) out += odbcItem("UID", user);
            if (!password.empty()) out += odbcItem("PWD", password);
        }
        return out;
    }

    // The length passed is one less than the buffer, so the zeroed last byte always ends the text.
    // A failed call gives an empty name.
    std::string currentCatalog() const {
        char buf[256] = {0};
        SQLINTEGER len = 0;
        if (ok(SQLGetConnectAttr(dbc_, SQL_ATTR_CURRENT_CATALOG, buf, sizeof buf - 1, &len))) return buf;
        return {};
    }

    // The SqlServer kind quotes with brackets and other kinds with double quotes. The closing
    // character is doubled inside the name, so a]b becomes [a]]b].
    std::string quote(std::string_view name) const {
        const char open = kind_ == ProviderKind::SqlServer ? '[' : '"';
        const char close = kind_ == ProviderKind::SqlServer ? ']' : '"';
        std::string out(1, open);
        for (char c : name) {
            if (c == close) out += close;
            out += c;
        }
        return out + close;
    }

    // Null or Empty key parts are compared with IS NULL and take no placeholder; bindKey skips the
    // same parts, so the counts agree. A key of id = 5 and a Null parent gives " WHERE [id]=? AND
    // [parent] IS NULL".
    std::string whereOf(const std::vector<ColumnValue>& key) const {
        std::string sql;
        for (size_t i = 0; i < key.size(); ++i) {
            bool null = key[i].value.isNull() || key[i].value.isEmpty();
            sql += (i ? " AND " : " WHERE ") + quote(key[i].name) + (null ? " IS NULL" : "=?");
        }
        return sql;
    }

    // Every occurrence of the password in a diagnostic text becomes "****".
    std::string scrub(std::string text) const {
        if (secret_.empty()) return text;
        for (size_t p; (p = text.find(secret_)) != std::string::npos;) text.replace(p, secret_.size(), "****");
        return text;
    }

    // Reads records 1, 2, 3 and so on until SQLGetDiagRec stops succeeding. With all false,
    // warnings of state class "01" are dropped, except native 3621. Each record's message is
    // stripped of its bracketed tags and of the password.
    std::vector<Error> diagnostics(SQLSMALLINT type, SQLHANDLE h, bool all) const {
        std::vector<Error> out;
        for (SQLSMALLINT i = 1;; ++i) {
            SQLCHAR state[6] = {0};
            SQLINTEGER native = 0;
            SQLCHAR msg[2048] = {0};
            SQLSMALLINT len = 0;
            if (!ok(SQLGetDiagRec(type, h, i, state, &native, msg, sizeof msg, &len))) break;
            std::string s(reinterpret_cast<char*>(state));
            if (!all && s.rfind("01", 0) == 0 && native != 3621) continue;
            out.push_back({numberForState(s, native), scrub(withoutPrefixes(reinterpret_cast<char*>(msg))), kSource,
                           s, native});
        }
        return out;
    }

    // Only an error or a success with info leaves records to read. The first record that is not
    // 3621 sets the result's errorNumber. An error with no usable record still sets Fail.
    void collect(ExecResult& r, SQLHSTMT h, SQLRETURN rc) {
        if (rc != SQL_ERROR && rc != SQL_SUCCESS_WITH_INFO) return;
        auto recs = diagnostics(SQL_HANDLE_STMT, h, rc == SQL_ERROR);
        for (auto& e : recs) {
            if (r.errorNumber == 0 && e.NativeError != 3621) r.errorNumber = e.Number;
            // "The statement has been terminated" belongs to the error before it.
            if (e.NativeError == 3621 && !r.errors.empty()) e.Number = r.errors.back().Number;
            r.errors.push_back(std::move(e));
        }
        if (rc == SQL_ERROR && r.errorNumber == 0) r.errorNumber = err::Fail;
    }

    // The exception carries every record, and its number is the first record's.
    ProviderFailure failure(SQLHSTMT h) const {
        auto errors = diagnostics(SQL_HANDLE_STMT, h, true);
        if (errors.empty()) errors.push_back({err::Fail, "The statement failed.", kSource, "HY000", 0});
        int32_t n = errors.front().Number;
        return ProviderFailure(n, std::move(errors));
    }

    // A timeout of zero or less sets nothing, leaving the driver's default.
    void applyTimeout(SQLHSTMT h) const {
        if (timeout_ > 0)
            SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout_)), 0);
    }

    // SQL_SUCCESS_WITH_INFO means the text was cut short, so the loop reads on. Each full chunk
    // adds 1023 bytes, because the last byte holds the terminator. NULL and an empty value both
    // give "".
    static std::string textOf(SQLHSTMT h, SQLUSMALLINT col) {
        std::string out;
        char buf[1024];
        SQLLEN ind = 0;
        for (;;) {
            SQLRETURN rc = SQLGetData(h, col, SQL_C_CHAR, buf, sizeof buf, &ind);
            if (!ok(rc) || ind == SQL_NULL_DATA) break;
            size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf)) ? sizeof buf - 1
                                                                                         : static_cast<size_t>(ind);
            out.append(buf, got);
            if (rc == SQL_SUCCESS) break;
        }
        return out;
    }

    // The C type to fetch is chosen from the column's ADO type. The nanosecond fraction of a
    // timestamp becomes milliseconds: 123456789 ns gives 123. Integer types are read as 64-bit and
    // then narrowed, other numbers as double. Currency goes through Currency::fromDouble.
    // Everything else is read as text in 4096-byte chunks, and a column whose first read fails
    // gives Null.
    static vbrt::Variant cellOf(SQLHSTMT h, SQLUSMALLINT col, long type) {
        SQLLEN ind = 0;
        if (isDateType(type)) {
            SQL_TIMESTAMP_STRUCT ts{};
            if (!ok(SQLGetData(h, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind)) || ind == SQL_NULL_DATA)
                return vbrt::Variant::null();
            return vbrt::Variant(dateFromParts(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second,
                                               static_cast<int>(ts.fraction / 1000000)));
        }
        if (type == adInteger || type == adSmallInt || type == adUnsignedTinyInt || type == adTinyInt ||
            type == adBigInt || type == adBoolean) {
            SQLBIGINT v = 0;
            if (!ok(SQLGetData(h, col, SQL_C_SBIGINT, &v, sizeof v, &ind)) || ind == SQL_NULL_DATA)
                return vbrt::Variant::null();
            switch (type) {
            case adBoolean: return vbrt::Variant(v != 0);
            case adSmallInt: return vbrt::Variant(static_cast<int16_t>(v));
            case adUnsignedTinyInt:
            case adTinyInt: return vbrt::Variant(static_cast<uint8_t>(v));
            case adInteger: return vbrt::Variant(static_cast<int32_t>(v));
            default: return vbrt::Variant(static_cast<int64_t>(v));
            }
        }
        if (isNumericType(type)) {
            double v = 0;
            if (!ok(SQLGetData(h, col, SQL_C_DOUBLE, &v, sizeof v, &ind)) || ind == SQL_NULL_DATA)
                return vbrt::Variant::null();
            if (type == adSingle) return vbrt::Variant(static_cast<float>(v));
            if (type == adCurrency) return vbrt::Variant(vbrt::Currency::fromDouble(v));
            return vbrt::Variant(v);
        }
        std::string out;
        char buf[4096];
        bool any = false;
        for (;;) {
            SQLRETURN rc = SQLGetData(h, col, SQL_C_CHAR, buf, sizeof buf, &ind);
            if (!ok(rc)) break;
            if (ind == SQL_NULL_DATA) return vbrt::Variant::null();
            any = true;
            size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf)) ? sizeof buf - 1
                                                                                         : static_cast<size_t>(ind);
            out.append(buf, got);
            if (rc == SQL_SUCCESS) break;
        }
        return any ? vbrt::Variant(std::move(out)) : vbrt::Variant::null();
    }

    RowSet fetchAll(SQLHSTMT h, SQLSMALLINT cols, ExecResult& r) {
        RowSet rs;
        for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(cols); ++i) {
            SQLCHAR name[256] = {0};
            SQLSMALLINT nameLen = 0, sqlType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            // The name, SQL type and size come from SQLDescribeCol, the type name and base table
            // from attributes. adoTypeOf and sizeOf turn them into the column's ADO type and size.
            SQLDescribeCol(h, i, name, sizeof name, &nameLen, &sqlType, &size, &digits, &nullable);
            char typeName[128] = {0};
            SQLSMALLINT tnLen = 0;
            SQLColAttribute(h, i, SQL_DESC_TYPE_NAME, typeName, sizeof typeName, &tnLen, nullptr);
            char table[256] = {0};
            SQLSMALLINT tLen = 0;
            SQLColAttribute(h, i, SQL_DESC_BASE_TABLE_NAME, table, sizeof table, &tLen, nullptr);
            Column c;
            c.name = reinterpret_cast<char*>(name);
            c.type = adoTypeOf(sqlType, typeName);
            c.definedSize = sizeOf(c.type, size);
            c.table = table;
            rs.columns.push_back(std::move(c));
        }
        SQLRETURN rc;
        while ((rc = SQLFetch(h)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
            std::vector<vbrt::Variant> row;
            row.reserve(rs.columns.size());
            for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(cols); ++i)
                row.push_back(cellOf(h, i, rs.columns[i - 1].type));
            rs.rows.push_back(std::move(row));
        }
        // A fetch error adds its diagnostics to the result and keeps the rows already read.
        if (rc == SQL_ERROR) collect(r, h, rc);
        return rs;
    }

    // Each call adds one length slot, and a value slot where needed, and binds their addresses.
    // Null and Empty bind as a NULL varchar. Integer types bind as 64-bit, Boolean as 1 or 0 and
    // the others rounded through cdbl. Floating values and currency bind as double.
    void bindOne(SQLHSTMT h, Params& p, SQLUSMALLINT index, const ColumnValue& cv) {
        using T = vbrt::Variant::Type;
        const vbrt::Variant& v = cv.value;
        p.lengths.push_back(0);
        SQLLEN* ind = &p.lengths.back();
        switch (v.type()) {
        case T::Empty:
        case T::Null:
            *ind = SQL_NULL_DATA;
            SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, ind);
            return;
        case T::Boolean:
        case T::Byte:
        case T::Integer:
        case T::Long:
        case T::LongLong:
            p.ints.push_back(v.type() == T::Boolean ? (v.asBool() ? 1 : 0)
                                                    : static_cast<SQLBIGINT>(std::llround(vbrt::cdbl(v))));
            SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.ints.back(), 0, ind);
            return;
        case T::Single:
        case T::Double:
        case T::Currency:
            p.doubles.push_back(vbrt::cdbl(v));
            SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &p.doubles.back(), 0, ind);
            return;
        case T::Date:
        case T::String:
            // A date, or a string for a date column, goes through fitToType into a timestamp with
            // millisecond precision: 678 ms becomes a fraction of 678000000 ns. Text that is no
            // date raises the wrong-value-type error there.
            if (v.type() == T::Date || isDateType(cv.type)) {
                DateParts d = partsOfDate(vbrt::cdate(fitToType(v, adDBTimeStamp)));
                SQL_TIMESTAMP_STRUCT ts{};
                ts.year = static_cast<SQLSMALLINT>(d.y);
                ts.month = static_cast<SQLUSMALLINT>(d.mo);
                ts.day = static_cast<SQLUSMALLINT>(d.d);
                ts.hour = static_cast<SQLUSMALLINT>(d.h);
                ts.minute = static_cast<SQLUSMALLINT>(d.mi);
                ts.second = static_cast<SQLUSMALLINT>(d.s);
                ts.fraction = static_cast<SQLUINTEGER>(d.ms) * 1000000u;
                p.stamps.push_back(ts);
                SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3,
                                 &p.stamps.back(), 0, ind);
                return;
            }
            p.texts.push_back(v.asString());
            *ind = static_cast<SQLLEN>(p.texts.back().size());
            // The column size is at least 1, so an empty string still binds, with length 0.
            SQLBindParameter(h, index, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                             std::max<SQLULEN>(1, p.texts.back().size()), 0, p.texts.back().data(),
                             *ind, ind);
            return;
        }
    }

    // Numbering goes on from `first`. Null and Empty parts are skipped to match whereOf's IS NULL.
    void bindKey(SQLHSTMT h, Params& p, const std::vector<ColumnValue>& key, SQLUSMALLINT first) {
        for (const auto& k : key)
            if (!k.value.isNull() && !k.value.isEmpty()) bindOne(h, p, first++, k);
    }

    // Every text goes to the driver here.
    static SQLRETURN send(SQLHSTMT h, std::string& sql) {
        // The test hook sees each text before the driver does.
        if (detail::odbcTextSent) detail::odbcTextSent(sql);
        return SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
    }

    long write(std::string& sql, const std::vector<ColumnValue>& values, const std::vector<ColumnValue>& key) {
        Params params;
        Stmt st(dbc_);
        applyTimeout(st.h);
        SQLUSMALLINT i = 1;
        for (const auto& v : values) bindOne(st.h, params, i++, v);
        bindKey(st.h, params, key, i);
        SQLRETURN rc = send(st.h, sql);
        // SQL_NO_DATA means no row matched, so the count is 0.
        if (rc == SQL_NO_DATA) return 0;
        if (!ok(rc)) throw failure(st.h);
        SQLLEN n = 0;
        SQLRowCount(st.h, &n);
        return static_cast<long>(n);
    }

    enum class Tx { None, Begin, Commit, Rollback };
    // The whole text, trimmed and upper-cased, must be exactly one of the listed forms. "begin
    // tran" matches, but "BEGIN TRANSACTION t1" does not.
    static Tx transactionText(std::string_view text) {
        std::string t = upperTrim(text);
        if (t == "BEGIN TRANSACTION" || t == "BEGIN TRAN") return Tx::Begin;
        if (t == "COMMIT TRANSACTION" || t == "COMMIT TRAN" || t == "COMMIT") return Tx::Commit;
        if (t == "ROLLBACK TRANSACTION" || t == "ROLLBACK TRAN" || t == "ROLLBACK") return Tx::Rollback;
        return Tx::None;
    }

    // Oracle has no transaction statements: the driver's own calls stand in.
    bool handleTransactionText(std::string_view text, ExecResult& r) {
        // Only the outermost begin turns autocommit off; inner ones just count.
        if (kind_ != ProviderKind::Oracle) return false;
        Tx tx = transactionText(text);
        if (tx == Tx::None) return false;
        if (tx == Tx::Begin) {
            if (tranCount_++ == 0)
                SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
            return true;
        }
        // A commit or rollback with nothing open gives an error result without calling the driver.
        if (tranCount_ == 0) {
            r.errorNumber = err::ErrorsInCommand;
            r.errors.push_back({err::ErrorsInCommand, "No transaction is active.", kSource, "25000", 0});
            return true;
        }
        // A commit inside a nested transaction only lowers the depth. After begin, begin, commit
        // the depth is 1 and nothing has been committed. A rollback at any depth ends everything.
        if (tx == Tx::Commit && --tranCount_ > 0) return true;
        SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, tx == Tx::Commit ? SQL_COMMIT : SQL_ROLLBACK);
        if (!ok(rc)) {
            r.errors = diagnostics(SQL_HANDLE_DBC, dbc_, true);
            r.errorNumber = r.errors.empty() ? err::Fail : r.errors.front().Number;
        }
        // The depth resets and autocommit comes back even when ending the transaction failed.
        tranCount_ = 0;
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        return true;
    }

    // For kinds other than Oracle, the depth is counted from texts that ran without error. A
    // commit never takes it below zero, and a rollback resets it.
    void trackTransactionText(std::string_view text, const ExecResult& r) {
        if (r.errorNumber) return;
        switch (transactionText(text)) {
        case Tx::Begin: ++tranCount_; break;
        case Tx::Commit: tranCount_ = tranCount_ > 0 ? tranCount_ - 1 : 0; break;
        case Tx::Rollback: tranCount_ = 0; break;
        case Tx::None: break;
        }
    }

    ProviderKind kind_;
    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
    std::string database_;
    std::string secret_;
    // Seconds. open() and setCommandTimeout replace the default of 30, and zero or less means no
    // limit is set.
    long timeout_ = 30;
    // The transaction depth kept by this provider. For the SqlServer kind, transactionCount asks
    // the server instead.
    int tranCount_ = 0;
};

}  // namespace

std::unique_ptr<Provider> makeOdbcProvider(ProviderKind kind) { return std::make_unique<OdbcProvider>(kind); }

namespace detail {
// When set, it is called with every text sent to the driver and with the batch given to
// odbcInsertResults.
std::function<void(std::string_view text)> odbcTextSent;
// When set, insertRow takes its batch's results from it instead of the driver.
std::function<std::vector<OdbcResult>(std::string_view text)> odbcInsertResults;
}  // namespace detail

}  // namespace ado
