// How the totals dialog ends: the VAT-rate check, the acceptance that sends
// the operator to the payment tab while nothing was paid, the card surcharge
// moved into the debits, cancel, and the key filter.
#include "dialogo_fixture.h"

namespace {

using namespace totaltest;

TEST(AceptarTotales, TaxedNetWithoutRates) {
    struct Caso {
        int16_t empresa;
        const char* neto;
        bool acepta;
    } casos[] = {{1, "100", false}, {1, "-100", false}, {5, "100", true}, {7, "100", true}, {1, "0", true}};
    for (const auto& c : casos) {
        Dialogo d;
        FrmMvVentasTotales f;
        Dialogo::venta(f);
        f.pNoHabilitarMediosDePago = true;
        ui::Load(f);
        ModGlobal::gCondIvaEmpresa = c.empresa;
        f.pAlicIVA = f.pAlicIVARec = f.pAlicIVA2 = f.pAlicIVA3 = "0";
        f.pNetoGravado = C(std::stod(c.neto));
        f.CalcularTotales();
        ASSERT_EQ(Dialogo::campo(f, "NetoGravado").Text(), monto(std::stod(c.neto)));
        if (!c.acepta) d.op.answer(ui::vbOK);
        f.CmdAceptar_Click();
        EXPECT_EQ(f.pAcepto, c.acepta) << c.empresa << " " << c.neto;
        EXPECT_FALSE(FrmMvVentasTotalesEstado::Aceptando(f));  // cleared on every exit
        if (!c.acepta) {
            ASSERT_EQ(d.op.shown.size(), 1u);
            EXPECT_EQ(d.op.shown[0].prompt, "Datos no válidos, no puede haber neto gravado sin alícuotas de iva");
            EXPECT_EQ(d.op.shown[0].title, "Aviso al Usuario");
            EXPECT_EQ(d.op.shown[0].buttons, ui::vbInformation);
        }
        ModGlobal::gCondIvaEmpresa = 1;
    }
}

TEST(AceptarTotales, RefusedDiscountBlocksAcceptance) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    f.pNoHabilitarMediosDePago = true;
    ui::Load(f);
    Dialogo::campo(f, "PorcentDescuento").setText("20");  // above the maximum of 15
    d.op.answer(ui::vbOK).answer(ui::vbOK);
    f.CmdAceptar_Click();
    EXPECT_FALSE(f.pAcepto);
    EXPECT_EQ(d.op.shown.size(), 2u);  // once by the button, once by the whole check
    // A second try is checked again: no way past the maximum.
    d.op.answer(ui::vbOK).answer(ui::vbOK);
    f.CmdAceptar_Click();
    EXPECT_FALSE(f.pAcepto);
}

TEST(AceptarTotales, ThreeAcceptancesWithoutPayments) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    ui::Load(f);
    f.MSFlexGrid2_GotFocus();  // the grid takes the focus from the editor
    f.PagoCpteMPVaciaLinea(1);  // the proposed cash row taken away
    f.SSTab1.setTab(0);
    d.op.modal([&](ui::Form&) {
        for (int i = 1; i <= 2; ++i) {
            f.CmdAceptar_Click();
            EXPECT_TRUE(f.Visible()) << i;
            EXPECT_EQ(f.SSTab1.Tab(), 1) << i;
            EXPECT_TRUE(f.pAcepto) << i;
            EXPECT_EQ(f.pTotal, C(1210)) << i;  // copied back each time
            f.SSTab1.setTab(0);
        }
        f.CmdAceptar_Click();
        EXPECT_FALSE(f.Visible());
    });
    f.Show(ui::vbModal);
    EXPECT_TRUE(d.op.done());
    EXPECT_EQ(FrmMvVentasTotalesEstado::Intentos(f), 3);
    EXPECT_FALSE(f.pCargoMediosDePago);
    EXPECT_FALSE(f.pImprimirRecibo);
    EXPECT_EQ(f.mTotalRetIVA, C(0));
}

TEST(AceptarTotales, CardSurchargeGoesToTheDebits) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    ui::Load(f);
    auto& g = f.MSFlexGrid2;
    g.setTextMatrix(1, 7, "1260");
    g.setTextMatrix(1, 13, "@50");
    f.ChkImprimeCobranza.setValue(1);
    f.Aceptar();
    EXPECT_TRUE(f.pAcepto);
    EXPECT_TRUE(f.pCargoMediosDePago);
    EXPECT_TRUE(f.pImprimirRecibo);
    EXPECT_EQ(f.TxtTot_Debitos.Text(), "1260");
    EXPECT_EQ(f.TxtImporteRecargo.Text(), "");
    EXPECT_EQ(f.pNetoGravado, C(1000));
    EXPECT_EQ(f.pAlicIVA, monto(21));
}

TEST(AceptarTotales, CancelAndKeyFilter) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    ui::Load(f);
    f.pAcepto = true;
    f.pImprimirRecibo = true;
    f.CmdCancelar_Click();
    EXPECT_FALSE(f.pAcepto);
    EXPECT_FALSE(f.pImprimirRecibo);
    EXPECT_FALSE(f.Visible());
    int key = 13;
    f.txtFields_KeyPress(1, key);
    EXPECT_EQ(key, 0);
    key = '5';
    f.txtFields_KeyPress(1, key);
    EXPECT_EQ(key, '5');
}

}  // namespace
