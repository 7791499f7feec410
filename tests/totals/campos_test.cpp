// Moving through the totals boxes: Enter checks and moves on with its two
// fixed jumps, the taxed net worked back from a typed total, labels
// highlighted, the manual total's re-read, and the fixed-asset query.
#include "dialogo_fixture.h"
#include "startup/ModGlobal_startup.h"

namespace {

using namespace totaltest;

// The modal callback receives the form being shown, which is always the dialog created in the
// test, so the downcast is valid.
FrmMvVentasTotales& dialogo(ui::Form& f) { return static_cast<FrmMvVentasTotales&>(f); }

// Index 1 is the discount percent, 8 is PercepIb and 12 is TOTAL. For TOTAL, Enter always moves to
// the accept button. When TOTAL is unlocked, the taxed net is worked back as total − VAT − untaxed
// net: 1500 − 210 − 90 = 1200. With a total of 100 that difference would be −200, and the net
// shows 0 instead.
TEST(CamposTotales, EnterMovesOnWithTwoJumps) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    f.pNoHabilitarMediosDePago = true;
    d.op.modal([&](ui::Form& form) {
        auto& f = dialogo(form);
        auto& porc = Dialogo::campo(f, "PorcentDescuento");
        porc.SetFocus();
        porc.setText("5");
        int key = 13;
        f.txtFields_KeyDown(1, key, 0);
        EXPECT_FALSE(porc.HasFocus());
        EXPECT_EQ(f.pDescuento, 5);
        // Refused: the focus stays.
        porc.SetFocus();
        porc.setText("50");
        // The answer is queued before Enter because 50 is over the 15 % maximum and raises a
        // message.
        d.op.answer(ui::vbOK);
        f.txtFields_KeyDown(1, key = 13, 0);
        EXPECT_TRUE(porc.HasFocus());
        porc.setText("5");
        // PercepIb locked: the library's advance; unlocked: to TOTAL.
        auto& percep = Dialogo::campo(f, "PercepIb");
        auto& total = Dialogo::campo(f, "TOTAL");
        percep.SetFocus();
        f.txtFields_KeyDown(8, key = 13, 0);
        EXPECT_FALSE(total.HasFocus());
        percep.setLocked(false);
        percep.SetFocus();
        f.txtFields_KeyDown(8, key = 13, 0);
        EXPECT_TRUE(total.HasFocus());
        // TOTAL always goes to the accept button; unlocked, the taxed net is worked back.
        total.setLocked(false);
        total.setText("1500");
        Dialogo::campo(f, "ImporteIVA").setText("210");
        Dialogo::campo(f, "NetoNoGravado").setText("90");
        f.txtFields_KeyDown(12, key = 13, 0);
        EXPECT_TRUE(f.CmdAceptar.HasFocus());
        EXPECT_EQ(Dialogo::campo(f, "NetoGravado").Text(), monto(1200));
        total.setText("100");
        f.txtFields_KeyDown(12, key = 13, 0);
        EXPECT_EQ(Dialogo::campo(f, "NetoGravado").Text(), monto(0));
        // Cancelling closes the modal form so Show returns; done() then confirms every queued
        // answer was consumed.
        f.CmdCancelar_Click();
    });
    f.Show(ui::vbModal);
    EXPECT_TRUE(d.op.done());
}

// After a refused value, moving the focus away with the mouse runs the check again. The discount
// message therefore appears twice among the three messages shown, and the focus still leaves.
TEST(CamposTotales, RefusedFieldLeftByMouseIsCheckedAgain) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    f.pNoHabilitarMediosDePago = true;
    d.op.modal([&](ui::Form& form) {
        auto& f = dialogo(form);
        auto& porc = Dialogo::campo(f, "PorcentDescuento");
        porc.SetFocus();
        porc.setText("40");
        d.op.answer(ui::vbOK).answer(ui::vbOK);
        int key = 13;
        f.txtFields_KeyDown(1, key, 0);
        EXPECT_TRUE(porc.HasFocus());
        Dialogo::campo(f, "AlicIva").SetFocus();  // the mouse takes the focus elsewhere
        EXPECT_FALSE(porc.HasFocus());            // leaving never keeps it
        f.CmdCancelar_Click();
    });
    f.Show(ui::vbModal);
    ASSERT_EQ(d.op.shown.size(), 3u);
    EXPECT_EQ(d.op.shown[1].prompt, "No se puede ingresar un descuento mayor al 15 %");
    EXPECT_EQ(d.op.shown[2].prompt, "No se puede ingresar un descuento mayor al 15 %");
}

