// frmReparto: the form as a whole - start-up, the two resets, the header
// switch, the form's own recordset, unload, resize and the form-level keys.
// Load, unload, resize and the form reset go on past a failing step.
//
// The window's own close (its button, Alt+F4) follows the button bar: while
// CERRAR is on it closes as CERRAR does; while it is off a run is being
// assembled or changed, and the close asks first (No keeps the window). A
// close asked while a save runs neither stops the save nor is lost: nothing is
// shown then (a box would hold the save, which lets window events run, until
// it was answered); once the save has ended the close is taken as if asked
// then, with its question when the run was left unsaved. A save of a new run
// that wrote no run (refused, or every voucher taken by another dispatcher)
// left the run unsaved, whatever the form shows after it: the question comes,
// after the save's own box.
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

bool esUno(const std::string& campo, std::initializer_list<const char*> lista) {
    for (const char* c : lista)
        if (ui::equalsNoCase(campo, c)) return true;
    return false;
}

bool esSI(const std::string& clave) { return ui::equalsNoCase(ModGlobal::Cfg(clave), "SI"); }

}  // namespace

void frmReparto::Form_Load() {
    auto& util = Zentrax2::gUtil();
    vbrt::runSteps(
        {
            [] {
                std::string conexion;
                ModGlobal::InicializaSistema(false, "", conexion, 3);
            },
            [] { gConsulta().gConnString = gDB().gConnString; },
            [] {
                if (!ModGlobal::gParametroAdicional.empty()) ModGlobal::gUNegocio = ModGlobal::gParametroAdicional;
            },
            [this] { ModGlobal::ActualizaBarraEstado(sbStatusBar, ""); },
            [this, &util] { util.PreparaFormulario(*this, 0); },
            [this] { ModGlobal::DecoraForm(*this); },
            [&util] { util.EstadoEspera(0); },
            [this] { mTablaActiva = "MV_VIAJES"; },
            [this] { LargosDeCabecera(); },
            [this] { mTransporteCombustibles = esSI("TransporteCombustibles"); },
            [this] { FrmHelp.setVisible(mTransporteCombustibles); },
            [this] { Inicializa(); },
            [this] { InicializaDetalle(); },
            [this] { CargarVendedores(); },
            [this] { AsignarNumeroComprobante(); },
            [this] { CargarTiposReparto(); },
            [this] { CargarZonasPendientes(); },
            [this] {
                mAlta = true;
                mModif = false;
                mBaja = false;
            },
            [this] { SSTab1.setTab(0); },
            [this] { Campo("Chofer_desde").SetFocus(); },
        },
        vbrt::ignoreAll());
}

namespace {
constexpr int kCierreDeLaVentana = 0;
}  // namespace

void frmReparto::Form_QueryUnload(int& cancel, int UnloadMode) {
    if (UnloadMode != kCierreDeLaVentana) return;
    if (mGrabando) {
        mCierrePedido = true;
        cancel = 1;
        return;
    }
    if (UtilVel1.BotonHabilitado(8)) return;
    if (!confirmaCierreSinGrabar()) cancel = 1;
}

bool frmReparto::confirmaCierreSinGrabar() {
    return ui::MsgBox("El viaje en curso no fue grabado y se perderá.\r\nConfirma el cierre?",
                      ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2, "Atención!") == ui::vbYes;
}

void frmReparto::cierraTrasGrabar(bool viajeSinGrabar) {
    if (!mCierrePedido) return;
    mCierrePedido = false;
    // As the window's close would have gone had no save been running; closed,
    // it ends the program as CERRAR does.
    int cancel = 0;
    if (viajeSinGrabar)
        cancel = confirmaCierreSinGrabar() ? 0 : 1;
    else
        Form_QueryUnload(cancel, kCierreDeLaVentana);
    if (!cancel) Form_Unload(cancel);
}

