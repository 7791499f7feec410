// Perceptions on the voucher totals: VAT and gross-income perceptions, each
// against its own minimum, the re-splits of final prices and the errors.
#include "totales_fixture.h"

namespace {

using totaltest::Base;
using totaltest::C;
using totaltest::clave;
using totaltest::Grillas;
using vbrt::Currency;

// The base settings plus the perception codes from the fixture; extra adds settings such as final
// prices.
std::string filas(const std::string& extra = "") {
    return totaltest::ajustesBase() + totaltest::percepciones() + extra;
}

// Totals only, with no dialog: the VAT and gross-income perception codes and the point of sale go
// in through the options.
OpcionesTotalizar con(const char* iva, const char* ib, const char* sucursal = "") {
    OpcionesTotalizar o;
    o.MuestraFormTotales = false;
    o.SoloTotalizar = true;
    o.IDPercIVA = iva;
    o.IDPercIB = ib;
    o.Sucursal = sucursal;
    return o;
}

// neto and impuestos feed the one article line; the last four fields are the expected perception
// sums and rates.
struct Caso {
    const char* nombre;
    const char* neto;        // one taxed article line, quantity 1
    const char* impuestos;   // its internal taxes
    const char* iva, *ib;    // perception codes
    const char* override_;   // the on-line gross-income rate
    Currency percIVA, percIB, porcIVA, porcIB;
};

TEST(Percepciones, Table) {
    // Every case also has two rows in grid 3: 5,005 tagged RI and 10,015 tagged RB, rounded to 5
    // and 10,02 when nothing else applies. Worked: code 2 takes 3 % of 1000 + 50 = 31.5, plus 5 =
    // 36.5; code 3 takes 2 % of 1000 = 20, plus 10,02 = 30,02; the on-line rates 1,5 and 1 give 15
    // and 10 on top of 10,02.
    Caso casos[] = {
        {"no codes: the rows, rounded", "800", "", "", "", "", C(5.0), C(10.02), C(0), C(0)},
        {"VAT 3 % min 1000 on 800: 0, row dropped", "800", "", "1", "", "", C(0), C(10.02), C(0), C(0)},
        {"VAT 3 % min 0 on 1000 + 50 taxes", "1000", "50", "2", "", "", C(36.5), C(10.02), C(3), C(0)},
        {"gross income 2 %", "1000", "", "", "3", "", C(5.0), C(30.02), C(0), C(2)},
        {"gross income code missing: rows stay", "800", "", "", "9", "", C(5.0), C(10.02), C(0), C(0)},
        {"own minimum, not the VAT one", "800", "", "1", "9", "", C(0), C(10.02), C(0), C(0)},
        {"gross income minimum 5000 on 1000: 0", "1000", "", "", "5", "", C(5.0), C(0), C(0), C(0)},
        {"override rate with a table rate of 0", "1000", "", "", "4", "1,5", C(5.0), C(25.02), C(0), C(1.5)},
        {"override rate replaces the table's", "1000", "", "", "3", "1", C(5.0), C(20.02), C(0), C(1)},
    };
    for (const auto& c : casos) {
        Base b(filas());
        // The on-line gross-income rate is a global; each case sets its own, empty where the table
        // rate applies.
        ModIIBBRetPercOnLine::gPorcentajePercepcionIB = c.override_;
        Grillas g;
        g.articulo({{0, "A"}, {7, "1"}, {17, c.neto}, {40, c.impuestos}});
        g.otro({{0, "Perc IVA"}, {1, "5,005"}, {4, "RI"}});
        g.otro({{0, "Perc IIBB"}, {1, "10,015"}, {4, "RB"}});
        clsTotales t;
        t.Totalizar(nullptr, &g.MSFlexGrid2, &g.MSFlexGrid3, "1", "A", con(c.iva, c.ib));
        const SumasTotales& s = t.UltimasSumas();
        EXPECT_EQ(s.SumaPercepcionIVA, c.percIVA) << c.nombre;
        EXPECT_EQ(s.SumaPercepcionIB, c.percIB) << c.nombre;
        EXPECT_EQ(t.mPorcentajeRetIVA, c.porcIVA) << c.nombre;
        EXPECT_EQ(t.mPorcentajeRetIB, c.porcIB) << c.nombre;
        EXPECT_TRUE(b.op.shown.empty()) << c.nombre;
    }
}

TEST(Percepciones, GrossIncomeRowsGoWhenNothingIsTaxed) {
    Base b(filas());
    Grillas g;
    // Column 16 set to 1 leaves nothing taxed, and the RB row of 10 is then brought to 0.
    g.articulo({{0, "A"}, {7, "1"}, {16, "1"}, {17, "1000"}});
    g.otro({{0, "Perc IIBB"}, {1, "10"}, {4, "RB"}});
    clsTotales t;
    t.Totalizar(nullptr, &g.MSFlexGrid2, &g.MSFlexGrid3, "1", "A", con("", "9"));
    EXPECT_EQ(t.UltimasSumas().SumaPercepcionIB, C(0));
}

TEST(Percepciones, PurchasesKeepTheRows) {
    Base b(filas());
    Grillas g;
    g.articulo({{0, "A"}, {7, "1"}, {17, "1000"}});
    g.otro({{0, "Perc IVA"}, {1, "5,005"}, {4, "RI"}});
    clsTotales t;
    t.mEsProveedores = true;
    // A purchase keeps the RI row unrounded and adds no perception of its own for codes 2 and 3.
    t.Totalizar(nullptr, &g.MSFlexGrid2, &g.MSFlexGrid3, "1", "A", con("2", "3"));
    EXPECT_EQ(t.UltimasSumas().SumaPercepcionIVA, C(5.005));  // unrounded
    EXPECT_EQ(t.UltimasSumas().SumaPercepcionIB, C(0));
}

TEST(Percepciones, MissingVatCodeIsReported) {
    struct Caso {
        int respuesta;
        Currency total;
    } casos[] = {{ui::vbIgnore, C(1210)}, {ui::vbAbort, C(7)}};
    for (const auto& c : casos) {
        Base b(filas());
        Grillas g;
        g.articulo({{0, "A"}, {7, "1"}, {17, "1000"}});
        b.op.answer(c.respuesta);
        clsTotales t;
        t.mTotalDebitos = C(7);
        t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A", con("9", ""));
        ASSERT_EQ(b.op.shown.size(), 1u);
        EXPECT_NE(b.op.shown[0].title.find("Totalizar"), std::string::npos) << b.op.shown[0].title;
        // Ignore goes on and stores the totals; leaving keeps the total before perceptions.
        EXPECT_EQ(t.mTotalDebitos, c.total);
        EXPECT_EQ(t.mTotal, C(1210));
        EXPECT_TRUE(b.op.done());
    }
}

TEST(Percepciones, FinalPricesResplitTheTotal) {
    Base b(filas(clave("PreciosFinales", "SI")));
    Grillas g;
    // Under final prices 1024,7934 × 1.21 is about 1240, re-split as 1240 / (1 + 0.21 + 0.03): net
    // 1000, VAT 210, perception 30.
    g.articulo({{0, "A"}, {7, "1"}, {17, "1024,7934"}});
    clsTotales t;
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A", con("2", ""));
    const SumasTotales& s = t.UltimasSumas();
    EXPECT_EQ(s.SumaNetoGravado, C(1000));
    EXPECT_EQ(s.SumaParcial, C(1000));
    EXPECT_EQ(s.SumaRepuestosSinIVA, C(1000));
    EXPECT_EQ(s.SumaIVA, C(210));
    EXPECT_EQ(s.SumaIVA1, C(210));
    EXPECT_EQ(s.SumaNetoGravado1, C(1000));
    EXPECT_EQ(s.SumaPercepcionIVA, C(30));
    EXPECT_EQ(t.mTotal, C(1240));
}

TEST(Percepciones, FinalPricesGrossIncomeByPointOfSale) {
    struct Caso {
        const char* sucursal;
        Currency neto, iva, ib, total;
    } casos[] = {
        {"2", C(1000), C(210), C(20), C(1280)},                 // another point of sale: on the net alone
        {"0001", C(999.187), C(209.8293), C(20.98), C(1280)},   // the registered one: with the taxes
    };
    for (const auto& c : casos) {
        // The price with VAT is about 1230, plus taxes of 50, is 1280. Point of sale "0001"
        // matches the setting "1" and takes 2 % of net plus taxes, (999,187 + 50) × 0.02 = 20,98;
        // "2" does not, and takes 2 % of 1000 = 20.
        Base b(filas(clave("PreciosFinales", "SI") + clave("PuntoVentaRentas", "1")));
        Grillas g;
        g.articulo({{0, "A"}, {7, "1"}, {17, "1016,5289"}, {40, "50"}});
        clsTotales t;
        t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A", con("", "3", c.sucursal));
        const SumasTotales& s = t.UltimasSumas();
        EXPECT_EQ(s.SumaNetoGravado, c.neto) << c.sucursal;
        EXPECT_EQ(s.SumaIVA, c.iva) << c.sucursal;
        EXPECT_EQ(s.SumaPercepcionIB, c.ib) << c.sucursal;
        EXPECT_EQ(t.mTotal, c.total) << c.sucursal;
        EXPECT_EQ(t.mPorcentajeRetIB, C(2));
    }
}

}  // namespace

