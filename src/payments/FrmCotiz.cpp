// The currency and rate dialog: design, the currency list, the amount as
// quantity x rate and the rate checks on acceptance.
#include "payments/FrmCotiz.h"

#include "data/DB_Dll.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "startup/ModGlobal_startup.h"

namespace {

// Converts text to currency through the shared utility; the quantity, the rate and the zero check
// all read their text this way.
vbrt::Currency importe(const std::string& t) { return Zentrax2::gUtil().TextoAMoneda(t); }

}  // namespace

FrmCotiz::FrmCotiz() : Form("FrmCotiz") {
    Load = [this] { Form_Load(); };
    CmdOK.Click = [this] { CmdOK_Click(); };
    CmdCancelar.Click = [this] { CmdCancelar_Click(); };
    // Closed by its window frame: as a cancel.
    QueryUnload = [this](int&, int modo) {
        if (modo == 0) Cancelar = true;
    };
}

void FrmCotiz::design() {
    setCaption("Ingrese Moneda y Cotización");
    setWidth(4500);
    setHeight(2900);
    Label1.setCaption("Moneda:");
    Label1.Move(120, 150, 1200, 285);
    CmbMoneda.Move(1400, 120, 2800, 315);
    CmbMoneda.setTabIndex(3);
    Label2.setCaption("Cotización:");
    Label2.Move(120, 550, 1200, 285);
    TxtCotiz.Move(1400, 520, 1500, 285);
    TxtCotiz.setTabIndex(2);
    Label3.setCaption("Cantidad");
    Label3.Move(120, 950, 1200, 285);
    TxtCantidad.Move(1400, 920, 1500, 285);
    TxtCantidad.setTabIndex(0);
    Label4.setCaption("Importe");
    Label4.Move(120, 1350, 1200, 285);
    TxtImporte.Move(1400, 1320, 1500, 285);
    TxtImporte.setBackColor(0x00FFFFC0u);
    TxtImporte.setTabIndex(4);
    CmdOK.setCaption("&Aceptar");
    CmdOK.Move(120, 1900, 1500, 400);
    CmdOK.setTabIndex(1);
    CmdCancelar.setCaption("&Cancelar");
    CmdCancelar.Move(2700, 1900, 1500, 400);
    CmdCancelar.setTabIndex(5);
    // Choosing a currency passes its 1-based list position to CargarCotizacionMoneda.
    CmbMoneda.Click = [this] { CargarCotizacionMoneda(static_cast<int16_t>(CmbMoneda.ListIndex() + 1)); };
    // Only advance keys move the focus. Any other key is swallowed by setting k to 0, so typing
    // cannot change the selection.
    CmbMoneda.KeyDown = [this](int& k, int) {
        if (Zentrax2::gControles().EsTeclaDeAvance(k))
            Zentrax2::gControles().AvanzaFoco(13, this);
        else
            k = 0;
    };
    // While focused, quantity and rate take the configured highlight colours; on leaving, they go
    // back to black text on white.
    for (ui::TextBox* t : {&TxtCantidad, &TxtCotiz}) {
        t->GotFocus = [t] {
            t->setBackColor(static_cast<uint32_t>(ModGlobal::gColorFondo));
            t->setForeColor(static_cast<uint32_t>(ModGlobal::gColorLetra));
        };
        t->LostFocus = [t] {
            t->setBackColor(0x00FFFFFFu);
            t->setForeColor(0);
        };
    }
    // Advancing from the quantity recomputes the amount before moving on. Advancing from the rate
    // does not, so a new rate shows in the amount only after the next quantity advance or on
    // acceptance.
    TxtCantidad.KeyDown = [this](int& k, int) {
        if (!Zentrax2::gControles().EsTeclaDeAvance(k)) return;
        ObtieneTxtImporte();
        Zentrax2::gControles().AvanzaFoco(13, this);
    };
    TxtCotiz.KeyDown = [this](int& k, int) {
        if (Zentrax2::gControles().EsTeclaDeAvance(k)) Zentrax2::gControles().AvanzaFoco(13, this);
    };
}

// Cancelar is reset on every load, so a cancel from an earlier showing does not carry over.
void FrmCotiz::Form_Load() {
    CargarMonedas();
    Cancelar = false;
}

// Fills the list from TA_MONEDAS in code order and selects the first entry. Any error in the step
// is answered with Cancel.
void FrmCotiz::CargarMonedas() {
    vbrt::runSteps({[&] {
                        gDB().AbrirRecordset("SELECT * FROM TA_MONEDAS  with(nolock)  ORDER BY CODIGO", mMonedas,
                                             gDB().gCnn.ptr());
                        CmbMoneda.Clear();
                        for (; mMonedas && mMonedas->State() != 0 && !mMonedas->Eof(); mMonedas->MoveNext())
                            CmbMoneda.AddItem(vbrt::trim(vbrt::cstr(
                                Zentrax2::gUtil().ValorCampo(mMonedas->Fields("Descripcion").Value()))));
                        CmbMoneda.setText(CmbMoneda.List(0));
                        CmbMoneda.setListIndex(0);
                    }},
                   [](const vbrt::Error&) { return vbrt::Answer::Cancel; });
}

void FrmCotiz::CargarCotizacionMoneda(int16_t) {}

void FrmCotiz::ObtieneTxtImporte() {
    // The amount is quantity times rate: a quantity of 3 at a rate of 150 shows 450 in money
    // format.
    const vbrt::Currency c = importe(TxtCantidad.Text()) * importe(TxtCotiz.Text());
    TxtImporte.setText(ModGlobal::FmtMoneda(vbrt::cstr(c), -1));
}

// Accepting recomputes the amount, then requires a numeric, non-zero rate. If either check fails,
// the dialog stays open and Moneda and Cotizacion keep their previous values.
void FrmCotiz::CmdOK_Click() {
    ObtieneTxtImporte();
    if (!Zentrax2::gUtil().ValidaImporte(vbrt::trim(TxtCotiz.Text()))) {
        ui::MsgBox("El campo cotización debe ser numérico", ui::vbCritical + ui::vbOKOnly, "Aviso al operador");
        return;
    }
    if (importe(TxtCotiz.Text()) == vbrt::Currency()) {
        ui::MsgBox("La cotización no puede ser un Cero (0)", ui::vbCritical, "Aviso al operador");
        return;
    }
    // Moneda is the 1-based list position as text, not a column read from the currency row.
    Moneda = std::to_string(CmbMoneda.ListIndex() + 1);
    Cotizacion = importe(TxtCotiz.Text());
    Hide();
}

// The dialog is hidden rather than unloaded, so the caller can still read Cancelar and the other
// results.
void FrmCotiz::CmdCancelar_Click() {
    Cancelar = true;
    Hide();
}
