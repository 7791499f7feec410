#pragma once
// FrmConsCpteVtasDetalle: the voucher detail viewer, one window that every
// request refills with the page of one sales or purchase voucher.
#include <string>

#include "platform/ui/browser.h"
#include "platform/ui/form.h"

class FrmConsCpteVtasDetalle : public ui::Form {
public:
    FrmConsCpteVtasDetalle();

    ui::WebBrowser wbExplorer{this, "wbExplorer"};

    // Captions the window after the voucher and shows its page; it does not
    // show the form itself and reports nothing to the caller.
    void Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                 const std::string& iLetra, bool EsVenta);

protected:
    void design() override;
};

// The shared instance of the viewer.
FrmConsCpteVtasDetalle& FrmConsCpteVtasDetalleForm();
void LiberaFrmConsCpteVtasDetalle();
