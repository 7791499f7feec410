// The card instalment dialog: its design, the plan table, choosing a plan by
// the instalments typed and the surcharge and amount that follow.
#include "payments/FrmCuotas.h"

#include "data/DB_Dll.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/keys.h"

using vbrt::Currency;

namespace {

// kBlanco is the normal box colour; kAmarillo marks the plan row chosen by CuotaValida.
constexpr uint32_t kBlanco = 0x00FFFFFFu, kAmarillo = 0x0000FFFFu;
// The plan table holds twenty-four plans, in two columns of twelve.
constexpr int kPlanes = 24;

Currency importe(const std::string& t) { return Zentrax2::gUtil().TextoAMoneda(t); }
// The whole number of a text is read through its currency value and rounded by cint.
int entero(const std::string& t) { return vbrt::cint(importe(t).toDouble()); }

}  // namespace

FrmCuotas::FrmCuotas() : Form("FrmCuotas") {
    Load = [this] { Form_Load(); };
    Unload = [this](int& c) { Form_Unload(c); };
    KeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
    CmdAceptar.Click = [this] { CmdAceptar_Click(); };
    CmdCancelar.Click = [this] { CmdCancelar_Click(); };
}

void FrmCuotas::design() {
    setCaption("Cobranzas con Tarjetas de Crédito. ");
    // Key preview lets F2 reach Form_KeyDown whichever box has the focus.
    setKeyPreview(true);
    setWidth(7900);
    setHeight(5400);
    LBLTARJETA.Move(120, 120, 7500, 315);
    // Each entry links a control-array index to its data field; campo() later finds boxes by data
    // field, not by index.
    struct Caja {
        int indice;
        const char* campo;
        const char* etiqueta;
        int top;
    } cajas[] = {{3, "TOTAL", "Importe Total Comprobante", 600},
                 {0, "CUOTAS", "INGRESE LA CANTIDAD DE CUOTAS", 1000},
                 {1, "IMPORTE", "IMPORTE A PAGAR", 1400},
                 {2, "RECARGO", "IMPORTE RECARGO", 1800}};
    int tab = 0;
    for (const auto& c : cajas) {
        auto& l = Label1.add(c.indice);
        l.setCaption(c.etiqueta);
        l.Move(120, c.top, 3100, 285);
        auto& t = txtFields.add(c.indice);
        t.setDataField(c.campo);
        t.Move(3250, c.top, 1300, 285);
        t.setBackColor(kBlanco);
        const int i = c.indice;
        t.KeyDown = [this, i](int& k, int s) { txtFields_KeyDown(i, k, s); };
        t.KeyPress = [this, i](int& k) {
            vbrt::runSteps({[&] { Zentrax2::gControles().FiltraNumeros(txtFields(i), k); }}, vbrt::ignoreAll());
        };
        t.Validate = [this, i](bool& cancel) { txtFields_Validate(i, cancel); };
        t.LostFocus = [this, i] {
            txtFields(i).setBackColor(kBlanco);
            txtFields(i).setForeColor(0);
        };
        // Only the instalment and amount boxes get tab stops; the total and surcharge boxes are
        // locked and only display values.
        if (c.indice == 0 || c.indice == 1) t.setTabIndex(tab++);
        if (c.indice == 2 || c.indice == 3) t.setLocked(true);
    }
    FrmBillete.setCaption("");
    FrmBillete.Move(4700, 480, 2980, 4120);
    // The two columns of plans sit in the frame (positions given on the form).
    auto enMarco = [this](ui::Control& c, int left, int top, int width, int height) {
        c.setContainer(&FrmBillete);
        c.Move(left - 4700, top - 480, width, height);
    };
    for (int k = 0; k < 2; ++k) {
        auto& c = lblCuotas.add(k);
        c.setCaption("CUOTAS");
        enMarco(c, 4740 + k * 1440, 560, 660, 220);
        auto& r = lblRecargo.add(k);
        r.setCaption("RECARGO");
        enMarco(r, 5400 + k * 1440, 560, 780, 220);
    }
    for (int i = 0; i < kPlanes; ++i) {
        auto& b = TxtBilletes.add(i);
        // Plans 0 to 11 fill the left column and 12 to 23 the right. Plan 13, for example, sits at
        // left 6200 and top 1100 in form coordinates.
        enMarco(b, 4760 + (i / 12) * 1440, 800 + (i % 12) * 300, 660, 285);
        b.setBackColor(kBlanco);
        auto& q = TxtCantidad.add(i);
        enMarco(q, 5460 + (i / 12) * 1440, 800 + (i % 12) * 300, 660, 285);
        q.setBackColor(kBlanco);
    }
    CmdAceptar.setCaption("Aceptar");
    CmdAceptar.Move(120, 4500, 1500, 400);
    CmdAceptar.setTabIndex(tab++);
    CmdCancelar.setCaption("[ESC] Cancelar");
    CmdCancelar.Move(1800, 4500, 1500, 400);
    CmdCancelar.setCancel(true);
    CmdCancelar.setTabIndex(tab++);
}

// Finds a box by its data field through FieldIndex; an unknown field raises subscript out of
// range.
ui::TextBox& FrmCuotas::campo(const char* dataField) {
    int i = -1;
    Zentrax2::gControles().FieldIndex(dataField, txtFields, i);
    if (i < 0) vbrt::raise(vbrt::err::SubscriptOutOfRange);
    return txtFields(i);
}