namespace {

// A stored invoice "A" of a customer in condition 1 with the VAT perception
// code "   2", as the voucher form totals it without the dialog.
TEST(Percepciones, StoredInvoiceWithoutDialog) {
    Base b(filas());
    Grillas g;
    g.tarea({{0, "   1"}, {2, "2:00"}, {5, "0"}, {6, "150,00"}, {23, "0"}});
    g.articulo({{0, "A100"}, {7, "4"}, {11, "10"}, {16, "0"}, {17, "250,00"}, {33, "21"}});
    g.articulo({{0, "A200"}, {7, "1"}, {16, "0"}, {17, "100,00"}, {33, "10,5"}});
    g.otro({{0, "Flete"}, {1, "50,00"}, {4, ""}, {6, "0"}});
    clsTotales t;
    // The stored task and perception ids are space-padded as in the tables. Task 2 h × 150 = 300,
    // articles 4 × 250 less 10 % = 900 and 100, freight 50.
    const Currency total = t.ObtieneImporte(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3, "1", "A", "", "   2");
    const SumasTotales& s = t.UltimasSumas();
    EXPECT_EQ(s.SumaNetoGravado, C(300 + 900 + 100 + 50));
    EXPECT_EQ(s.SumaIVA, C(63 + 189 + 10.5 + 10.5));
    EXPECT_EQ(s.SumaIVA1, C(262.5));  // 21 %: tasks, the first article and the freight
    EXPECT_EQ(s.SumaIVA2, C(10.5));   // 10.5 %
    EXPECT_EQ(s.SumaPercepcionIVA, C(40.5));  // 3 % of the taxed net
    EXPECT_EQ(total, C(1350 + 273 + 40.5));
    EXPECT_EQ(t.mPorcentajeRetIVA, C(3));
    EXPECT_TRUE(b.op.shown.empty());
    // The totals come out of ObtieneImporte while the dialog stays unloaded.
    EXPECT_FALSE(t.FrmMvVTotales().Loaded());
}

}  // namespace
