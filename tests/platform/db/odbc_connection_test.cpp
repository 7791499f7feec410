// The ODBC path, tested for real through the SQLite ODBC driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/provider.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"

namespace {

using ado::Connection;

class OdbcConnection : public ::testing::Test {
protected:
    void SetUp() override {
        driver_ = dbtest::sqliteOdbcDriver();
        if (driver_.empty()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        file_ = vbrt::dataDir() + "/odbc_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
        std::filesystem::remove(file_);
        cn_ = Connection::create();
        cn_->CursorLocation = ado::adUseClient;
        cn_->Open(text());
        cn_->Execute(
            "CREATE TABLE AUX_ERR (ID integer PRIMARY KEY AUTOINCREMENT, Fecha datetime, "
            "Descripcion varchar(250) NOT NULL, Numero int, Importe money, Activo bit)");
        cn_->Execute("CREATE TABLE CFG (CLAVE varchar(40) NOT NULL PRIMARY KEY, VALOR varchar(100))");
    }
    std::string text() const { return "DRIVER=" + driver_ + ";Database=" + file_ + ";"; }

    std::string driver_, file_;
    ado::ConnectionPtr cn_;
};

TEST_F(OdbcConnection, ExecutesAndReadsTypedRows) {
    long affected = 0;
    cn_->Execute("INSERT INTO AUX_ERR (Fecha, Descripcion, Numero, Importe, Activo) VALUES "
                 "('2013-03-15 10:20:30.000', 'uno', 7, 12.5, 1)",
                 &affected);
    EXPECT_EQ(affected, 1);
    cn_->Execute("INSERT INTO AUX_ERR (Fecha, Descripcion, Numero) VALUES (NULL, 'dos', 8)");
    auto rs = cn_->Execute("SELECT * FROM AUX_ERR ORDER BY ID");
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields().Count(), 6);
    EXPECT_EQ(rs->Fields(1).Name(), "Fecha");
    EXPECT_EQ(rs->Fields("fecha").Type(), ado::adDBTimeStamp);
    EXPECT_EQ(rs->Fields("DESCRIPCION").Type(), ado::adVarChar);
    EXPECT_EQ(rs->Fields("DESCRIPCION").DefinedSize(), 250);
    EXPECT_EQ(rs->Fields("Numero").Type(), ado::adInteger);
    EXPECT_EQ(rs->Fields("Importe").Type(), ado::adCurrency);
    EXPECT_EQ(rs->Fields("Activo").Type(), ado::adBoolean);

    const auto& fecha = rs->Fields("Fecha").Value();
    ASSERT_EQ(fecha.type(), vbrt::Variant::Type::Date);
    EXPECT_EQ(vbrt::year(vbrt::cdate(fecha)), 2013);
    EXPECT_EQ(vbrt::hour(vbrt::cdate(fecha)), 10);
    EXPECT_EQ(vbrt::clng(rs->Fields("Numero").Value()), 7);
    EXPECT_EQ(vbrt::ccur(rs->Fields("Importe").Value()), vbrt::Currency::fromDouble(12.5));
    EXPECT_TRUE(vbrt::cbool(rs->Fields("Activo").Value()));
    rs->MoveNext();
    EXPECT_TRUE(rs->Fields("Fecha").Value().isNull());
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_THROW(rs->Fields("Numero").Value(), vbrt::Error);
    rs->MoveLast();
    rs->MovePrevious();
    EXPECT_EQ(vbrt::cstr(rs->Fields("Descripcion").Value()), "uno");