// Each step runs on its own with its errors ignored, so a failed plan load still leaves the total
// filled in.
void FrmCuotas::Form_Load() {
    vbrt::runSteps({[&] { LBLTARJETA.setCaption("TARJETA DE CREDITO " + pCuenta); },
                    [&] { CargarCuotas(); },
                    [&] { campo("Total").setText(vbrt::cstr(pTotalTjt)); }},
                   vbrt::ignoreAll());
}

// All twenty-four boxes are cleared first, so plans from an earlier card do not remain.
void FrmCuotas::CargarCuotas() {
    for (int i = 0; i < kPlanes; ++i) {
        TxtBilletes(i).setText("");
        TxtCantidad(i).setText("");
    }
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = '" + vbrt::replace(pCuenta, "'", "''") +
                             "' ORDER BY DENOMINACION ",
                         rs);
    // Plans beyond the table's 24 boxes are left out.
    for (int i = 0; i < kPlanes && rs && rs->State() != 0 && !rs->Eof(); ++i, rs->MoveNext()) {
        TxtBilletes(i).setText(vbrt::cstr(rs->Fields("DENOMINACION").Value()));
        const auto r = rs->Fields("RECARGO").Value();
        // A Null surcharge leaves that plan's surcharge box empty.
        TxtCantidad(i).setText(r.isNull() ? "" : vbrt::cstr(r));
    }
    gDB().CierraRecordset(rs);
}

// Picks the first plan, in table order, whose instalment count is at least the number typed. With
// rows 3, 6, 12, typing 4 picks 6. That plan's surcharge percentage goes into pRecargoTjt and the
// amounts are recomputed.
vbrt::Variant FrmCuotas::CuotaValida() {
    const int n = entero(txtFields(0).Text());
    for (int i = 0; i < kPlanes; ++i) {
        TxtBilletes(i).setBackColor(kBlanco);
        TxtCantidad(i).setBackColor(kBlanco);
    }
    // Returns false when no plan reaches the number typed, leaving every row white.
    for (int j = 0; j < kPlanes; ++j) {
        if (entero(TxtBilletes(j).Text()) >= n) {
            TxtBilletes(j).setBackColor(kAmarillo);
            TxtCantidad(j).setBackColor(kAmarillo);
            pRecargoTjt = importe(TxtCantidad(j).Text());
            CalculaRecargo();
            return vbrt::Variant(true);
        }
    }
    return vbrt::Variant(false);
}

void FrmCuotas::CalculaRecargo() {
    // The surcharge is a percentage of the total: a total of 1000 at 15 gives a surcharge of 150
    // and an amount of 1150.
    const double s = (pTotalTjt * pRecargoTjt).toDouble() / 100;
    campo("Recargo").setText(vbrt::cstr(s));
    campo("importe").setText(vbrt::cstr(pTotalTjt + Currency::fromDouble(s)));
}

void FrmCuotas::CampoValida(ui::TextBox& Texto) {
    mErrorCampo = false;
    std::string mensaje;
    const std::string c = vbrt::trim(Texto.DataField());
    // An amount below the total plus surcharge recomputes the surcharge as a percentage of that
    // amount (800 at 15 gives 120). An amount exactly equal leaves the surcharge as it is.
    if (vbrt::equalsText(c, "IMPORTE")) {
        const Currency a = importe(Texto.Text());
        const Currency r = importe(campo("Recargo").Text());
        if (a <= Currency())
            mensaje = "Debe ingresar un valor mayor a cero!!!";
        else if (a > pTotalTjt + r)
            mensaje = "Importe Incorrecto, no puede superar el total mas recargos";
        else if (a < pTotalTjt + r)
            campo("Recargo").setText(vbrt::cstr((a * pRecargoTjt).toDouble() / 100));
    } else if (vbrt::equalsText(c, "CUOTAS")) {
        if (importe(Texto.Text()) <= Currency())
            mensaje = "Debe ingresar un valor mayor a cero!!!";
        else if (!vbrt::cbool(CuotaValida()))
            mensaje = "Cantidad de Cuotas incorrecto";
    }
    // mErrorCampo is set only when a message is shown, and the key handler reads it to keep the
    // focus on the box.
    if (mensaje.empty()) return;
    mErrorCampo = true;
    ui::MsgBox(mensaje, ui::vbCritical + ui::vbOKOnly, "Aviso al operador...");
}

void FrmCuotas::txtFields_KeyDown(int Index, int& KeyCode, int) {
    if (!Zentrax2::gControles().EsTeclaDeAvance(KeyCode)) return;
    CampoValida(txtFields(Index));
    // An advance key validates at once and clears that box's validate-on-exit flag, so Validate
    // does not repeat the check for it.
    if (Index >= 0 && Index < 4) mValidarAlSalir[Index] = false;
    if (!mErrorCampo) Zentrax2::gControles().AvanzaFoco(KeyCode, this);
}

void FrmCuotas::txtFields_Validate(int Index, bool&) {
    // Validate runs the check only for boxes still flagged. cancel is never set, so the focus
    // leaves even when the check fails.
    if (Index >= 0 && Index < 4 && mValidarAlSalir[Index]) CampoValida(txtFields(Index));
}

void FrmCuotas::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vk::F2) CmdAceptar_Click();
}

// The surcharge is read back from its box, so the caller gets any value CampoValida recomputed
// there.
void FrmCuotas::CmdAceptar_Click() {
    pAceptar = true;
    pRecargoTjt = importe(campo("RECARGO").Text());
    Hide();
}

void FrmCuotas::CmdCancelar_Click() {
    pRecargoTjt = Currency();
    pAceptar = false;
    Hide();
}

// Unloading resets the results the same way as Cancel: not accepted, with no surcharge.
void FrmCuotas::Form_Unload(int&) {
    pRecargoTjt = Currency();
    pAceptar = false;
}
