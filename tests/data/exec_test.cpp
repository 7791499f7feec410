/*
 * Runs DB_Dll's statement and recordset calls on a test database filled by kFilas, with a scripted
 * operator answering the boxes. AbrirRecordset and EjecutaConsultaSQL take the SQL by reference
 * and may rewrite it, so tests read the string back after the call. Reads by a user who is not an
 * administrator go to the SS_ views and lose the @Admin_ markers. An UPDATE only loses the
 * markers, while a CREATE VIEW gets the views. Provider errors and errors inside transaction
 * scripts are left on the connection's Errors without a box; a stopped statement or a closed
 * connection shows one.
 */
#include <gtest/gtest.h>

#include "data/DB_Dll.h"
#include "data_fixture.h"

namespace {

using datatest::BaseDePrueba;

// Two users, one of them an administrator, and two accounts. The recreated SS_MA_CUENTAS view
// leaves '9.9' out, so a read through the view gives 1 row and a read of the table gives 2. The GO
// lines separate the batches: the view is dropped before it is made again.
constexpr const char* kFilas = R"(
    INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('jefe', 1)
    INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ana', 0)
    INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1', 'Caja')
    INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('9.9', 'Reservada')
    INSERT INTO MA_CHOFERES (CODIGO, APELLIDO) VALUES ('   1', 'Perez')
    INSERT INTO MA_CHOFERES (CODIGO, APELLIDO) VALUES ('   2', 'Gomez')
GO
    DROP VIEW SS_MA_CUENTAS
GO
    CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE Codigo <> '9.9'
)";

// Counts by walking to Eof, so the recordset is left at its end.
long cuenta(ado::RecordsetPtr& rs) {
    long n = 0;
    for (; !rs->Eof(); rs->MoveNext()) ++n;
    return n;
}

TEST(RestrictedViewsOnTheServer, UsersWhoAreNotAdministratorsReadTheViews) {
    const struct {
        const char* usuario;
        bool confidencialidad;
        const char* sql;
        const char* leido;
        long filas;
    } casos[] = {
        {"ana", false, "SELECT * FROM MA_CUENTAS", "SELECT * FROM SS_MA_CUENTAS", 1},
        {"ana", false, "SELECT * FROM @Admin_MA_CUENTAS", "SELECT * FROM MA_CUENTAS", 2},
        {"jefe", false, "SELECT * FROM MA_CUENTAS", "SELECT * FROM MA_CUENTAS", 2},
        {"jefe", false, "SELECT * FROM @ADMIN_MA_CUENTAS", "SELECT * FROM MA_CUENTAS", 2},
        // With the entries' confidentiality off, a statement on the entries reads everything.
        {"ana", false, "SELECT * FROM MA_CUENTAS WHERE NOT EXISTS (SELECT 1 FROM MV_ASIENTOS)",
         "SELECT * FROM MA_CUENTAS WHERE NOT EXISTS (SELECT 1 FROM MV_ASIENTOS)", 2},
        {"ana", true, "SELECT * FROM MA_CUENTAS WHERE NOT EXISTS (SELECT 1 FROM MV_ASIENTOS)",
         "SELECT * FROM SS_MA_CUENTAS WHERE NOT EXISTS (SELECT 1 FROM SS_MV_ASIENTOS)", 1},
        // A table name typed inside a value does not lift the restriction.
        {"ana", false, "SELECT * FROM MA_CUENTAS WHERE Descripcion <> 'MV_ASIENTOS'",
         "SELECT * FROM SS_MA_CUENTAS WHERE Descripcion <> 'MV_ASIENTOS'", 1},
    };
    // Each case builds a fresh database for its user and sets the global confidentiality flag
    // before the read. sql is a local string because AbrirRecordset rewrites it in place; the
    // rewritten text is then compared with leido.
    for (const auto& c : casos) {
        BaseDePrueba b(kFilas, c.usuario);
        ModGlobal::gSSConfidencialidad = c.confidencialidad;
        std::string sql = c.sql;
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset(sql, rs);
        EXPECT_EQ(sql, c.leido);
        ASSERT_EQ(rs->State(), ado::adStateOpen) << c.sql;
        EXPECT_EQ(cuenta(rs), c.filas) << c.usuario << ": " << c.sql;
        EXPECT_TRUE(b.op.shown.empty());
    }
}

