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

#include "viewers/clsConsCptesVtas.h"
#include "viewers/ventana_visor.h"

class FrmConsCpteVtasDetalle : public viewers::VentanaVisor {
public:
    FrmConsCpteVtasDetalle();

    // Captions the window after the voucher and shows its page; it does not
    // show the form itself and reports nothing to the caller.
    void Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                 const std::string& iLetra, bool EsVenta);

    // The page file name, the same for every voucher.
    static constexpr const char* kArchivoPagina = "FrmConsCpteVtasDetalle.htm";

protected:
    void design() override;

private:
    // the page; false when its file was not written whole
    bool Generar(const std::string& ruta, const std::string& iTC, const std::string& iSucursal,
                 const std::string& iNumero, const std::string& iLetra, bool EsVenta);
    void MostrarHTML(const std::string& ruta);

    viewers::clsConsCptesVtas kit_;
};

// The shared instance of the viewer.
FrmConsCpteVtasDetalle& FrmConsCpteVtasDetalleForm();
void LiberaFrmConsCpteVtasDetalle();
