// The checks of the payment cells, cell by cell, as the editor hands them over.
#include "medios_fixture.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmCuotas.h"
#include "payments/FrmDatosTarjeta.h"
#include "payments/ast_mediospago.h"

namespace {

using namespace mediostest;

const std::string& ultimo(const ui::ScriptedAnswerer& op) { return op.shown.back().prompt; }

TEST(CampoValidaPago, AmountsClearingsAndDates) {
    Medios d;
    Grilla p;
    p.fila(1, {{0, "EF"}});
    struct Caso {
        int col;
        const char* texto;
        const char* mensaje;  // "" accepted
    } casos[] = {
        {7, "", "Debe informar el Importe"},
        {7, "abc", "Campo Importe: Se requiere un valor numerico"},
        {7, "-50", ""},  // a sale may be typed with a minus sign
        {8, "48.0", ""},
        {8, "24", ""},
        {8, "168", ""},
        {8, "36", "Campo Clearing: Valor incorrecto"},
        {8, "0", "Campo Clearing: Valor incorrecto"},
        {8, "x", "Campo Clearing: Se requiere un valor numerico"},
        {4, "'; DROP", ""},  // the series is never checked
        {6, "", ""},         // no cheque account: a due date may be empty
        {6, "32/13/2026", "Campo Vencimiento: Se requiere una Fecha"},
        {5, "", ""},
        {5, "12a", "Numero Comprobante: Se requiere un valor numerico"},
        {5, "1'2", "Numero Comprobante: Se requiere un valor numerico"},
        {5, "999", ""},  // a sale: numeric is enough
        {2, "", ""},
        {2, "9", "Codigo de Banco Inexistente!!1"},
        {2, "9'", "Codigo de Banco Inexistente!!1"},
        {2, "7", ""},
    };
    p.g.setTextMatrix(1, 2, "7");
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.texto);
        const bool refusal = *c.mensaje != 0;
        if (refusal) d.op.answer(ui::vbOK);
        const size_t antes = d.op.shown.size();
        EXPECT_EQ(p.valida(1, c.col, c.texto), !refusal) << c.col << " " << c.texto;
        if (!d.op.done()) ADD_FAILURE() << c.col << " " << c.texto;
        if (refusal) {
            ASSERT_EQ(d.op.shown.size(), antes + 1) << c.texto;
            EXPECT_EQ(ultimo(d.op), c.mensaje);
            EXPECT_EQ(d.op.shown.back().title, "Aviso al operador!!");
        } else {
            EXPECT_EQ(d.op.shown.size(), antes) << c.col << " " << c.texto;
        }
    }
    EXPECT_EQ(p.g.TextMatrix(1, 7), "-50");
    EXPECT_EQ(p.g.TextMatrix(1, 3), "Banco Siete");
    // An empty clearing becomes 48 on a row with a bank, stays empty without one.
    p.g.setTextMatrix(1, 8, "");
    EXPECT_TRUE(p.valida(1, 8, ""));
    EXPECT_EQ(p.g.TextMatrix(1, 8), "48");
    p.fila(2, {{0, "EF"}});
    EXPECT_TRUE(p.valida(2, 8, ""));
    EXPECT_EQ(p.g.TextMatrix(2, 8), "");
    // A purchase amount is judged with its sign.
    p.f.pEsProveedores = true;
    d.op.answer(ui::vbOK);
    EXPECT_FALSE(p.valida(1, 7, "5-0"));
    EXPECT_TRUE(d.op.done());
    // Due date against the voucher date.
    p.f.pEsProveedores = false;
    p.f.pFechaCpte = "10/12/2026";
    EXPECT_TRUE(p.valida(1, 6, "10/12/2026"));
    d.op.answer(ui::vbOK);
    EXPECT_FALSE(p.valida(1, 6, "09/12/2026"));
    EXPECT_EQ(ultimo(d.op), "Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (10/12/2026)");
    p.f.pFechaCpte = "no";
    EXPECT_TRUE(p.valida(1, 6, "09/12/2026"));
    // On a cheque row the empty cells are refused.
    p.fila(3, {{0, "CH"}});
    for (auto [col, m] : {std::pair{5, "Numero Comprobante: Se requiere un valor"},
                          std::pair{2, "Codigo de Banco: Se requiere un valor"},
                          std::pair{6, "Campo Vencimiento: Se requiere una Fecha"}}) {
        d.op.answer(ui::vbOK);
        EXPECT_FALSE(p.valida(3, col, "")) << col;
        EXPECT_EQ(ultimo(d.op), m);
    }
    EXPECT_TRUE(d.op.done());
}

