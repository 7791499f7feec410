// Voucher books: point-of-sale check, number check, counter statements, and
// two dispatchers saving runs at once.
#include <gtest/gtest.h>

#include "data/memo_lecturas.h"
#include "numbering_fixture.h"
#include "platform/db/connection.h"

using numtest::Base;
using numtest::libro;

TEST(ObtieneProximoNumero, PointOfSaleOfTheBooks) {
    Base b(libro("  VJ", 1, "X", 3, 41, 1, 99999999));
    struct Caso {
        const char* suc;
        int16_t esperado;
        const char* numero;
    } casos[] = {{"0003", -1, "00000041"}, {"3", -1, "00000041"}, {"0001", 0, "antes"}, {"9900", -1, "antes"}};
    for (const auto& c : casos) {
        std::string num = "antes";
        EXPECT_EQ(ast::ObtieneProximoNumero("VJ", c.suc, "X", num, -1, ""), c.esperado) << c.suc;
        EXPECT_EQ(num, c.numero) << c.suc;
    }
}

TEST(ObtieneProximoNumero, AccountingEntryAndBusinessUnit) {
    Base b(libro("  RM", 1, "R", 1, 15, 1, 99999999, ", UNEGOCIO", ", '   1'") + R"(
        INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  RM', '0001', '00000015', 'R')
        INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  RM', '0001', '00000019', 'R')
    )");
    std::string num;
    EXPECT_EQ(ast::ObtieneProximoNumero("RM", "0001", "R", num, -1, ""), -1);
    EXPECT_EQ(num, "00000020");
    EXPECT_EQ(ast::ObtieneProximoNumero("RM", "0001", "R", num, 0, "1"), -1);
    EXPECT_EQ(num, "00000015");
    b.op.answer(ui::vbOK);
    EXPECT_EQ(ast::ObtieneProximoNumero("RM", "0001", "R", num, 0, "2"), 0);
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].prompt, "La unidad de negocio actual es distinta al punto de venta utilizado");
    EXPECT_EQ(b.op.shown[0].title, "Aviso al operador");
}

class Validacion : public ::testing::Test {
protected:
    Base b{libro("  FC", 4, "A", 1, 10, 1, 500, ", VenceA", ", '14/03/2013'") +
           libro("  NP", 1, "X", 1, 0, 0, 0, ", Modificanumeracion", ", 1")};
    std::string msg;
    const std::string kPie = "\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo";
};

TEST_F(Validacion, Letters) {
    for (const char* mala : {"Z", "B,C", ",", "AB"}) {
        std::string l = mala;
        EXPECT_FALSE(ast::ValidaNumeracion("FC", "0001", "5", l, msg)) << mala;
        EXPECT_EQ(msg, " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");
    }
    std::string l = "a";
    EXPECT_TRUE(ast::ValidaNumeracion("FC", "0001", "5", l, msg));
    EXPECT_EQ(ast::gTalonario, 4);
    l = "";
    ast::ValidaNumeracion("NP", "0001", "5", l, msg);
    EXPECT_EQ(l, "X");
}

TEST_F(Validacion, RangeNumberZeroExpiryAndFreeBook) {
    ast::gTalonario = 4;  // the book the proposal started from
    std::string l = "A";
    EXPECT_FALSE(ast::ValidaNumeracion("FC", "0001", "501", l, msg));
    EXPECT_EQ(msg, "\rEl Número de comprobante (501) no respeta el parametro NRO HASTA del comprobante (500) , Nro de Control: 4" + kPie);
    msg.clear();
    EXPECT_FALSE(ast::ValidaNumeracion("FC", "0001", "0", l, msg));
    EXPECT_EQ(msg, kPie);
    EXPECT_FALSE(ast::ValidaNumeracion("FC", "0001", "5", l, msg, "15/03/2013"));
    EXPECT_EQ(msg.rfind("El rango de numeracion del comprobante FC Control nro: 4 se encuenta vencida...!", 0), 0u) << msg;
    EXPECT_TRUE(ast::ValidaNumeracion("FC", "0001", "5", l, msg, "13/03/2013"));
    // Dates compare as dates, not as texts ("02/04/2013" sorts before "14/03/2013").
    EXPECT_FALSE(ast::ValidaNumeracion("FC", "0001", "5", l, msg, "02/04/2013"));
    l = "X";
    ast::gTalonario = 1;
    EXPECT_TRUE(ast::ValidaNumeracion("NP", "0001", "987654", l, msg));
    EXPECT_EQ(msg, "");
    ast::gTalonario = 9;  // no book 9: the numbering is not configured
    EXPECT_FALSE(ast::ValidaNumeracion("NP", "0001", "5", l, msg));
    EXPECT_EQ(msg, "Debe configurar la numeracióN de Comprobantes");
}