    auto none = cn_->Execute("UPDATE AUX_ERR SET Numero = 9 WHERE ID = 99", &affected);
    EXPECT_EQ(none->State(), ado::adStateClosed);
    EXPECT_EQ(affected, 0);
}

TEST_F(OdbcConnection, FailuresFillTheErrorCollection) {
    cn_->Execute("INSERT INTO CFG (CLAVE, VALOR) VALUES ('A', '1')");
    try {
        cn_->Execute("INSERT INTO CFG (CLAVE, VALOR) VALUES ('A', '2')");
        FAIL() << "duplicate key accepted";
    } catch (const vbrt::Error& e) {
        ASSERT_GE(cn_->Errors().Count(), 1);
        const auto& first = cn_->Errors()[0];
        EXPECT_EQ(e.number, first.Number);
        EXPECT_EQ(first.SQLState.size(), 5u);
        EXPECT_NE(first.NativeError, 0);
        EXPECT_FALSE(first.Description.empty());
        EXPECT_NE(first.Description[0], '[');  // the driver's prefixes are cut
    }
    // The next good statement starts with an empty collection.
    cn_->Execute("INSERT INTO CFG (CLAVE, VALOR) VALUES ('B', '2')");
    EXPECT_EQ(cn_->Errors().Count(), 0);
    EXPECT_THROW(cn_->Execute("SELEC nothing"), vbrt::Error);
    EXPECT_GE(cn_->Errors().Count(), 1);
    cn_->Errors().Clear();
    EXPECT_EQ(cn_->Errors().Count(), 0);
    EXPECT_THROW(cn_->Errors().Item(0), vbrt::Error);
}

TEST_F(OdbcConnection, TransactionsCommitAndRollBack) {
    cn_->BeginTrans();
    cn_->Execute("INSERT INTO CFG (CLAVE, VALOR) VALUES ('R', 'rolled back')");
    cn_->RollbackTrans();
    cn_->Execute("BEGIN TRANSACTION");
    cn_->Execute("INSERT INTO CFG (CLAVE, VALOR) VALUES ('C', 'kept')");
    cn_->Execute("COMMIT TRANSACTION");
    auto rs = cn_->Execute("SELECT CLAVE FROM CFG ORDER BY CLAVE");
    std::vector<std::string> keys;
    for (; !rs->Eof(); rs->MoveNext()) keys.push_back(vbrt::cstr(rs->Fields(0).Value()));
    EXPECT_EQ(keys, std::vector<std::string>{"C"});
}

TEST_F(OdbcConnection, UpdatableRecordsetsInsertAndUpdateRows) {
    cn_->Execute("INSERT INTO CFG (CLAVE, VALOR) VALUES ('TIMEOUT', '360')");
    auto rs = ado::Recordset::create();
    rs->Open("SELECT VALOR FROM CFG WHERE CLAVE = 'TIMEOUT'", cn_, ado::adOpenDynamic, ado::adLockOptimistic);
    // The key was fetched to find the row again, but it is not one of the fields.
    EXPECT_EQ(rs->Fields().Count(), 1);
    rs->Fields("valor") = vbrt::Variant("5");
    rs->Update();
    rs->Close();

    rs->Open("select * from AUX_ERR", cn_, ado::adOpenDynamic, ado::adLockOptimistic);
    rs->AddNew();
    rs->Fields("Descripcion") = vbrt::Variant("nueva");
    rs->Fields("Fecha") = vbrt::Variant(vbrt::makeDate(2013, 3, 15, 10, 20));
    rs->Update();
    rs->Close();

    auto check = cn_->Execute("SELECT VALOR FROM CFG WHERE CLAVE = 'TIMEOUT'");
    EXPECT_EQ(vbrt::cstr(check->Fields(0).Value()), "5");
    check = cn_->Execute("SELECT Descripcion, Fecha FROM AUX_ERR");
    ASSERT_FALSE(check->Eof());
    EXPECT_EQ(vbrt::cstr(check->Fields(0).Value()), "nueva");
    EXPECT_EQ(vbrt::day(vbrt::cdate(check->Fields(1).Value())), 15);
}

TEST(OdbcConnectionFailure, PasswordsNeverReachMessages) {
    auto cn = Connection::create();
    try {
        cn->Open("DRIVER=/nonexistent/driver-hunter2.so;Database=x;PWD=hunter2;");
        FAIL();
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.description.find("hunter2"), std::string::npos);
    }
    for (const auto& e : cn->Errors()) EXPECT_EQ(e.Description.find("hunter2"), std::string::npos);
}

}  // namespace

namespace {

// The SQL Server path builds its own driver text; the SQLite ODBC driver stands
// in for the server's driver here, so the text, the session set-up, the reading
// of every result and the password's fate are exercised for real.
TEST(OdbcSqlServerPath, BuildsTheDriverTextFromTheSystemsConnectionText) {
    std::string driver = dbtest::sqliteOdbcDriver();
    if (driver.empty()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    std::string file = vbrt::dataDir() + "/sqlserver_path.db";
    std::filesystem::remove(file);
    setenv("RIVE_SQLSERVER_ODBC_DRIVER", driver.c_str(), 1);
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 360;
    cn->IsolationLevel = ado::adXactReadUncommitted;
    cn->Open("PROVIDER=SQLOLEDB;Server=dbhost,1433;Database =" + file + ";UId=sa;Pwd=\"se;cr}et\";");
    unsetenv("RIVE_SQLSERVER_ODBC_DRIVER");
    EXPECT_EQ(cn->ConnectionString.find("cr}et"), std::string::npos);
    cn->Execute("CREATE TABLE T (A int PRIMARY KEY, B varchar(10))");
    long affected = 0;
    // (This driver takes one statement per execution; batches need the server's driver.)
    cn->Execute("INSERT INTO T VALUES (1, 'uno')", &affected);
    EXPECT_EQ(affected, 1);
    auto rs = cn->Execute("SELECT B FROM T ORDER BY A");
    EXPECT_EQ(vbrt::cstr(rs->Fields("b").Value()), "uno");
    try {
        cn->Execute("INSERT INTO T VALUES (1, 'otra vez')");
        FAIL();
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.description.find("cr}et"), std::string::npos);
    }
    EXPECT_GE(cn->Errors().Count(), 1);
    cn->Close();
}

}  // namespace

