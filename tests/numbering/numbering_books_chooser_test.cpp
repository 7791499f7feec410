// The voucher-book chooser, accounting entry numbers and the plan-of-accounts digits.
#include <gtest/gtest.h>

#include "numbering_fixture.h"
#include "startup/ModGlobal.h"

using numtest::Base;
using numtest::libro;

namespace {

// The fields are declared in the order suc, num, letra, which elige's brace initialisation relies
// on; hasta starts at "99999999" and mod at 5, so a test can see whether the chooser wrote them.
struct Eleccion {
    std::string suc, num, letra, hasta = "99999999";
    int16_t mod = 5;
};

// suc and letra go in as given and num starts empty; Obtener_Nro_Comprobante_Contable writes back
// suc, num, letra, mod and hasta through the Eleccion's fields.
Eleccion elige(const char* tc, std::string suc = "", std::string letra = "X", const std::string& fecha = "",
               const std::string& unegocio = "") {
    Eleccion e{suc, "", letra};
    ast::Obtener_Nro_Comprobante_Contable(tc, e.suc, e.num, e.letra, e.mod, fecha, unegocio, e.hasta);
    return e;
}

}  // namespace

// With no book for "ZZ" the outputs fall back to point of sale "1", number "1" and the letter
// passed in, and no message is shown.
TEST(EligeTalonario, NoBookGivesTheDefaultsSilently) {
    Base b;
    auto e = elige("ZZ");
    EXPECT_EQ(e.suc + "|" + e.num + "|" + e.letra, "1|1|X");
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(EligeTalonario, FullBooksRoomCounterZeroAndFlag) {
    // RM book 1 has counter 500 at its end of 500; book 2 has counter 0 in the range 1 to 900. The
    // chooser takes book 2 and proposes 1, padded to eight digits, with the point of sale at four.
    Base b(libro("  RM", 1, "R", 1, 500, 1, 500) + libro("  RM", 2, "R", 2, 0, 1, 900) +
           libro("  NP", 1, "X", 1, 9, 1, 9) + libro("  FC", 1, "A", 1, 120, 1, 999, ", Modificanumeracion", ", 0") +
           "UPDATE V_TA_CPTE SET Modificanumeracion = NULL WHERE CODIGO = '  RM'");
    // Reset so that the book number checked below can only come from this call.
    ast::gTalonario = 0;
    auto e = elige("RM", "", "R");
    EXPECT_EQ(e.suc + "|" + e.num + "|" + e.letra + "|" + e.hasta, "0002|00000001|R|00000900");
    EXPECT_EQ(ast::gTalonario, 2);
    EXPECT_EQ(e.mod, -1);
    EXPECT_TRUE(b.op.shown.empty());

    e = elige("FC", "", "A");
    EXPECT_EQ(e.num, "00000120");
    EXPECT_EQ(e.mod, 0);

    // NP's only book has counter 9 at its end of 9: one message is shown and answered, num stays
    // empty, mod keeps its starting 5 and gTalonario keeps the FC book from the previous call.
    b.op.answer(ui::vbOK);
    e = elige("NP");
    EXPECT_EQ(e.num, "");
    EXPECT_EQ(e.mod, 5);
    EXPECT_EQ(ast::gTalonario, 1);  // left on the FC book
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].prompt,
              "Todos los talonarios del comprobante NP se encuentran utilizados, debe dar de alta un nuevo talonario "
              "para el comprobante NP");
}

TEST(EligeTalonario, LettersExpiryFiltersAndBusinessUnit) {
    Base b(libro("  FC", 1, "A", 1, 7, 1, 999, ", VenceA, UNEGOCIO", ", '14/03/2013', '   1'") +
           libro("  FC", 2, "B", 2, 8, 1, 999));
    auto e = elige("FC", "", "B");  // book 1 issues only A
    EXPECT_EQ(e.letra, "A");
    EXPECT_EQ(e.num, "00000007");
    // Expired by date (compared as dates, not as texts): book 1 is skipped,
    // book 2 issues B only, so the letter becomes B.
    e = elige("FC", "", "A", "02/04/2013");
    // As a date, 02/04/2013 is after the expiry of 14/03/2013, although as text it sorts before
    // it.
    EXPECT_EQ(e.suc + e.num + e.letra, "000200000008B");
    e = elige("FC", "", "A", "13/03/2013");
    EXPECT_EQ(e.suc + e.num + e.letra, "000100000007A");
    EXPECT_TRUE(b.op.shown.empty());
    // A leading "*" on the point of sale or the letter restricts the search: "*0002" and "*B" find
    // book 2, and "*0009" matches no book, so the search falls back to every book.
    e = elige("FC", "*0002", "A");
    EXPECT_EQ(e.suc, "0002");
    e = elige("FC", "*0009", "A");  // no book there: every book
    EXPECT_EQ(e.suc, "0001");
    e = elige("FC", "", "A", "", "7");  // no book of that unit: every unit
    EXPECT_EQ(e.num, "00000007");
    e = elige("FC", "", "*B");
    EXPECT_EQ(e.suc, "0002");
}

