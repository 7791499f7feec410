// The voucher detail viewer window: its load, Mostrar, keys, size and navigation handler.
#include "viewers/FrmConsCpteVtasDetalle.h"

#include <algorithm>
#include <memory>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "platform/ui/keys.h"
#include "startup/ModGlobal.h"
#include "viewers/despacho.h"
#include "viewers/kit_paginas.h"
#include "viewers/marco_pagina.h"
#include "viewers/pagina_comprobante.h"

FrmConsCpteVtasDetalle::FrmConsCpteVtasDetalle() : Form("FrmConsCpteVtasDetalle") {
    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    Resize = [this] { Form_Resize(); };
    KeyDown = [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); };
    wbExplorer.BeforeNavigate2 = [this](const std::string& url, bool& cancel) {
        wbExplorer_BeforeNavigate2(url, cancel);
    };
}

void FrmConsCpteVtasDetalle::design() {
    setCaption("Detalle del Comprobante");
    setKeyPreview(true);
    setWidth(11400);
    setHeight(8400);
    wbExplorer.Move(0, 0, 11280, 7980);
}

void FrmConsCpteVtasDetalle::Form_Load() {
    vbrt::runSteps(
        {
            [] {
                std::string conexion;
                ModGlobal::InicializaSistema(false, "", conexion, 3);
            },
            [this] { Zentrax2::gUtil().PreparaFormulario(*this); },
        },
        vbrt::ignoreAll());
}

void FrmConsCpteVtasDetalle::Mostrar(const std::string& iTC, const std::string& iSucursal,
                                     const std::string& iNumero, const std::string& iLetra, bool EsVenta) {
    // Each step goes on after a failure: the window shows what it could write.
    vbrt::runSteps(
        {
            [this] {
                if (!Loaded()) ui::Load(*this);
            },
            [this] {
                carpeta_.clear();
                ruta_.clear();
                carpeta_ = viewers::CarpetaPaginas();
            },
            [this] { carpeta_ = Zentrax2::gUtil().NormalizaCarpeta(carpeta_); },
            [this] {
                // Without a folder there is no page: nothing is written elsewhere.
                if (vbrt::trim(carpeta_).empty()) vbrt::raise(vbrt::err::PathNotFound);
                ruta_ = carpeta_ + kArchivoPagina;
            },
            [&] { setCaption("Detalle del Comprobante " + iTC + " " + iSucursal + iNumero + iLetra); },
            [this] { kit_.writeStyleCSS(carpeta_); },
            [&] {
                if (!ruta_.empty()) Generar(ruta_, iTC, iSucursal, iNumero, iLetra, EsVenta);
            },
            [this] {
                if (!ruta_.empty()) MostrarHTML(ruta_);
            },
        },
        vbrt::ignoreAll());
}

void FrmConsCpteVtasDetalle::Generar(const std::string& ruta, const std::string& iTC, const std::string& iSucursal,
                                     const std::string& iNumero, const std::string& iLetra, bool EsVenta) {
    viewers::MarcoPagina marco(ruta);
    viewers::EscribePaginaComprobante(marco, {iTC, iSucursal, iNumero, iLetra, EsVenta}, kit_);
}

void FrmConsCpteVtasDetalle::MostrarHTML(const std::string& ruta) {
    wbExplorer.FullScreen = true;
    wbExplorer.Navigate("file://" + ruta);
    wbExplorer.TheaterMode = false;
}

void FrmConsCpteVtasDetalle::wbExplorer_BeforeNavigate2(const std::string& URL, bool& Cancel) {
    // The window's own page goes through; a link of the page opens its viewer.
    viewers::DespachaEnlace(viewers::Visor::Detalle, URL, carpeta_, Cancel);
}

void FrmConsCpteVtasDetalle::Form_Resize() {
    if (WindowState() == 1) return;
    vbrt::runSteps(
        {
            [this] { wbExplorer.setLeft(0); },
            [this] { wbExplorer.setHeight(std::max(0, Height() - 410)); },
            [this] { wbExplorer.setWidth(std::max(0, Width() - 130)); },
        },
        vbrt::ignoreAll());
}

void FrmConsCpteVtasDetalle::Form_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == ui::vk::Cancel) ui::Unload(*this);
}

void FrmConsCpteVtasDetalle::Form_Unload(int& /*Cancel*/) {
    // The window goes with its widgets; the shared object stays, so the next
    // request loads it again as a new window.
    Hide();
}

namespace {
std::unique_ptr<FrmConsCpteVtasDetalle>& instance() {
    static std::unique_ptr<FrmConsCpteVtasDetalle> form;
    return form;
}
}  // namespace

FrmConsCpteVtasDetalle& FrmConsCpteVtasDetalleForm() {
    auto& form = instance();
    if (!form) form = std::make_unique<FrmConsCpteVtasDetalle>();
    return *form;
}

void LiberaFrmConsCpteVtasDetalle() { instance().reset(); }
