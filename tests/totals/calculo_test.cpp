// The totals tab recomputed: cascaded supplier discounts, the advance over
// the nets, the VAT that follows its rate, the total as the sum of the
// displayed figures, and the dialog's keys.
#include "dialogo_fixture.h"

namespace {

using namespace totaltest;

TEST(CalcularTotales, PercentageHelpers) {
    FrmMvVentasTotales f;
    struct Caso {
        double importe, porc, dto, menos;
    } casos[] = {{1000, 10, 100, 900}, {0, 10, 0, 0}, {1000, 0, 0, 1000}, {200, -5, -10, 210}, {0.05, 50, 0.025, 0.025}};
    for (const auto& c : casos) {
        EXPECT_EQ(f.ImportePorcentajeDto(C(c.importe), c.porc), C(c.dto)) << c.importe << " " << c.porc;
        EXPECT_EQ(f.ImporteMenosPorcDto(C(c.importe), c.porc), C(c.menos)) << c.importe << " " << c.porc;
    }
}

TEST(CalcularTotales, CascadedSupplierDiscounts) {
    Dialogo d(ajustesDialogo() + clave("UsaMultiplesDescuentosCompras", "si"));
    FrmMvVentasTotales f;
    f.pEsProveedores = true;
    f.pNoHabilitarMediosDePago = true;
    f.pParcial = C(1000);
    f.pNetoGravado = C(1000);
    f.pNetoNoGravado = C(200);
    f.pAlicIVA = "21";
    f.PorcMDescuento1 = 10;
    f.PorcMDescuento2 = 10;
    ui::Load(f);
    EXPECT_EQ(f.ImpMDescuento1, C(100));
    EXPECT_EQ(f.ImpMDescuento2, C(90));
    EXPECT_EQ(f.ImpMDescuento3, C(0));
    const char* esperado[] = {"900", "810", "810", "810", "810"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Dialogo::campo(f, ("ImpMDescuento" + std::to_string(k + 1)).c_str()).Text(), esperado[k]) << k;
    EXPECT_EQ(f.lblTotalDescontado.Caption(), "190");
    EXPECT_EQ(f.pNetoGravado, C(810));
    EXPECT_EQ(f.pNetoNoGravado, C(162));
    // The partial and the subtotal still start from the saved partial.
    EXPECT_EQ(Dialogo::campo(f, "Parcial").Text(), monto(1000));
    EXPECT_EQ(Dialogo::campo(f, "SubTOTAL").Text(), monto(1000));
    EXPECT_EQ(Dialogo::campo(f, "NetoGravado").Text(), monto(810));
    EXPECT_EQ(f.pImporteIVA, C(170.1));  // follows the discounted net
    // A second run does not compound the discounts; the purchase widens the tab.
    f.CalcularTotales();
    EXPECT_EQ(f.pNetoGravado, C(810));
    EXPECT_EQ(f.ScaleWidth(), 9495);
}

TEST(CalcularTotales, AdvanceOverTheNets) {
    Dialogo d;
    struct Caso {
        bool recalcula;
        double gravado, noGravado;
    } casos[] = {{true, 0, 200}, {false, 500, 0}};
    for (const auto& c : casos) {
        FrmMvVentasTotales f;
        f.pNoHabilitarMediosDePago = true;
        f.pParcial = C(800);
        f.pNetoGravado = C(500);
        f.pNetoNoGravado = C(300);
        f.pImporteFCAnticipo = C(600);
        f.pAlicIVA = "21";
        ui::Load(f);  // the load recomputes the nets
        if (!c.recalcula) f.CalcularTotales(false, false);
        EXPECT_EQ(Dialogo::campo(f, "NetoGravado").Text(), monto(c.gravado)) << c.recalcula;
        EXPECT_EQ(Dialogo::campo(f, "NetoNoGravado").Text(), monto(c.noGravado)) << c.recalcula;
        EXPECT_EQ(Dialogo::campo(f, "SubTOTAL").Text(), monto(200)) << c.recalcula;
        EXPECT_EQ(f.lblTotales(2).Caption(), "(Incluye Anticipo: " + monto(600) + ")  SUBTOTAL: ");
    }
}

TEST(CalcularTotales, VatFollowsItsRateAndTheTotalIsWhatIsShown) {
    Dialogo d;
    FrmMvVentasTotales f;
    f.pNoHabilitarMediosDePago = true;
    f.pParcial = C(0.015);
    f.pNetoGravado = C(0.005);
    f.pNetoNoGravado = C(0.005);
    f.pImpuestoInterno = C(0.005);
    f.pAlicIVA = "0";  // replaced by the configured 21
    ui::Load(f);
    EXPECT_EQ(f.pAlicIVA, "21");
    // Each figure shows 0,00 or 0,01 rounded half-even; the total adds what is shown.
    EXPECT_EQ(f.pTotal, C(0));
    EXPECT_EQ(Dialogo::campo(f, "TOTAL").Text(), monto(0));
    EXPECT_EQ(f.TxtTot_Debitos.Text(), monto(0));

    // G1 = 0 falls back to G; G2 negative is used as it is.
    FrmMvVentasTotales g;
    g.pNoHabilitarMediosDePago = true;
    g.pNetoGravado = C(100);
    g.pNetoGravado2 = C(-50);
    g.pAlicIVA = "21";
    g.pAlicIVA2 = "10,5";
    g.pImporteIVA2 = C(1);
    ui::Load(g);
    EXPECT_EQ(g.pImporteIVA, C(21));
    EXPECT_EQ(g.pImporteIVA2, C(-5.25));
    EXPECT_EQ(Dialogo::campo(g, "AlicIVA2").Text(), "10,5");  // written as the property holds it
}

TEST(CalcularTotales, SupplierVatOnlyWhenAsked) {
    Dialogo d;
    FrmMvVentasTotales f;
    f.pEsProveedores = true;
    f.pNoHabilitarMediosDePago = true;
    f.pNetoGravado = C(100);
    f.pAlicIVA = "21";
    f.pImporteIVA = C(20);
    ui::Load(f);
    EXPECT_EQ(f.pImporteIVA, C(21));  // the load asks for it
    f.pImporteIVA = C(20);
    FrmMvVentasTotalesEstado::RecalculaTodo(f);
    f.CalcularTotales(false, false);
    EXPECT_EQ(f.pImporteIVA, C(20));
}

TEST(CalcularTotales, Keys) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    ui::Load(f);
    ASSERT_EQ(f.SSTab1.Tab(), 1);
    int key = 13;
    f.Form_KeyDown(key, 1);  // Shift+Enter on the last tab: back to the first
    EXPECT_EQ(key, 0);
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    key = 13;
    f.Form_KeyDown(key, 3);  // another modifier too: no switch
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    EXPECT_EQ(key, 13);
    f.Form_KeyDown(key = 13, 1);
    EXPECT_EQ(f.SSTab1.Tab(), 1);
    // Activation does not accept by itself.
    f.Form_Activate();
    EXPECT_FALSE(f.pAcepto);
    // Esc cancels.
    f.pAcepto = true;
    key = 27;
    f.Form_KeyDown(key, 0);
    EXPECT_FALSE(f.pAcepto);
    EXPECT_EQ(key, 27);
}

}  // namespace

namespace {

using namespace totaltest;

TEST(CalcularTotales, ManualTotalKeepsTheTaxedNet) {
    Dialogo d;
    FrmMvVentasTotales f;
    f.pNoHabilitarMediosDePago = true;
    f.pTotalManual = true;
    f.pParcial = C(800);
    f.pNetoGravado = C(500);
    f.pNetoNoGravado = C(300);
    f.pImporteFCAnticipo = C(100);
    f.pDescuento = 10;
    f.pAlicIVA = "21";
    f.pAlicIVA2 = "10,5";
    f.pImporteIVA2 = C(1);
    ui::Load(f);
    EXPECT_EQ(Dialogo::campo(f, "NetoGravado").Text(), monto(500));
    EXPECT_EQ(Dialogo::campo(f, "NetoNoGravado").Text(), monto(170));  // 300 - 10 % - 100
    EXPECT_EQ(f.pImporteIVA, C(105));
    EXPECT_EQ(f.pImporteIVA2, C(52.5));  // every VAT from its rate
}

}  // namespace
