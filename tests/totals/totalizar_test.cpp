// Totalling over the three grids: sums per grid, VAT by rate, surcharge,
// quantities by unit, and the paths that show no dialog.
#include "totales_fixture.h"

namespace {

using totaltest::Base;
using totaltest::C;
using totaltest::Grillas;
using vbrt::Currency;

// Options that total the grids without opening the totals dialog.
OpcionesTotalizar soloTotalizar() {
    OpcionesTotalizar o;
    o.MuestraFormTotales = false;
    o.SoloTotalizar = true;
    return o;
}

TEST(Totalizar, NoGrids) {
    Base b;
    clsTotales t;
    t.mTotal = C(99);
    // Without grids the result is 0. The rate text uses the comma locale, giving "0,00".
    EXPECT_EQ(t.ObtieneImporte(nullptr, nullptr, nullptr), C(0));
    EXPECT_EQ(t.mAlicIVA, "0,00");
    EXPECT_EQ(t.mTotalDebitos, C(0));
    EXPECT_TRUE(b.op.shown.empty());
}

// Duration "1:30" is 1.5 hours at 100, giving 150, and column 23's 21 % gives 31.5 of VAT.
// Conditions 2 and 6 add the surcharge rate of 10,5 on 150, which is 15.75; condition 1 adds none.
TEST(Totalizar, TaskLine) {
    struct Caso {
        const char* condicion;
        Currency recargo;
    } casos[] = {{"1", C(0)}, {"2", C(15.75)}, {"6", C(15.75)}};
    for (const auto& c : casos) {
        Base b;
        Grillas g;
        g.tarea({{0, "   1"}, {2, "1:30"}, {5, "0"}, {6, "100,00"}, {23, "21"}});
        g.tarea({{0, "  "}, {2, "5:00"}, {6, "100,00"}});  // no code: no line
        clsTotales t;
        t.Totalizar(&g.MSFlexGrid1, nullptr, nullptr, c.condicion, "A", soloTotalizar());
        const SumasTotales& s = t.UltimasSumas();
        EXPECT_EQ(s.SumaParcial, C(150)) << c.condicion;
        EXPECT_EQ(s.SumaServiciosSinIVA, C(150));
        EXPECT_EQ(s.SumaNetoGravadoServicios, C(150));
        EXPECT_EQ(s.SumaIVA, C(31.5));
        EXPECT_EQ(s.SumaIvaServicios, C(31.5));
        EXPECT_EQ(s.SumaIVARec, c.recargo) << c.condicion;
        EXPECT_EQ(s.Alicuota1, 21.0f);
        EXPECT_EQ(s.SumaIVA1, C(31.5));
        EXPECT_EQ(s.SumaNetoGravado1, C(150));
        EXPECT_EQ(t.mTotal, C(181.5) + c.recargo);
        EXPECT_EQ(t.mServiciosSinIVA, C(150));
        // The condition reaches the totals dialog even though the dialog is not shown.
        EXPECT_EQ(t.FrmMvVTotales().pCondicionIVA, c.condicion);
    }
}

// Column 5 "1" marks the task exempt, so 2 hours * 100 = 200 goes to the no-VAT sums. A zero
// duration adds nothing, and no rate bucket is filled.
TEST(Totalizar, ExemptTaskAndZeroDuration) {
    Base b;
    Grillas g;
    g.tarea({{0, "   2"}, {2, "2"}, {5, "1"}, {6, "100"}});
    g.tarea({{0, "   1"}, {2, "0"}, {5, "0"}, {6, "100"}});
    clsTotales t;
    t.Totalizar(&g.MSFlexGrid1, nullptr, nullptr, "1", "A", soloTotalizar());
    const SumasTotales& s = t.UltimasSumas();
    EXPECT_EQ(s.SumaNetoNoGravado, C(200));
    EXPECT_EQ(s.SumaNetoNoGravadoServicios, C(200));
    EXPECT_EQ(s.SumaIVA, C(0));
    EXPECT_EQ(s.Alicuota1, 0.0f);
}

// A discount of 10 % on 2 * 100 gives 180; rate "0" falls back to 21, giving 37.8. A VAT-inclusive
// price of 121 takes its VAT from the difference, (121 - 100) * 3 = 63, not 27 % of 300. The net 3
// * 0.3333 = 0.9999 has VAT 0.209979, rounded to 0.21.
TEST(Totalizar, ArticleLines) {
    struct Caso {
        const char* nombre;
        const char* cant, *precio, *dto, *conIva, *tasa;
        Currency neto, iva;
        float alicuota;
    } casos[] = {
        {"discount, default rate", "2", "100", "10", "", "0", C(180), C(37.8), 21.0f},
        {"price with VAT given", "3", "100", "", "121", "27", C(300), C(63), 27.0f},
        {"own rate", "1", "200", "", "", "10,5", C(200), C(21), 10.5f},
        {"fractions round per line", "3", "0,3333", "", "", "", C(0.9999), C(0.21), 21.0f},
    };
    for (const auto& c : casos) {
        Base b;
        Grillas g;
        g.articulo({{0, "A1"}, {7, c.cant}, {11, c.dto}, {16, "0"}, {17, c.precio}, {27, c.conIva}, {33, c.tasa}});
        clsTotales t;
        t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A", soloTotalizar());
        const SumasTotales& s = t.UltimasSumas();
        EXPECT_EQ(s.SumaNetoGravado, c.neto) << c.nombre;
        EXPECT_EQ(s.SumaRepuestosSinIVA, c.neto) << c.nombre;
        EXPECT_EQ(s.SumaIVA, c.iva) << c.nombre;
        EXPECT_EQ(s.SumaIvaInsumos, c.iva) << c.nombre;
        EXPECT_EQ(s.Alicuota1, c.alicuota) << c.nombre;
        EXPECT_EQ(s.SumaIVA1, c.iva) << c.nombre;
    }
}

// Each rate line is 100. Texts "10,5" and "10,50" give the same rate, so the second bucket holds
// 200 of net and 21 of VAT.
TEST(Totalizar, FourRatesThreeBuckets) {
    Base b;
    Grillas g;
    for (const char* tasa : {"21", "10,5", "27", "10,50", "2,5"})
        g.articulo({{0, "A"}, {7, "1"}, {17, "100"}, {33, tasa}});
    clsTotales t;
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A", soloTotalizar());
    const SumasTotales& s = t.UltimasSumas();
    EXPECT_EQ(s.Alicuota1, 21.0f);
    EXPECT_EQ(s.Alicuota2, 10.5f);
    EXPECT_EQ(s.Alicuota3, 27.0f);
    EXPECT_EQ(s.SumaIVA2, C(21));  // 10.5 and 10.50 meet
    EXPECT_EQ(s.SumaNetoGravado2, C(200));
    EXPECT_EQ(s.SumaIVA3, C(27));
    // The fourth rate is in the total VAT only: the buckets do not add up to it.
    EXPECT_EQ(s.SumaIVA, C(21 + 21 + 27 + 2.5));
    EXPECT_EQ(s.SumaIVA - (s.SumaIVA1 + s.SumaIVA2 + s.SumaIVA3), C(2.5));
    // The rate text is taken from the first bucket.
    EXPECT_EQ(t.mAlicIVA, "21,00");
}

TEST(Totalizar, QuantitiesByUnit) {
    struct Caso {
        const char* m3, *bl, *kg;
        Currency totalM3, totalBL, totalKG;
    } casos[] = {
        {"", "", "", C(0), C(5), C(0)},           // without a BL unit each unit counts as one BL
        {"M3", "BL", "KG", C(3), C(7), C(20)},    // the line without BL falls back to its quantity
    };
    // mTotalBL is preset to 100 and comes out as 5 or 7, so the quantity totals are recomputed,
    // not added to. Column 16 "1" makes the first line exempt: 2 * 10 = 20 goes to the no-VAT net
    // and 3 * 10 = 30 to the taxed net.
    for (const auto& c : casos) {
        Base b;
        ModGlobal::gUnidadDeMedidaM3 = c.m3;
        ModGlobal::gUnidadDeMedidaBL = c.bl;
        ModGlobal::gUnidadDeMedidaKG = c.kg;
        Grillas g;
        g.articulo({{0, "A1"}, {7, "2"}, {16, "1"}, {17, "10"}, {40, "1"}, {93, "0,5"}, {62, " 1,5 "}, {63, "0"},
                    {64, "10"}});
        g.articulo({{0, "A2"}, {7, "3"}, {16, "0"}, {17, "10"}, {62, "1,5"}, {63, "5"}, {64, "10"}});
        clsTotales t;
        t.mTotalBL = C(100);
        t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A", soloTotalizar());
        EXPECT_EQ(t.mTotalM3, c.totalM3) << c.bl;
        EXPECT_EQ(t.mTotalBL, c.totalBL) << c.bl;
        EXPECT_EQ(t.mTotalKG, c.totalKG) << c.bl;
        // The exempt line still brings its internal taxes and ITC.
        const SumasTotales& s = t.UltimasSumas();
        EXPECT_EQ(s.SumaImpuestoInterno, C(2));
        EXPECT_EQ(s.SumaITC, C(1));
        EXPECT_EQ(s.SumaNetoNoGravado, C(20));
        EXPECT_EQ(s.SumaNetoGravado, C(30));
    }
}

// Column 4 "RB" sends 10 to IIBB perceptions, and "ri" sends 5 to VAT perceptions, in lower case
// too. Column 6 "-1" makes the 50 of stamp duty untaxed. A line with no concept is skipped despite
// its 999.
TEST(Totalizar, OtherConcepts) {
    Base b;
    Grillas g;
    g.otro({{0, "Perc IIBB"}, {1, "10"}, {4, "RB"}});
    g.otro({{0, "Perc IVA"}, {1, "5"}, {4, "ri"}});
    g.otro({{0, "Flete"}, {1, "100"}, {4, ""}, {6, "10,5"}});
    g.otro({{0, "Sellado"}, {1, "50"}, {6, "-1"}});
    g.otro({{0, ""}, {1, "999"}});
    clsTotales t;
    t.Totalizar(nullptr, nullptr, &g.MSFlexGrid3, "2", "A", soloTotalizar());
    const SumasTotales& s = t.UltimasSumas();
    EXPECT_EQ(s.SumaPercepcionIB, C(10));
    EXPECT_EQ(s.SumaPercepcionIVA, C(5));
    EXPECT_EQ(s.SumaParcial, C(150));
    EXPECT_EQ(s.SumaOtrosSinIVA, C(150));
    EXPECT_EQ(s.SumaIVA, C(21));     // at the default rate whatever column 6 says
    EXPECT_EQ(s.SumaIVARec, C(10.5));
    EXPECT_EQ(s.Alicuota1, 10.5f);   // but grouped under the rate of column 6
    EXPECT_EQ(s.SumaNetoNoGravadoOtrosC, C(50));
    // 100 freight + 21 VAT + 10.5 surcharge under condition 2 + 50 untaxed + 15 of perceptions =
    // 196.5.
    EXPECT_EQ(t.mTotal, C(100 + 21 + 10.5 + 50 + 10 + 5));
    EXPECT_EQ(t.mOtrosSinIVA, C(150));
}

TEST(Totalizar, WholeGridsExempt) {
    Base b;
    Grillas g;
    g.tarea({{0, "1"}, {2, "1"}, {5, "0"}, {6, "100"}});
    g.articulo({{0, "A"}, {7, "1"}, {17, "100"}});
    g.otro({{0, "Flete"}, {1, "100"}, {6, "21"}});
    clsTotales t;
    // The three true flags make every grid exempt, so 100 from each grid gives 300 untaxed and no
    // rate bucket.
    EXPECT_EQ(t.ObtieneImporte(&g.MSFlexGrid1, &g.MSFlexGrid2, &g.MSFlexGrid3, "1", "A", "", "", true, true, true),
              C(300));
    EXPECT_EQ(t.UltimasSumas().SumaNetoNoGravado, C(300));
    EXPECT_EQ(t.UltimasSumas().Alicuota1, 0.0f);
}

TEST(Totalizar, CardTotallingStoresAndShowsNothing) {
    Base b;
    Grillas g;
    g.articulo({{0, "A"}, {7, "1"}, {17, "0,005"}});
    g.articulo({{0, "B"}, {7, "1"}, {17, "100"}});
    clsTotales t;
    // These are preset so the read-back can be seen to clear them.
    t.mTienePagos = true;
    t.mImprimirRecibo = true;
    t.mPorcentajeRetGan = C(7);
    OpcionesTotalizar o;
    o.MuestraFormTotales = false;
    o.TotalizaTarjeta = true;
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A", o);
    // 121.00605 rounded to the configured decimals is the amount to collect;
    // the figures read back are the dialog's, the sum of its displayed ones.
    EXPECT_EQ(t.mTotalCobrarComanda, C(121.01));
    EXPECT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotal, C(121));
    EXPECT_FALSE(t.mTienePagos);  // read back: no payment rows
    EXPECT_FALSE(t.mImprimirRecibo);
    EXPECT_EQ(t.mPorcentajeRetGan, C(0));
    EXPECT_TRUE(b.op.shown.empty());
    EXPECT_FALSE(t.TieneFormTotales());  // released after a totalling without the dialog
    // The second call shows the dialog, and the scripted modal handler presses Cancel, so Aceptar
    // becomes false.
    o.MuestraFormTotales = true;
    o.TotalizaTarjeta = false;
    b.op.modal([](ui::Form& f) { static_cast<FrmMvVentasTotales&>(f).CmdCancelar_Click(); });
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A", o);
    EXPECT_FALSE(t.Aceptar);
    EXPECT_FALSE(t.mTienePagos);
}

}  // namespace
