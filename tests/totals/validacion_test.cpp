// The field checks of the totals tab: their messages, what they take into
// the dialog and when they recompute.
#include "dialogo_fixture.h"

namespace {

using namespace totaltest;

struct Cargado {
    FrmMvVentasTotales f;
    explicit Cargado(bool proveedor = false) {
        Dialogo::venta(f);
        f.pEsProveedores = proveedor;
        f.pNoHabilitarMediosDePago = true;
        ui::Load(f);
    }
};

TEST(CampoValida, Messages) {
    struct Caso {
        const char* campo;
        const char* texto;
        double maxDto;
        const char* mensaje;  // "" accepted
    } casos[] = {
        {"AlicIva", "150", 15, "La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"},
        {"AlicIva", "0", 15, ""},
        {"AlicIvaRec", "x", 15, "El campo debe ser numerico!!!"},
        {"AlicIVA2", "-1", 15, "La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"},
        {"ImporteIVA", "x", 15, "El campo debe ser numerico!!!"},
        {"PercepIVA", "", 15, "El Campo debe ser numerico"},
        {"TOTAL", "abc", 15, "Debe Ingresar un valor numérico."},
        {"TOTAL", "-5", 15, ""},  // locked: the sign is not looked at
        {"PorcentDescuento", "101", 15, "El Porcentaje debe ser >= 0 y <= 100"},
        {"PorcentDescuento", "5", 0, "No se puede ingresar un descuento mayor al 0 %"},
        {"PorcentDescuento", "100", 0, ""},
        {"PorcentDescuento", "16", 15, "No se puede ingresar un descuento mayor al 15 %"},
        {"PorcentDescuento1", "5", 15, "No puede descontar Servicios porque el Importe es 0.00"},
        {"PorcentDescuento3", "5", 15, "No puede descontar Otros Conceptos porque el Importe es 0.00"},
        {"PorcentDescuento1", "0", 15, ""},
        {"PorcentDescuento2", "5", 15, ""},
        {"ImpDescuento", "", 15, ""},
        {"ImpDescuento", "x", 15, "El Campo debe ser numerico"},
        {"PorcMDescuento3", "x", 15, "El Campo debe ser numerico"},
        {"NetoGravado", "x", 15, "El Campo debe ser numerico"},
    };
    for (const auto& c : casos) {
        Dialogo d;
        ModGlobal::gMaxDto = C(c.maxDto);
        Cargado k;
        if (*c.mensaje) d.op.answer(ui::vbOK);
        Dialogo::escribe(k.f, c.campo, c.texto);
        EXPECT_EQ(k.f.ErrorCampo(), *c.mensaje != 0) << c.campo << " " << c.texto;
        if (*c.mensaje) {
            ASSERT_EQ(d.op.shown.size(), 1u) << c.campo << " " << c.texto;
            EXPECT_EQ(d.op.shown[0].prompt, c.mensaje);
            EXPECT_EQ(d.op.shown[0].title, "Aviso al operador!!");
            EXPECT_EQ(d.op.shown[0].buttons, ui::vbCritical);
        } else {
            EXPECT_TRUE(d.op.shown.empty()) << c.campo << " " << c.texto;
        }
    }
}

TEST(CampoValida, RateRetypedAndDiscountTaken) {
    Dialogo d;
    Cargado k;
    auto& f = k.f;
    // 21 after 21,00: no change, but the rate is reformatted.
    f.pAlicIVA = "21";
    Dialogo::escribe(f, "AlicIva", "21");
    EXPECT_EQ(f.pAlicIVA, monto(21));
    EXPECT_EQ(f.pImporteIVA, C(210));
    // A new rate recomputes the VAT.
    Dialogo::escribe(f, "AlicIva", "10,5");
    EXPECT_EQ(f.pImporteIVA, C(105));
    EXPECT_EQ(f.pTotal, C(1105));
    // A general discount of 10 %.
    Dialogo::escribe(f, "PorcentDescuento", "10");
    EXPECT_EQ(f.pDescuento, 10);
    EXPECT_EQ(f.pImporteDescuento, C(100));
    EXPECT_EQ(Dialogo::campo(f, "NetoGravado").Text(), monto(900));
    EXPECT_EQ(f.pImporteIVA, C(94.5));
    // A refused discount stays taken.
    d.op.answer(ui::vbOK);
    Dialogo::escribe(f, "PorcentDescuento", "20");
    EXPECT_EQ(f.pDescuento, 20);
    EXPECT_TRUE(f.ErrorCampo());
    // A typed VAT amount on a sale is taken but not recomputed.
    Dialogo::escribe(f, "ImporteIVA", "99");
    EXPECT_EQ(f.pImporteIVA, C(99));
    EXPECT_EQ(Dialogo::campo(f, "ImporteIVA").Text(), "99");
    // Zero base of a kind resets the field to zero.
    d.op.answer(ui::vbOK);
    Dialogo::escribe(f, "PorcentDescuento1", "5");
    EXPECT_EQ(Dialogo::campo(f, "PorcentDescuento1").Text(), monto(0));
}

TEST(CampoValida, DiscountAmountBecomesAPercentage) {
    Dialogo d;
    Cargado k;
    auto& f = k.f;
    f.pParcial = C(200);
    Dialogo::campo(f, "Parcial").setText(monto(200));
    f.ChkDtoParcial.setValue(1);
    Dialogo::escribe(f, "ImpDescuento", "10");
    EXPECT_EQ(Dialogo::campo(f, "PorcentDescuento").Text(), monto(5));
    EXPECT_EQ(f.pDescuento, 5);
    EXPECT_FALSE(f.ErrorCampo());
    // On a zero base the division fails and goes to the error report.
    Dialogo::campo(f, "Parcial").setText(monto(0));
    d.op.answer(ui::vbAbort);
    Dialogo::escribe(f, "ImpDescuento", "30");
    ASSERT_EQ(d.op.shown.size(), 1u);
    EXPECT_NE(d.op.shown[0].prompt.find("(11)"), std::string::npos);
}

TEST(CampoValida, NetsOnlyWhenThePartsChanged) {
    Dialogo d;
    {
        // Locked on a sale: not taken.
        Cargado venta;
        Dialogo::escribe(venta.f, "NetoGravado", "500");
        EXPECT_EQ(venta.f.pNetoGravado, C(1000));
    }
    Cargado k(true);
    auto& f = k.f;
    // Retyped as it was, the three parts still add up to the subtotal: nothing taken.
    f.pNetoGravado = C(7);
    Dialogo::escribe(f, "NetoGravado", monto(1000));
    EXPECT_EQ(f.pNetoGravado, C(7));
    f.pNetoGravado = C(1000);
    // Typed apart from the subtotal it is taken; a supplier VAT is not recomputed.
    Dialogo::escribe(f, "NetoGravado", "500");
    EXPECT_EQ(f.pNetoGravado, C(500));
    EXPECT_EQ(f.pImporteIVA, C(210));
    EXPECT_EQ(Dialogo::campo(f, "NetoGravado").Text(), monto(500));
    // A supplier's typed perception is taken with its withholding.
    Dialogo::escribe(f, "PercepIVA", "7");
    EXPECT_EQ(f.pPercepcionIVA, C(7));
    EXPECT_EQ(f.mTotalRetIVA, C(7));
    // Subtotals by kind only on a purchase.
    Dialogo::escribe(f, "SubServicios", "30");
    EXPECT_EQ(f.pServiciosSinIVA, C(30));
}

}  // namespace