TEST(CampoValidaPago, AccountFillsTheRow) {
    Medios d;
    Grilla p;
    std::string lista, codigos;
    ast::ListaCuentasMedioPago(lista, codigos);
    d.op.answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    EXPECT_FALSE(p.valida(1, 0, ""));
    EXPECT_EQ(ultimo(d.op), "Debe informar el Medio de Pago\r" + lista);
    EXPECT_FALSE(p.valida(1, 0, "ZZ"));
    EXPECT_EQ(ultimo(d.op), "Tipo de Movimiento Incorrecto!!!\r\rPosibles Valores:\r" + lista);
    EXPECT_FALSE(p.valida(1, 0, "E'F"));
    // Own bank: its bank from the cheque book.
    EXPECT_TRUE(p.valida(1, 0, "BC"));
    EXPECT_EQ(p.g.TextMatrix(1, 0), "BC");
    EXPECT_EQ(p.g.TextMatrix(1, 1), "Banco Siete");
    EXPECT_EQ(p.g.TextMatrix(1, 2), "   7");
    EXPECT_EQ(p.g.TextMatrix(1, 15), "CH");
    EXPECT_EQ(p.g.TextMatrix(1, 17), "1");
    // A group restricted to other accounts.
    gDB().EjecutaConsultaSQL("INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('CAJA', '1130')");
    gDB().gUsuario = "CAJA";
    d.op.answer(ui::vbOK);
    EXPECT_FALSE(p.valida(1, 0, "EF"));
    EXPECT_EQ(ultimo(d.op), "No esta Autorizado para utilizar este Medio de Pago");
    EXPECT_TRUE(d.op.done());
    // No payment accounts at all.
    gDB().EjecutaConsultaSQL("UPDATE MA_CUENTAS SET MedioDePago = NULL");
    gDB().gUsuario = "";
    d.op.answer(ui::vbOK);
    EXPECT_FALSE(p.valida(1, 0, "ZZ"));
    EXPECT_EQ(ultimo(d.op), "No se ha definido las cuentas a utilizar para medios de Pago");
}

TEST(CampoValidaPago, ForeignCurrencyAsksTheRate) {
    Medios d;
    Grilla p;
    // Accepted at 900 for 10 dollars.
    d.op.modal([&](ui::Form& f) {
        auto& c = static_cast<FrmCotiz&>(f);
        EXPECT_EQ(c.Caption(), "Ingrese Moneda y Cotización");
        EXPECT_EQ(c.CmbMoneda.Text(), "DOLARES");
        EXPECT_FALSE(c.CmbMoneda.Enabled());
        EXPECT_EQ(vbrt::val(c.TxtCotiz.Text()), 900);
        c.TxtCantidad.setText("10");
        c.CmdOK_Click();
    });
    EXPECT_TRUE(p.valida(1, 0, "US"));
    EXPECT_EQ(p.g.TextMatrix(1, 16), "2");
    EXPECT_EQ(vbrt::val(p.g.TextMatrix(1, 17)), 900);
    EXPECT_EQ(p.g.TextMatrix(1, 7), monto(9000));
    // A zero rate is refused inside the dialog; cancel hands back no rate and
    // the account is refused with the dialog's own text.
    d.op.modal([&](ui::Form& f) {
        auto& c = static_cast<FrmCotiz&>(f);
        c.TxtCotiz.setText("0");
        d.op.answer(ui::vbOK);
        c.CmdOK_Click();
        EXPECT_TRUE(c.Visible());
        EXPECT_EQ(ultimo(d.op), "La cotización no puede ser un Cero (0)");
        c.TxtCotiz.setText("abc");
        d.op.answer(ui::vbOK);
        c.CmdOK_Click();
        EXPECT_EQ(ultimo(d.op), "El campo cotización debe ser numérico");
        c.CmdCancelar_Click();
    });
    d.op.answer(ui::vbOK);
    p.fila(2, {});
    EXPECT_FALSE(p.valida(2, 0, "US"));
    EXPECT_EQ(ultimo(d.op), "La cotización no puede ser un Cero (0)");
    EXPECT_EQ(p.g.TextMatrix(2, 16), "");
    EXPECT_EQ(p.g.TextMatrix(2, 17), "");
    EXPECT_TRUE(d.op.done());
}

