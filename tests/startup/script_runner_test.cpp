/*
 * Checks ModGlobal::GActualizarDatoScript, which sends a list of SQL statements as one
 * transaction. It skips blank statements, joins the rest after "BEGIN TRANSACTION" with carriage
 * returns, and commits. On a failure it rolls back, writes one AUX_ERR row with the native code,
 * the batch text, the user and the process, and shows a box unless it was told not to or the error
 * is one it may pass back. Hooks in ModGlobal::detalle let the tests make reading the batch's
 * errors fail.
 */
#include <gtest/gtest.h>

#include "platform/runtime/process.h"
#include "script_test_support.h"

namespace {

using ModGlobal::GActualizarDatoScript;
using ModGlobal::ScriptSQL;
using scripttest::Base;

constexpr const char* kTablaConRestriccion = R"(
CREATE TABLE dbo.PRUEBA_CANTIDADES (
    ID    int NOT NULL,
    CANT  int NULL,
    CONSTRAINT PK_PRUEBA_CANTIDADES PRIMARY KEY CLUSTERED (ID),
    CONSTRAINT CK_PRUEBA_CANTIDADES CHECK (CANT >= 0)
)
)";

// The runner's outputs, with values that show whether it touched them.
struct Resultado {
    bool huboError = true;
    int32_t nroError = -99;
    // The string sentinels show whether the runner wrote the executed text and the message back.
    std::string ejecutado = "sin tocar";
    std::string mensaje = "sin tocar";
};

Resultado corre(const ScriptSQL& script, bool ignoraDuplicada = false, bool ignoraRestriccion = false,
                bool muestra = true) {
    Resultado r;
    GActualizarDatoScript(script, r.huboError, r.nroError, ignoraDuplicada, ignoraRestriccion, r.ejecutado, r.mensaje,
                          muestra);
    return r;
}

TEST(ScriptRunner, BlankStatementsRunNothingAndLeaveTheResultsAlone) {
    Base b;
    // Every statement is blank, so neither the text nor the message is written. huboError is still
    // set to false.
    const Resultado r = corre(ScriptSQL(0, {"", "   ", ""}));
    EXPECT_FALSE(r.huboError);
    EXPECT_EQ(r.nroError, -99);
    EXPECT_EQ(r.ejecutado, "sin tocar");
    EXPECT_EQ(r.mensaje, "sin tocar");
    EXPECT_TRUE(b.op.shown.empty());
    EXPECT_EQ(b.filas("SELECT * FROM AUX_ERR"), 0);
}

