// The payment account, cheque-book and cheque routines.
#include "medios_fixture.h"
#include "payments/ModGlobal_mediospago.h"
#include "payments/ast_mediospago.h"

namespace {

using namespace mediostest;

TEST(ValidaNroCheque, RangesAndMessages) {
    Medios d;
    // Both ends of a book are inside it; no message.
    EXPECT_TRUE(ast::ValidaNroCheque("7", "A", 100, true));
    EXPECT_TRUE(ast::ValidaNroCheque("   7", "A ", 199, true));
    EXPECT_TRUE(d.op.shown.empty());
    // Out of the book's range: the range, only when asked.
    d.op.answer(ui::vbOK);
    EXPECT_FALSE(ast::ValidaNroCheque("7", "A", 200, true));
    ASSERT_EQ(d.op.shown.size(), 1u);
    EXPECT_EQ(d.op.shown[0].prompt, "Rangos Habilitados: \r\nSerie: A Desde: 100 Hasta: 199");
    EXPECT_EQ(d.op.shown[0].title, "Atención!");
    EXPECT_FALSE(ast::ValidaNroCheque("7", "A", 200, false));
    EXPECT_EQ(d.op.shown.size(), 1u);
    // A series without a book lists the bank's enabled books, newest first,
    // whatever the flag; a disabled book is not one.
    d.op.answer(ui::vbOK).answer(ui::vbOK);
    EXPECT_FALSE(ast::ValidaNroCheque("7", "Z", 950, false));
    EXPECT_EQ(d.op.shown[1].prompt,
              "Chequeras Habilitadas:\r\nSerie: B Desde: 500 Hasta: 599\r\nSerie: A Desde: 100 Hasta: 199\r\n");
    EXPECT_FALSE(ast::ValidaNroCheque("8", "A", 150, false));
    EXPECT_EQ(d.op.shown[2].prompt, "No hay Chequeras Habilitadas ");
    // A quote in the series is a value, not part of the statement.
    d.op.answer(ui::vbOK);
    EXPECT_FALSE(ast::ValidaNroCheque("7", "A' OR '1'='1", 150, false));
    EXPECT_EQ(d.op.shown[3].prompt.rfind("Chequeras Habilitadas:", 0), 0u);
    EXPECT_TRUE(d.op.done());
}

TEST(Cheques, PortfolioIssuedAndBanks) {
    Medios d;
    ado::RecordsetPtr rs;
    EXPECT_TRUE(ast::ExisteChequeEnCartera("7", " A-150 ", rs));
    EXPECT_EQ(vbrt::cstr(rs->Fields("Cuenta").Value()), "1140");  // left open for the caller
    EXPECT_FALSE(ast::ExisteChequeEnCartera("7", "A-120", rs));
    EXPECT_FALSE(ast::ExisteChequeEnCartera("7", "A-150' OR 'x'='x", rs));
    EXPECT_TRUE(ast::ExisteChequeFirmado("207", "A-120"));
    EXPECT_FALSE(ast::ExisteChequeFirmado("207", "A-150"));
    // Bank <-> account by the cheque books; padded chapter + code without one.
    EXPECT_EQ(ast::ObtieneCuentaDeBanco("7", false, false), "107");
    EXPECT_EQ(ast::ObtieneCuentaDeBanco("7", true, false), "207");
    EXPECT_EQ(ast::ObtieneCuentaDeBanco("8", false, false), "108");
    EXPECT_EQ(ast::ObtieneCuentaDeBanco("8", true, false), "208");
    EXPECT_EQ(ast::ObtieneCuentaDeBanco("107", false, true), "107");
    EXPECT_EQ(ast::ObtieneCuentaDeBanco("999", false, false), "");
    EXPECT_EQ(ast::ObtieneBancoDeCuenta("107"), "   7");
    EXPECT_EQ(ast::ObtieneBancoDeCuenta("1"), "1");      // shorter than the bank digits
    EXPECT_EQ(ast::ObtieneBancoDeCuenta("1110"), "1110");  // no cheque book
    EXPECT_TRUE(d.op.shown.empty());
}

TEST(CuentasMedioPago, ClassesListAndUserGroups) {
    Medios d;
    std::string desc, cuenta;
    struct Caso {
        const char* corto;
        bool efectivo, cheque, tarjeta, banco;
    } casos[] = {{"EF", true, false, false, false},  {"RI", true, false, false, false},
                 {"TJ", false, false, true, false},  {"CH", false, true, false, false},
                 {"BC", false, true, false, true},   {"XX", false, false, false, false},
                 {"NO", false, false, false, false}, {"", false, false, false, false}};
    for (const auto& c : casos) {
        EXPECT_EQ(ast::ValidaCuentaEfectivo(c.corto, desc), c.efectivo) << c.corto;
        EXPECT_EQ(ModGlobal::ValidaCuentaCheque(c.corto), c.cheque) << c.corto;
        EXPECT_EQ(ModGlobal::ValidaCuentaTarjeta(c.corto), c.tarjeta) << c.corto;
        cuenta.clear();
        EXPECT_EQ(ModGlobal::ValidaCuentaBanco(c.corto, cuenta), c.banco) << c.corto;
    }
    std::string d2;
    EXPECT_TRUE(ModGlobal::ValidaCuentaCheque("", &d2, "107"));  // by account code first
    EXPECT_EQ(d2, "Banco Siete");
    cuenta.clear();
    ModGlobal::ValidaCuentaBanco("BC", cuenta);
    EXPECT_EQ(cuenta, "107");

    std::string lista, codigos;
    const std::string r = ast::ListaCuentasMedioPago(lista, codigos);
    EXPECT_EQ(r, " , BC , CH , EF , RI , TJ , TJ2 , US");
    EXPECT_EQ(lista.substr(0, 19), "BC: Banco Siete\r\nCH");
    EXPECT_EQ(codigos.substr(0, 14), " , 107 , 1140 ");

    // A group with rows may use only its accounts; others use every one.
    gDB().gUsuario = "CAJA";
    std::string c = " EF ";
    EXPECT_TRUE(ModGlobal::CuentaHabilitadaUsuario(c));
    EXPECT_EQ(c, "1110");
    gDB().EjecutaConsultaSQL("INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('CA''JA', '1130')");
    gDB().gUsuario = "CA'JA";
    c = "EF";
    EXPECT_FALSE(ModGlobal::CuentaHabilitadaUsuario(c));
    c = "TJ";
    EXPECT_TRUE(ModGlobal::CuentaHabilitadaUsuario(c));
    c = "  ";
    EXPECT_FALSE(ModGlobal::CuentaHabilitadaUsuario(c));
    c = "ZZ";
    EXPECT_FALSE(ModGlobal::CuentaHabilitadaUsuario(c));
    EXPECT_EQ(c, "");
}

}  // namespace
