// Next free voucher identity, the voucher letter and the accounting entry of an identity.
#include <gtest/gtest.h>

#include "numbering_fixture.h"

using numtest::Base;
using numtest::libro;

TEST(ObtieneLetra, FromTheVatConditions) {
    struct Caso {
        const char* empresa;
        const char* cliente;
        const char* letra;
    } casos[] = {{"1", "1", "A"}, {"1", "3", "B"}, {"1", "2.5", "B"}, {"6", "1", "C"},
                 {"", "1", "C"},  {"1", "", "A"},  {"1", "2", "A"}};
    // Company condition 1 with client 1 or 2 gives A, and with client 3 or 2.5 gives B; company
    // condition 6 or an empty one gives C; an empty client with company 1 gives A.
    for (const auto& c : casos) EXPECT_EQ(ast::ObtieneLetra(c.empresa, c.cliente), c.letra) << c.empresa << "/" << c.cliente;
}

TEST(TCNumeracion, KeyGivesTheTypeWhoseBooksAreUsed) {
    Base b("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NUM_NCFP', ' NC ')");
    // The key NUM_ plus the type is read and its value trimmed, so ' NC ' gives "NC"; a type with
    // no key comes back unchanged, trailing space included.
    EXPECT_EQ(ast::TCNumeracion("NCFP"), "NC");
    EXPECT_EQ(ast::TCNumeracion("FC "), "FC ");
}

TEST(ObtenerNroComprobante, EmptyTypeChangesNothing) {
    Base b;
    std::string suc = "s", num = "n", letra = "l";
    int16_t mod = 7;
    // An empty type returns at once, and every output keeps its value.
    ast::Obtener_Nro_Comprobante("", suc, num, letra, mod);
    EXPECT_EQ(suc + num + letra, "snl");
    EXPECT_EQ(mod, 7);
}

class RunNumber : public ::testing::Test {
protected:
    Base b{libro("  VJ", 1, "X", 1, 120, 1, 99999999)};
    std::string suc, num, letra = "X";
    int16_t mod = 0;
    // The sixth argument is -1, so the proposal is checked against saved vouchers.
    void propone(const char* tc = "VJ") { ast::Obtener_Nro_Comprobante(tc, suc, num, letra, mod, -1, "", ""); }
};

TEST_F(RunNumber, ShortTypeFindsItsBookAndKeepsAFreeNumber) {
    propone();
    EXPECT_EQ(suc, "0001");
    // The counter holds the next number to give, so with no run saved the proposal is 120 itself
    // and the book used is 1.
    EXPECT_EQ(num, "00000120");
    EXPECT_EQ(letra, "X");
    EXPECT_EQ(ast::gTalonario, 1);
}

TEST_F(RunNumber, TakenNumberMovesPastTheHighestRunOfThatPointOfSaleAndLetter) {
    b.db.execute(R"(
        INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000120X')
        INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000135X')
        INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000200000900X')
        INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000700R')
    )");
    // 120 is taken, so the proposal is 135 + 1 = 136; runs at point of sale 0002 or with letter R
    // do not count. The lower-case "vj" finds the same book.
    propone();
    EXPECT_EQ(num, "00000136");
    num.clear();
    letra = "X";
    propone("vj");
    EXPECT_EQ(num, "00000136");
}

TEST(ObtenerNroComprobante, BookWithoutCheck) {
    Base b(libro("  VJ", 1, "X", 1, 120, 1, 99999999) +
           "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000120X')");
    std::string suc, num, letra = "X";
    int16_t mod = 0;
    // With 0 in place of -1 the check is skipped, so 120 is given even though run 120 exists.
    ast::Obtener_Nro_Comprobante("VJ", suc, num, letra, mod, 0);
    EXPECT_EQ(num, "00000120");
}

