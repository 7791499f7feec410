// Loading the totals dialog: rates from the settings, the rows shown on a
// sale, the payment tab, the rate caption, the per-kind discounts.
#include "dialogo_fixture.h"

namespace {

using namespace totaltest;

// A rate of "0" or unparsable text is replaced by the configured 21, while "10,5" is kept. The
// surcharge rate is 10.5 only for customer condition "2" (spaces trimmed) or "6", and "0"
// otherwise. Company conditions 5 and 7 zero both rates whatever was passed.
TEST(CargaTotales, RatesFromTheSettings) {
    Dialogo d;
    struct Caso {
        const char* alic;
        const char* condicion;
        int16_t empresa;
        const char* iva;
        const char* rec;
    } casos[] = {
        {"0", "1", 1, "21", "0"},      {"abc", " 2 ", 1, "21", "10,5"}, {"10,5", "6", 1, "10,5", "10,5"},
        {"0", "2", 5, "0", "0"},       {"21", "2", 7, "0", "0"},
    };
    for (const auto& c : casos) {
        ModGlobal::gCondIvaEmpresa = c.empresa;
        FrmMvVentasTotales f;
        f.pNoHabilitarMediosDePago = true;
        f.pAlicIVA = c.alic;
        f.pCondicionIVA = c.condicion;
        ui::Load(f);
        EXPECT_EQ(f.pAlicIVA, c.iva) << c.alic << c.condicion << c.empresa;
        EXPECT_EQ(f.pAlicIVARec, c.rec) << c.alic << c.condicion << c.empresa;
    }
    // The company condition is a global, so it is restored for later tests.
    ModGlobal::gCondIvaEmpresa = 1;
}

TEST(CargaTotales, AdditionalRateRowsOnASale) {
    Dialogo d;
    FrmMvVentasTotales f;
    f.pNoHabilitarMediosDePago = true;
    // Each additional rate row is shown only when its VAT amount is positive: −1 hides row 2,
    // while 125 shows row 3.
    f.pImporteIVA2 = C(-1);
    f.pImporteIVA3 = C(125);
    ui::Load(f);
    EXPECT_FALSE(Dialogo::campo(f, "AlicIVA2").Visible());
    EXPECT_FALSE(Dialogo::campo(f, "ImpIVA2").Visible());
    EXPECT_FALSE(f.lblTotales(21).Visible());
    EXPECT_TRUE(Dialogo::campo(f, "AlicIVA3").Visible());
    EXPECT_TRUE(Dialogo::campo(f, "ImpIVA3").Visible());
    EXPECT_TRUE(f.lblTotales(2).Visible());
    // A sale: amounts locked, the partial disabled, the cost check hidden.
    EXPECT_TRUE(Dialogo::campo(f, "NetoGravado").Locked());
    EXPECT_FALSE(Dialogo::campo(f, "Parcial").Enabled());
    EXPECT_FALSE(f.ChkNoPasarACosto.Visible());
    EXPECT_FALSE(f.pCargoMediosDePago);

    // A supplier's dialog makes the amounts editable, enables the partial and shows the cost
    // checkbox unchecked.
    FrmMvVentasTotales p;
    p.pEsProveedores = true;
    p.pNoHabilitarMediosDePago = true;
    ui::Load(p);
    EXPECT_FALSE(Dialogo::campo(p, "NetoGravado").Locked());
    EXPECT_TRUE(Dialogo::campo(p, "Parcial").Enabled());
    EXPECT_TRUE(p.ChkNoPasarACosto.Visible());
    EXPECT_EQ(p.ChkNoPasarACosto.Value(), 0);
}

// A rate of exactly 1 leaves the caption plain and sets nothing to collect. A rate of 1.0001 shows
// the rate and sets the amount to 1210 × 1.0001 = 1210.121. The proposed cash row's amount is that
// figure when positive, otherwise the 1210 total. Loading raises no messages.
TEST(CargaTotales, PaymentTabAndRateCaption) {
    Dialogo d;
    struct Caso {
        double cotizacion;
        const char* caption;
        double cobrar;
    } casos[] = {{1, "Medios de Pago", 0}, {1.0001, "Medios de Pago - Cotizacion Moneda: 1,0001", 1210.121}};
    for (const auto& c : casos) {
        FrmMvVentasTotales f;
        Dialogo::venta(f);
        f.pCotizacion = C(c.cotizacion);
        ui::Load(f);
        EXPECT_EQ(f.SSTab1.Tab(), 1);
        EXPECT_EQ(f.Caption(), "Totales - Carga de Medios de Pago");
        EXPECT_EQ(f.Label2.Caption(), c.caption);
        EXPECT_EQ(f.pTotalCobrarComanda, C(c.cobrar));
        // The grid laid out, the cash row proposed for the balance, the editor open.
        EXPECT_EQ(f.MSFlexGrid2.Cols(), 18);
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 0), "EF");
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 1), "Caja");
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 7), monto(c.cobrar > 0 ? c.cobrar : 1210));
        EXPECT_EQ(f.MSFlexGrid2.TabIndex(), 0);
        EXPECT_TRUE(f.txtEdit2.Visible());
        EXPECT_TRUE(d.op.shown.empty());
    }
}

// On a cash invoice the payment tab is disabled and the dialog stays on the first tab with the
// plain caption. The payment grid and editor are still prepared.
TEST(CargaTotales, PaymentTabDisabledOnACashInvoice) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    f.pNoHabilitarMediosDePago = true;
    f.pEsFacturaContado = true;
    ui::Load(f);
    EXPECT_FALSE(f.SSTab1.TabEnabled(1));
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    EXPECT_EQ(f.Caption(), "Totales");
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 0), "EF");  // still prepared
    EXPECT_TRUE(f.txtEdit2.Visible());
}

// On a sale with UsaDescuentoDiferencialPorSolapa on, the second discount and its label appear,
// and captions come from the settings. The purchases multiple-discount key does not widen a sale's
// tab. Anterior(f, 4) holds the AlicIva text as it was at load.
TEST(CargaTotales, PerKindDiscountsAndCaptions) {
    Dialogo d(ajustesDialogo() + clave("UsaDescuentoDiferencialPorSolapa", "Si") +
              clave("UsaMultiplesDescuentosCompras", "SI"));
    FrmMvVentasTotales f;
    f.pNoHabilitarMediosDePago = true;
    ui::Load(f);
    EXPECT_TRUE(Dialogo::campo(f, "PorcentDescuento2").Visible());
    EXPECT_TRUE(f.lblPorcDto(1).Visible());
    EXPECT_EQ(f.lbldescArticulos.Caption(), "Repuestos Y Varios");
    EXPECT_EQ(f.lbldescServicios.Caption(), "");  // key missing
    EXPECT_EQ(f.ScaleWidth(), 5895);                // a sale keeps the narrow tab
    EXPECT_EQ(FrmMvVentasTotalesEstado::Anterior(f, 4), Dialogo::campo(f, "AlicIva").Text());

    FrmMvVentasTotales p;
    p.pEsProveedores = true;
    p.pNoHabilitarMediosDePago = true;
    ui::Load(p);
    // A supplier's dialog hides the second discount even with the same key on.
    EXPECT_FALSE(Dialogo::campo(p, "PorcentDescuento2").Visible());
}

}  // namespace
