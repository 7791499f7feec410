// The card data dialog: design, the boxes to and from the members, the card
// reader's text and the required-values question on acceptance.
#include "payments/FrmDatosTarjeta.h"

#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"

// Wires the form and button events to their handlers; the per-box events are wired in design, one
// closure per box index.
FrmDatosTarjeta::FrmDatosTarjeta() : Form("FrmDatosTarjeta") {
    Load = [this] { Form_Load(); };
    CmdAceptar.Click = [this] { CmdAceptar_Click(); };
    CmdCancelar.Click = [this] { CmdCancelar_Click(); };
    // Closed by its window frame: as a cancel.
    QueryUnload = [this](int&, int modo) {
        if (modo == 0) InicializaDatos();
    };
}

// Box and label positions in the table are form coordinates. Each Move subtracts Frame1's left
// (120) and top (540) to place them inside the frame, so the SOCIO box at 1500,700 lands at
// 1380,160. Moving Frame1 means changing these offsets too.
void FrmDatosTarjeta::design() {
    setCaption("Datos Tarjeta de Crédito");
    setWidth(5400);
    setHeight(4200);
    lblTarjeta.Move(120, 120, 5000, 375);
    Frame1.Move(120, 540, 5000, 2700);
    struct Caja {
        int indice;
        const char* campo;
        const char* etiqueta;
        int left, top, width, height, largo;
    } cajas[] = {{1, "SOCIO", "Tarjeta Nº", 1500, 700, 3400, 285, 20},
                 {3, "OBSERVACIONES", "Observaciones", 1500, 1080, 3400, 855, 254},
                 {0, "CUPONNRO", "Cupón Nº", 1500, 2040, 1600, 285, 20},
                 {4, "CUOTAS", "Cuotas", 4100, 2040, 800, 285, 0},
                 {2, "AUTORIZACION", "Autorización", 1500, 2460, 1600, 285, 20}};
    // Tab order follows the table, not the box index: SOCIO 0, OBSERVACIONES 1, CUPONNRO 2, CUOTAS
    // 3, AUTORIZACION 4, then Aceptar 5 and Cancelar 6.
    int tab = 0;
    for (const auto& c : cajas) {
        // The captions and boxes sit in the frame (positions given on the form).
        auto& l = lblLabels.add(c.indice);
        l.setCaption(c.etiqueta);
        l.setContainer(&Frame1);
        // Only the Cuotas label (index 4) sits to the right, at 3180 inside the frame and 750
        // wide; the others start at 120 and are 1200 wide.
        l.Move((c.indice == 4 ? 3300 : 240) - 120, c.top - 540, c.indice == 4 ? 750 : 1200, 285);
        auto& t = txtFields.add(c.indice);
        t.setDataField(c.campo);
        if (c.indice == 3) t.setMultiLine(true);
        t.setContainer(&Frame1);
        t.Move(c.left - 120, c.top - 540, c.width, c.height);
        t.setMaxLength(c.largo);
        t.setTabIndex(tab++);
        const int i = c.indice;
        // Validation of a box is re-armed each time it gets the focus. txtFields_KeyDown disarms
        // it after validating on an advance key, so the Validate that follows that focus move does
        // not run CampoValida a second time.
        t.GotFocus = [this, i] { mValidar[i] = true; };
        t.LostFocus = [this, i] {
            // Leaving a box always restores a white background and black text.
            txtFields(i).setBackColor(0x00FFFFFFu);
            txtFields(i).setForeColor(0);
        };
        t.Validate = [this, i](bool&) {
            if (mValidar[i]) CampoValida(txtFields(i));
        };
        t.KeyPress = [this, i](int& k) { Zentrax2::gControles().FiltraNumeros(txtFields(i), k); };
        t.KeyDown = [this, i](int& k, int s) { txtFields_KeyDown(i, k, s); };
    }
    CmdAceptar.setCaption("&Aceptar");
    CmdAceptar.Move(120, 3360, 1500, 400);
    CmdAceptar.setTabIndex(tab++);
    CmdCancelar.setCaption("[ESC] &Cancelar");
    CmdCancelar.Move(3620, 3360, 1500, 400);
    CmdCancelar.setCancel(true);
    CmdCancelar.setTabIndex(tab++);
}

ui::TextBox& FrmDatosTarjeta::campo(const char* dataField) {
    int i = -1;
    Zentrax2::gControles().FieldIndex(dataField, txtFields, i);
    return txtFields(i);
}

void FrmDatosTarjeta::CampoValida(ui::TextBox&) {}