TEST(EligeTalonario, UsersOwnPointOfSaleForWorkOrders) {
    Base b(libro("  OT", 1, "X", 1, 3, 1, 999) + libro("  OT", 2, "X", 4, 6, 1, 999) + R"(
        INSERT INTO TA_USUARIOS (Nombre, sucot, letot) VALUES ('pepe', '0004', 'X')
        INSERT INTO TA_USUARIOS (Nombre, sucot, letot) VALUES ('luis', '0000', 'B')
    )");
    // gUsuarioLogeado is a global, so it is saved here and put back at the end; "pepe" gets the
    // book at his sucot 0004, while "luis" with sucot 0000 gets the first book and the letter X.
    const std::string antes = ModGlobal::gUsuarioLogeado;
    ModGlobal::gUsuarioLogeado = "pepe";
    EXPECT_EQ(elige("OT").suc, "0004");
    ModGlobal::gUsuarioLogeado = "luis";
    auto e = elige("OT");
    EXPECT_EQ(e.suc, "0001");
    EXPECT_EQ(e.letra, "X");
    ModGlobal::gUsuarioLogeado = antes;
}

TEST(TipoRegistro, SubdiaryOfAVoucherType) {
    Base b(R"(
        INSERT INTO MA_SUBDIARIOS (CODIGO) VALUES ('   S')
        INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' CMV', '   S')
        INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES (' AJP', '   Q')
    )");
    // CMV maps to subdiary '   S'; AJP maps to '   Q', which has no MA_SUBDIARIOS row, and gives
    // four spaces, as does the unmapped "ZZ".
    EXPECT_EQ(ast::ObtieneTipoRegCont("CMV"), "   S");
    EXPECT_EQ(ast::ObtieneTipoRegCont("AJP"), "    ");
    EXPECT_EQ(ast::ObtieneTipoRegCont("ZZ"), "    ");
}

TEST(NumeroAsiento, NextEntryOfMonthTypeAndPeriod) {
    Base b(R"(
        INSERT INTO MV_ASIENTOS (Mes_Operativo, [Numero Asiento], Tipo_Reg, PERIODO) VALUES (3, 41, '   S', 2013)
        INSERT INTO MV_ASIENTOS (Mes_Operativo, [Numero Asiento], Tipo_Reg, PERIODO) VALUES (3, 77, '   V', 2013)
        INSERT INTO MV_ASIENTOS (Mes_Operativo, [Numero Asiento], Tipo_Reg, PERIODO) VALUES (3, 12, '', 2013)
    )");
    // Each result is the highest entry number of that month, period and type plus one: 41 gives
    // 42, the untyped 12 gives 13, and no match (month 4 or period 2012) gives 1.
    EXPECT_EQ(ast::ValidaTCRegistraciones(3, 2013, "   S"), 42);
    EXPECT_EQ(ast::ValidaTCRegistraciones(4, 2013, "S"), 1);
    EXPECT_EQ(ast::ValidaTCRegistraciones(3, "2013", ""), 13);
    EXPECT_EQ(ast::ValidaTCRegistraciones(3, 2012, "S"), 1);
}

TEST(PlanDeCuentas, DigitsAndEndPositions) {
    Base b(R"(
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_CAPITULO', '1')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_SUBCAPITULO', '1')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_RUBRO', '1')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_SUBRUBRO', '2')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_CUENTA', '2')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_SUBCUENTA', '3')
    )");
    // Digits are loaded before positions, because each position is the running sum of digits up to
    // that level: 1, 1, 1, 2, 2 and 3 end at 1, 2, 3, 5, 7 and 10.
    ast::CargaDigitosPlanCuentas();
    ast::CargaPosicionesPlanCuentas();
    EXPECT_EQ(ast::gDigitosSubRubro, 2);
    EXPECT_EQ(ast::gDigitosTotal, 10);
    const int16_t pos[] = {ast::gPosCapitulo, ast::gPosSubCapitulo, ast::gPosRubro,
                           ast::gPosSubRubro, ast::gPosCuenta,      ast::gPosSubCuenta};
    EXPECT_EQ(std::vector<int16_t>(std::begin(pos), std::end(pos)), (std::vector<int16_t>{1, 2, 3, 5, 7, 10}));
    EXPECT_EQ(ast::gPosTotal, 10);
    // With no configuration rows, reloading sets every digit count and position to 0.
    b.db.execute("DELETE FROM TA_CONFIGURACION");
    ast::CargaDigitosPlanCuentas();
    ast::CargaPosicionesPlanCuentas();
    EXPECT_EQ(ast::gDigitosTotal + ast::gPosTotal + ast::gDigitosCapitulo + ast::gPosRubro, 0);
}