void frmReparto::Form_Unload(int&) {
    vbrt::runSteps(
        {
            [this] { ModGlobal::GrabaDfg("TOLM_TC", FComprobantes(false), "", false, "DATOS", true); },
            [this] { mRs.reset(); },
            [] { ModGlobal::FinalizaSistema(); },
        },
        vbrt::ignoreAll());
    if (FinPrograma) FinPrograma(0);
}

void frmReparto::Form_Resize() {
    // The vertical stack keeps its design: the header blocks stay where they
    // are; the tab control and its lists take the client area's new width and
    // the height left above the totals frame, which follows the bottom edge
    // with the status bar. At the design size this gives the design.
    // Each step on its own: a size that comes out negative fails that step only.
    auto positivo = [](int v) {
        if (v < 0) vbrt::raise(380);
        return v;
    };
    constexpr int margenTab = kClienteAncho - 12525;  // right of the tab control
    constexpr int bajoTotales = kClienteAlto - 6345;  // from the totals frame's top to the bottom
    vbrt::runSteps(
        {
            [this, positivo] { SSTab1.setWidth(positivo(ScaleWidth() - margenTab)); },
            [this, positivo] { ListView1.setWidth(positivo(SSTab1.Width() - 100)); },
            [this, positivo] { ListView2.setWidth(positivo(SSTab1.Width() - 100)); },
            [this, positivo] { PicMsg.setWidth(positivo(ScaleWidth() - 2 * PicMsg.Left())); },
            [this, positivo] { Frame3.setTop(positivo(ScaleHeight() - bajoTotales)); },
            // One design pixel between the tab control and the totals, as designed.
            [this, positivo] { SSTab1.setHeight(positivo(Frame3.Top() - 15 - SSTab1.Top())); },
            [this, positivo] { ListView1.setHeight(positivo(SSTab1.Height() - (3060 - 2100))); },
            [this, positivo] { ListView2.setHeight(positivo(SSTab1.Height() - (3060 - 2580))); },
            [this] { sbStatusBar.Move(0, ScaleHeight() - sbStatusBar.Height(), ScaleWidth()); },
        },
        vbrt::ignoreAll());
}

void frmReparto::Form_KeyDown(int& KeyCode, int Shift) {
    UtilVel1.ProcesaTecla(KeyCode);
    if (Shift == ui::ShiftMask && KeyCode == ui::vk::Return) {
        // Shift+Enter walks tabs 0, 1, 2 and back to 0. It is the only road to
        // the delivered vouchers and the settings, which the reset hides, so the
        // requested tab is shown.
        const int siguiente = SSTab1.Tab() == 0 ? 1 : SSTab1.Tab() == 1 ? 2 : 0;
        SSTab1.setTabVisible(siguiente, true);
        SSTab1.setTabEnabled(siguiente, true);
        SSTab1.setTab(siguiente);
        // The key is the form's alone: no field, list or grid takes it as its
        // Enter (the run number's would start a new run and reload the list).
        KeyCode = 0;
    }
}

void frmReparto::Form_KeyPress(int& KeyAscii) {
    // No control beeps or breaks a line on Enter.
    if (KeyAscii == 13) KeyAscii = 0;
}

