/*
 * Checks the ModGlobal helpers that build SQL text, log errors and write audit rows. AgregaCampo
 * quotes values into the shared gCampos list. ArmaSentencia and GeneraInsert turn a field list
 * into INSERT or UPDATE text. ArmaCondicionIN and ArmaCondicion build WHERE conditions.
 * ManejaErrorGrabacion, RegistraErrorSQL and RegistraAccionCpte report failures and write rows.
 * The box answers each case expects are queued in advance on a scripted answerer.
 */
#include <gtest/gtest.h>

#include "platform/runtime/dates.h"
#include "script_test_support.h"

namespace {

using namespace ModGlobal;
using scripttest::Base;
using Textos = vbrt::VbArray<std::string>;

// Each call passes true, so gCampos starts again with one element. That is why ubound is 0 after
// every case.
TEST(StatementBuilders, AgregaCampoQuotesThroughTheDataAccessClass) {
    Base b;
    const struct {
        vbrt::Variant valor;
        const char* tipo;
        const char* sql;
    } casos[] = {
        {"O'Brien", "'", "'O''Brien'"},
        {"null", "'", "Null"},
        {"NULL", "@", "Null"},
        {vbrt::Variant::null(), "'", "NULL"},
        {"1234,5", "@", "1234.5"},
        {"getdate()", "", "getdate()"},
    };
    for (const auto& c : casos) {
        AgregaCampo("X", c.valor, c.tipo, true);
        ASSERT_EQ(gCampos.ubound(), 0);
        EXPECT_EQ(gCampos[0].Valor, c.sql) << c.valor;
    }
    AgregaCampo("A", "1", "@", true);
    // Without the fourth argument the field is appended rather than replacing the list, so "B"
    // lands at index 1.
    AgregaCampo("B", "2", "@");
    ASSERT_EQ(gCampos.ubound(), 1);
    EXPECT_EQ(gCampos[1].Campo, "B");
}

TEST(StatementBuilders, ArmaSentenciaInsertAndUpdate) {
    ArregloCampos campos(0, {{"A", "'x'"}, {"B", "1"}});
    ScriptSQL lista(1, {"previa"});
    // The list came in with lower bound 1. It comes back from index 0 with the earlier entry kept,
    // the INSERT after it, and a blank element at the end.
    ArmaSentencia(campos, lista, "T", false, std::string(), true);
    ASSERT_EQ(lista.lbound(), 0);
    ASSERT_EQ(lista.ubound(), 2);
    EXPECT_EQ(lista[0], "previa");
    EXPECT_EQ(lista[1], "INSERT INTO T (A,B) VALUES ('x',1)");
    EXPECT_EQ(lista[2], "");

    const struct {
        const char* condicion;
        const char* sentencia;
    } casos[] = {
        {"ID = 1", "UPDATE T SET A = 'x',B = 1  WHERE ID = 1"},
        {" where ID = 1", "UPDATE T SET A = 'x',B = 1  where ID = 1"},
        {"", "UPDATE T SET A = 'x',B = 1  WHERE "},
    };
    for (const auto& c : casos) {
        ArregloCampos cs = campos;
        ScriptSQL l;
        std::string condicion = c.condicion;
        ArmaSentencia(cs, l, "T", true, condicion);
        EXPECT_EQ(l[0], c.sentencia);
        EXPECT_EQ(l.ubound(), 1);
        EXPECT_NE(vbrt::inStr(condicion, "WHERE", vbrt::Compare::Text), 0) << "the variable receives the condition";
        // After the call the field list is reset to a single empty element, ready for the next
        // statement.
        ASSERT_EQ(cs.ubound(), 0) << "the fields start again with one empty element";
        EXPECT_EQ(cs[0].Campo, "");
    }
}

TEST(StatementBuilders, GeneraInsertAppendsTheListsAndMayEraseThem) {
    ArregloCampos campos(0, {{"A", "'x'"}, {"B", "Null"}});
    std::string sentencia = "INSERT INTO T ";
    GeneraInsert(sentencia, campos);
    EXPECT_EQ(sentencia, "INSERT INTO T (A,B) VALUES ('x',Null)");
    EXPECT_TRUE(campos.isDimensioned());
    // The true argument erases the list once it has been used, which leaves it undimensioned.
    GeneraInsert(sentencia, campos, true);
    EXPECT_FALSE(campos.isDimensioned());
}

TEST(StatementBuilders, ArmaCondicionIN) {
    const struct {
        Textos valores;
        const char* delimitador;
        vbrt::Variant nulos;
        bool omite;
        const char* texto;
    } casos[] = {
        {Textos(0, {"1", " ", "3"}), "'", false, true, "C = '1' OR C = '3'"},
        {Textos(0, {"1", " ", "3"}), "'", false, false, "C = '1' OR C = ' ' OR C = '3'"},
        {Textos(0, {" ", "3"}), "'", false, true, "C = ' ' OR C = '3'"},
        {Textos(0, {"1"}), "", true, false, "C = 1 OR C is null "},
        {Textos(0, {"1"}), "", vbrt::Variant::null(), false, "C = 1"},
        {Textos(0, {"D'Angelo"}), "'", false, false, "C = 'D''Angelo'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ArmaCondicionIN("C", " = ", c.valores, " OR ", c.delimitador, c.nulos, c.omite), c.texto);
}

TEST(StatementBuilders, AConditionThatCannotBeBuiltMatchesNothingAndIsReported) {
    ui::ScriptedAnswerer op;
    // Two answers are queued, one for each box the failed builds raise.
    op.answer(ui::vbOK).answer(ui::vbOK);
    // An empty value list gives "1=0", which matches no row. The box title names the function that
    // failed.
    EXPECT_EQ(ArmaCondicionIN("C", " = ", Textos(), " OR ", "'", false, false), "1=0");
    EXPECT_EQ(ArmaCondicion(Textos(0, {"a", "b"}), Textos(0, {"=", "="}), MatrizTexto(), " AND ", " OR ", "'"), "1=0");
    ASSERT_EQ(op.shown.size(), 2u);
    EXPECT_NE(op.shown[0].title.find("ArmaCondicionIN"), std::string::npos);
    EXPECT_NE(op.shown[1].title.find("ArmaCondicion"), std::string::npos);
}

TEST(StatementBuilders, ArmaCondicionGroupsAndTheSpareField) {
    // The empty third field and operator are left out of every group. Each row of valores becomes
    // one parenthesised AND group, and the groups are joined with OR.
    const Textos campos(0, {"cpte.TC", "cpte.IDCOMPROBANTE", ""});
    const Textos operadores(0, {" = ", " = ", ""});
    MatrizTexto valores(0, 1);
    valores[0] = Textos(0, {"FC", "0001000000001A"});
    valores[1] = Textos(0, {"R'M", "0001000000002X"});
    EXPECT_EQ(ArmaCondicion(campos, operadores, valores, " AND ", " OR ", "'"),
              " ( cpte.TC = 'FC' AND cpte.IDCOMPROBANTE = '0001000000001A' ) OR  ( cpte.TC = 'R''M' AND "
              "cpte.IDCOMPROBANTE = '0001000000002X' )");
}

TEST(StatementBuilders, PosicionEnArreglo) {
    const Textos a(0, {"x", "ABC", "y", "abc"});
    // Matching ignores case, so "abc" first matches "ABC" at index 1. The third argument is where
    // the search starts, and -1 means no match from there on.
    EXPECT_EQ(PosicionEnArreglo(a, "abc", 0), 1);
    EXPECT_EQ(PosicionEnArreglo(a, "abc", 2), 3);
    EXPECT_EQ(PosicionEnArreglo(a, "abc", 4), -1);
    EXPECT_EQ(PosicionEnArreglo(a, "zz"), -1);
}

TEST(SaveErrors, TypicalErrorsGetTheirOwnMessage) {
    Base b;
    b.db.execute("INSERT INTO TA_USUARIOS (Nombre) VALUES ('dup')");
    // A conversion error names the field.
    b.op.answer(ui::vbOK);
    // Error 3421 gets the conversion message with the field's name at its end, and the call
    // returns 0.
    EXPECT_EQ(ManejaErrorGrabacion(vbrt::Error(3421, "tipo"), "Fecha de entrega"), 0);
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].title, "Error en conversion de datos");
    EXPECT_TRUE(b.op.shown[0].prompt.ends_with("\r\n\r\nEn el campo: Fecha de entrega"));
    EXPECT_EQ(b.op.shown[0].prompt.rfind("Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado", 0), 0u);

    // A duplicate key left in the connection's errors.
    gDB().EjecutaConsultaSQL(std::string("INSERT INTO TA_USUARIOS (Nombre) VALUES ('dup')"));
    ASSERT_GT(gDB().gCnn->Errors().Count(), 0);
    b.op.answer(ui::vbOK);
    EXPECT_EQ(ManejaErrorGrabacion(vbrt::Error(-2147217873, "integridad"), "Nombre"), 0);
    ASSERT_EQ(b.op.shown.size(), 2u);
    EXPECT_EQ(b.op.shown[1].title, "Clave Duplicada");
    EXPECT_EQ(b.op.shown[1].prompt.rfind("Descripcion del Error: 2627 - ", 0), 0u);
    EXPECT_TRUE(b.op.shown[1].prompt.ends_with(
        "\r\n\r\nLa grabacion se ha cancelado... Cambie el campo principal e intente grabar nuevamente"));
    // The handler empties the connection's error list after reading it.
    EXPECT_EQ(gDB().gCnn->Errors().Count(), 0);

    // Anything else goes to the error report.
    const struct {
        int respuesta, devuelto;
    } casos[] = {{ui::vbRetry, 4}, {ui::vbIgnore, 5}, {ui::vbAbort, 3}};
    for (const auto& c : casos) {
        b.op.answer(c.respuesta);
        EXPECT_EQ(ManejaErrorGrabacion(vbrt::Error(11, "División por cero"), "Importe"), c.devuelto);
        EXPECT_NE(b.op.shown.back().title.find(" - Actualizar Datos"), std::string::npos);
    }
}

TEST(AuditRows, AnErrorRowKeepsAtMost250CharactersOfItsDescription) {
    Base b;
    // The clock is fixed, so the row's date is known: 7 March 2026 09:05:30 is stored as "07/03/26
    // 09:05", without the seconds.
    vbrt::ScopedNow ahora(vbrt::makeDate(2026, 3, 7, 9, 5, 30));
    RegistraErrorSQL("UPDATE X SET A = 'it''s'", 2627, std::string(300, 'd'));
    const auto filas = b.db.rows("SELECT Fecha, Error, Descripcion, SQL, Usuario FROM AUX_ERR");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "07/03/26 09:05");
    EXPECT_EQ(filas[0][1], "2627");
    // Of the 300-character description only the first 250 are kept.
    EXPECT_EQ(filas[0][2], std::string(250, 'd'));
    EXPECT_EQ(filas[0][3], "UPDATE X SET A = 'it''s'");
    EXPECT_EQ(filas[0][4], "ana");
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(AuditRows, AVoucherActionRow) {
    Base b;
    AgregaCampo("Otro", "x", "'", true);
    // Only the modify flag is set, so the action type is M.
    RegistraAccionCpte("FC", "000100000123A", "0", false, true, false, "Movido de viaje 12 a O'Higgins");
    // The earlier "Otro" field is gone too. The call uses and then erases the shared field list.
    EXPECT_FALSE(gCampos.isDimensioned()) << "the shared fields are left erased";
    const auto filas = b.db.rows("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, SYSTEMUSER, PC, FECHAHORA "
                                 "FROM V_MV_CPTEACCIONES");
    ASSERT_EQ(filas.size(), 1u);
    // The two-character type is stored right-aligned in four characters.
    EXPECT_EQ(filas[0][0], "  FC");
    EXPECT_EQ(filas[0][1], "000100000123A");
    EXPECT_EQ(filas[0][2], "0");
    EXPECT_EQ(filas[0][3], "M");
    EXPECT_EQ(filas[0][4], "Movido de viaje 12 a O'Higgins");
    EXPECT_FALSE(filas[0][5].empty());
    EXPECT_NE(filas[0][6], "NULL");
    const struct {
        bool alta, modificacion, baja;
        const char* tipo;
    } casos[] = {{true, true, true, "A"}, {false, false, true, "B"}, {false, false, false, "B"}};
    for (const auto& c : casos) {
        b.db.execute("DELETE FROM V_MV_CPTEACCIONES");
        RegistraAccionCpte("R", "000100000001X", "0", c.alta, c.modificacion, c.baja, "");
        const auto f = b.db.rows("SELECT Tipo_accion FROM V_MV_CPTEACCIONES");
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0][0], c.tipo);
    }
}