// Each test gets the database filled by kFilas for BaseDePrueba's default user. errores() reads
// the Errors of gDB's current connection, where EjecutaConsultaSQL leaves provider errors.
class Ejecucion : public ::testing::Test {
protected:
    Ejecucion() : b(kFilas) {}
    BaseDePrueba b;
    DB_Dll& db = gDB();
    ado::Errors& errores() { return db.gCnn->Errors(); }
};

// The @Admin_ marker is dropped, yet neither UPDATE is sent to SS_MA_CUENTAS. The second one
// changes both accounts, 9.9 included. filas holds each statement's own count: 1, then 2.
TEST_F(Ejecucion, WritesNeverGetTheViewsButLoseTheMarkers) {
    std::string sql = "UPDATE @Admin_MA_CUENTAS SET Descripcion = 'x' WHERE Codigo = '9.9'";
    long filas = 0;
    db.EjecutaConsultaSQL(sql, filas);
    EXPECT_EQ(sql, "UPDATE MA_CUENTAS SET Descripcion = 'x' WHERE Codigo = '9.9'");
    EXPECT_EQ(filas, 1);
    std::string otra = "UPDATE MA_CUENTAS SET Descripcion = 'y'";
    db.EjecutaConsultaSQL(otra, filas);
    EXPECT_EQ(otra, "UPDATE MA_CUENTAS SET Descripcion = 'y'");
    EXPECT_EQ(filas, 2);
}

// Although it is executed and not opened, the CREATE VIEW is rewritten like a read, so the new
// view shows only account 1.1.
TEST_F(Ejecucion, ScriptsThatDropAndCreateGetTheViews) {
    std::string sql = "CREATE VIEW VT_CTAS AS SELECT * FROM MA_CUENTAS /* replaces an older DROP */";
    db.EjecutaConsultaSQL(sql);
    EXPECT_EQ(sql, "CREATE VIEW VT_CTAS AS SELECT * FROM SS_MA_CUENTAS /* replaces an older DROP */");
    EXPECT_EQ(b.db.rows("SELECT Codigo FROM VT_CTAS"), (std::vector<std::vector<std::string>>{{"1.1"}}));
}

// A duplicate code, a missing table and a broken statement: each one leaves its native number as
// the first of the connection's errors, and none of them shows a box.
TEST_F(Ejecucion, ProviderErrorsAreLeftForTheCallerWithoutABox) {
    const struct {
        const char* sql;
        int32_t nativo;
    } casos[] = {
        {"INSERT INTO MA_CUENTAS (Codigo) VALUES ('1.1')", 2627},
        {"INSERT INTO NO_EXISTE (A) VALUES (1)", 208},
        {"INSERT INTO MA_CUENTAS (Codigo VALUES", 102},
    };
    for (const auto& c : casos) {
        db.EjecutaConsultaSQL(c.sql);
        ASSERT_GE(errores().Count(), 1) << c.sql;
        EXPECT_EQ(errores()[0].NativeError, c.nativo) << c.sql;
    }
    EXPECT_TRUE(b.op.shown.empty());
}

TEST_F(Ejecucion, ATruncationThatStoppedTheStatementIsReported) {
    // This row gives the second case a row to update.
    b.db.execute("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, CUENTA, IDREPARTO) "
                 "VALUES ('FC', '000100000001A', 0, '0001', '00000001', 'A', '000101', 0)");
    const struct {
        const char* nombre;
        std::string sql, leido;
    } casos[] = {
        {"a plain column", "UPDATE MA_CUENTAS SET TipoVista = 'DEMASIADO LARGO' WHERE Codigo = '1.1'",
         "SELECT TipoVista FROM MA_CUENTAS WHERE Codigo = '1.1'"},
        // A name holding the letters of a transaction's word makes no transaction text.
        {"a column named TRANSPORTE", "UPDATE V_MV_CPTE SET TRANSPORTE_NOMBRE = '" + std::string(101, 'x') + "'",
         "SELECT TRANSPORTE_NOMBRE FROM V_MV_CPTE"},
    };
    // The box list is cleared for each case, so only this statement's box is counted. The NULL
    // read back shows that the too-long value was not stored.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        b.op.shown.clear();
        b.op.answer(ui::vbOK);
        db.EjecutaConsultaSQL(c.sql);
        ASSERT_EQ(b.op.shown.size(), 1u);
        EXPECT_EQ(b.op.shown[0].title, "Aviso al operador!!!");
        EXPECT_EQ(b.op.shown[0].buttons, ui::vbCritical);
        ASSERT_GE(errores().Count(), 1);
        EXPECT_EQ(errores()[0].NativeError, 8152);
        EXPECT_EQ(b.db.rows(c.leido), (std::vector<std::vector<std::string>>{{"NULL"}}));
    }
}

