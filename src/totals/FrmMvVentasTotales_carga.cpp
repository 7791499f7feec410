// Loading the totals dialog: the public variables the calculator handed in
// become the private state, the visible and editable boxes, the first
// recomputation and the payment tab; and the tab handler that sizes and
// captions the dialog for the tab shown.
#include <functional>
#include <string>
#include <vector>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_forms.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"

using vbrt::Currency;
using namespace totales;

// Binds the form, tab, button, grid and editor events to member handlers; every lambda captures
// this, so the bindings are only usable while the form lives. The lookup button goes to
// cmdConsultar.
void FrmMvVentasTotales::conectaEventos() {
    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    KeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
    // The tab control hands the previous tab, which SSTab1_Click ignores; it reads the current tab
    // itself.
    SSTab1.Click = [this](int previo) { SSTab1_Click(previo); };
    CmdAceptar.Click = [this] { CmdAceptar_Click(); };
    CmdCancelar.Click = [this] { CmdCancelar_Click(); };
    MSFlexGrid2.EnterCell = [this] { MSFlexGrid2_EnterCell(); };
    txtEdit2.LostFocus = [this] { txtEdit2_LostFocus(); };
    txtEdit2.GotFocus = [this] { txtEdit2_GotFocus(); };
    txtEdit2.KeyPress = [this](int& k) { txtEdit2_KeyPress(k); };
    txtEdit2.KeyDown = [this](int& k, int s) { txtEdit2_KeyDown(k, s); };
    MSFlexGrid2.KeyDown = [this](int& k, int s) { MSFlexGrid2_KeyDown(k, s); };
    MSFlexGrid2.KeyPress = [this](int& k) { MSFlexGrid2_KeyPress(k); };
    MSFlexGrid2.DblClick = [this] { MSFlexGrid2_DblClick(); };
    MSFlexGrid2.LeaveCell = [this] { MSFlexGrid2_LeaveCell(); };
    MSFlexGrid2.GotFocus = [this] { MSFlexGrid2_GotFocus(); };
    CmdConsulta.Click = [this] { cmdConsultar(); };
}

// The totals boxes exist once the design made them.
void FrmMvVentasTotales::conectaCampos() {
    // One set of handlers per entry of CamposTotales(); the index is captured by value, so each
    // box reports its own index to the shared handlers.
    for (const auto& c : CamposTotales()) {
        auto& t = txtFields(c.indice);
        const int i = c.indice;
        t.GotFocus = [this, i] { txtFields_GotFocus(i); };
        t.LostFocus = [this, i] { txtFields_LostFocus(i); };
        t.KeyDown = [this, i](int& k, int s) { txtFields_KeyDown(i, k, s); };
        t.KeyPress = [this, i](int& k) { txtFields_KeyPress(i, k); };
        t.Validate = [this, i](bool& cancel) { txtFields_Validate(i, cancel); };
    }
}