TEST(CampoValidaPago, CardAmountAndInstalments) {
    Medios d;
    Grilla p;
    // The card account: plans with surcharges ask the instalments; 3 -> 10 %.
    d.op.modal([&](ui::Form& f) {
        auto& c = static_cast<FrmCuotas&>(f);
        EXPECT_EQ(c.Caption(), "Cobranzas con Tarjetas de Crédito. ");
        EXPECT_EQ(c.LBLTARJETA.Caption(), "TARJETA DE CREDITO 1130");
        EXPECT_EQ(c.TxtBilletes(2).Text(), "6");
        EXPECT_EQ(c.TxtBilletes(3).Text(), "");
        c.txtFields(0).setText("2");  // the plan of 3 covers it
        int enter = 13;
        c.txtFields_KeyDown(0, enter, 0);
        EXPECT_FALSE(c.ErrorCampo());
        EXPECT_EQ(c.TxtBilletes(1).BackColor(), 0x0000FFFFu);
        EXPECT_EQ(totales::moneda(c.txtFields(2).Text()), C(121));
        EXPECT_EQ(totales::moneda(c.txtFields(1).Text()), C(1331));
        c.txtFields(0).setText("7");
        d.op.answer(ui::vbOK);
        c.CampoValida(c.txtFields(0));
        EXPECT_TRUE(c.ErrorCampo());
        EXPECT_EQ(ultimo(d.op), "Cantidad de Cuotas incorrecto");
        c.txtFields(0).setText("3");
        c.CampoValida(c.txtFields(0));
        int f2 = 113;
        c.Form_KeyDown(f2, 0);
    });
    EXPECT_TRUE(p.valida(1, 0, "TJ"));
    EXPECT_EQ(p.g.TextMatrix(1, 13), "@121");
    EXPECT_EQ(p.g.TextMatrix(1, 11), "3");
    EXPECT_EQ(p.g.TextMatrix(1, 7), "1331");
    // Its amount asks the card data ("False" of NoPideDatosTarjeta).
    d.op.modal([&](ui::Form& f) {
        auto& c = static_cast<FrmDatosTarjeta&>(f);
        EXPECT_EQ(c.Caption(), "Datos Tarjeta de Crédito");
        EXPECT_EQ(c.lblTarjeta.Caption(), "1130 - Tarjeta");
        EXPECT_EQ(c.campo("OBSERVACIONES").Text(), "@121");
        c.campo("SOCIO").setText("4500123");
        c.campo("CUPONNRO").setText("77");
        c.campo("AUTORIZACION").setText("A1");
        c.CmdAceptar_Click();
    });
    EXPECT_TRUE(p.valida(1, 7, "1331"));
    EXPECT_EQ(p.g.TextMatrix(1, 9), "4500123");
    EXPECT_EQ(p.g.TextMatrix(1, 10), "77");
    EXPECT_EQ(p.g.TextMatrix(1, 11), "3");
    EXPECT_EQ(p.g.TextMatrix(1, 12), "A1");
    EXPECT_EQ(p.g.TextMatrix(1, 13), "@121");
    // A card that asks no data: no plans with surcharge, no dialog, "1"s.
    p.fila(2, {});
    const size_t antes = d.op.shown.size();
    EXPECT_TRUE(p.valida(2, 0, "TJ2"));
    EXPECT_TRUE(p.valida(2, 7, "100"));
    EXPECT_EQ(d.op.shown.size(), antes);
    for (int c : {9, 10, 11, 12, 13}) EXPECT_EQ(p.g.TextMatrix(2, c), "1") << c;
    EXPECT_TRUE(d.op.done());
}

