// The sign of a voucher type (stock and VAT book), the "spnl" test and the
// automatic lot number.
#include "stock_fixture.h"

namespace {

using stocktest::tipo;

// With false the sign is for stock, with true for the VAT book; the Signo column is set only on
// NCCP (1) and ND (-1).
TEST(Signo, StockYLibroIva) {
    stocktest::Base b(tipo(" AJN", "STOCK", "NULL") + tipo(" NCC", "COMPRAS", "NULL") +
                      tipo("NCCP", "COMPRAS", "NULL", "1") + tipo("  ND", "VENTAS", "'S'", "-1") +
                      tipo("  XX", "STOCK", "'x'"));
    ClsCmnCptes cls;
    struct {
        const char* tc;
        bool libro;
        int16_t esperado;
    } casos[] = {
        {"RM", false, -1},   {"rm", false, -1},   {"NC", false, 1},     {"FC", false, -1},
        {"TR", false, -1},   {"OP", false, 1},    {"AJN", false, -1},   {"AJN ", false, 1},
        {"XX", false, 1},    {"FCC", false, 1},   {"ND", true, 1},      {"NCC", true, -1},
        {"NCCP", true, 1},   {"FC", true, 1},     {"NC", true, -1},     {"XX", true, 1},
    };
    // Each case is named in its failure; lowercase "rm" gives the same sign as "RM", while "AJN "
    // with a trailing space gives a different one from "AJN".
    for (const auto& c : casos) EXPECT_EQ(cls.ObtieneSignoComprobante(c.tc, c.libro), c.esperado) << c.tc;
    // With DebitoProveedor set, ND gives -1 for both stock and book.
    cls.DebitoProveedor = true;
    EXPECT_EQ(cls.ObtieneSignoComprobante("ND", true), -1);
    EXPECT_EQ(cls.ObtieneSignoComprobante("ND", false), -1);
    // Known types show no message.
    EXPECT_TRUE(b.op.shown.empty());
}

TEST(Signo, TipoDesconocido) {
    stocktest::Base b;
    // The operator's answer is queued before the call that shows the warning.
    b.op.answer(ui::vbOK);
    EXPECT_EQ(ClsCmnCptes().ObtieneSignoComprobante("ZZ"), 0);
    ASSERT_EQ(b.op.shown.size(), 1u);
    EXPECT_EQ(b.op.shown[0].prompt, "El Tipo de Comprobante informado no existe en la tabla de comprobantes");
    EXPECT_EQ(b.op.shown[0].title, "Aviso al operador!!!");
}

// A "spnl" row counts only when both its origin type and origin id match.
TEST(Signo, TieneSPNL) {
    stocktest::Base b(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Tc_Origen, IdComprobante_Origen) "
        "VALUES ('spnl', '000100000009X', 'A', 'OP', '000100000001X')\n");
    ClsCmnCptes cls;
    EXPECT_TRUE(cls.TieneSPNL("OP", "000100000001X"));
    EXPECT_FALSE(cls.TieneSPNL("OP", "000100000002X"));
    EXPECT_FALSE(cls.TieneSPNL("RM", "000100000001X"));
    // A quote in the type text leaves the query working and just finds nothing.
    EXPECT_FALSE(cls.TieneSPNL("O'P", "000100000001X"));  // a quote is only a quote
}

// One AJP stock row of article 'A' carrying the given lot.
std::string lote(const std::string& nro) {
    return "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, NroLote) VALUES ('AJP', '000100000001X', 'A', '" +
           nro + "')\n";
}

TEST(Signo, LoteAutomatico) {
    {
        stocktest::Base b;
        // No lots at all start the count at "1".
        EXPECT_EQ(ClsCmnCptes().ObtieneLoteAutomatico(), "1");
    }
    {
        // Lots that fill the field, and lots with letters, take no part.
        stocktest::Base b(lote("1234567890123456789012345") + lote(stocktest::f25("AB")) + lote(stocktest::f25("L1")));
        EXPECT_EQ(ClsCmnCptes().ObtieneLoteAutomatico(), "1");
    }
    {
        // Numeric lots compare as numbers: 41 beats 9 and 8, ZZ is skipped, so the next lot is 42;
        // as text "9" would beat "41".
        stocktest::Base b(lote(stocktest::f25("41")) + lote(stocktest::f25("9")) + lote(stocktest::f25("ZZ")) +
                          lote(stocktest::f25("8")));
        EXPECT_EQ(ClsCmnCptes().ObtieneLoteAutomatico(), "42");
    }
    {
        stocktest::Base b(lote(stocktest::f25("999")) + lote(stocktest::f25("99999999999999999999999")));
        // 23 nines plus one gives 1 followed by 23 zeros, beyond the 64-bit integer range.
        EXPECT_EQ(ClsCmnCptes().ObtieneLoteAutomatico(), "100000000000000000000000");
    }
}

}  // namespace

namespace {

// Every demo type that moves stock says which way.
TEST(Signo, TiposDeLaDemo) {
    testsupport::EmbeddedDb db(testsupport::EmbeddedDb::Contents::DemoData);
    const auto filas = db.rows("SELECT LTRIM(CODIGO), ES FROM V_TA_CPTE WHERE ES IS NOT NULL ORDER BY CODIGO");
    std::map<std::string, std::string> es;
    for (const auto& f : filas) es[f[0]] = f[1];
    // Demo types with an ES direction: 18, with RM, PE, NC and AJP checked by value.
    EXPECT_EQ(es.size(), 18u);
    EXPECT_EQ(es["RM"], "S");
    EXPECT_EQ(es["PE"], "S");  // the production-inputs voucher takes them out
    EXPECT_EQ(es["NC"], "E");
    EXPECT_EQ(es["AJP"], "E");
    EXPECT_EQ(es.count("NP"), 0u);
    // Neither NP nor VJ, the run's origin type, carries a direction.
    EXPECT_EQ(es.count("VJ"), 0u);
}

}  // namespace