// Runs the load as an ordered list of steps, each guarded by informe("Form_Load"). Rates and
// condition flags are settled before CalcularTotales(true, true); the totals exist before the
// payment tab is chosen, and the values snapshot for mValorAnterior is taken only after that
// recomputation.
void FrmMvVentasTotales::Form_Load() {
    auto& util = Zentrax2::gUtil();
    bool porSolapa = false;
    auto muestra = [this](const char* c, bool v) { campo(c).setVisible(v); };
    const std::vector<std::function<void()>> pasos = {
        [&] {
            ModGlobal::DecoraForm(*this);
            util.PreparaFormulario(*this, 0);
        },
        [&] { mIntentosSinPago = 0; },
        [&] {
            // The configured IVA rate is used only when the rate handed in reads as zero; a
            // nonzero rate from the caller is kept.
            if (moneda(pAlicIVA) == Currency()) pAlicIVA = ModGlobal::Cfg("PIVA");
        },
        [&] { pAlicIVARec = ModGlobal::Cfg("PIVARec"); },
        [&] {
            // Company conditions 5 and 7 zero both rates, overriding what the two steps above read
            // from configuration.
            if (ModGlobal::gCondIvaEmpresa == 5 || ModGlobal::gCondIvaEmpresa == 7) pAlicIVA = pAlicIVARec = "0";
        },
        [&] { mMedioDePagoContado = ModGlobal::Cfg("MedioDePagoContado"); },
        [&] { porSolapa = vbrt::equalsText(vbrt::trim(ModGlobal::Cfg("UsaDescuentoDiferencialPorSolapa")), "SI"); },
        [&] {
            mAceptando = false;
            YaPaso = false;
        },
        [&] {
            const std::string c = vbrt::trim(pCondicionIVA);
            // Any customer condition other than "2" or "6" sets the surcharge rate to zero,
            // formatted as currency text.
            if (c != "2" && c != "6") pAlicIVARec = vbrt::cstr(util.TextoAMoneda("0.00"));
        },
        [&] {
            // Suppliers keep copies of the nets handed in and see the cost checkbox cleared; for
            // others, the second and third IVA boxes and their labels show only when those amounts
            // are above zero.
            if (pEsProveedores) {
                mParcialIngresado = pParcial;
                mNetoGravadoIngresado = pNetoGravado;
                mNetoGravado2Ingresado = pNetoGravado2;
                mNetoGravado3Ingresado = pNetoGravado3;
                mNetoNoGravadoIngresado = pNetoNoGravado;
                ChkNoPasarACosto.setVisible(true);
                ChkNoPasarACosto.setValue(0);
            } else {
                const bool iva2 = pImporteIVA2 > Currency(), iva3 = pImporteIVA3 > Currency();
                muestra("AlicIVA2", iva2);
                muestra("ImpIVA2", iva2);
                lblTotales(21).setVisible(iva2);
                muestra("AlicIVA3", iva3);
                muestra("ImpIVA3", iva3);
                lblTotales(2).setVisible(iva3);
            }
        },
        [&] {
            mParcialIngresado = pParcial;
            mSubServicios = pServiciosSinIVA;
            mSubArticulos = pRepuestosSinIVA;
            mSubOtrosConceptos = pOtrosSinIVA;
        },
        [&] { mRecalculaIVA = mRecalculaIVA2 = true; },
        [&] { CalcularTotales(true, true); },
        [&] {
            // The three subtotal labels take their captions from configuration, trimmed and
            // proper-cased.
            lbldescServicios.setCaption(vbrt::properCase(vbrt::trim(ModGlobal::Cfg("SolapaServicios"))));
            lbldescArticulos.setCaption(vbrt::properCase(vbrt::trim(ModGlobal::Cfg("SolapaArticulos"))));
            LblOtrosConceptos.setCaption(vbrt::properCase(vbrt::trim(ModGlobal::Cfg("SolapaOConceptos"))));
        },
        [&] { SSTab1.setTabEnabled(1, !pNoHabilitarMediosDePago); },
        [&] {
            // The payment tab is selected whenever it is enabled, before the grids are
            // initialised.
            if (SSTab1.TabEnabled(1)) SSTab1.setTab(1);
        },
        [&] { InicializaGrids(); },
        [&] { SSTab1_Click(SSTab1.TabEnabled(1) && pEsFacturaContado ? 1 : 0); },
        [&] { pCargoMediosDePago = false; },
        [&] {
            // A differential IVA rate hides both rate boxes.
            muestra("AlicIva", !pTieneTasaIVADiferencial);
            muestra("AlicIVARec", !pTieneTasaIVADiferencial);
        },
        [&] {
            // These amounts are editable only for suppliers and locked for every other caller.
            for (const char* c : {"ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpuestoInt", "NetoGravado", "NetoNoGravado",
                                  "PercepIVA", "PercepIB", "SubServicios", "SubArticulos", "SubOtrosConceptos"})
                campo(c).setLocked(!pEsProveedores);
        },
        [&] {
            // The cascaded discount boxes and their three labels show only for customers when the
            // per-tab discount setting reads "SI", compared without regard to case.
            const bool v = !pEsProveedores && porSolapa;
            for (const char* c : {"PorcentDescuento1", "PorcentDescuento2", "PorcentDescuento3", "ImpDescuento1",
                                  "ImpDescuento2", "ImpDescuento3"})
                muestra(c, v);
            for (int i = 0; i < 3; ++i) lblPorcDto(i).setVisible(v);
        },
        [&] {
            static const char* kAnteriores[] = {"PorcentDescuento", "PorcentDescuento1", "PorcentDescuento2",
                                                "PorcentDescuento3", "AlicIva",          "ImporteIVA",
                                                "ImpIVARec",         "ImpIVA2",          "ImpIVA3",
                                                "ImpuestoInt",       "PercepIVA",        "PercepIb",
                                                "AlicIvaRec",        "AlicIVA2",         "AlicIVA3"};
            // Each listed box's text after the first recomputation is stored under its
            // slotAnterior key.
            for (const char* c : kAnteriores) mValorAnterior[slotAnterior(c)] = campo(c).Text();
        },
        [&] { campo("Parcial").setEnabled(pEsProveedores); },
        [&] {
            // Default payment lines are added when the payment tab is enabled or the invoice is a
            // cash one.
            if (SSTab1.TabEnabled(1) || pEsFacturaContado) MediosPagoDefault();
        },
        [&] {
            if (SSTab1.TabEnabled(1) || pEsFacturaContado) {
                MSFlexGrid2.setTabIndex(0);
                // 32 opens the editor on the first cell showing that cell's own text, not a typed
                // character.
                MsflexGridEdt(MSFlexGrid2, txtEdit2, 32);
            }
        },
        [&] {
            // A rate above 1 puts the rate in the payment caption and changes its background;
            // otherwise the plain caption with the other background.
            if (pCotizacion > Currency::fromWhole(1)) {
                Label2.setCaption("Medios de Pago - Cotizacion Moneda: " + vbrt::cstr(pCotizacion));
                Label2.setBackColor(0x000000FFu);
            } else {
                Label2.setCaption("Medios de Pago");
                Label2.setBackColor(0x00FFFF00u);
            }
        },
    };
    vbrt::runSteps(pasos, informe("Form_Load"));
}

