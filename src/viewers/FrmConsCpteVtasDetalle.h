#pragma once
// FrmConsCpteVtasDetalle: the voucher detail viewer, one modeless window that
// every request refills with the page of one sales or purchase voucher.
//
// Mostrar writes the style sheet and the page into the viewers' work folder
// and lets the browser open the page; it never shows the window (the caller
// does, modeless). The browser lets the window's own page through; a link of
// the page opens the linked-document viewer that serves it (despacho.h).
// Closing the window (or Ctrl+Break) unloads it; the next request loads it
// again as a new window.
#include <string>

#include "platform/ui/browser.h"
#include "platform/ui/form.h"
#include "viewers/clsConsCptesVtas.h"

class FrmConsCpteVtasDetalle : public ui::Form {
public:
    FrmConsCpteVtasDetalle();

    ui::WebBrowser wbExplorer{this, "wbExplorer"};

    // Captions the window after the voucher and shows its page; it does not
    // show the form itself and reports nothing to the caller.
    void Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                 const std::string& iLetra, bool EsVenta);

    // The work folder and the page file of the last request.
    const std::string& Carpeta() const { return carpeta_; }
    const std::string& RutaPagina() const { return ruta_; }

    // The page file name, the same for every voucher.
    static constexpr const char* kArchivoPagina = "FrmConsCpteVtasDetalle.htm";

protected:
    void design() override;

private:
    // event handlers
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_Resize();
    void Form_Unload(int& Cancel);
    void wbExplorer_BeforeNavigate2(const std::string& URL, bool& Cancel);

    // the page
    void Generar(const std::string& ruta, const std::string& iTC, const std::string& iSucursal,
                 const std::string& iNumero, const std::string& iLetra, bool EsVenta);
    void MostrarHTML(const std::string& ruta);

    std::string carpeta_;
    std::string ruta_;
    viewers::clsConsCptesVtas kit_;
};

// The shared instance of the viewer.
FrmConsCpteVtasDetalle& FrmConsCpteVtasDetalleForm();
void LiberaFrmConsCpteVtasDetalle();
