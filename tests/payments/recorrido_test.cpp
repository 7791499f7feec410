// The operator's road through totals and payments: the voucher is totalled,
// a discount is tried and given, the payment is split between cash and a card
// paid in instalments, the dialog is accepted, and shown again and cancelled.
#include "medios_fixture.h"
#include "payments/FrmCuotas.h"
#include "payments/FrmDatosTarjeta.h"
#include "startup/ModGlobal_startup.h"

namespace {

using namespace mediostest;

FrmMvVentasTotales& dialogo(ui::Form& f) { return static_cast<FrmMvVentasTotales&>(f); }

void escribe(FrmMvVentasTotales& f, const std::string& texto) {
    int a = static_cast<unsigned char>(texto[0]);
    f.MSFlexGrid2_KeyPress(a);
    ASSERT_TRUE(f.txtEdit2.Visible());
    f.txtEdit2.setText(texto);
    int enter = 13;
    f.txtEdit2_KeyDown(enter, 0);
}

TEST(RecorridoPagos, TotalsCashCardAcceptAndCancel) {
    Medios d;
    ModGlobal::gUsuarioLogeado = "si";
    gDB().EjecutaConsultaSQL("INSERT INTO TA_USUARIOS (Nombre, V_Descuentos) VALUES ('si', 1)");
    Grillas g;
    g.articulo({{0, "A"}, {7, "10"}, {17, "100"}});
    clsTotales t;
    FrmMvVentasTotales* visto = nullptr;
    d.op.modal([&](ui::Form& form) {
        auto& f = dialogo(form);
        visto = &f;
        // The totals come up on the payment tab with the cash proposed.
        EXPECT_EQ(f.Caption(), "Totales - Carga de Medios de Pago");
        EXPECT_EQ(f.SSTab1.Tab(), 1);
        EXPECT_EQ(Dialogo::campo(f, "TOTAL").Text(), monto(1210));
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 0), "EF");
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 7), monto(1210));
        // A discount above the maximum is refused; 10 is taken.
        f.SSTab1.setTab(0);
        auto& dto = Dialogo::campo(f, "PorcentDescuento");
        dto.setText("20");
        d.op.answer(ui::vbOK);
        int key = 13;
        f.txtFields_KeyDown(dto.Index(), key, 0);
        EXPECT_EQ(d.op.shown.back().prompt, "No se puede ingresar un descuento mayor al 15 %");
        dto.setText("10");
        key = 13;
        f.txtFields_KeyDown(dto.Index(), key, 0);
        EXPECT_FALSE(f.ErrorCampo());
        EXPECT_EQ(Dialogo::campo(f, "TOTAL").Text(), monto(1089));
        // Payment tab: part in cash, the rest proposed in cash on the next row.
        f.SSTab1.setTab(1);
        f.MSFlexGrid2_GotFocus();
        f.MSFlexGrid2.setRow(1);
        f.MSFlexGrid2.setCol(7);
        escribe(f, "500,94");
        EXPECT_EQ(f.MSFlexGrid2.Row(), 2);
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(2, 7), monto(588.06));
        // The operator types the card over it: 3 instalments at 10 %, the
        // amount lowered to what is left to pay.
        d.op.modal([&](ui::Form& c) {
            auto& q = static_cast<FrmCuotas&>(c);
            q.txtFields(0).setText("3");
            q.CampoValida(q.txtFields(0));
            EXPECT_EQ(totales::moneda(q.txtFields(1).Text()), C(1197.9));
            q.txtFields(1).setText("653,4");
            q.CampoValida(q.txtFields(1));
            EXPECT_EQ(totales::moneda(q.txtFields(2).Text()), C(65.34));
            q.CmdAceptar_Click();
        });
        escribe(f, "TJ");
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(2, 13), "@65,34");
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(2, 11), "3");
        EXPECT_EQ(f.MSFlexGrid2.Col(), 7);
        // Its amount asks the card data.
        d.op.modal([&](ui::Form& c) {
            auto& k = static_cast<FrmDatosTarjeta&>(c);
            k.campo("SOCIO").setText("4509");
            k.campo("CUPONNRO").setText("12");
            k.campo("AUTORIZACION").setText("OK1");
            k.CmdAceptar_Click();
        });
        escribe(f, "653,4");
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(2, 9), "4509");
        EXPECT_EQ(f.MSFlexGrid2.Row(), 3);
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(3, 0), "");  // nothing left to propose
        EXPECT_EQ(f.TxtImporteRecargo.Text(), monto(65.34));
        key = 113;
        f.Form_KeyDown(key, 0);  // F2
        EXPECT_FALSE(f.Visible());
    });
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A");
    EXPECT_TRUE(d.op.done());
    EXPECT_TRUE(t.Aceptar);
    EXPECT_TRUE(t.mTienePagos);
    EXPECT_EQ(t.mTotal, C(1089));
    EXPECT_EQ(t.mTotalCobrado, C(1154.34));
    // Shown again: the same dialog; Esc cancels and keeps the figures.
    ASSERT_TRUE(t.TieneFormTotales());
    FrmMvVentasTotales* segundo = nullptr;
    d.op.modal([&](ui::Form& form) {
        segundo = &dialogo(form);
        dialogo(form).CmdCancelar_Click();
    });
    t.Totalizar(nullptr, &g.MSFlexGrid2, nullptr, "1", "A");
    EXPECT_EQ(segundo, visto);
    EXPECT_FALSE(t.Aceptar);
    ModGlobal::gUsuarioLogeado = "";
}

}  // namespace