TEST(ObtenerNroComprobante, StockTypesAreCheckedAgainstStockMovements) {
    Base b(libro(" AJP", 1, "X", 1, 5, 1, 99999999) +
           "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IdArticulo) VALUES ('AJP', '000100000005X', 'ART1')\n"
           "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES (' AJP', '0001', '00000005', 'X')");
    std::string suc, num, letra = "X";
    int16_t mod = 0;
    // The AJP number 5, present in stock movements and in an entry, is passed over, giving 6.
    ast::Obtener_Nro_Comprobante("AJP", suc, num, letra, mod);
    EXPECT_EQ(num, "00000006");
}

TEST(ObtenerNroComprobante, AccountingAndOwnTypes) {
    Base b(libro("  FC", 1, "A", 1, 7, 1, 99999999) + libro(" CMV", 1, "X", 1, 3, 1, 99999999) +
           libro("CBFP", 1, "A", 1, 30, 1, 99999999) + R"(
        INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CMV', '0001', '00000003', 'X')
        INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES ('CBFP', '0001', '00000030', 'A')
        INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES ('CBFP', '0001', '00000040', 'A')
    )");
    std::string suc, num, letra = "A";
    int16_t mod = 0;
    ast::Obtener_Nro_Comprobante("FC", suc, num, letra, mod);
    // FC's counter of 7 is proposed, and its row in V_MV_CTROL_CPTE is left in place.
    EXPECT_EQ(num, "00000007");
    EXPECT_EQ(b.uno("SELECT COUNT(*) FROM V_MV_CTROL_CPTE"), "1");

    // A type outside every list with no entry releases its used-number row.
    suc.clear(), num.clear(), letra = "X";
    // CMV has no entry for 3, so its record in V_MV_CTROL_CPTE is deleted and 3 is proposed again.
    ast::Obtener_Nro_Comprobante("CMV", suc, num, letra, mod);
    EXPECT_EQ(num, "00000003");
    EXPECT_EQ(b.uno("SELECT COUNT(*) FROM V_MV_CTROL_CPTE"), "0");

    // With an entry: one above the highest entry, then above the highest sales voucher.
    for (auto [venta, esperado] : {std::pair{"", "00000041"}, {"000100000041A", "00000041"}, {"000100000050A", "00000051"}}) {
        b.db.execute("DELETE FROM V_MV_CPTE");
        if (*venta) b.db.execute(std::string("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('CBFP', '") + venta + "', 'C1')");
        suc.clear(), num.clear(), letra = "A";
        ast::Obtener_Nro_Comprobante("CBFP", suc, num, letra, mod);
        EXPECT_EQ(num, esperado) << venta;
    }
}

