// Statements as the system writes them, and the text an Oracle server receives.
#include <gtest/gtest.h>

#include "data/DB_Dll.h"
#include "data/oracle.h"
#include "platform/runtime/errors.h"

namespace {

struct Caso {
    const char* sistema;
    const char* oracle;
};

// The rewrite refuses the statement with the invalid-argument error.
template <class F>
void esperaArgumentoInvalido(F&& f) {
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, vbrt::err::InvalidCall);
    }
}

void compruebaTabla(std::initializer_list<Caso> casos) {
    for (const auto& c : casos) EXPECT_EQ(data::oracle::reescribe(c.sistema), c.oracle) << c.sistema;
}

TEST(OracleRewrite, TopBecomesARownumFilter) {
    compruebaTabla({
        {"SELECT TOP 1 * FROM T", "SELECT  * FROM T  WHERE ROWNUM <= 1  "},
        {"select top 5 A, B from T where X=1", "select  A, B from T where X=1  AND ROWNUM <= 5  "},
        {"SELECT TOP (3) A FROM T", "SELECT  A FROM T  WHERE ROWNUM <= (3)  "},
        // A WHERE only inside a subquery is not the query's own.
        {"SELECT TOP 1 A FROM (SELECT B AS A FROM U WHERE C=1) X",
         "SELECT  A FROM (SELECT B AS A FROM U WHERE C=1) X  WHERE ROWNUM <= 1  "},
        // "top" inside a value, a longer name or a column is no TOP.
        {"SELECT STOCK_TOPE FROM T WHERE OBS = 'top 10 de la semana'",
         "SELECT STOCK_TOPE FROM T WHERE OBS = 'top 10 de la semana'"},
        {"SELECT DESKTOP FROM T", "SELECT DESKTOP FROM T"},
        {"SELECT A AS top FROM T", "SELECT A AS top FROM T"},
    });
}

TEST(OracleRewrite, TopOfASortedOrGroupedQueryFiltersTheFinishedResult) {
    // Oracle numbers rows as it reads them, before sorting and grouping: the
    // filter must act on the result from outside.
    compruebaTabla({
        {"SELECT TOP 10 A FROM T WHERE X=1 ORDER BY A",
         "SELECT * FROM (SELECT A FROM T WHERE X=1 ORDER BY A) WHERE ROWNUM <= 10"},
        {"select top 1 * from ta_cotizacion  with(nolock)  where fecha_hora < '01/02/2024' order by fecha_hora desc",
         "SELECT * FROM (select * from ta_cotizacion    where fecha_hora < TO_DATE('01/02/2024','DD/MM/YYYY') "
         "order by fecha_hora desc) WHERE ROWNUM <= 1"},
        {"SELECT TOP 5 A, COUNT(*) FROM T GROUP BY A",
         "SELECT * FROM (SELECT A, COUNT(*) FROM T GROUP BY A) WHERE ROWNUM <= 5"},
        {"SELECT DISTINCT TOP 3 A FROM T", "SELECT * FROM (SELECT DISTINCT A FROM T) WHERE ROWNUM <= 3"},
        // AND binds tighter than OR: appended, the filter would limit one branch only.
        {"SELECT TOP 1 * FROM T WHERE A=1 OR B=2", "SELECT * FROM (SELECT * FROM T WHERE A=1 OR B=2) WHERE ROWNUM <= 1"},
        // A TOP in a subquery ends at the subquery's parenthesis.
        {"SELECT A FROM T WHERE ID = (SELECT TOP 1 ID FROM U ORDER BY F DESC) AND B=2",
         "SELECT A FROM T WHERE ID = (SELECT * FROM (SELECT ID FROM U ORDER BY F DESC) WHERE ROWNUM <= 1) AND B=2"},
        {"INSERT INTO X (A) SELECT TOP 2 A FROM T ORDER BY A",
         "INSERT INTO X (A) SELECT * FROM (SELECT A FROM T ORDER BY A) WHERE ROWNUM <= 2"},
    });
}