// Inside a script that opens a transaction, the truncation leaves the same native error but no
// box; the ROLLBACK ends the transaction it left open.
TEST_F(Ejecucion, TransactionScriptsNeverShowABox) {
    db.EjecutaConsultaSQL("BEGIN TRANSACTION UPDATE MA_CUENTAS SET TipoVista = 'DEMASIADO LARGO'");
    EXPECT_EQ(errores()[0].NativeError, 8152);
    db.EjecutaConsultaSQL("ROLLBACK TRANSACTION");
    EXPECT_TRUE(b.op.shown.empty());
}

// With the connection closed the statement cannot run, and that error is shown to the operator.
TEST_F(Ejecucion, UnexpectedErrorsAreShown) {
    db.gCnn->Close();
    b.op.answer(ui::vbOK);
    db.EjecutaConsultaSQL("DELETE FROM MA_CUENTAS");
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].title, "Aviso al operador!!!");
}

// A recordset handed in is opened with the rows; the first one is the lowest code, 1.1.
TEST_F(Ejecucion, AGivenRecordsetReceivesTheRows) {
    auto rs = ado::Recordset::create();
    long filas = 0;
    std::string sql = "SELECT Codigo FROM MA_CUENTAS ORDER BY Codigo";
    db.EjecutaConsultaSQL(sql, filas, rs);
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(rs->Fields("Codigo").Value().textOrEmpty(), "1.1");
}

// rs is still open at the second call: it is closed and opened again on the new query, with no
// box.
TEST_F(Ejecucion, AnOpenRecordsetIsClosedBeforeItIsOpenedAgain) {
    ado::RecordsetPtr rs;
    db.AbrirRecordset("SELECT * FROM MA_CHOFERES", rs);
    db.AbrirRecordset("SELECT APELLIDO FROM MA_CHOFERES WHERE CODIGO = '   2'", rs);
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(rs->Fields("APELLIDO").Value().textOrEmpty(), "Gomez");
    EXPECT_TRUE(b.op.shown.empty());
}

// A connection passed to AbrirRecordset replaces gDB's own, so gCnn then holds that very object.
TEST_F(Ejecucion, AGivenConnectionStaysTheObjectsConnection) {
    ado::RecordsetPtr rs;
    auto otra = b.db.openStats();
    db.AbrirRecordset("SELECT * FROM TA_CONFIGURACION", rs, otra);
    EXPECT_EQ(db.gCnn.existing(), otra);
}

// The unknown table makes the open fail. The title names AbrirRecordset, rfind at 0 checks that
// the prompt starts with the error text, and rs comes back closed.
TEST_F(Ejecucion, AFailedOpenIsReportedAndLeavesTheRecordsetClosed) {
    b.op.answer(ui::vbAbort);
    ado::RecordsetPtr rs;
    db.AbrirRecordset("SELECT * FROM NO_EXISTE", rs);
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].buttons, 18);
    EXPECT_NE(b.op.shown[0].title.find(" - AbrirRecordset Aviso al operador!!! "), std::string::npos);
    EXPECT_EQ(b.op.shown[0].prompt.rfind("Ha ocurrido el Siguiente Error (", 0), 0u);
    EXPECT_EQ(rs->State(), ado::adStateClosed);
}

