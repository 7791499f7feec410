// The voucher detail viewer window: its design, Mostrar and the page it writes.
#include "viewers/FrmConsCpteVtasDetalle.h"

#include <memory>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "viewers/kit_paginas.h"
#include "viewers/marco_pagina.h"
#include "viewers/pagina_comprobante.h"

// Hands the base class the window's name and the viewer kind Visor::Detalle.
FrmConsCpteVtasDetalle::FrmConsCpteVtasDetalle()
    : VentanaVisor("FrmConsCpteVtasDetalle", viewers::Visor::Detalle) {}

void FrmConsCpteVtasDetalle::design() {
    setCaption("Detalle del Comprobante");
    setKeyPreview(true);
    setWidth(11400);
    setHeight(8400);
    // The browser sits at the top-left corner, 120 by 420 units smaller than the window, which
    // leaves room for its border and caption.
    wbExplorer.Move(0, 0, 11280, 7980);
}

void FrmConsCpteVtasDetalle::Mostrar(const std::string& iTC, const std::string& iSucursal,
                                     const std::string& iNumero, const std::string& iLetra, bool EsVenta) {
    // Each step goes on after a failure: the window shows what it could write.
    vbrt::runSteps(
        {
            [this] {
                // Controls are loaded only when the window is not loaded yet; a window that is
                // already loaded keeps its controls, and the later steps overwrite its caption and
                // page.
                if (!Loaded()) ui::Load(*this);
            },
            [this] {
                // Both are cleared before anything can fail, so a failed step cannot leave the
                // previous request's path behind, and the display step then finds an empty ruta_
                // and shows nothing old.
                carpeta_.clear();
                ruta_.clear();
                carpeta_ = viewers::CarpetaPaginas();
            },
            [this] { carpeta_ = Zentrax2::gUtil().NormalizaCarpeta(carpeta_); },
            [this] {
                // Without a folder there is no page: nothing is written elsewhere.
                if (vbrt::trim(carpeta_).empty()) vbrt::raise(vbrt::err::PathNotFound);
                // Every voucher gets the same file name in the same folder, so each request
                // overwrites the page of the one before.
                ruta_ = carpeta_ + kArchivoPagina;
            },
            [&] { setCaption("Detalle del Comprobante " + iTC + " " + iSucursal + iNumero + iLetra); },
            [this] { kit_.writeStyleCSS(carpeta_); },
            [&] {
                // A page not written whole is not there: nothing is shown.
                if (!ruta_.empty() && !Generar(ruta_, iTC, iSucursal, iNumero, iLetra, EsVenta)) ruta_.clear();
            },
            [this] {
                // ruta_ is empty here when the folder was missing or Generar returned false.
                if (!ruta_.empty()) MostrarHTML(ruta_);
            },
        },
        vbrt::ignoreAll());
}

// The frame is built on the path, the page writer fills it from the voucher's key and the kit, and
// escrito() tells Mostrar whether the file came out whole.
bool FrmConsCpteVtasDetalle::Generar(const std::string& ruta, const std::string& iTC, const std::string& iSucursal,
                                     const std::string& iNumero, const std::string& iLetra, bool EsVenta) {
    viewers::MarcoPagina marco(ruta);
    viewers::EscribePaginaComprobante(marco, {iTC, iSucursal, iNumero, iLetra, EsVenta}, kit_);
    return marco.escrito();
}

void FrmConsCpteVtasDetalle::MostrarHTML(const std::string& ruta) {
    wbExplorer.FullScreen = true;
    // The browser is given the file address built from the path, not the raw path.
    wbExplorer.Navigate(ui::WebBrowser::FileAddress(ruta));
    wbExplorer.TheaterMode = false;
    AnchoParaLaPagina();
}

namespace {
// The single window is held in a function-local static, created on first use, that lasts until
// program end or a call to LiberaFrmConsCpteVtasDetalle.
std::unique_ptr<FrmConsCpteVtasDetalle>& instance() {
    static std::unique_ptr<FrmConsCpteVtasDetalle> form;
    return form;
}
}  // namespace

FrmConsCpteVtasDetalle& FrmConsCpteVtasDetalleForm() {
    auto& form = instance();
    // The holder itself, not the window, goes to ui::heldForm, so the static stays the window's
    // only owner.
    return ui::heldForm(form);
}

// Resetting destroys the window; the next FrmConsCpteVtasDetalleForm call goes through the same
// holder again.
void LiberaFrmConsCpteVtasDetalle() { instance().reset(); }
