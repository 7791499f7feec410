// Guarded batches: a change of state that finds its row already changed by
// another workstation stops the batch and rolls it back without a word.
#include <gtest/gtest.h>

#include "script_test_support.h"

namespace {

using ModGlobal::GActualizarDatoScriptGuardado;
using ModGlobal::PasoGuardado;
using scripttest::Base;

// Each guard is an UPDATE that runs only while ESTADO still holds the expected value. A row
// already moved to another state therefore changes no rows.
constexpr const char* kTablaEstados = R"(
CREATE TABLE dbo.PRUEBA_ESTADOS (
    ID      int NOT NULL,
    ESTADO  int NOT NULL,
    CONSTRAINT PK_PRUEBA_ESTADOS PRIMARY KEY CLUSTERED (ID)
)
)";

// The defaults are values the runner would not set itself. A field still holding one shows it was
// left alone, as nroError does when nothing is sent.
struct Resultado {
    bool ok = false;
    bool huboError = true;
    int32_t nroError = -99;
    long sinFilas = -99;
};

Resultado corre(const std::vector<PasoGuardado>& pasos, bool muestra = true) {
    Resultado r;
    r.ok = GActualizarDatoScriptGuardado(pasos, r.huboError, r.nroError, r.sinFilas, false, false, muestra);
    return r;
}

PasoGuardado guarda(int id, int desde, int hasta) {
    // The true marks this step as guarded: when it changes no row, the whole batch is given up.
    return {"UPDATE PRUEBA_ESTADOS SET ESTADO = " + std::to_string(hasta) + " WHERE ID = " + std::to_string(id) +
                " AND ESTADO = " + std::to_string(desde),
            true};
}

PasoGuardado inserta(const std::string& nombre) {
    return {"INSERT INTO TA_USUARIOS (Nombre) VALUES ('" + nombre + "')", false};
}

struct Fixture {
    // Both rows start in state -1, which is the state every guard here expects to move from.
    Base b{kTablaEstados};
    Fixture() {
        b.db.execute("INSERT INTO PRUEBA_ESTADOS (ID, ESTADO) VALUES (1, -1)");
        b.db.execute("INSERT INTO PRUEBA_ESTADOS (ID, ESTADO) VALUES (2, -1)");
    }
    std::string estado(int id) {
        return b.db.rows("SELECT ESTADO FROM PRUEBA_ESTADOS WHERE ID = " + std::to_string(id))[0][0];
    }
    long usuarios(const std::string& nombre) {
        return b.filas("SELECT * FROM TA_USUARIOS WHERE Nombre = '" + nombre + "'");
    }
};

TEST(GuardedScriptRunner, CommitsEveryStepWhenEachGuardFindsItsState) {
    Fixture f;
    std::vector<std::string> vistos;
    // The hook is reset right after the run, so no later case collects batches into this vector.
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) { vistos.push_back(lote); };
    const Resultado r = corre({inserta("antes"), guarda(1, -1, -2), inserta("medio"), guarda(2, -1, -2),
                               {"   ", false}, inserta("despues")});
    ModGlobal::detalle::alEnviarLote = nullptr;
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.huboError);
    EXPECT_EQ(r.nroError, 0);
    EXPECT_EQ(r.sinFilas, -1);
    EXPECT_EQ(f.estado(1), "-2");
    EXPECT_EQ(f.estado(2), "-2");
    EXPECT_EQ(f.usuarios("antes") + f.usuarios("medio") + f.usuarios("despues"), 3);
    EXPECT_EQ(f.b.transaccionesAbiertas(), 0);
    ASSERT_EQ(vistos.size(), 1u) << "the whole batch is seen once, before the first send";
    EXPECT_EQ(vistos[0].rfind("BEGIN TRANSACTION ", 0), 0u);
    EXPECT_NE(vistos[0].find("('despues')"), std::string::npos);
    EXPECT_TRUE(f.b.op.shown.empty());
}

TEST(GuardedScriptRunner, AGuardThatChangesNoRowRollsBackTheWholeBatchSilently) {
    const struct {
        const char* nombre;
        int estadoPrevio2;  // voucher 2 already taken by another workstation
        long pasoEsperado;
    } casos[] = {
        {"first guard finds another state", -1, 1},
        {"second guard finds another state", -2, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Fixture f;
        // Case 1 moves row 1 away from -1 so the first guard, at step index 1, fails. Case 2 moves
        // row 2 to -2, so the guard at index 3 fails after the first one has run.
        if (c.pasoEsperado == 1) f.b.db.execute("UPDATE PRUEBA_ESTADOS SET ESTADO = 0 WHERE ID = 1");
        f.b.db.execute("UPDATE PRUEBA_ESTADOS SET ESTADO = " + std::to_string(c.estadoPrevio2) + " WHERE ID = 2");
        const Resultado r = corre({inserta("antes"), guarda(1, -1, -2), inserta("medio"), guarda(2, -1, -2),
                                   inserta("despues")});
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.huboError);
        // sinFilas is the 0-based position in pasos of the guard that changed no row.
        EXPECT_EQ(r.sinFilas, c.pasoEsperado);
        EXPECT_EQ(f.estado(1), c.pasoEsperado == 1 ? "0" : "-1") << "the first guard's change is rolled back";
        EXPECT_EQ(f.usuarios("antes") + f.usuarios("medio") + f.usuarios("despues"), 0);
        EXPECT_EQ(f.b.transaccionesAbiertas(), 0);
        // A failed guard is not a database error: no log row, no box and no connection errors are
        // left.
        EXPECT_EQ(f.b.filas("SELECT * FROM AUX_ERR"), 0);
        EXPECT_TRUE(f.b.op.shown.empty());
        EXPECT_EQ(gDB().gCnn->Errors().Count(), 0);
    }
}