// The dialog's client area and its tab control, one width: the tab control
// shows whole, whatever the window's borders take.
void FrmMvVentasTotales::anchoCliente(int twips) {
    // Example: anchoCliente(9495) sets the tab control to 9495 and the window to 9495 plus
    // FrameWidth.
    setWidth(twips + FrameWidth);
    SSTab1.setWidth(twips);
}

// Re-lays the dialog for the shown tab. Every call first narrows it to 5795/5895 and hides the
// discount frame, then widens: tab 0 only for suppliers using multiple discounts, tab 1 always.
// Finally focus goes to the grid's first column or to box 1.
void FrmMvVentasTotales::SSTab1_Click(int /*PreviousTab*/) {
    const std::vector<std::function<void()>> pasos = {
        [&] { mUsaMultiplesDescuentos = vbrt::equalsText(vbrt::trim(ModGlobal::Cfg("UsaMultiplesDescuentosCompras")), "SI"); },
        [&] {
            FrameTot.setWidth(5795);
            anchoCliente(5895);
            // The cascaded discounts lie beyond the narrowed frame: not a strip of them.
            Frame1.setVisible(false);
            Label1.setVisible(false);
        },
        [&] {
            if (SSTab1.Tab() != 0) return;
            setCaption("Totales");
            if (pEsProveedores && mUsaMultiplesDescuentos) {
                anchoCliente(9495);
                FrameTot.setWidth(9255);
                Frame1.setVisible(true);
                Label1.setVisible(true);
            }
        },
        [&] {
            if (SSTab1.Tab() != 1) return;
            anchoCliente(9495);
            setCaption("Totales - Carga de Medios de Pago");
            // With a rate above 1, the amount to collect is pTotal times the rate: 100 at a rate
            // of 350 gives 35000.
            if (pCotizacion > Currency::fromWhole(1)) pTotalCobrarComanda = pTotal * pCotizacion;
        },
        [&] { Zentrax2::gUtil().PreparaFormulario(*this, 0); },
        [&] {
            if (SSTab1.Tab() == 1) {
                MSFlexGrid2.SetFocus();
                MSFlexGrid2.setCol(0);
            } else {
                txtFields(1).SetFocus();
            }
        },
    };
    // Every error is answered Ignore, so a failing step such as a refused SetFocus does not stop
    // the steps after it.
    vbrt::runSteps(pasos, vbrt::ErrorPolicy([](const vbrt::Error&) { return vbrt::Answer::Ignore; }));
}
