#pragma once
// VentanaVisor: what every viewer window shares. One browser fills the client
// area and follows the window's size; a window opens wide enough for its
// page's design width; loading runs the start-up again on the
// open connection; Ctrl+Break closes the window; a link of the page goes to
// the dispatcher (despacho.h) with the window's kind.
#include <string>

#include "platform/ui/browser.h"
#include "platform/ui/form.h"
#include "viewers/enlaces.h"

namespace viewers {

class VentanaVisor : public ui::Form {
public:
    ui::WebBrowser wbExplorer{this, "wbExplorer"};

    // The work folder and the page file of the last request.
    const std::string& Carpeta() const { return carpeta_; }
    const std::string& RutaPagina() const { return ruta_; }

protected:
    VentanaVisor(const char* nombre, Visor tipo);

    // Outer size beyond the client area, as the browser's margins are kept.
    static constexpr int kMargenAncho = 130;
    static constexpr int kMargenAlto = 410;

    // Before the window first shows: widens it, up to the screen's work area,
    // so the browser shows its page's whole width with no horizontal scroll
    // bar; a window wider than the work area is narrowed to it.
    void AnchoParaLaPagina();

    virtual void Form_Load();
    // Hides the window: it goes with its widgets.
    virtual void Form_Unload(int& Cancel);

    Visor tipo_;
    std::string carpeta_;
    std::string ruta_;

private:
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_Resize();
    void wbExplorer_BeforeNavigate2(const std::string& URL, bool& Cancel);
};

}  // namespace viewers