TEST(GuardedScriptRunner, ARefusalAfterAGuardIsHandledAsTheRunnerHandlesIt) {
    Fixture f;
    f.b.db.execute("INSERT INTO TA_USUARIOS (Nombre) VALUES ('dup')");
    f.b.op.answer(ui::vbOK);
    // The insert fails on the duplicate key after the guard has run. That is an ordinary error, so
    // sinFilas stays -1 while the guard's change is rolled back, logged and shown.
    const Resultado r = corre({guarda(1, -1, -2), inserta("dup")});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.huboError);
    EXPECT_EQ(r.nroError, 2627);
    EXPECT_EQ(r.sinFilas, -1);
    EXPECT_EQ(f.estado(1), "-1");
    EXPECT_EQ(f.b.transaccionesAbiertas(), 0);
    EXPECT_EQ(f.b.filas("SELECT * FROM AUX_ERR"), 1);
    ASSERT_EQ(f.b.op.shown.size(), 1u);
    EXPECT_EQ(f.b.op.shown[0].title, "Aviso al Operador!");
}

TEST(GuardedScriptRunner, ATextLongerThanItsColumnIsToldInOneBox) {
    // Sixty characters are more than the Nombre column takes, as the expected error 8152 shows.
    const std::string largo(60, 'x');
    const std::vector<PasoGuardado> casos[] = {
        {guarda(1, -1, -2), inserta(largo)},
        {inserta("antes"), guarda(1, -1, -2), {"UPDATE TA_USUARIOS SET Nombre = '" + largo + "'", true}},
    };
    for (const auto& pasos : casos) {
        Fixture f;
        f.b.op.answer(ui::vbOK);
        const Resultado r = corre(pasos);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.nroError, 8152);
        EXPECT_EQ(f.estado(1), "-1");
        EXPECT_EQ(f.usuarios("antes"), 0);
        EXPECT_EQ(f.b.transaccionesAbiertas(), 0);
        ASSERT_EQ(f.b.op.shown.size(), 1u);
        EXPECT_EQ(f.b.op.shown[0].title, "Aviso al Operador!");
        EXPECT_NE(f.b.op.shown[0].prompt.find("8152 : String or binary data would be truncated."), std::string::npos)
            << f.b.op.shown[0].prompt;
    }
}

// A refused batch of guarded and plain statements, as the error log keeps it
// and the hook sees it: every statement on a line of its own, in order.
TEST(GuardedScriptRunner, TheBatchLoggedAndSeenHasEachStatementOnItsOwnLine) {
    Fixture f;
    f.b.db.execute("INSERT INTO TA_USUARIOS (Nombre) VALUES ('dup')");
    const std::vector<PasoGuardado> pasos = {guarda(1, -1, -2), guarda(2, -1, -2), inserta("antes"),
                                             inserta("medio"),  guarda(1, -2, -3), inserta("dup")};
    std::vector<std::string> vistos;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) { vistos.push_back(lote); };
    f.b.op.answer(ui::vbOK);
    const Resultado r = corre(pasos);
    ModGlobal::detalle::alEnviarLote = nullptr;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.nroError, 2627);
    const auto aux = f.b.db.rows("SELECT SQL FROM AUX_ERR");
    ASSERT_EQ(aux.size(), 1u);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(aux[0][0], vistos[0]) << "the text logged is the text seen";
    // The non-blank lines of the text, each without its surrounding blanks.
    std::vector<std::string> lineas;
    std::string linea;
    // The appended "\n" ends the last line so that it is added too. Lines holding only spaces are
    // left out.
    for (const char c : aux[0][0] + "\n") {
        if (c != '\r' && c != '\n') {
            linea += c;
            continue;
        }
        const size_t a = linea.find_first_not_of(' '), z = linea.find_last_not_of(' ');
        if (a != std::string::npos) lineas.push_back(linea.substr(a, z - a + 1));
        linea.clear();
    }
    std::vector<std::string> esperadas = {"BEGIN TRANSACTION"};
    for (const auto& p : pasos) esperadas.push_back(p.Sentencia);
    EXPECT_EQ(lineas, esperadas);
}

TEST(GuardedScriptRunner, NothingToSendIsNoFailure) {
    Fixture f;
    // Every step is blank, so nothing is sent. The call still counts as done, and nroError keeps
    // its starting value.
    const Resultado r = corre({{"", false}, {"  ", true}});
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.huboError);
    EXPECT_EQ(r.nroError, -99);
    EXPECT_EQ(f.b.filas("SELECT * FROM AUX_ERR"), 0);
}

}  // namespace