namespace {

// The SQLite ODBC driver stands in for the server's (named for the SQL Server
// road when a case opens one); the texts handed to it are kept in `sent`.
class OdbcInsertedRow : public ::testing::Test {
protected:
    void SetUp() override {
        driver = dbtest::sqliteOdbcDriver();
        if (driver.empty()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        ado::detail::odbcTextSent = [this](std::string_view text) { sent.emplace_back(text); };
    }
    void TearDown() override {
        ado::detail::odbcTextSent = nullptr;
        ado::detail::odbcInsertResults = nullptr;
        unsetenv("RIVE_SQLSERVER_ODBC_DRIVER");
    }

    std::string driver;
    std::vector<std::string> sent;
};

// The texts one recordset's new row sends, on the SQL Server road (the
// SQLite ODBC driver standing in for the server's) and on a plain ODBC
// source: on SQL Server the new row's identity is asked in the insert's own
// batch, in its own scope (SCOPE_IDENTITY(): an identity a trigger of the
// table makes in another table is never taken for the row's), never by a
// statement of its own after it (@@IDENTITY, the session's last, a
// trigger's included). A plain source asks nothing. The stand-in driver
// runs one statement per text, so the batch itself is refused here.
TEST_F(OdbcInsertedRow, OnSqlServerTheIdentityIsAskedInTheInsertsOwnBatch) {
    const struct {
        const char* road;
        bool sqlServer;
        const char* insert;
    } cases[] = {
        {"SQL Server", true, "INSERT INTO [T] ([B]) VALUES (?);SELECT CAST(SCOPE_IDENTITY() AS bigint)"},
        {"a plain ODBC source", false, "INSERT INTO \"T\" (\"B\") VALUES (?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        const std::string file = vbrt::dataDir() + "/inserted_row_" + (c.sqlServer ? "sqlserver" : "odbc") + ".db";
        std::filesystem::remove(file);
        auto cn = ado::Connection::create();
        cn->CursorLocation = ado::adUseClient;
        if (c.sqlServer) {
            setenv("RIVE_SQLSERVER_ODBC_DRIVER", driver.c_str(), 1);
            cn->Open("PROVIDER=SQLOLEDB;Server=dbhost;Database=" + file + ";UId=sa;Pwd=x;");
        } else {
            cn->Open("DRIVER=" + driver + ";Database=" + file + ";");
        }
        cn->Execute("CREATE TABLE T (ID integer PRIMARY KEY AUTOINCREMENT, B varchar(10))");
        auto rs = ado::Recordset::create();
        rs->Open("SELECT * FROM T WHERE 1 = 0", cn, ado::adOpenDynamic, ado::adLockOptimistic);
        sent.clear();
        rs->AddNew();
        rs->Fields("B") = vbrt::Variant("uno");
        bool written = true;
        try {
            rs->Update();
        } catch (const vbrt::Error&) {
            written = false;
            rs->CancelUpdate();
        }
        EXPECT_EQ(sent, std::vector<std::string>{c.insert});
        for (const auto& text : sent) EXPECT_EQ(text.find("@@IDENTITY"), std::string::npos) << text;
        EXPECT_EQ(written, !c.sqlServer);
        rs->Close();
        cn->Close();
    }
}

// On a server the inserted row's identity is the last result of the insert's
// batch, read past every one before it: the insert's count, and what the
// table's triggers give (their counts, and rows of their own, an identity
// they made in another table included). A last result of NULL (a table with
// no identity) gives none, whatever came before it. The server's answers are
// those of a stand-in for its driver.
TEST_F(OdbcInsertedRow, OnSqlServerTheIdentityIsTheLastResultOfTheInsertsBatch) {
    using R = ado::detail::OdbcResult;
    const R count{false, std::nullopt};
    const struct {
        const char* batch;
        std::vector<R> results;
        std::optional<int64_t> id;
    } cases[] = {
        {"the insert's count, then the identity", {count, R{true, 7}}, 7},
        {"a trigger's counts before the identity", {count, count, count, R{true, 42}}, 42},
        {"a trigger's own identity before the row's", {count, R{true, 5}, count, R{true, 42}}, 42},
        {"the trigger's rows first", {R{true, 5}, count, R{true, 42}}, 42},
        {"no identity after a trigger's", {count, R{true, 5}, R{true, std::nullopt}}, std::nullopt},
    };
    const std::string file = vbrt::dataDir() + "/inserted_row_results.db";
    std::filesystem::remove(file);
    setenv("RIVE_SQLSERVER_ODBC_DRIVER", driver.c_str(), 1);
    auto cn = ado::Connection::create();
    cn->Open("PROVIDER=SQLOLEDB;Server=dbhost;Database=" + file + ";UId=sa;Pwd=x;");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        ado::detail::odbcInsertResults = [&](std::string_view) { return c.results; };
        sent.clear();
        const auto id = cn->provider().insertRow("T", {{"B", ado::adVarChar, vbrt::Variant("uno")}});
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(sent, std::vector<std::string>{
                            "INSERT INTO [T] ([B]) VALUES (?);SELECT CAST(SCOPE_IDENTITY() AS bigint)"});
    }
    cn->Close();
}

}  // namespace