// Field indexes map to labels that are not numbered alike: 10 → lblTotales(8), 13 → lblTotales(1),
// 33 → lbldescArticulos. Gaining the focus makes the label bold in the highlight colour. Losing it
// restores normal weight and colour 0.
TEST(CamposTotales, LabelsHighlighted) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    f.pNoHabilitarMediosDePago = true;
    ui::Load(f);
    struct Caso {
        int indice;
        ui::Label* etiqueta;
    } casos[] = {{0, &f.lblTotales(0)}, {10, &f.lblTotales(8)}, {13, &f.lblTotales(1)}, {33, &f.lbldescArticulos},
                 {36, &f.lblTotales(2)}};
    for (const auto& c : casos) {
        f.txtFields_GotFocus(c.indice);
        EXPECT_TRUE(c.etiqueta->FontBold()) << c.indice;
        EXPECT_EQ(c.etiqueta->ForeColor(), 0x00FF0000u) << c.indice;
        f.txtFields_LostFocus(c.indice);
        EXPECT_FALSE(c.etiqueta->FontBold()) << c.indice;
        EXPECT_EQ(c.etiqueta->ForeColor(), 0u) << c.indice;
    }
    // Rates and ITC are coloured but highlight nothing.
    f.txtFields_GotFocus(37);
    EXPECT_EQ(f.txtFields(37).BackColor(), static_cast<uint32_t>(ModGlobal::gColorFondo));
    f.txtFields_LostFocus(12);
    EXPECT_EQ(f.txtFields(12).BackColor(), 0x00C0FFFFu);
    // The supplier's nets are read back on entering.
    f.pEsProveedores = true;
    Dialogo::campo(f, "NetoGravado").setText("321");
    f.txtFields_GotFocus(10);
    EXPECT_EQ(f.pNetoGravado, C(321));
}

// TOTAL is locked after load even with a manual total, and entering field 30 unlocks it. The same
// entry rebuilds the partial with the 200 typed as services, so pParcial becomes 1200 and the
// field shows it.
TEST(CamposTotales, ManualTotalRereadsThePartial) {
    Dialogo d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    f.pNoHabilitarMediosDePago = true;
    f.pTotalManual = true;
    ui::Load(f);
    EXPECT_TRUE(Dialogo::campo(f, "TOTAL").Locked());
    Dialogo::campo(f, "SubServicios").setText("200");
    f.txtFields_GotFocus(30);
    EXPECT_FALSE(Dialogo::campo(f, "TOTAL").Locked());
    EXPECT_EQ(f.pParcial, C(1200));
    EXPECT_EQ(FrmMvVentasTotalesEstado::SubServicios(f), C(200));
    EXPECT_EQ(Dialogo::campo(f, "Parcial").Text(), monto(1200));
}

TEST(CamposTotales, FixedAssetQuery) {
    Dialogo d(ajustesDialogo() +
              "INSERT INTO MA_CUENTAS (Codigo, Descripcion, BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio) "
              "VALUES ('1500', 'Rodados', 1, '1590', NULL)\n");
    FrmMvVentasTotales f;
    std::string acum = "x", ejer = "y";
    // The code is trimmed and a trailing NUL ignored, so " 1500\0" finds the row. The
    // accumulated-depreciation code comes back, and the NULL year code comes back as "".
    EXPECT_TRUE(f.EsBiendeUso(std::string(" 1500") + '\0', &acum, &ejer));
    EXPECT_EQ(acum, "1590");
    EXPECT_EQ(ejer, "");
    acum = "x";
    // A code with a quote still runs the lookup. When no row matches, the result is false and the
    // output codes are cleared.
    EXPECT_FALSE(f.EsBiendeUso("o'neill", &acum, &ejer));
    EXPECT_EQ(acum, "");
    // A Null BIENES is a failure: the operator leaves, the answer is False.
    d.op.answer(ui::vbAbort);
    EXPECT_FALSE(f.EsBiendeUso("1110"));
    EXPECT_EQ(d.op.shown.size(), 1u);
}

}  // namespace