class Actualizacion : public ::testing::Test {
protected:
    Base b{libro("  VJ", 1, "X", 1, 15, 1, 99999999) + libro(" CMV", 1, "X", 1, 3, 1, 99999999) +
           "UPDATE V_TA_CPTE SET SISTEMA = 'Contable' WHERE CODIGO = ' CMV'"};
    std::string letra = "X", sql;
    const std::string kUpdate16 =
        " UPDATE V_TA_CPTE SET X_ULTIMO_NRO =  16 WHERE CODIGO = '  VJ' AND TALONARIO=1 AND (X_ULTIMO_NRO IS NULL OR "
        "X_ULTIMO_NRO < 16)";
    const std::string kInsert15 =
        "\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  VJ','0001','00000015','X')\r\n";
};

TEST_F(Actualizacion, RunSaveStatements) {
    ast::ActualizaNumeracion("VJ", "ventas", "0001", " 16", letra, -1, sql, -1, 0);
    EXPECT_EQ(sql, kUpdate16 + kInsert15);
    EXPECT_EQ(b.uno("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), "15");  // nothing run yet
}

TEST_F(Actualizacion, CounterNeverMovesBackAndKeepsCallerText) {
    b.db.execute("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 20 WHERE CODIGO = '  VJ'");
    ast::ActualizaNumeracion("VJ", "ventas", "0001", " 16", letra, -1, sql, -1, 0);
    EXPECT_EQ(sql, kInsert15);
    sql = "previo";
    ast::ActualizaNumeracion("VJ", "ventas", "0001", " 25", letra, -1, sql, -1, -1);
    EXPECT_EQ(sql, "previo\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  VJ','0001','00000024','X')\r\n");
    sql.clear();
    ast::ActualizaNumeracion("VJ", "ventas", "0001", " 25", letra, -1, sql, 0, 0);  // not recorded as used
    EXPECT_EQ(sql.find("INSERT"), std::string::npos);
    sql.clear();
    ast::ActualizaNumeracion("CMV", "STOCK", "0001", " 5", letra, -1, sql, 0, 0);  // Contable records it
    EXPECT_NE(sql.find("VALUES (' CMV','0001','00000004','X')"), std::string::npos) << sql;
}

TEST_F(Actualizacion, DirectModeAndMissingType) {
    ast::ActualizaNumeracion("VJ", "ventas", "0001", "30", letra, 0, sql, -1, 0);
    EXPECT_EQ(sql, "");
    EXPECT_EQ(b.uno("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), "30");
    EXPECT_NE(b.uno("SELECT fechahora_modificacion FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), "NULL");
    b.op.answer(ui::vbOK);
    sql = "previo";
    ast::ActualizaNumeracion("ZZ", "ventas", "0001", "30", letra, -1, sql, -1, 0);
    EXPECT_EQ(sql, "previo");
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].prompt, "Error en grabación del Comprobante, no se ha encontrado el comprobante configurado");
    EXPECT_EQ(b.op.shown[0].title, "ATENCION");
}

// While an operation keeps its reads (a run's save numbering voucher after
// voucher) the book is read once, but its counter may be moved meanwhile by
// someone else, either way: the statements must still leave it at the number
// saved, and never lower it.
TEST_F(Actualizacion, WithinOneOperationAMovedCounterStillEndsRight) {
    data::MemoLecturas operacion;
    struct Caso {
        long contador;     // the counter when the number is saved
        const char* nuevo; // the number passed (the last used plus one)
        const char* queda; // the counter after the statements ran
    } casos[] = {
        {20, " 16", "20"},  // read once at 20, left alone by the statement's own condition
        {10, " 16", "16"},  // set back since it was read at 20: still raised to the number
        {16, " 17", "17"},  // raised by the previous voucher's own statements
        {30, " 18", "30"},  // advanced by another dispatcher: never moved back
    };
    for (const auto& c : casos) {
        b.db.execute("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = " + std::to_string(c.contador) + " WHERE CODIGO = '  VJ'");
        sql.clear();
        ast::ActualizaNumeracion("VJ", "ventas", "0001", c.nuevo, letra, -1, sql, -1, 0);
        ASSERT_NE(sql.find("INSERT INTO V_MV_CTROL_CPTE"), std::string::npos) << c.nuevo;
        gDB().EjecutaConsultaSQL(sql);
        EXPECT_EQ(b.uno("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), c.queda) << c.contador << c.nuevo;
    }
    // Moving the counter at once (no statements returned) follows the same rule.
    b.db.execute("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 12 WHERE CODIGO = '  VJ'");
    sql.clear();
    ast::ActualizaNumeracion("VJ", "ventas", "0001", "19", letra, 0, sql, -1, 0);
    EXPECT_EQ(b.uno("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), "19");
    ast::ActualizaNumeracion("VJ", "ventas", "0001", "15", letra, 0, sql, -1, 0);
    EXPECT_EQ(b.uno("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), "19");
}

// A save's counter statement, asked for apart, changes the book's row only
// while the book still gives the number saved: within its range, and not past
// the counter once the counter stands on the book's end (the book used up,
// its last number perhaps taken by another workstation since the number was
// chosen). Where it changes the row the counter ends as the plain statement
// leaves it; the used number's record stays with the caller's statements.
TEST_F(Actualizacion, TheGuardedCounterStatementChangesTheBookOnlyForANumberItGives) {
    struct Caso {
        const char* contador;  // the counter when the statement runs ("NULL": none yet)
        long desde, hasta;     // the book's range (0 and 0: a free book)
        long guardado;         // the number saved
        long filas;            // rows the statement changes
        const char* queda;     // the counter afterwards
    } casos[] = {
        {"3", 1, 4, 3, 1, "4"},        // the number the book proposes
        {"2", 1, 4, 4, 1, "4"},        // the book's last number, typed: the counter stays on it
        {"4", 1, 4, 2, 1, "4"},        // a lower number of a used-up book: the counter stays
        {"4", 1, 4, 4, 0, "4"},        // the book used up meanwhile: its end was never given
        {"3", 1, 4, 5, 0, "3"},        // past the book's end
        {"3", 2, 4, 1, 0, "3"},        // below its start
        {"NULL", 1, 4, 2, 1, "3"},     // a counter not set yet
        {"7", 0, 0, 9, 1, "10"},       // a free book has no end
        {"9", 0, 0, 5, 1, "9"},        // nor moves back
    };
    auto& cn = *gDB().gCnn;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.contador) + " " + std::to_string(c.guardado));
        b.db.execute(std::string("UPDATE V_TA_CPTE SET Modificanumeracion = 1, X_ULTIMO_NRO = ") + c.contador +
                     ", X_NRO_DESDE = " + std::to_string(c.desde) + ", X_NRO_HASTA = " + std::to_string(c.hasta) +
                     " WHERE CODIGO = '  VJ'");
        std::string contador;
        sql.clear();
        ast::ActualizaNumeracion("VJ", "ventas", "0001", " " + std::to_string(c.guardado + 1), letra, -1, sql, -1, 0,
                                 &contador);
        EXPECT_EQ(sql, "\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('  VJ','0001','" +
                           std::string(8 - std::to_string(c.guardado).size(), '0') + std::to_string(c.guardado) +
                           "','X')\r\n");
        ASSERT_NE(contador.find("UPDATE V_TA_CPTE"), std::string::npos);
        long filas = -1;
        cn.Execute(contador, &filas);
        EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(b.uno("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), c.queda);
    }
    // A point of sale the book does not serve: no statement, as without one apart.
    std::string contador = "previo";
    sql.clear();
    ast::ActualizaNumeracion("VJ", "ventas", "0002", " 4", letra, -1, sql, -1, 0, &contador);
    EXPECT_EQ(contador, "");
    EXPECT_EQ(sql, "");
}

namespace {

// A dispatcher's save of a run in its own transaction on its own connection:
// the numbering statements first, then the run. False when the batch failed
// and was rolled back.
bool guardaViaje(ado::Connection& cn, const std::string& suc, const std::string& num, const std::string& letra) {
    std::string l = letra, sql;
    ast::ActualizaNumeracion("VJ", "ventas", suc, " " + std::to_string(std::stol(num) + 1), l, -1, sql, -1, 0);
    sql += "\r\nINSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '" + suc + num + letra + "')";
    cn.BeginTrans();
    try {
        cn.Execute(sql);
        cn.CommitTrans();
        return true;
    } catch (const vbrt::Error&) {
        cn.RollbackTrans();
        return false;
    }
}

}  // namespace

TEST(NumeracionConcurrente, TwoDispatchersNeverSaveTheSameRunNumber) {
    Base b(libro("  VJ", 1, "X", 1, 15, 1, 99999999));
    auto uno = ado::Connection::create(), dos = ado::Connection::create();
    uno->Open(b.db.connectionText());
    dos->Open(b.db.connectionText());
    auto propone = [] {
        std::string suc, num, letra = "X";
        int16_t mod = 0;
        ast::Obtener_Nro_Comprobante("VJ", suc, num, letra, mod);
        return std::tuple{suc, num, letra};
    };
    // Both open a new run before either saves: both are offered 15.
    auto [s1, n1, l1] = propone();
    auto [s2, n2, l2] = propone();
    ASSERT_EQ(n1, "00000015");
    ASSERT_EQ(n2, n1);
    EXPECT_TRUE(guardaViaje(*uno, s1, n1, l1));
    EXPECT_FALSE(guardaViaje(*dos, s2, n2, l2));  // the used number is already recorded
    EXPECT_EQ(b.uno("SELECT COUNT(*) FROM MV_VIAJES"), "1");
    // The second dispatcher asks again and gets the next number.
    auto [s3, n3, l3] = propone();
    EXPECT_EQ(n3, "00000016");
    EXPECT_TRUE(guardaViaje(*dos, s3, n3, l3));
    EXPECT_EQ(b.uno("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), "17");
    // A late save of a lower number (typed by hand) leaves the counter where it is.
    EXPECT_TRUE(guardaViaje(*uno, "0001", "00000009", "X"));
    EXPECT_EQ(b.uno("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), "17");
    EXPECT_EQ(b.db.rows("SELECT IDCOMPROBANTE FROM MV_VIAJES ORDER BY IDCOMPROBANTE").size(), 3u);
}
