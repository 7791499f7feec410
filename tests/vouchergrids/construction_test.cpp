// The voucher services object: the settings it reads once at construction,
// its public variables, and what the methods still to be built answer.
#include <limits>

#include "grids_fixture.h"

namespace {

using gridtest::Base;
using gridtest::clave;

TEST(Construccion, DescriptionLength) {
    struct {
        const char* valor;  // nullptr: no key
        int32_t esperado;
    } casos[] = {{nullptr, 100}, {"0", 100},      {"abc", 100}, {"40", 40},  {"12.5", 12}, {"13.5", 14},
                 {" 60 ", 60},   {"80 car", 80}, {"-5", 100},  {"40000", 40000},
                 {"99999999999", std::numeric_limits<int32_t>::max()}};
    for (const auto& c : casos) {
        Base b(c.valor ? clave("LenDescripcion", c.valor) : "");
        EXPECT_EQ(ClsCmnCptes().gLenDesc, c.esperado) << (c.valor ? c.valor : "(missing)");
    }
}

TEST(Construccion, StockEntriesFlag) {
    struct {
        const char* valor;
        bool esperado;
    } casos[] = {{nullptr, false}, {"si", true}, {"Si", true}, {"SI", true}, {"NO", false}, {" SI", false}, {"", false}};
    for (const auto& c : casos) {
        Base b(c.valor ? clave("AsientosXStock", c.valor) : "");
        EXPECT_EQ(ClsCmnCptesAjustes::AsientosXStock(ClsCmnCptes()), c.esperado) << (c.valor ? c.valor : "(missing)");
    }
}

TEST(Construccion, VatRatesAreReadOncePerObject) {
    Base b(clave("PIVA", "21") + clave("PIVARec", "10,5"));
    ClsCmnCptes antes;
    b.db.execute("UPDATE TA_CONFIGURACION SET Valor = '27' WHERE Clave = 'PIVA'");
    ClsCmnCptes despues;
    EXPECT_EQ(ClsCmnCptesAjustes::PIVA(antes), 21.0);
    EXPECT_EQ(ClsCmnCptesAjustes::PIVA(despues), 27.0);
    EXPECT_EQ(ClsCmnCptesAjustes::PIVARec(antes), 10.5);
    EXPECT_EQ(ClsCmnCptesAjustes::NroAsientoStock(antes), 0.0);

    b.db.execute("UPDATE TA_CONFIGURACION SET Valor = 'abc' WHERE Clave = 'PIVA'");
    EXPECT_EQ(ClsCmnCptesAjustes::PIVA(ClsCmnCptes()), 0.0);  // not a number: no rate, no failure
    b.db.execute("DELETE FROM TA_CONFIGURACION");
    EXPECT_EQ(ClsCmnCptesAjustes::PIVA(ClsCmnCptes()), 0.0);
}

TEST(Construccion, ANewObject) {
    Base b;
    ClsCmnCptes c;
    EXPECT_FALSE(c.DebitoProveedor);
    EXPECT_EQ(c.NPP_Cliente, "");
    EXPECT_EQ(c.NPP_IDCpte, "");
    EXPECT_TRUE(b.op.shown.empty());
}

// Until the loader and the posting are built, a save that relies on them
// learns that nothing was loaded and nothing is posted.
TEST(Construccion, MethodsStillToBeBuiltChangeNothing) {
    Base b;
    gridtest::Grillas g;
    g.MSFlexGrid2.setTextMatrix(1, 0, "   100");
    ClsCmnCptes c;
    EXPECT_FALSE(c.AsignarDatosComprobante("RM", "000100000001R", "0", g.MSFlexGrid1, g.MSFlexGrid2, g.MSFlexGrid3));
    EXPECT_EQ(g.MSFlexGrid2.TextMatrix(1, 0), "   100");
    EXPECT_EQ(g.MSFlexGrid2.Rows(), 2);

    EXPECT_EQ(c.CantRepartoPend("RM", "000100000001R", "100"), 0.0);
    EXPECT_EQ(b.db.rows("SELECT COUNT(*) FROM V_MV_STOCK")[0][0], "0");
}

}  // namespace
