// The viewer windows' shared load, size, key and navigation handlers (see ventana_visor.h).
#include "viewers/ventana_visor.h"

#include <algorithm>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/ui/keys.h"
#include "platform/ui/system.h"
#include "startup/ModGlobal.h"
#include "viewers/despacho.h"

namespace viewers {

VentanaVisor::VentanaVisor(const char* nombre, Visor tipo) : Form(nombre), tipo_(tipo) {
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    Resize = [this] { Form_Resize(); };
    KeyDown = [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); };
    wbExplorer.BeforeNavigate2 = [this](const std::string& url, bool& cancel) {
        wbExplorer_BeforeNavigate2(url, cancel);
    };
}

void VentanaVisor::Form_Load() {
    vbrt::runSteps(
        {
            [] {
                // Runs the start-up again on the open connection: settings and an access-log row.
                std::string conexion;
                ModGlobal::InicializaSistema(false, "", conexion, 3);
            },
            [this] { Zentrax2::gUtil().PreparaFormulario(*this); },
        },
        vbrt::ignoreAll());
}

void VentanaVisor::Form_Unload(int& /*Cancel*/) { Hide(); }

void VentanaVisor::wbExplorer_BeforeNavigate2(const std::string& URL, bool& Cancel) {
    // The window's own page goes through; a link of the page opens its viewer.
    DespachaEnlace(tipo_, URL, carpeta_, Cancel);
}

void VentanaVisor::AnchoParaLaPagina() {
    if (Visible()) return;  // the operator's size stays
    // Never wider than the screen's work area: there the page scrolls across.
    const int pagina = wbExplorer.PageWidth(std::max(0, Width() - kMargenAncho)) + kMargenAncho;
    const int ancho = std::min(ui::WorkAreaWidth(), std::max(Width(), pagina));
    if (ancho != Width()) setWidth(ancho);
}

void VentanaVisor::Form_Resize() {
    if (WindowState() == 1) return;
    vbrt::runSteps(
        {
            [this] { wbExplorer.setLeft(0); },
            [this] { wbExplorer.setHeight(std::max(0, Height() - kMargenAlto)); },
            [this] { wbExplorer.setWidth(std::max(0, Width() - kMargenAncho)); },
        },
        vbrt::ignoreAll());
}

void VentanaVisor::Form_KeyDown(int& KeyCode, int /*Shift*/) {
    // Ctrl+Break closes the window; Escape is left to the page.
    if (KeyCode == ui::vk::Cancel) ui::Unload(*this);
}

}  // namespace viewers