TEST(OracleRewrite, FunctionsTakeTheirOracleNames) {
    compruebaTabla({
        {"SELECT A FROM T WHERE LEN(A) > 3", "SELECT A FROM T WHERE LENGTH(A) > 3"},
        {"SELECT A FROM T WHERE  len    (A) > 3", "SELECT A FROM T WHERE  LENGTH(A) > 3"},
        // After a parenthesis or a comma too: Oracle has no LEN at all.
        {"SELECT MAX(LEN(A)),LEN(B) FROM T", "SELECT MAX(LENGTH(A)),LENGTH(B) FROM T"},
        {"SELECT LENTO, A.LEN FROM T", "SELECT LENTO, A.LEN FROM T"},
        {"SELECT ISNULL(A,0) FROM T", "SELECT NVL(A,0) FROM T"},
        {"SELECT SUBSTRING(A,1,2) FROM T", "SELECT SUBSTR(A,1,2) FROM T"},
        {"SELECT CONVERT(NVARCHAR, FECHA, 103) FROM T", "SELECT TO_CHAR( FECHA, 'DD/MM/YYYY') FROM T"},
        {"SELECT CONVERT(INT, CODIGO) FROM T", "SELECT TO_NUMBER( CODIGO) FROM T"},
        {"SELECT CONVERT(NVARCHAR, ISNULL(FECHA, 0), 103) FROM T",
         "SELECT TO_CHAR( NVL(FECHA, 0), 'DD/MM/YYYY') FROM T"},
        // A 103 that is no style of TO_CHAR stays.
        {"SELECT ROUND(A, 103), 1030 FROM T WHERE B = 103", "SELECT ROUND(A, 103), 1030 FROM T WHERE B = 103"},
        // Oracle's InStr takes the text searched first.
        {"SELECT CHARINDEX('-', CODIGO) FROM T", "SELECT InStr(CODIGO, '-') FROM T"},
        {"SELECT Charindex(' ', NOMBRE, 3) FROM T", "SELECT InStr(NOMBRE, ' ', 3) FROM T"},
        {"SELECT CHARINDEX('a', SUBSTRING(X, CHARINDEX('b', X), 5)) FROM T",
         "SELECT InStr(SUBSTR(X, InStr(X, 'b'), 5), 'a') FROM T"},
        // Concatenation and other functions stay as written.
        {"SELECT A + '-' + B, UPPER(C) FROM T", "SELECT A + '-' + B, UPPER(C) FROM T"},
    });
}

TEST(OracleRewrite, BracketedNamesBecomeQuotedNames) {
    compruebaTabla({
        {"SELECT [Nombre Cliente] FROM [Mis Datos]", "SELECT \"Nombre Cliente\" FROM \"Mis Datos\""},
        {"SELECT [a]]b] FROM T", "SELECT \"a]b\" FROM T"},
        // A name is a name: no rule looks into it.
        {"SELECT [LEN (x)] FROM T", "SELECT \"LEN (x)\" FROM T"},
    });
}

TEST(OracleRewrite, QuotedDatesBecomeOracleDates) {
    compruebaTabla({
        {"SELECT * FROM T WHERE F = '01/02/2024'", "SELECT * FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F >= '1/2/24' AND G <= '01/02/2024' AND H = '01/02/2024'",
         "SELECT * FROM T WHERE F >= TO_DATE('01/02/2024','DD/MM/YYYY') AND G <= "
         "TO_DATE('01/02/2024','DD/MM/YYYY') AND H = TO_DATE('01/02/2024','DD/MM/YYYY')"},
        // The time of day is kept.
        {"UPDATE CONTROL_ACCESO  SET EGRESO = '12/12/26 15:30' WHERE ID = 4",
         "UPDATE CONTROL_ACCESO  SET EGRESO = TO_DATE('12/12/2026 15:30:00','DD/MM/YYYY HH24:MI:SS') WHERE ID = 4"},
        {"SELECT * FROM T WHERE F = '01/02/2024 00:00'", "SELECT * FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')"},
        // Not dates: texts, a time of day alone, a value written as national text.
        {"SELECT * FROM T WHERE A = 'ABC' AND B = '31/02/2024' AND C = '10:30' AND D = N'01/02/2024'",
         "SELECT * FROM T WHERE A = 'ABC' AND B = '31/02/2024' AND C = '10:30' AND D = N'01/02/2024'"},
    });
}

TEST(OracleRewrite, EmptyTextTestsAfterWhereBecomeNullTests) {
    compruebaTabla({
        {"SELECT * FROM T WHERE NOMBRE = ''", "SELECT * FROM T WHERE NOMBRE  IS NULL "},
        {"SELECT * FROM T WHERE NOMBRE=''", "SELECT * FROM T WHERE NOMBRE IS NULL "},
        {"SELECT A = '' FROM T WHERE B='' AND C = ''", "SELECT A = '' FROM T WHERE B IS NULL  AND C  IS NULL "},
        {"SELECT * FROM T WHERE A >= '' OR B <> ''", "SELECT * FROM T WHERE A >= '' OR B <> ''"},
    });
}

TEST(OracleRewrite, TheLockHintIsTakenOut) {
    compruebaTabla({
        {"SELECT * FROM T with(nolock)  WHERE A=1", "SELECT * FROM T   WHERE A=1"},
        {"SELECT * FROM T WITH (NOLOCK) INNER JOIN U  with(nolock) ON T.A=U.A",
         "SELECT * FROM T  INNER JOIN U   ON T.A=U.A"},
    });
}

