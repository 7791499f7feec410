#include "runform/frmReparto.h"

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/process.h"
#include "startup/ModGlobal.h"

namespace {
ui::DefaultInstance<frmReparto> gInstancia;
}  // namespace

frmReparto& FrmReparto() { return gInstancia(); }
void LiberaFrmReparto() { gInstancia.release(); }

frmReparto::frmReparto() : Form("frmReparto") {
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    Resize = [this] { Form_Resize(); };
}

void frmReparto::design() {
    setCaption("Rive ro Zudov");
    Move(0, 0, 15360, 10800);
    auto& p = StatusBar1.Panels();
    p.Add(-1, "MENSAJE", "").setWidth(4200);
    p.Add(-1, "SERVER", "").setWidth(2400);
    p.Add(-1, "USUARIO", "").setWidth(2000);
    p.Add(-1, "BASEDEDATOS", "").setWidth(2400);
    p.Add(-1, "CAJA", "").setWidth(2400);
    p.Add(-1, "VERSION", "").setWidth(1400);
}

void frmReparto::Form_Load() {
    // The start-up goes on past any failure: the window opens with what it has.
    vbrt::runSteps(
        {
            [] {
                std::string conexion;
                ModGlobal::InicializaSistema(false, "", conexion, 3);
            },
            [] {
                if (!ModGlobal::gParametroAdicional.empty()) ModGlobal::gUNegocio = ModGlobal::gParametroAdicional;
            },
            [this] {
                ModGlobal::ActualizaBarraEstado(StatusBar1, "");
            },
            [this] { Zentrax2::gUtil().PreparaFormulario(*this); },
            [this] {
                ModGlobal::DecoraForm(*this);
            },
        },
        vbrt::ignoreAll());
}

void frmReparto::Form_Unload(int&) {
    vbrt::runSteps({[] { ModGlobal::FinalizaSistema(); }}, vbrt::ignoreAll());
    if (TerminaAlCerrar) vbrt::endProgram(0);
}

void frmReparto::Form_Resize() {
    const int alto = 360;
    if (ScaleHeight() > alto) StatusBar1.Move(0, ScaleHeight() - alto, ScaleWidth(), alto);
}
