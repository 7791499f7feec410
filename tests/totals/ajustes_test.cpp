// The calculator's settings at creation, Inicializa and the amount helpers.
#include <fstream>

#include "platform/runtime/process.h"
#include "platform/ui/statusbar.h"
#include "totales_fixture.h"

namespace {

using totaltest::Base;
using totaltest::C;
using totaltest::clave;
using vbrt::Currency;

// Each row gives a company condition and the rates it should leave, from PIVA 21 and PIVARec
// "10,5" (read with a comma as 10.5). "1", "5.5" and "6" keep both rates, while "5", "7" and "5.0"
// zero them. So "5.0" counts as 5 but "5.5" does not. ImporteIVA(100) equals the rate itself, and
// ImporteIVAREC(1000) is rate × 10, for example 10.5 → 105.
TEST(clsTotalesAjustes, RatesAndCompanyCondition) {
    struct Caso {
        const char* condiva;
        double iva, rec;
    } casos[] = {{"1", 21, 10.5}, {"5", 0, 0}, {"7", 0, 0}, {"5.0", 0, 0}, {"5.5", 21, 10.5}, {"6", 21, 10.5}};
    for (const auto& c : casos) {
        Base b(clave("PIVA", "21") + clave("PIVARec", "10,5") + clave("condiva", c.condiva));
        clsTotales t;
        EXPECT_DOUBLE_EQ(t.gAlicIVA, c.iva) << c.condiva;
        EXPECT_DOUBLE_EQ(t.gAlicIvaRec, c.rec) << c.condiva;
        EXPECT_EQ(t.ImporteIVA(C(100)), c.iva) << c.condiva;
        // The surcharge is computed only once the dialog's customer condition is "2" (see
        // SurchargeNeedsTheCustomerCondition), so it is set before asking.
        t.FrmMvVTotales().pCondicionIVA = "2";
        EXPECT_EQ(t.ImporteIVAREC(C(1000)), C(c.rec * 10)) << c.condiva;
    }
}

TEST(clsTotalesAjustes, FlagsAndOfferClass) {
    Base b(clave("ClasePrecioOferta", " 2.5x") + clave("PreciosFinales", "si") + clave("Clase2ConIVA", "SI") +
           clave("UsaMultiplesDescuentosCompras", "SI") + clave("MaestroArticuloConIVA", "no") +
           clave("CompraSoloLoDeLista", "SI") + clave("CompraImporteListaBruto", "SI"));
    clsTotales t;
    // The key's leading space and trailing "x" are tolerated, and the half rounds to the even 2
    // rather than up to 3.
    EXPECT_EQ(clsTotalesAjustes::ClasePrecioOferta(t), 2);  // 2.5 to the even neighbour
    // Flag keys are compared without regard to case: "si" and "SI" both turn the flag on and "no"
    // turns it off.
    EXPECT_TRUE(clsTotalesAjustes::PreciosFinales(t));
    EXPECT_TRUE(clsTotalesAjustes::Clase2ConIVA(t));
    EXPECT_TRUE(clsTotalesAjustes::UsaMultiplesDescuentosCompras(t));
    EXPECT_FALSE(clsTotalesAjustes::MaestroArticuloConIVA(t));
    EXPECT_TRUE(clsTotalesAjustes::CompraSoloLoDeLista(t));
    EXPECT_TRUE(clsTotalesAjustes::CompraImporteListaBruto(t));
    EXPECT_TRUE(t.MpNombreEfectivo.empty());
    EXPECT_FALSE(t.TieneFormTotales());
}

// The program's name is matched against the suite entries in the ini file, ignoring case and the
// ".exe" suffix. A match with the purchases list forces false even with the key on. A match with
// the point of sale forces true without the key. Any other program follows the key.
TEST(clsTotalesAjustes, FinalPricesFollowTheSuiteProgram) {
    struct Caso {
        const char* nombre;
        const char* clave;
        const char* exe;
        bool esperado;
    } casos[] = {
        {"key on, another program", "SI", "rive-ro-zudov", true},
        {"purchases program overrides the key", "SI", "COMPRAS", false},
        {"point of sale without the key", "", "Mostrador", true},
        {".exe is optional", "", "mostrador.exe", true},
        {"key off, another program", "", "rive-ro-zudov", false},
    };
    for (const auto& c : casos) {
        // An empty key in the table means the key is left out entirely, not written with an empty
        // value.
        Base b(std::string(c.clave).empty() ? std::string() : clave("PreciosFinales", c.clave));
        {
            // The inner block closes the stream, so the file is complete on disk before
            // PreciosFinales reads it.
            std::ofstream ini(b.db.folder() / "KR552ts.INI");
            ini << "[Suite]\nProgramaCompras=compras.exe, OtraCompra\nProgramaPuntoDeVenta=Mostrador\n";
        }
        // The program name is process-wide state, so each case restores it to "" for the cases and
        // tests that follow.
        vbrt::setAppExeName(c.exe);
        EXPECT_EQ(clsTotalesAjustes::PreciosFinales(clsTotales()), c.esperado) << c.nombre;
        vbrt::setAppExeName("");
    }
}

// With default settings the rate is 21. A rate of 0 falls back to that configured 21, so 1 gives
// 0.21 and not 0. Amounts keep four decimals: 0.001 × 1.21 = 0.00121 → 0.0012. Removing VAT
// divides, 121 / 1.21 = 100, so a rate of -100 leaves a zero divisor and raises vbrt::Error. A
// negative discount adds: 100 − (−10 %) = 110.
TEST(clsTotalesAyudas, AmountHelpers) {
    Base b;
    clsTotales t;
    EXPECT_DOUBLE_EQ(t.ImporteIVA(C(100)), 21);
    EXPECT_DOUBLE_EQ(t.ImporteIVA(C(100), 10.5), 10.5);
    EXPECT_DOUBLE_EQ(t.ImporteIVA(C(1), 0), 0.21);
    EXPECT_EQ(t.ImporteConIva(C(10), 21), C(12.1));
    EXPECT_EQ(t.ImporteConIva(C(0.001), 21), C(0.0012));
    EXPECT_EQ(t.ImporteSinAlicIva(C(121), 21), C(100));
    EXPECT_THROW(t.ImporteSinAlicIva(C(121), -100), vbrt::Error);
    EXPECT_EQ(t.ImportePorcentajeDto(C(0), 10), C(0));
    EXPECT_EQ(t.ImportePorcentajeDto(C(100), 0), C(0));
    EXPECT_EQ(t.ImportePorcentajeDto(C(100), 12.5), C(12.5));
    EXPECT_EQ(t.ImporteMenosPorcDto(C(100), 0), C(100));
    EXPECT_EQ(t.ImporteMenosPorcDto(C(0), 10), C(0));
    EXPECT_EQ(t.ImporteMenosPorcDto(C(100), -10), C(110));
    EXPECT_EQ(t.ImporteMenosPorcDto(C(100), 10), C(90));
}

// Only customer conditions "2" and "6" carry a surcharge. A rate of 0 falls back to the configured
// 10.5, giving 1000 × 10.5 % = 105. 0.3333 gives 3.333.
TEST(clsTotalesAyudas, SurchargeNeedsTheCustomerCondition) {
    Base b;
    clsTotales t;
    EXPECT_EQ(t.ImporteIVAREC(C(1000), C(10.5)), C(0));  // nothing reached the dialog yet
    struct Caso {
        const char* condicion;
        Currency alicuota, esperado;
    } casos[] = {{"2", C(10.5), C(105)}, {"6", C(0), C(105)}, {"1", C(10.5), C(0)}, {"2", C(0), C(105)},
                 {"2", C(0.3333), C(3.333)}};
    for (const auto& c : casos) {
        t.FrmMvVTotales().pCondicionIVA = c.condicion;
        EXPECT_EQ(t.ImporteIVAREC(C(1000), c.alicuota), c.esperado) << c.condicion;
    }
    EXPECT_FALSE(t.FrmMvVTotales().Loaded());  // the dialog is made, never loaded
}

// The result is proportional to the sum of VAT perception, gross-income perception and earnings
// retention. With these rows it is one third of that sum: 20 + 6 + 4 = 30 → 10, and 10 → 3.3333 at
// four decimals. It is zero when the sum is zero or when no grids are passed.
TEST(clsTotalesAyudas, ProportionalPerceptions) {
    Base b;
    totaltest::Grillas g;
    clsTotales t;
    g.tarea({{0, "   1"}, {4, "100,00"}});
    g.articulo({{0, "A1"}, {15, "50,00"}});
    g.articulo({{0, "A2"}, {15, "0"}});
    g.otro({{0, "Flete"}, {2, "-5,00"}});
    g.otro({{0, "Seguro"}, {2, "12,10"}});
    EXPECT_EQ(t.ImporteProporcionalPercep(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3), C(0));  // no perceptions
    t.mPercepcionIVA = C(20);
    t.mPercepcionIBrutos = C(6);
    t.mRetencionGanancias = C(4);
    EXPECT_EQ(t.ImporteProporcionalPercep(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3), C(10));
    t.mPercepcionIVA = C(0);
    t.mPercepcionIBrutos = C(10);
    t.mRetencionGanancias = C(0);
    EXPECT_EQ(t.ImporteProporcionalPercep(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3), C(3.3333));
    EXPECT_EQ(t.ImporteProporcionalPercep(nullptr, nullptr, nullptr), C(0));
}

// Inicializa zeroes only the running figures (total, input VAT, kilograms, discount). The exchange
// rate, supplier flag, amount collected, multiple-discount percentage, retention percentage and
// rate text survive.
TEST(clsTotalesAyudas, InicializaKeepsWhatIsNotAFigure) {
    Base b;
    clsTotales t;
    t.mTotal = C(10);
    t.mImporteIVAInsumos = C(3);
    t.mTotalKG = C(7);
    t.mDescuento = 5;
    t.mCotizacion = C(900);
    t.mEsProveedores = true;
    t.mTotalCobrado = C(50);
    t.MPorcMDescuento1 = 3;
    t.mPorcentajeRetIVA = C(3);
    t.mAlicIVA = "21,00";
    t.Inicializa();
    EXPECT_EQ(t.mTotal, C(0));
    EXPECT_EQ(t.mImporteIVAInsumos, C(0));
    EXPECT_EQ(t.mTotalKG, C(0));
    EXPECT_EQ(t.mDescuento, 0);
    EXPECT_EQ(t.mCotizacion, C(900));
    EXPECT_TRUE(t.mEsProveedores);
    EXPECT_EQ(t.mTotalCobrado, C(50));
    EXPECT_EQ(t.MPorcMDescuento1, 3);
    EXPECT_EQ(t.mPorcentajeRetIVA, C(3));
    EXPECT_EQ(t.mAlicIVA, "21,00");
}

TEST(clsTotalesAyudas, MuestraImporte) {
    Base b;
    clsTotales t;
    t.mTotalM3 = C(1.5);
    t.mTotalKG = C(20);
    // Both targets default to none, so this call changes nothing.
    t.MuestraImporte("1234,5");  // neither bar nor label: nothing happens
    totaltest::FrmMedida f;
    ui::StatusBar barra(&f, "StatusBar1");
    ui::Label etiqueta(&f, "LblBlack");
    // Panels are matched by key. "m3" gets the cubic-metre total with two decimals, the unkeyed
    // "Otro" panel keeps its text, and "KG" receives the amount instead of the kilogram total.
    barra.Panels().Add(-1, "m3");
    barra.Panels().Add(-1, "Otro", "x");
    barra.Panels().Add(-1, "KG");
    t.MuestraImporte("1234,5", &barra, &etiqueta);
    EXPECT_EQ(barra.Panels()(1).Text(), "M3: 1,50");
    EXPECT_EQ(barra.Panels()(2).Text(), "x");
    EXPECT_EQ(barra.Panels()(3).Text(), "1234,50");  // the amount wins over the kilograms
    EXPECT_EQ(etiqueta.Caption(), "1234,50");
}

}  // namespace