TEST(ScriptRunner, JoinsTheStatementsWithCarriageReturnsAndCommits) {
    Base b;
    // The list starts at index 1. The blank " " between the inserts is skipped.
    const Resultado r = corre(ScriptSQL(1, {"INSERT INTO TA_USUARIOS (Nombre) VALUES ('a1')", " ",
                                            "INSERT INTO TA_USUARIOS (Nombre) VALUES ('a2')"}));
    EXPECT_FALSE(r.huboError);
    EXPECT_EQ(r.nroError, 0);
    // The batch opens with "BEGIN TRANSACTION " and three carriage returns. Each statement is then
    // followed by one carriage return.
    EXPECT_EQ(r.ejecutado,
              "BEGIN TRANSACTION \r\r\rINSERT INTO TA_USUARIOS (Nombre) VALUES ('a1')"
              "\rINSERT INTO TA_USUARIOS (Nombre) VALUES ('a2')\r");
    EXPECT_EQ(r.mensaje, "sin tocar");
    EXPECT_EQ(b.filas("SELECT * FROM TA_USUARIOS WHERE Nombre IN ('a1', 'a2')"), 2);
    EXPECT_EQ(b.transaccionesAbiertas(), 0);
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(ScriptRunner, AFailedBatchIsRolledBackLoggedAndShown) {
    const std::string duplicada = "INSERT INTO TA_USUARIOS (Nombre) VALUES ('dup')";
    const std::string negativa = "INSERT INTO PRUEBA_CANTIDADES (ID, CANT) VALUES (2, -1)";
    const struct {
        const char* nombre;
        std::string fallida;
        int32_t nativo;
        bool ignoraDuplicada, ignoraRestriccion, pasaSinAviso;
    } casos[] = {
        {"duplicate key", duplicada, 2627, false, false, false},
        {"duplicate key passed back", duplicada, 2627, true, false, true},
        {"duplicate key, other switch", duplicada, 2627, false, true, false},
        {"constraint", negativa, 547, false, false, false},
        {"constraint passed back", negativa, 547, false, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Base b(kTablaConRestriccion);
        b.db.execute("INSERT INTO TA_USUARIOS (Nombre) VALUES ('dup')");
        // An answer is queued only when a box is expected.
        if (!c.pasaSinAviso) b.op.answer(ui::vbOK);
        const Resultado r = corre(ScriptSQL(0, {"INSERT INTO PRUEBA_CANTIDADES (ID, CANT) VALUES (1, 5)", c.fallida}),
                                  c.ignoraDuplicada, c.ignoraRestriccion);
        EXPECT_TRUE(r.huboError);
        EXPECT_EQ(r.nroError, c.nativo);
        // The first insert succeeded, but the failure of the second rolls it back.
        EXPECT_EQ(b.filas("SELECT * FROM PRUEBA_CANTIDADES"), 0) << "the first statement must be rolled back";
        EXPECT_EQ(b.transaccionesAbiertas(), 0);
        EXPECT_EQ(gDB().gCnn->Errors().Count(), 0);
        const auto aux = b.db.rows("SELECT Error, Descripcion, SQL, Usuario, Proceso FROM AUX_ERR");
        ASSERT_EQ(aux.size(), 1u);
        EXPECT_EQ(aux[0][0], std::to_string(c.nativo));
        EXPECT_EQ(aux[0][2], r.ejecutado);
        EXPECT_EQ(aux[0][3], "ana");
        EXPECT_EQ(aux[0][4], vbrt::appExeName());
        if (c.pasaSinAviso) {
            EXPECT_TRUE(b.op.shown.empty());
            // A passed-back error is still logged, but with an empty description, and its message
            // does not use the "code : text" form.
            EXPECT_EQ(aux[0][1], "");
            EXPECT_EQ(r.mensaje.find(" : "), std::string::npos) << r.mensaje;
            EXPECT_FALSE(r.mensaje.empty());
        } else {
            ASSERT_EQ(b.op.shown.size(), 1u);
            EXPECT_EQ(b.op.shown[0].title, "Aviso al Operador!");
            EXPECT_EQ(b.op.shown[0].prompt, r.mensaje);
            EXPECT_EQ(b.op.shown[0].buttons, ui::vbCritical + ui::vbOKOnly);
            EXPECT_EQ(r.mensaje.rfind(std::to_string(c.nativo) + " : ", 0), 0u) << r.mensaje;
            EXPECT_EQ(r.mensaje.substr(r.mensaje.size() - 2), "\r\n");
            // The shown message holds one "code : text" line ending in CRLF. The same text becomes
            // the log row's description.
            EXPECT_EQ(r.mensaje.find("\r\n"), r.mensaje.size() - 2) << "only the first error is listed";
            EXPECT_EQ(aux[0][1], r.mensaje);
        }
    }
}

TEST(ScriptRunner, NoBoxWhenNotAsked) {
    Base b;
    b.db.execute("INSERT INTO TA_USUARIOS (Nombre) VALUES ('dup')");
    // With the last argument false, no box is shown, but the failure is still logged.
    const Resultado r = corre(ScriptSQL(0, {"INSERT INTO TA_USUARIOS (Nombre) VALUES ('dup')"}), false, false, false);
    EXPECT_TRUE(r.huboError);
    EXPECT_TRUE(b.op.shown.empty());
    EXPECT_EQ(b.filas("SELECT * FROM AUX_ERR"), 1);
}

// A text the data layer rewrites as it sends it (here its administration mark
// goes): the caller and the error log get the batch as it was built.
TEST(ScriptRunner, ErrorLogKeepsTheBatchAsBuilt) {
    Base b;
    b.db.execute("INSERT INTO TA_USUARIOS (Nombre) VALUES ('dup')");
    const Resultado r =
        corre(ScriptSQL(0, {"INSERT INTO @ADMIN_TA_USUARIOS (Nombre) VALUES ('dup')"}), false, false, false);
    EXPECT_TRUE(r.huboError);
    EXPECT_EQ(r.nroError, 2627) << "the statement ran on the table the mark names";
    EXPECT_EQ(r.ejecutado, "BEGIN TRANSACTION \r\r\rINSERT INTO @ADMIN_TA_USUARIOS (Nombre) VALUES ('dup')\r");
    EXPECT_EQ(b.db.rows("SELECT SQL FROM AUX_ERR"), (std::vector<std::vector<std::string>>{{r.ejecutado}}));
}

TEST(ScriptRunner, QuotedValuesKeepTheirApostrophes) {
    Base b;
    ModGlobal::AgregaCampo("Nombre", "o'brien", "'", true);
    // With no type given, the value is still quoted and its apostrophe doubled, so the whole text
    // is stored as one value.
    ModGlobal::AgregaCampo("NombreCompleto", "Juan O'Brien; DROP TABLE TA_USUARIOS --");
    ScriptSQL script;
    ModGlobal::ArmaSentencia(ModGlobal::gCampos, script, "TA_USUARIOS");
    const Resultado r = corre(script);
    EXPECT_FALSE(r.huboError) << r.mensaje;
    const auto filas = b.db.rows("SELECT NombreCompleto FROM TA_USUARIOS WHERE Nombre = 'o''brien'");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "Juan O'Brien; DROP TABLE TA_USUARIOS --");
}

// A statement of the batch that ends the transaction itself makes the runner's
// COMMIT fail: nothing was written, so the batch must not count as saved.
ScriptSQL loteQueTerminaSuTransaccion() {
    // The second statement ends the transaction itself, so the runner's own COMMIT then fails.
    return ScriptSQL(0, {"INSERT INTO TA_USUARIOS (Nombre) VALUES ('perdido')", "ROLLBACK TRANSACTION"});
}

TEST(ScriptRunner, ARefusedCommitIsReportedAndTheBatchCountsAsFailed) {
    const struct {
        const char* nombre;
        std::vector<int> respuestas;
    } casos[] = {
        {"abort", {ui::vbAbort}},
        {"ignore", {ui::vbIgnore}},
        {"retry, then abort", {ui::vbRetry, ui::vbAbort}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Base b;
        for (int a : c.respuestas) b.op.answer(a);
        const Resultado r = corre(loteQueTerminaSuTransaccion());
        // Every queued answer has to be used, which confirms how many boxes were shown.
        EXPECT_TRUE(b.op.done());
        ASSERT_EQ(b.op.shown.size(), c.respuestas.size());
        for (const auto& s : b.op.shown) {
            EXPECT_TRUE(s.title.ends_with(" - GActualizarDatoScript Aviso al operador!!! ")) << s.title;
            EXPECT_EQ(s.buttons, 18);
            EXPECT_EQ(s.prompt.rfind("Ha ocurrido el Siguiente Error (", 0), 0u) << s.prompt;
        }
        EXPECT_TRUE(r.huboError);
        // The failed commit becomes the batch's error: it is logged once, and the inserted row is
        // not kept.
        EXPECT_EQ(r.nroError, 3902);
        EXPECT_EQ(r.mensaje.rfind("3902 : ", 0), 0u) << r.mensaje;
        EXPECT_EQ(b.filas("SELECT * FROM TA_USUARIOS WHERE Nombre = 'perdido'"), 0);
        EXPECT_EQ(b.filas("SELECT * FROM AUX_ERR WHERE Error = 3902"), 1);
        EXPECT_EQ(b.transaccionesAbiertas(), 0);
    }
}

TEST(ScriptRunner, LeavingAfterTheBatchWasSentRollsItBack) {
    Base b;
    // The hook throws while the batch's errors are read, which is after the batch has reached the
    // server.
    ModGlobal::detalle::alLeerErroresDelLote = [] { vbrt::raise(vbrt::err::InvalidCall); };
    b.op.answer(ui::vbAbort);
    const Resultado r = corre(ScriptSQL(0, {"INSERT INTO TA_USUARIOS (Nombre) VALUES ('a_medias')"}));
    ModGlobal::detalle::alLeerErroresDelLote = nullptr;
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_NE(b.op.shown[0].title.find("GActualizarDatoScript"), std::string::npos);
    EXPECT_TRUE(r.huboError);
    EXPECT_EQ(r.nroError, vbrt::err::InvalidCall);
    // Abort rolls back the transaction that was left open, so the next write in this case commits
    // on its own.
    EXPECT_EQ(b.transaccionesAbiertas(), 0);
    EXPECT_EQ(b.filas("SELECT * FROM TA_USUARIOS WHERE Nombre = 'a_medias'"), 0);
    EXPECT_EQ(b.filas("SELECT * FROM AUX_ERR"), 1);
    // A later write stands on its own: nothing holds it in a forgotten transaction.
    gDB().EjecutaConsultaSQL(std::string("INSERT INTO TA_USUARIOS (Nombre) VALUES ('despues')"));
    EXPECT_EQ(b.filas("SELECT * FROM TA_USUARIOS WHERE Nombre = 'despues'"), 1);
}

TEST(ScriptRunner, ARetriedFailureGoesOnAndCommits) {
    Base b;
    int veces = 0;
    // Only the first read throws. Retry reads again, the second read succeeds, and the batch
    // commits.
    ModGlobal::detalle::alLeerErroresDelLote = [&] {
        if (veces++ == 0) vbrt::raise(vbrt::err::InvalidCall);
    };
    b.op.answer(ui::vbRetry);
    const Resultado r = corre(ScriptSQL(0, {"INSERT INTO TA_USUARIOS (Nombre) VALUES ('otra_vez')"}));
    EXPECT_EQ(veces, 2) << "the failed read is asked about once and read again";
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].prompt.rfind("Ha ocurrido el Siguiente Error (5)", 0), 0u) << b.op.shown[0].prompt;
    EXPECT_FALSE(r.huboError);
    EXPECT_EQ(r.nroError, 0);
    EXPECT_EQ(b.filas("SELECT * FROM TA_USUARIOS WHERE Nombre = 'otra_vez'"), 1);
    EXPECT_EQ(b.transaccionesAbiertas(), 0);
}

TEST(ScriptRunner, AListNeverDimensionedIsReportedAndRunsNothing) {
    Base b;
    b.op.answer(ui::vbAbort);
    // A list that was never dimensioned raises error 9 before anything is sent. After Abort the
    // run reports no batch error, and it leaves nroError and the text untouched.
    const Resultado r = corre(ScriptSQL());
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].prompt.rfind("Ha ocurrido el Siguiente Error (9)", 0), 0u);
    EXPECT_FALSE(r.huboError);
    EXPECT_EQ(r.nroError, -99);
    EXPECT_EQ(r.ejecutado, "sin tocar");
}

}  // namespace