// The proposal with the caller's own question about the number: answered
// with the check where the check drops the used-number record, left to the
// caller everywhere else; the number and the records end as the plain
// proposal leaves them.
TEST(ObtenerNroComprobante, TheCallersQuestionGoesWithTheCheck) {
    struct Caso {
        const char* nombre;
        const char* tc;
        const char* letra;
        std::string filas;
        const char* numero;
        int respuesta;  // -1: none, the caller asks
        const char* usados;
    };
    const std::string cmv = libro(" CMV", 1, "X", 1, 3, 1, 99999999);
    const std::string usado = "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CMV', '0001', '";
    const std::string tomado = "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IdArticulo) VALUES ('CMV', '00010000000";
    const Caso casos[] = {
        {"free", "CMV", "X", cmv, "00000003", 0, "0"},
        {"taken by the caller's rows", "CMV", "X", cmv + tomado + "3X', 'A')", "00000003", 1, "0"},
        {"taken under another number", "CMV", "X", cmv + tomado + "4X', 'A')", "00000003", 0, "0"},
        {"its used record dropped", "CMV", "X", cmv + usado + "00000003', 'X')\n" + usado + "00000004', 'X')",
         "00000003", 0, "1"},
        {"an entry carries it", "CMV", "X",
         cmv + "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CMV', '0001', '00000003', 'X')\n" +
             tomado + "3X', 'A')",
         "00000004", -1, "0"},
        {"own type", "FC", "A", libro("  FC", 1, "A", 1, 7, 1, 99999999) + "\n" + tomado + "7A', 'A')", "00000007",
         -1, "0"},
        {"stock type", "AJP", "X", libro(" AJP", 1, "X", 1, 5, 1, 99999999), "00000005", -1, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Base b(c.filas);
        std::string suc, num, letra = c.letra;
        int16_t mod = 0;
        const std::string tc = c.tc;
        // The callback builds the caller's own query for an identity; tc is captured by reference
        // and outlives the call.
        const auto r = ast::Obtener_Nro_Comprobante_Tomado(
            tc, suc, num, letra, mod, "", [&](const std::string& s, const std::string& n, const std::string& l) {
                return "SELECT * FROM V_MV_STOCK WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + s + n + l + "'";
            });
        EXPECT_EQ(suc + num + letra, "0001" + std::string(c.numero) + c.letra);
        // A returned answer is compared as an int; no answer means the caller must ask itself,
        // written as -1.
        EXPECT_EQ(r ? int(*r) : -1, c.respuesta);
        EXPECT_EQ(b.uno("SELECT COUNT(*) FROM V_MV_CTROL_CPTE"), c.usados);
    }
}

// Orders of suppliers P1 and P2 both count, so 9 gives 10; the order numbered 99999999 does not
// move the proposal to the book's end.
TEST(ObtenerNroComprobante, PurchaseOrdersLookAtEverySupplier) {
    Base b(libro("  OC", 1, "X", 1, 4, 1, 99999999) + R"(
        INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, SUCURSAL, NUMERO, LETRA) VALUES ('OC', '000100000004X', 'P1', '0001', '00000004', 'X')
        INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, SUCURSAL, NUMERO, LETRA) VALUES ('OC', '000100000009X', 'P2', '0001', '00000009', 'X')
        INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, SUCURSAL, NUMERO, LETRA) VALUES ('OC', '000199999999X', 'P2', '0001', '99999999', 'X')
    )");
    std::string suc, num, letra = "X";
    int16_t mod = 0;
    ast::Obtener_Nro_Comprobante("OC", suc, num, letra, mod);
    // The proposal is 10, one above P2's order 9; only the orders of one supplier would give 5.
    EXPECT_EQ(num, "00000010");
}

TEST(ExisteAsiento, ReferenceAccountAndPurchaseOrders) {
    Base b(R"(
        INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Mes_Operativo, [Numero Asiento]) VALUES ('  RM', '0001', '00000015', 'R', '1.1', 3, 125)
        INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Mes_Operativo, [Numero Asiento]) VALUES ('  OC', '0001', '00000015', 'R', '1.1', 3, 126)
    )");
    std::string ref = "sin";
    EXPECT_TRUE(ast::ExisteAsiento("RM", "0001", "00000015", "R", ref, "", true));
    // The reference is the month in two digits and the entry number in six digits; an account
    // filter of "2.2" finds nothing, while "1.1" finds the entry.
    EXPECT_EQ(ref, "03 - 000125");
    ref = "sin";
    EXPECT_FALSE(ast::ExisteAsiento("RM", "0001", "00000015", "R", ref, "2.2", false));
    EXPECT_TRUE(ast::ExisteAsiento("RM", "0001", "00000015", "R", ref, "1.1", false));
    ref = "sin";
    // The OC entry is not found for this call, and ref keeps its earlier text when nothing
    // matches.
    EXPECT_FALSE(ast::ExisteAsiento("OC", "0001", "00000015", "R", ref));
    EXPECT_EQ(ref, "sin");
    // A quote in a value stays inside its literal.
    EXPECT_FALSE(ast::ExisteAsiento("RM", "0001' OR '1'='1", "00000015", "R", ref));
}
