/*
 * Checks how a connection opens files of the embedded engine. A database name must name an
 * existing file in the data folder and never a path. A failed open gives the server's native
 * error, leaves the connection closed and creates no file. The text read back from
 * ConnectionString omits the password. The tests also cover state errors, switching files through
 * DefaultDatabase, schema rowsets, and an unknown provider text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"

namespace {

using ado::Connection;

// Runs f and returns the number of the vbrt::Error it throws, or 0 when f returns; any other
// exception type passes through to the test.
int32_t errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vbrt::Error& e) {
        return e.number;
    }
    return 0;
}

TEST(EmbeddedConnection, MissingDatabaseFailsAsTheServerDoesAndIsNotCreated) {
    auto cn = Connection::create();
    try {
        cn->Open(dbtest::embeddedText("NO_SUCH_DB"));
        FAIL() << "opened a missing database";
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, ado::err::Fail);
        EXPECT_NE(e.description.find("NO_SUCH_DB"), std::string::npos);
        // Neither this description nor any entry of Errors (checked below) may contain the
        // password.
        EXPECT_EQ(e.description.find("secreto1"), std::string::npos);
    }
    ASSERT_GE(cn->Errors().Count(), 1);
    EXPECT_EQ(cn->Errors()[0].NativeError, 4060);
    EXPECT_EQ(cn->Errors()[0].SQLState, "42000");
    for (const auto& e : cn->Errors()) EXPECT_EQ(e.Description.find("secreto1"), std::string::npos);
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    // The failed open must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(vbrt::dataDir() + "/NO_SUCH_DB.sqlite"));
}

TEST(EmbeddedConnection, DatabaseNamesAreNeverPaths) {
    dbtest::makeEmbeddedFile("PATHS_OK");
    // Each name tries to leave the data folder, give an absolute path, or reach PATHS_OK through a
    // directory; all fail as a missing database does, although PATHS_OK exists.
    for (const char* name : {"../PATHS_OK", "/etc/passwd", "a/../PATHS_OK", ".."}) {
        auto cn = Connection::create();
        EXPECT_EQ(errorOf([&] { cn->Open(dbtest::embeddedText(name)); }), ado::err::Fail) << name;
        ASSERT_GE(cn->Errors().Count(), 1);
        EXPECT_EQ(cn->Errors()[0].NativeError, 4060);
    }
}

TEST(EmbeddedConnection, StatesAndTheirErrors) {
    dbtest::makeEmbeddedFile("STATES");
    auto cn = Connection::create();
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    // While closed, Execute and Close fail with two different numbers.
    EXPECT_EQ(errorOf([&] { cn->Execute("SELECT 1"); }), ado::err::ConnectionInvalid);
    EXPECT_EQ(errorOf([&] { cn->Close(); }), ado::err::ObjectClosed);
    cn->Open(dbtest::embeddedText("states"));  // names compare without regard to case
    EXPECT_EQ(cn->State(), ado::adStateOpen);
    EXPECT_EQ(errorOf([&] { cn->Open(dbtest::embeddedText("STATES")); }), ado::err::ObjectOpen);
    EXPECT_EQ(cn->ConnectionString.find("secreto1"), std::string::npos);
    // The read-back text marks the embedded engine, and the reopen below shows it is enough with
    // the login given apart.
    EXPECT_NE(cn->ConnectionString.find("(embedded)"), std::string::npos);
    cn->Close();
    // The text read back opens again, the password given apart.
    cn->Open(cn->ConnectionString, "sa", "secreto1");
    EXPECT_EQ(cn->State(), ado::adStateOpen);

    auto rs = ado::Recordset::create();
    // A recordset with no connection fails like Execute on a closed connection; one never opened
    // refuses Close and moves.
    EXPECT_EQ(errorOf([&] { rs->Open("SELECT 1", nullptr); }), ado::err::ConnectionInvalid);
    EXPECT_EQ(errorOf([&] { rs->Close(); }), ado::err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), ado::err::ObjectClosed);
}

TEST(EmbeddedConnection, DefaultDatabaseSwitchesFiles) {
    dbtest::makeEmbeddedFile("MAINDB", "CREATE TABLE only_in_main (a int);");
    dbtest::makeEmbeddedFile("ZO_STATS", "CREATE TABLE only_in_stats (a int);");
    auto cn = Connection::create();
    cn->Open(dbtest::embeddedText("MAINDB"));
    EXPECT_EQ(cn->DefaultDatabase.str(), "MAINDB");
    // The assignment switches the file, so the schema rowset lists only the table made in
    // ZO_STATS.
    cn->DefaultDatabase = "ZO_STATS";
    EXPECT_EQ(cn->DefaultDatabase.str(), "ZO_STATS");
    auto rs = cn->OpenSchema(ado::adSchemaTables);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(vbrt::cstr(rs->Fields("table_name").Value()), "only_in_stats");
    // A missing database leaves the connection where it was.
    EXPECT_EQ(errorOf([&] { cn->DefaultDatabase = "MISSING_ONE"; }), ado::err::Fail);
    EXPECT_EQ(cn->Errors()[0].NativeError, 4060);
    EXPECT_EQ(cn->DefaultDatabase.str(), "ZO_STATS");
    EXPECT_EQ(cn->State(), ado::adStateOpen);
}

TEST(EmbeddedConnection, SchemaRowsetsListTablesViewsAndColumns) {
    dbtest::makeEmbeddedFile("SCHEMADB",
                             "CREATE TABLE TA_USUARIOS (NOMBRE varchar(20) NOT NULL PRIMARY KEY, "
                             "Administrador int, ALTA datetime);"
                             "CREATE VIEW SS_USUARIOS AS SELECT NOMBRE FROM TA_USUARIOS;");
    auto cn = Connection::create();
    cn->Open(dbtest::embeddedText("SCHEMADB"));
    auto rs = cn->OpenSchema(ado::adSchemaTables);
    std::vector<std::pair<std::string, std::string>> seen;
    // The view, made after the table, comes first in the expected list.
    for (; !rs->Eof(); rs->MoveNext())
        seen.emplace_back(vbrt::cstr(rs->Fields("TABLE_NAME").Value()), vbrt::cstr(rs->Fields("TABLE_TYPE").Value()));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"SS_USUARIOS", "VIEW"},
                                                                      {"TA_USUARIOS", "TABLE"}}));
    EXPECT_EQ(rs->RecordCount(), 2);

    // Restrictions are catalog, schema, table and column; the table name matches regardless of
    // case, and columns come in declared order.
    auto cols = cn->OpenSchema(ado::adSchemaColumns, {vbrt::Variant("SCHEMADB"), vbrt::Variant(),
                                                      vbrt::Variant("ta_usuarios"), vbrt::Variant()});
    std::vector<std::string> names;
    for (; !cols->Eof(); cols->MoveNext()) names.push_back(vbrt::cstr(cols->Fields("COLUMN_NAME").Value()));
    EXPECT_EQ(names, (std::vector<std::string>{"NOMBRE", "Administrador", "ALTA"}));

    // A catalog other than the open database gives an empty rowset, not an error.
    auto other = cn->OpenSchema(ado::adSchemaColumns, {vbrt::Variant("OTHERDB"), vbrt::Variant(),
                                                       vbrt::Variant("TA_USUARIOS"), vbrt::Variant()});
    EXPECT_TRUE(other->Eof() && other->Bof());
    EXPECT_EQ(errorOf([&] { cn->OpenSchema(99); }), ado::err::NotSupported);
}

TEST(EmbeddedConnection, UnknownProviderIsRefused) {
    auto cn = Connection::create();
    EXPECT_EQ(errorOf([&] { cn->Open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =a.mdb;"); }),
              ado::err::ProviderNotFound);
}

}  // namespace