// A change that writes its action-log row in its own transaction sends the
// statement RegistraAccionCpte would run: the same row.
TEST(AuditRows, AVoucherActionRowAsAStatementOfTheCallersTransaction) {
    Base b;
    AgregaCampo("Otro", "x", "'", true);
    const std::string sentencia =
        SentenciaAccionCpte("FC", "000100000123A", "0", false, true, "Movido de viaje 12 a O'Higgins");
    EXPECT_FALSE(gCampos.isDimensioned()) << "the shared fields are left erased";
    EXPECT_TRUE(b.db.rows("SELECT * FROM V_MV_CPTEACCIONES").empty()) << "built, not sent";
    b.db.execute(sentencia);
    RegistraAccionCpte("FC", "000100000123A", "0", false, true, false, "Movido de viaje 12 a O'Higgins");
    const auto filas = b.db.rows("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, SYSTEMUSER, Usuario, PC "
                                 "FROM V_MV_CPTEACCIONES ORDER BY ID");
    ASSERT_EQ(filas.size(), 2u);
    // The ID and date columns are left out, so the built statement and the direct call give equal
    // rows.
    EXPECT_EQ(filas[0], filas[1]);
    EXPECT_EQ(filas[0][3] + "|" + filas[0][4], "M|Movido de viaje 12 a O'Higgins");
}

}  // namespace