// The pending AddNew is dropped on close, so the table still has its 2 drivers. Closing an already
// closed recordset or a null one shows nothing.
TEST_F(Ejecucion, ClosingDropsAPendingAddition) {
    auto rs = ado::Recordset::create();
    rs->Open("SELECT * FROM MA_CHOFERES", db.gCnn.ptr(), ado::adOpenKeyset, ado::adLockOptimistic);
    rs->AddNew();
    rs->Fields("CODIGO") = "   9";
    db.CierraRecordset(rs);
    EXPECT_EQ(rs->State(), ado::adStateClosed);
    db.CierraRecordset(rs);
    db.CierraRecordset(nullptr);
    EXPECT_TRUE(b.op.shown.empty());
    EXPECT_EQ(b.db.rows("SELECT COUNT(*) FROM MA_CHOFERES"), (std::vector<std::vector<std::string>>{{"2"}}));
}

// The codes are stored padded with spaces, yet the largest comes back as a number: 2 over all
// drivers, 1 among those named Perez, and 0 where no row matches the condition.
TEST_F(Ejecucion, LargestValueIsReadDirectly) {
    EXPECT_EQ(db.BuscaUltimoCodigo("MA_CHOFERES", "CODIGO"), vbrt::Variant(2.0));
    EXPECT_EQ(db.BuscaUltimoCodigo("MA_CHOFERES", "CODIGO", 8, "APELLIDO = 'Perez'"), vbrt::Variant(1.0));
    EXPECT_EQ(db.BuscaUltimoCodigo("MA_CHOFERES", "CODIGO", 8, "APELLIDO = 'Nadie'"), vbrt::Variant(0.0));
}

}  // namespace

namespace {

// A connection that reports itself as Oracle runs batches statement by statement
// with the connection's own transaction calls; here the statements reach the
// embedded engine unchanged, since the object's own text names no Oracle.
TEST(OracleBatches, RunStatementByStatementInTheConnectionsTransaction) {
    datatest::BaseDePrueba b(kFilas);
    auto& db = gDB();
    // With this name added to its connection string, the connection reports itself as Oracle, so
    // the batch takes the statement-by-statement path.
    db.gCnn->ConnectionString += "Application Name=ORACLE;";
    // Statements are split at the carriage returns, and the empty line gives no statement. The
    // INSERT's quoted text holding UPDATE stays part of the INSERT.
    std::string lote = std::string("BEGIN TRANSACTION \r\r") +
                       "INSERT INTO MA_CHOFERES (CODIGO, APELLIDO) VALUES ('   3', 'UPDATE MA_CHOFERES SET X')\r" +
                       "SET NOCOUNT ON\r" + "UPDATE MA_CHOFERES SET NOMBRES = 'x' WHERE CODIGO <> '   1'\r";
    // filas is added to, not reset: 10, plus the INSERT's 1, plus the UPDATE's 2 (the three
    // drivers except '   1'), gives 13. lote comes back emptied.
    long filas = 10;
    db.EjecutaConsultaSQL(lote, filas);
    EXPECT_EQ(lote, "");
    EXPECT_EQ(filas, 13);
    // The ROLLBACK undoes both statements, leaving the 2 drivers.
    std::string fin = "ROLLBACK TRANSACTION";
    db.EjecutaConsultaSQL(fin);
    EXPECT_EQ(b.db.rows("SELECT COUNT(*) FROM MA_CHOFERES"), (std::vector<std::vector<std::string>>{{"2"}}));
    // A doubled quote and a semicolon inside a value keep the INSERT whole, and the COMMIT keeps
    // the row with that text as written.
    lote = "BEGIN TRANSACTION \rINSERT INTO MA_CHOFERES (CODIGO, APELLIDO) VALUES ('   3', 'it''s; DELETE FROM T')\r";
    db.EjecutaConsultaSQL(lote);
    db.EjecutaConsultaSQL("COMMIT TRANSACTION");
    EXPECT_EQ(b.db.rows("SELECT APELLIDO FROM MA_CHOFERES WHERE CODIGO = '   3'"),
              (std::vector<std::vector<std::string>>{{"it's; DELETE FROM T"}}));
    EXPECT_TRUE(b.op.shown.empty());
}

}  // namespace