TEST(CampoValidaPago, PurchaseCheques) {
    Medios d;
    Grilla p(true);
    // Own cheques: from a cheque book, not issued, not loaded twice.
    p.fila(1, {{0, "BC"}, {2, "7"}, {4, "A"}});
    d.op.answer(ui::vbOK).answer(ui::vbOK);
    EXPECT_FALSE(p.valida(1, 5, "250"));
    EXPECT_EQ(d.op.shown[0].prompt, "Rangos Habilitados: \r\nSerie: A Desde: 100 Hasta: 199");
    EXPECT_EQ(ultimo(d.op), "El Numero informado no es valido, verifique el control de Chequeras");
    d.op.answer(ui::vbOK);
    EXPECT_FALSE(p.valida(1, 5, "120"));
    EXPECT_EQ(ultimo(d.op), "El Numero de Cheque ya se encuentra registrado");
    p.g.setTextMatrix(1, 5, "130");
    EXPECT_TRUE(p.valida(1, 5, "130"));
    p.fila(2, {{0, "BC"}, {2, "7"}, {4, "A"}});
    d.op.answer(ui::vbOK);
    EXPECT_FALSE(p.valida(2, 5, "130"));
    EXPECT_EQ(ultimo(d.op), "El Cheque Informado Ya fue Cargado en la Fila 1");
    // The bank of an own-bank row must have its account.
    d.op.answer(ui::vbOK);
    EXPECT_TRUE(p.valida(2, 2, "7"));
    gDB().EjecutaConsultaSQL("INSERT INTO V_TA_BANCOS (IdBanco, Descripcion) VALUES ('   8', 'Banco Ocho')");
    EXPECT_FALSE(p.valida(2, 2, "8"));
    EXPECT_EQ(ultimo(d.op), "El Banco Informado no es correcto!!");
    // Portfolio cheques fill the row; unknown ones are refused.
    p.fila(3, {{0, "CH"}, {2, "7"}, {4, "A"}});
    d.op.answer(ui::vbOK);
    EXPECT_FALSE(p.valida(3, 5, "151"));
    EXPECT_EQ(ultimo(d.op), "El Cheque Informado es Inexistente!!");
    EXPECT_TRUE(p.valida(3, 5, "150"));
    EXPECT_EQ(p.g.TextMatrix(3, 0), "CH");
    EXPECT_EQ(p.g.TextMatrix(3, 3), "Banco Siete");
    EXPECT_EQ(p.g.TextMatrix(3, 4), "A");
    EXPECT_EQ(p.g.TextMatrix(3, 5), "150");
    EXPECT_EQ(vbrt::val(p.g.TextMatrix(3, 7)), 1000);
    EXPECT_EQ(p.g.TextMatrix(3, 8), "48");
    EXPECT_EQ(p.g.Rows(), 5);  // a row appended
    // A non-cheque account takes any number.
    p.fila(4, {{0, "EF"}});
    EXPECT_TRUE(p.valida(4, 5, "5"));
    EXPECT_TRUE(d.op.done());
}

TEST(CampoValidaPago, NothingFilledWhileAccepting) {
    Medios d;
    Grilla p;
    // During acceptance no row is filled and no dialog opens.
    p.g.setTextMatrix(1, 0, "TJ");
    FrmMvVentasTotalesEstado::setAceptando(p.f, true);
    EXPECT_TRUE(p.valida(1, 0, "TJ"));
    EXPECT_TRUE(p.valida(1, 7, "100"));
    EXPECT_TRUE(p.valida(1, 0, "US"));
    EXPECT_EQ(p.g.TextMatrix(1, 1), "");
    EXPECT_EQ(p.g.TextMatrix(1, 9), "");
    EXPECT_TRUE(d.op.shown.empty());
}

}  // namespace
