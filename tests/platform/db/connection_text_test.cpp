/*
 * Checks how connection strings are read: keys are found whatever their case and spacing, values
 * are cut at an unquoted ';', the engine is chosen from provider and server, and the text can be
 * given back without its password. It also covers the SQL helpers of the database layer. These are
 * braced ODBC items, the single table a SELECT reads, key columns put first in a select list,
 * declared column types mapped to ADO type codes and sizes, and the stored date text that reads
 * back unchanged.
 */
#include <gtest/gtest.h>

#include "platform/db/connection_text.h"
#include "platform/db/field_types.h"
#include "platform/db/select_text.h"

namespace {

using ado::ConnectionText;
using ado::ProviderKind;

TEST(ConnectionText, ReadsTheSystemsTextsWhateverTheSpacingAndCase) {
    // "Database =RIVEDEMO" shows a key still matched with a space before its '='.
    ConnectionText t("PROVIDER=SQLOLEDB;Server=srv01;Database =RIVEDEMO;UId=sa;Pwd=se;cret;");
    EXPECT_EQ(t.provider(), "SQLOLEDB");
    EXPECT_EQ(t.server(), "srv01");
    EXPECT_EQ(t.database(), "RIVEDEMO");
    EXPECT_EQ(t.user(), "sa");
    // An unquoted ";" ends the value, as it does for the providers.
    EXPECT_EQ(t.password(), "se");

    ConnectionText q("Provider=SQLOLEDB;Server=s;Pwd=\"a;b\"\"c\";Database=D");
    // Inside quotes a ';' is kept and a doubled quote reads as one, so "a;b""c" gives a;b"c.
    EXPECT_EQ(q.password(), "a;b\"c");
    EXPECT_EQ(q.database(), "D");
}

// Server "(embedded)" in any case or padding picks the embedded engine, and any other SQLOLEDB
// server picks SQL Server. OraOLEDB gives Oracle, a DRIVER or MSDASQL text gives ODBC, and Jet or
// empty text gives Unknown.
TEST(ConnectionText, ChoosesTheEngine) {
    struct Case {
        const char* text;
        ProviderKind kind;
    } cases[] = {
        {"PROVIDER=SQLOLEDB;Server=(embedded);Database =X;UId=sa;Pwd=;", ProviderKind::Embedded},
        {"PROVIDER=SQLOLEDB;Server=  (EMBEDDED) ;Database =X;", ProviderKind::Embedded},
        {"PROVIDER=SQLOLEDB;Server=db.local,1433;Database =X;UId=sa;Pwd=x;", ProviderKind::SqlServer},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;", ProviderKind::Oracle},
        {"DRIVER={SQLite3};Database=/tmp/x.db;", ProviderKind::Odbc},
        {"Provider=MSDASQL;DSN=reports;", ProviderKind::Odbc},
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =a.mdb;", ProviderKind::Unknown},
        {"", ProviderKind::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(ConnectionText(c.text).kind(), c.kind) << c.text;
}

TEST(ConnectionText, TextReadBackHasNoPassword) {
    ConnectionText t("PROVIDER=SQLOLEDB;Server=s;Database =D;UId=sa;Pwd=topsecret;");
    EXPECT_EQ(t.textWithoutPassword().find("topsecret"), std::string::npos);
    // Other items stay, so only the password is dropped, under either Pwd or Password.
    EXPECT_NE(t.textWithoutPassword().find("UId=sa"), std::string::npos);
    ConnectionText o("Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=u;Password=topsecret;");
    EXPECT_EQ(o.textWithoutPassword().find("topsecret"), std::string::npos);
}

TEST(ConnectionText, OdbcItemsBraceValuesThatWouldBreakTheText) {
    EXPECT_EQ(ado::odbcItem("PWD", "plain"), "PWD=plain;");
    // A value with ';' is braced so it cannot add items such as DRIVER, and a '}' inside is
    // doubled, so "a}b" becomes "{a}}b}".
    EXPECT_EQ(ado::odbcItem("PWD", "a;DRIVER=x"), "PWD={a;DRIVER=x};");
    EXPECT_EQ(ado::odbcItem("PWD", "a}b"), "PWD={a}}b};");
}

// The table is the one after the outermost FROM, without dbo. or brackets. Subqueries, hints and a
// FROM inside a string literal do not count, while joins, comma lists, UNION and non-SELECT
// statements give no table.
TEST(SelectText, FindsTheOneTableAQueryReads) {
    struct Case {
        const char* sql;
        const char* table;  // nullptr: not a single table
    } cases[] = {
        {"select  top 1 * from AUX_ERR  with(nolock) ", "AUX_ERR"},
        {"SELECT * FROM ta_configuracion with(nolock)  WHERE CLAVE = 'X'", "ta_configuracion"},
        {"select fechaentcpte from v_mv_cpte where tc = 'RM' and idcomprobante = '0001'", "v_mv_cpte"},
        {"Select * from dbo.[V_MV_CPTE] c where tc in('RM','FC')", "V_MV_CPTE"},
        {"select (select max(x) from b) as m from a where 1=1", "a"},
        {"select * from a inner join b on a.x = b.x", nullptr},
        {"select * from a, b where a.x = b.x", nullptr},
        {"select * from a union select * from b", nullptr},
        {"select * from a where x in (select y from b) order by x", "a"},
        {"update a set x = 1", nullptr},
        {"select 'from b' as t from a", "a"},
    };
    for (const auto& c : cases) {
        auto t = ado::singleTableOf(c.sql);
        if (c.table) {
            ASSERT_TRUE(t) << c.sql;
            EXPECT_EQ(*t, c.table) << c.sql;
        } else {
            EXPECT_FALSE(t) << c.sql;
        }
    }
}

TEST(SelectText, PutsKeyColumnsFirst) {
    // Names are bracketed with ']' doubled, so "ID]X" becomes "[ID]]X]", and go after SELECT and
    // any TOP n or TOP n PERCENT.
    EXPECT_EQ(*ado::withLeadingColumns("select fecha from t where a=1", {"TC", "ID]X"}),
              "select [TC], [ID]]X], fecha from t where a=1");
    EXPECT_EQ(*ado::withLeadingColumns("SELECT TOP 1 * FROM t", {"ID"}), "SELECT TOP 1 [ID], * FROM t");
    EXPECT_EQ(*ado::withLeadingColumns("SELECT TOP 100 PERCENT a FROM t", {"ID"}),
              "SELECT TOP 100 PERCENT [ID], a FROM t");
    EXPECT_FALSE(ado::withLeadingColumns("update t set a=1", {"ID"}));
}

// Codes are ADO's DataTypeEnum values. Sizes come from the parentheses, MAX and text give
// 2147483647, and decimal(12,4) and numeric(18, 2) both give 19. Case, spaces and a COLLATE clause
// are ignored.
TEST(FieldTypes, DeclaredTypesGiveTypeCodesAndSizes) {
    struct Case {
        const char* decl;
        long type, size;
    } cases[] = {
        {"datetime", 135, 16}, {"smalldatetime", 135, 16}, {"int", 3, 4},    {"smallint", 2, 2},
        {"tinyint", 17, 1},    {"bigint", 20, 8},          {"bit", 11, 2},   {"float", 5, 8},
        {"real", 4, 4},        {"money", 6, 8},            {"decimal(12,4)", 131, 19},
        {"numeric(18, 2)", 131, 19}, {"char(4)", 129, 4},  {"VARCHAR(250)", 200, 250},
        {"nchar(3)", 130, 3},  {"nvarchar(50)", 202, 50},  {"text", 201, 2147483647},
        {"varchar (20) COLLATE RZ_CI", 200, 20}, {"  NVarChar( MAX )", 202, 2147483647},
        {"DateTime", 135, 16},
    };
    for (const auto& c : cases) {
        auto t = ado::typeFromDeclared(c.decl);
        ASSERT_TRUE(t) << c.decl;
        EXPECT_EQ(t->type, c.type) << c.decl;
        EXPECT_EQ(t->definedSize, c.size) << c.decl;
    }
    EXPECT_FALSE(ado::typeFromDeclared(""));
    EXPECT_FALSE(ado::typeFromDeclared("   "));
    EXPECT_FALSE(ado::typeFromDeclared("geography"));
    EXPECT_FALSE(ado::typeFromDeclared("averyveryverylongtypename(10)"));
}

TEST(FieldTypes, StoredDatesRoundTripAndSort) {
    // Serials count days from 1899-12-30, so 1899-12-31 is 1.0. A date-only text reads as
    // midnight, and an impossible day, a day-first text or trailing characters are refused.
    auto d = ado::dateFromParts(2013, 3, 15, 10, 20, 30, 125);
    EXPECT_EQ(ado::storedDateText(d), "2013-03-15 10:20:30.125");
    auto back = ado::parseStoredDate("2013-03-15 10:20:30.125");
    ASSERT_TRUE(back);
    EXPECT_EQ(ado::storedDateText(*back), "2013-03-15 10:20:30.125");
    EXPECT_EQ(ado::storedDateText(*ado::parseStoredDate("1899-12-30")), "1899-12-30 00:00:00.000");
    EXPECT_DOUBLE_EQ(ado::parseStoredDate("1899-12-31 00:00:00.000")->serial, 1.0);
    EXPECT_FALSE(ado::parseStoredDate("2013-02-30 00:00:00.000"));
    EXPECT_FALSE(ado::parseStoredDate("15/03/2013"));
    EXPECT_FALSE(ado::parseStoredDate("2013-03-15 10:20:30.125x"));
}

}  // namespace
