// The card data, rate and instalment dialogs on their own.
#include "medios_fixture.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmCuotas.h"
#include "payments/FrmDatosTarjeta.h"
#include "payments/ModMediosDePago.h"

namespace {

using namespace mediostest;

struct Tarjeta {
    std::string codigo = "1130", desc = "Tarjeta", socio = " 1 ", cupon = "2", cuotas = "3", autoriza = "4",
                obs = "5";
    void pide() { ModMediosDePago::PideDatosTarjetaCredito(codigo, desc, socio, cupon, cuotas, autoriza, obs); }
};

TEST(PideDatosTarjetaCredito, ReaderTextAcceptAndCancel) {
    Medios d;
    Tarjeta t;
    d.op.modal([&](ui::Form& f) {
        auto& c = static_cast<FrmDatosTarjeta&>(f);
        EXPECT_EQ(c.campo("SOCIO").Text(), "1");  // handed in trimmed
        EXPECT_EQ(c.campo("SOCIO").MaxLength(), 200);
        auto& socio = c.campo("SOCIO");
        int enter = 13;
        // A reader text: number up to "&", the second field into the remarks.
        socio.setText("%b4509123456789012&PEREZ/JUAN&2612");
        c.txtFields_KeyDown(socio.Index(), enter, 0);
        EXPECT_EQ(socio.Text(), "4509123456789012");
        EXPECT_EQ(c.campo("OBSERVACIONES").Text(), "PEREZ/JUAN");
        // Without a closing "&" the rest is the remarks; too short a number
        // or no "&" leaves the box as it is.
        socio.setText("%B4509&PEREZ");
        c.txtFields_KeyDown(socio.Index(), enter, 0);
        EXPECT_EQ(c.campo("OBSERVACIONES").Text(), "PEREZ");
        for (const char* sin : {"%b4&x&", "%b4509'; DROP"}) {
            socio.setText(sin);
            c.txtFields_KeyDown(socio.Index(), enter, 0);
            EXPECT_EQ(socio.Text(), sin);
        }
        // A typed number longer than 10 is cut to 10.
        socio.setText("12345678901234");
        c.txtFields_KeyDown(socio.Index(), enter, 0);
        EXPECT_EQ(socio.Text(), "1234567890");
        // A required value missing: Yes keeps the dialog open, No closes it.
        c.campo("CUPONNRO").setText("");
        d.op.answer(ui::vbYes);
        c.CmdAceptar_Click();
        EXPECT_TRUE(c.Visible());
        EXPECT_EQ(d.op.shown.back().title, "Confirmación");
        d.op.answer(ui::vbNo);
        c.CmdAceptar_Click();
    });
    t.pide();
    EXPECT_EQ(t.socio, "1234567890");
    EXPECT_EQ(t.cupon, "");
    EXPECT_EQ(t.obs, "PEREZ");
    EXPECT_EQ(t.codigo, "1130");
    d.op.modal([](ui::Form& f) { static_cast<FrmDatosTarjeta&>(f).CmdCancelar_Click(); });
    t.pide();
    EXPECT_EQ(t.socio + t.cupon + t.cuotas + t.autoriza + t.obs, "");
    EXPECT_EQ(t.desc, "Tarjeta");
    EXPECT_TRUE(d.op.done());
}

TEST(PideCotizacion, CodeRateAndCancel) {
    Medios d;
    std::string mon = "02", cotiz, cant = "5", imp = "", fecha = "10/12/2026";
    d.op.modal([&](ui::Form& f) {
        auto& c = static_cast<FrmCotiz&>(f);
        EXPECT_EQ(c.CmbMoneda.ListIndex(), 1);
        EXPECT_EQ(c.TxtCantidad.Text(), "5");
        c.TxtCotiz.setText("-2");  // a negative rate is accepted
        c.CmdOK_Click();
    });
    ModMediosDePago::PideCotizacion(mon, cotiz, cant, imp, fecha);
    EXPECT_EQ(mon, "2");
    EXPECT_EQ(cotiz, "-2");
    EXPECT_EQ(imp, monto(-10));
    // Cancel hands back the caller's values, even after changing the boxes.
    d.op.modal([&](ui::Form& f) {
        auto& c = static_cast<FrmCotiz&>(f);
        c.TxtCotiz.setText("950");
        c.TxtCantidad.setText("7");
        int enter = 13;
        c.TxtCantidad.KeyDown(enter, 0);
        EXPECT_EQ(c.TxtImporte.Text(), monto(6650));
        c.CmdCancelar_Click();
    });
    std::string m2 = "2", r2, q2 = "1", i2 = "x";
    ModMediosDePago::PideCotizacion(m2, r2, q2, i2, fecha);
    EXPECT_EQ(m2 + "|" + r2 + "|" + q2 + "|" + i2, "2||1|x");
    EXPECT_TRUE(d.op.done());
}

TEST(VerCuotas, PlansAndSurcharge) {
    Medios d;
    Grilla p;
    int16_t cuotas = 9;
    vbrt::Currency importe = C(1), recargo = C(2);
    bool hay = true;
    // No surcharged plan: no dialog, nothing changed.
    p.f.VerCuotas("1131", cuotas, importe, recargo, hay);
    EXPECT_FALSE(hay);
    EXPECT_TRUE(d.op.shown.empty());
    EXPECT_EQ(cuotas, 9);
    // Plans 1/3/6: 500 with 10 % gives 50; a lower amount recomputes it; 7 is refused.
    d.op.modal([&](ui::Form& f) {
        auto& c = static_cast<FrmCuotas&>(f);
        c.pTotalTjt = C(500);
        c.txtFields(0).setText("3");
        c.CampoValida(c.txtFields(0));
        EXPECT_EQ(totales::moneda(c.txtFields(2).Text()), C(50));
        EXPECT_EQ(totales::moneda(c.txtFields(1).Text()), C(550));
        d.op.answer(ui::vbOK);
        c.txtFields(1).setText("600");
        c.CampoValida(c.txtFields(1));
        EXPECT_EQ(d.op.shown.back().prompt, "Importe Incorrecto, no puede superar el total mas recargos");
        c.txtFields(1).setText("440");
        c.CampoValida(c.txtFields(1));
        EXPECT_EQ(totales::moneda(c.txtFields(2).Text()), C(44));
        d.op.answer(ui::vbOK);
        c.txtFields(0).setText("0");
        c.CampoValida(c.txtFields(0));
        EXPECT_EQ(d.op.shown.back().prompt, "Debe ingresar un valor mayor a cero!!!");
        EXPECT_EQ(d.op.shown.back().title, "Aviso al operador...");
        c.CmdAceptar_Click();
    });
    p.f.VerCuotas("1130", cuotas, importe, recargo, hay);
    EXPECT_TRUE(hay);
    EXPECT_EQ(recargo, C(44));
    EXPECT_EQ(importe, C(440));
    EXPECT_EQ(cuotas, 0);
    // Esc (the cancel button) keeps the caller's values.
    d.op.modal([](ui::Form& f) { static_cast<FrmCuotas&>(f).CmdCancelar_Click(); });
    p.f.VerCuotas("1130", cuotas, importe, recargo, hay);
    EXPECT_EQ(recargo, C(44));
    EXPECT_TRUE(d.op.done());
}

}  // namespace