void frmReparto::Inicializa() {
    vbrt::runSteps(
        {
            [this] {
                mAlta = true;
                mBaja = false;
                mModif = false;
            },
            [this] {
                mTablaActiva = "V_MV_CPTE";
                AbrirRecordset(mTablaActiva);
            },
            [this] { DetalleOn(false); },
            [this] { UtilVel1.setBotonHabilitado6(false); },
            [this] { Encolumnar(ListView1); },
            [this] { Encolumnar(ListView2); },
            [this] {
                for (ui::Label* l : {&LblCpteSeleccionados, &LblKilosSeleccionados, &LblBultosSeleccionados,
                                     &LblM3Seleccionados, &lbltotalimporte})
                    l->setCaption("");
            },
            [this] { mCifras.clear(); },
            [this] {
                SSTab1.setTabEnabled(0, true);
                for (int t : {1, 3, 2, 4}) SSTab1.setTabEnabled(t, false);
                SSTab1.setTabVisible(0, true);
                for (int t : {1, 3, 2, 4}) SSTab1.setTabVisible(t, false);
                SSTab1.setTab(0);
            },
            // Back to a new run: the first tab's caption follows the mode.
            [this] { SSTab1.setTabCaption(0, "Comprobantes Pendientes"); },
            [this] { CmdCargarCptes.setEnabled(true); },
            [this] {
                for (ui::Label* l : {&lblCapKG, &lblCapM3, &lblDifKg, &lblDifM3}) l->setCaption("0.00");
                lblDifKg.setBackColor(0);
                lblDifM3.setBackColor(0);
            },
            [this] {
                CmTodos.setCaption("Marcar");
                CmdBorrar.setCaption("Desmarcar");
            },
            [this] { cmdFinalizar.setVisible(mTransporteCombustibles); },
            [this] { botonesDeViajeNuevo(); },
            [this] { FrmEnc.setEnabled(false); },
            [this] { mEdicionBloqueada = false; },
            [this] { LblAnulado.setCaption(""); },
        },
        vbrt::ignoreAll());
}

void frmReparto::botonesDeViajeNuevo() {
    for (ui::CommandButton* b : {&CmTodos, &CmdBorrar, &cmdFinalizar, &CmdBuscar, &CmdMover, &CmdPendiente})
        b->setEnabled(true);
    CmdMover.setVisible(true);
    CmdPendiente.setVisible(true);
}

void frmReparto::InicializaDetalle() {
    // The run number (index 0) keeps its text until the next proposal.
    for (int i : txtFields.indexes()) {
        if (i < 1) continue;
        auto& t = txtFields(i);
        if (!esUno(t.DataField(), {"SUCURSAL", "LETRA", "Fecha_Desde", "Fecha_hasta", "Chofer_Desde"})) t.setText("");
    }
    Campo("NOMBRE_CHOFER").setText("");
    LblDescVehiculo.setCaption("...");
    SSTab1.setTab(0);
    ListView1.ListItems().Clear();
    Campo("Unegocio").setText(esSI("RazonSocialPorUneg") ? std::string() : ModGlobal::gUNegocio);
}

void frmReparto::DetalleOn(bool Off) {
    // Despite its name, Off = true switches the header on.
    for (int i : txtFields.indexes()) {
        if (i < 1) continue;
        auto& t = txtFields(i);
        t.setEnabled(esUno(t.DataField(), {"Chofer_Desde", "Fecha_desde", "Fecha_hasta", "Zona_desde"}) || Off);
    }
    if (Off) {
        UtilVel1.setBotonHabilitado8(false);
        UtilVel1.setBotonHabilitado7(false);
        UtilVel1.setBotonHabilitado1(true);
        UtilVel1.setBotonHabilitado3(true);
        UtilVel1.setBotonHabilitado2(false);
    } else {
        UtilVel1.setBotonHabilitado8(true);
        // BORRAR annuls the run on show: a number no saved run has offers nothing to annul.
        UtilVel1.setBotonHabilitado7(mModif);
        UtilVel1.setBotonHabilitado3(false);
        UtilVel1.setBotonHabilitado1(false);
        UtilVel1.setBotonHabilitado2(true);
    }
    for (const char* b : {"BTC", "BSUCURSAL", "BNUMERO", "BLETRA"}) Campo(b).setEnabled(true);
}

void frmReparto::AbrirRecordset(const std::string& TablaActiva) {
    auto politica = [](const vbrt::Error& e) {
        return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, "AbrirRecordset"));
    };
    vbrt::runSteps({[this, &TablaActiva] {
                       gDB().AbrirRecordset("SELECT top 1 * FROM " + TablaActiva, mRs, nullptr,
                                            ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
                   }},
                   politica);
}

bool frmReparto::DatosValidos() {
    for (int i : txtFields.indexes()) {
        CampoValida(txtFields(i));
        if (mError) return false;
    }
    return true;
}