TEST(OracleRewrite, QuotedValuesAndCommentsAreSentAsTyped) {
    compruebaTabla({
        {"UPDATE V_MV_CPTE SET OBS = 'ver [1] = '''' top 5 LEN (x) ISNULL(y) Charindex WHERE' WHERE ID = 1",
         "UPDATE V_MV_CPTE SET OBS = 'ver [1] = '''' top 5 LEN (x) ISNULL(y) Charindex WHERE' WHERE ID = 1"},
        {"SELECT A FROM T WHERE B = 'it''s' -- LEN(x) [y]\nAND C = 1 /* top 3 ISNULL( */",
         "SELECT A FROM T WHERE B = 'it''s' -- LEN(x) [y]\nAND C = 1 /* top 3 ISNULL( */"},
        {"INSERT INTO T (A) VALUES ('01/02/2024 es [fecha]')", "INSERT INTO T (A) VALUES ('01/02/2024 es [fecha]')"},
    });
}

TEST(OracleRewrite, AnUnclosedQuoteStopsTheStatement) {
    esperaArgumentoInvalido([] { data::oracle::reescribe("SELECT * FROM T WHERE A = 'abc"); });
}

TEST(OracleRewrite, OnlyOnAnOracleConnection) {
    DB_Dll o;
    EXPECT_EQ(o.ORACLE_Dicc("SELECT TOP 1 * FROM T"), "SELECT TOP 1 * FROM T");
    EXPECT_EQ(o.ORACLE_Dicc("len"), "len");
    o.gConnString = "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;";
    EXPECT_EQ(o.ORACLE_Dicc("SELECT TOP 1 * FROM T"), "SELECT  * FROM T  WHERE ROWNUM <= 1  ");
    // One word: only LEN changes.
    EXPECT_EQ(o.ORACLE_Dicc("len"), "LENGTH");
    EXPECT_EQ(o.ORACLE_Dicc("ISNULL(A,0)"), "ISNULL(A,0)");
    EXPECT_EQ(o.ORACLE_Dicc(""), "");
}

// The rewriting's own marker bytes typed into a statement are text like any
// other: they come back as they went in, never read as a mark.
TEST(OracleRewrite, MarkerBytesInTheStatementComeBackUnchanged) {
    using std::string_literals::operator""s;
    const std::string forjada = "\x01\x10\x02"s;
    compruebaTabla({
        {"SELECT 1 \x01", "SELECT 1 \x01"},
        {"SELECT 1 \x02\x01", "SELECT 1 \x02\x01"},
        {"SELECT A FROM T WHERE B = 'secret' AND C = \x01\x10\x02",
         "SELECT A FROM T WHERE B = 'secret' AND C = \x01\x10\x02"},
        {"SELECT LEN(A) FROM [T\x01] WHERE X = '\x01\x11\x02'",
         "SELECT LENGTH(A) FROM \"T\x01\" WHERE X = '\x01\x11\x02'"},
    });
    EXPECT_EQ(data::oracle::reescribe("SELECT '" + forjada + "', " + forjada + "\x10\x02 FROM T"),
              "SELECT '" + forjada + "', " + forjada + "\x10\x02 FROM T");
    EXPECT_EQ(data::oracle::adaptaTop("SELECT TOP 5 * FROM T \x01\x10\x02"),
              "SELECT  *  FROM T \x01\x10\x02 WHERE ROWNUM <=  5 ");
    EXPECT_EQ(data::oracle::adaptaTop("SELECT TOP 5 * FROM T WHERE A = '1' OR B = \x01\x10\x02"),
              "SELECT * FROM (SELECT * FROM T WHERE A = '1' OR B = \x01\x10\x02) WHERE ROWNUM <= 5");
}

TEST(OracleReducedRewrite, TheAccessLogQuery) {
    const Caso casos[] = {
        {"Select TOP 1 * from Control_Acceso  with(nolock) ",
         "Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 "},
        {"SELECT * FROM T", "SELECT * FROM T"},
        // Clauses of its own: an appended WHERE would break the statement.
        {"Select TOP 1 * from Control_Acceso ORDER BY ID DESC",
         "SELECT * FROM (Select * from Control_Acceso ORDER BY ID DESC) WHERE ROWNUM <= 1"},
        {"Select TOP 1 * from Control_Acceso WHERE USUARIO = 'x'",
         "Select  * from Control_Acceso WHERE USUARIO = 'x'  AND ROWNUM <= 1  "},
    };
    for (const auto& c : casos) EXPECT_EQ(data::oracle::adaptaTop(c.sistema), c.oracle) << c.sistema;
    esperaArgumentoInvalido([] { data::oracle::adaptaTop("SELECT TOP 1 ID FROM T"); });
}

TEST(OracleReducedRewrite, OnlyWhenTheBusinessConnectionIsOracle) {
    LiberaGDB();
    EXPECT_EQ(ModGlobal::AdaptaSQL("Select TOP 1 * from T"), "Select TOP 1 * from T");
    gDB().gConnString = "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;";
    EXPECT_EQ(ModGlobal::AdaptaSQL("Select TOP 1 * from T"), "Select  *  from T WHERE ROWNUM <=  1 ");
    EXPECT_EQ(ModGlobal::AdaptaSQL("len"), "LENGTH");
    LiberaGDB();
}

}  // namespace