void FrmDatosTarjeta::AsignarDatos() {
    // The members go to the boxes trimmed; they must be set before the form loads, since Form_Load
    // calls this.
    campo("SOCIO").setText(vbrt::trim(SocioNro));
    campo("CUPONNRO").setText(vbrt::trim(CuponNro));
    campo("CUOTAS").setText(vbrt::trim(Cuotas));
    campo("AUTORIZACION").setText(vbrt::trim(Autorizacion));
    campo("OBSERVACIONES").setText(vbrt::trim(Observaciones));
    // Raises the card number limit from the 20 set in design to 200, leaving room for the longer
    // card reader text that txtFields_KeyDown splits.
    campo("SOCIO").setMaxLength(200);
}

void FrmDatosTarjeta::TomarDatos() {
    SocioNro = vbrt::trim(campo("SOCIO").Text());
    CuponNro = vbrt::trim(campo("CUPONNRO").Text());
    Cuotas = vbrt::trim(campo("CUOTAS").Text());
    Autorizacion = vbrt::trim(campo("AUTORIZACION").Text());
    Observaciones = vbrt::trim(campo("OBSERVACIONES").Text());
}

// Empties only the five card values; the account code and description are left as they are.
void FrmDatosTarjeta::InicializaDatos() { SocioNro = CuponNro = Cuotas = Autorizacion = Observaciones = ""; }

void FrmDatosTarjeta::Form_Load() {
    lblTarjeta.setCaption(pCodigoCta + " - " + pDescripcionCta);
    AsignarDatos();
}

void FrmDatosTarjeta::txtFields_KeyDown(int Index, int& KeyCode, int) {
    auto& f = Zentrax2::gControles();
    // Only keys that EsTeclaDeAvance accepts do anything here.
    if (!f.EsTeclaDeAvance(KeyCode)) return;
    auto& caja = txtFields(Index);
    if (!vbrt::equalsText(caja.DataField(), "SOCIO")) {
        CampoValida(caja);
        mValidar[Index] = false;
        // OBSERVACIONES is validated but keeps the focus.
        if (!vbrt::equalsText(caja.DataField(), "OBSERVACIONES")) f.AvanzaFoco(KeyCode, this);
        return;
    }
    const std::string texto = vbrt::trim(caja.Text());
    if (texto.size() >= 2 && vbrt::equalsText(texto.substr(0, 2), "%b")) {
        // A card reader's text: number up to the first "&", then the second
        // field up to the next "&" (or the end, when no "&" closes it).
        const std::string resto = texto.substr(2);
        const size_t y = resto.find('&');
        const long d = y == std::string::npos ? -1 : static_cast<long>(y);
        // The number must have at least two characters before the first "&". Otherwise, or with no
        // "&" at all, the box keeps the reader's raw text. For "%b1234&AB&CD" the box gets "1234",
        // OBSERVACIONES gets "AB" and the focus goes to CUPONNRO. This path neither validates nor
        // disarms the box.
        if (d > 1) {
            caja.setText(resto.substr(0, static_cast<size_t>(d)));
            const std::string tras = resto.substr(y + 1);
            campo("OBSERVACIONES").setText(tras.substr(0, tras.find('&')));
            campo("CUPONNRO").SetFocus();
        }
        return;
    }
    // A typed card number longer than 10 characters is passed through DepuraTexto and cut to its
    // first 10.
    if (texto.size() > 10) {
        std::string limpio = Zentrax2::gUtil().DepuraTexto(texto);
        if (limpio.size() > 10) limpio = limpio.substr(0, 10);
        caja.setText(limpio);
    }
    CampoValida(caja);
    mValidar[Index] = false;
    f.AvanzaFoco(KeyCode, this);
}

void FrmDatosTarjeta::CmdAceptar_Click() {
    TomarDatos();
    CampoValida(campo("SOCIO"));
    // Observaciones is not required. Answering Yes keeps the dialog open to complete the fields;
    // No hides it with the values as typed.
    if (CuponNro.empty() || SocioNro.empty() || Cuotas.empty() || Autorizacion.empty()) {
        if (ui::MsgBox("Los Campos Nº de Socio, Nº de Cupón, Cantidad de Cuotas y Autorización son Obligatorios, "
                       "deberá completarlos antes de iniciar la grabación en caso contrario se abortará la misma. "
                       "¿Desea completarlos ahora?",
                       ui::vbYesNo + ui::vbQuestion, "Confirmación") == ui::vbYes)
            return;
    }
    Hide();
}

void FrmDatosTarjeta::CmdCancelar_Click() {
    // The caller reads the members after the modal Show returns, so a cancel hands back five empty
    // values.
    InicializaDatos();
    Hide();
}
