// The demo database numbers the vouchers the run form and the sales side use.
#include <gtest/gtest.h>

#include "numbering_fixture.h"

using numtest::Base;

// For each type, the demo books at point of sale 0001 propose the listed identity;
// ObtieneProximoNumero returns -1 for point of sale 0001 and 0 for 0002, where these types have no
// book.
TEST(NumeracionDemo, EveryTypeOfTheRunFormHasABookAtPointOfSaleOne) {
    Base b({}, testsupport::EmbeddedDb::Contents::DemoData);
    struct Caso {
        const char* tc;
        const char* letra;
        const char* id;
    } casos[] = {{"VJ", "X", "000100000002X"}, {"RM", "R", "000100000012R"}, {"FC", "A", "000100000006A"},
                 {"NP", "X", "000100000005X"}};
    for (const auto& c : casos) {
        std::string suc, num, letra = c.letra;
        int16_t mod = 0;
        ast::Obtener_Nro_Comprobante(c.tc, suc, num, letra, mod);
        EXPECT_EQ(suc + num + letra, c.id) << c.tc;
        std::string n;
        EXPECT_EQ(ast::ObtieneProximoNumero(c.tc, "0001", c.letra, n, -1, ""), -1) << c.tc;
        EXPECT_EQ(ast::ObtieneProximoNumero(c.tc, "0002", c.letra, n, -1, ""), 0) << c.tc;
    }
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(NumeracionDemo, SavingTheNextRunMovesTheBookAndRecordsTheNumber) {
    Base b({}, testsupport::EmbeddedDb::Contents::DemoData);
    std::string letra = "X", sql;
    // " 3" is the saved number plus one: running the returned statements leaves the counter on 3
    // and records 00000002 as used.
    ast::ActualizaNumeracion("VJ", "ventas", "0001", " 3", letra, -1, sql, -1, 0);
    b.db.execute(sql);
    EXPECT_EQ(b.uno("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'"), "3");
    EXPECT_EQ(b.uno("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = '  VJ' AND NUMERO = '00000002' AND LETRA = 'X'"), "1");
}
