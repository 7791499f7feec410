// The linked-document viewer windows (see visores_vinculados.h).
#include "viewers/visores_vinculados.h"

#include <memory>
#include <utility>

#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "viewers/kit_paginas.h"
#include "viewers/marco_pagina.h"

namespace viewers {

VisorVinculado::VisorVinculado(const Disenio& d) : VentanaVisor(d.nombre, d.tipo), disenio_(d) {}

// The window is the browser's design size plus the outer margins: a design width of 8895 gives a
// window 9025 wide, and a height of 6750 gives one 7160 high. The browser starts at the top left
// at its design size.
void VisorVinculado::design() {
    setCaption(disenio_.caption);
    setKeyPreview(true);
    setWidth(disenio_.ancho + kMargenAncho);
    setHeight(disenio_.alto + kMargenAlto);
    wbExplorer.Move(0, 0, disenio_.ancho, disenio_.alto);
}

// Clears the closed mark before the common load, so a window loaded again is no longer marked
// closed.
void VisorVinculado::Form_Load() {
    cerrada_ = false;
    VentanaVisor::Form_Load();
}

void VisorVinculado::muestra(const Documento& d) {
    // The request is kept before any step runs, whatever the later steps manage.
    pedido_ = d;
    // Each step goes on after a failure: the window shows what it could write.
    vbrt::runSteps(
        {
            [this] {
                if (!Loaded()) ui::Load(*this);
            },
            [this] {
                // Both paths are cleared first, so if CarpetaPaginas fails, no folder or page of
                // the previous request is left behind.
                carpeta_.clear();
                ruta_.clear();
                carpeta_ = CarpetaPaginas();
            },
            [this] {
                // Without a folder there is no page: nothing is written elsewhere.
                if (vbrt::trim(carpeta_).empty()) vbrt::raise(vbrt::err::PathNotFound);
                // When the raise ends this step, ruta_ stays empty, and the page and display steps
                // below do nothing.
                ruta_ = carpeta_ + disenio_.archivo;
            },
            [&] {
                // The caption is prefijo, the type and a space, then sucursal, numero and letra
                // with no gaps: "Detalle de " with RC, 0001, 00000045 and A gives "Detalle de RC
                // 000100000045A".
                setCaption(std::string(disenio_.prefijo) + d.tc + " " + d.sucursal + d.numero + d.letra);
            },
            [this] { kit_.writeStyleCSS(carpeta_); },
            [&] {
                if (ruta_.empty()) return;
                // A page not written whole is not there: nothing is shown.
                const std::string ruta = std::exchange(ruta_, std::string());
                // ruta_ stays empty while the page is written and gets the path back only if
                // escrito reports the page whole. A failure inside Generar therefore leaves it
                // empty, so the next step shows nothing and RutaPagina reports no page.
                MarcoPagina marco(ruta);
                Generar(marco, d);
                if (marco.escrito()) ruta_ = ruta;
            },
            [this] {
                if (!ruta_.empty()) MostrarHTML(ruta_);
            },
        },
        vbrt::ignoreAll());
}

void VisorVinculado::MostrarHTML(const std::string& ruta) {
    // Each setting is its own step. AnchoParaLaPagina comes last, after navigating, and only acts
    // while the window is still hidden.
    vbrt::runSteps({[this] { wbExplorer.FullScreen = true; },
                    [&] { wbExplorer.Navigate(ui::WebBrowser::FileAddress(ruta)); },
                    [this] { wbExplorer.TheaterMode = false; }, [this] { AnchoParaLaPagina(); }},
                   vbrt::ignoreAll());
}

void VisorVinculado::Form_Unload(int& /*Cancel*/) {
    // Hides the window and marks it closed; Cancel is left untouched.
    vbrt::runSteps({[this] { Hide(); }, [this] { cerrada_ = true; }}, vbrt::ignoreAll());
}

// ---- the four forms

FrmPelquinTCSTOCK::FrmPelquinTCSTOCK()
    : VisorVinculado({"FrmPelquinTCSTOCK", Visor::Stock, "Detalle del Comprobante", "Detalle del Comprobante ",
                      "FrmPelquinTCSTOCK.htm", 8895, 6750}) {}

void FrmPelquinTCSTOCK::Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                                const std::string& iLetra, bool EsVenta) {
    // cuenta stays empty, because this viewer takes no account.
    Documento d;
    d.tc = iTC, d.sucursal = iSucursal, d.numero = iNumero, d.letra = iLetra, d.esVenta = EsVenta;
    muestra(d);
}

void FrmPelquinTCSTOCK::Generar(MarcoPagina& marco, const Documento& d) { EscribePaginaStock(marco, d, kit()); }

FrmPelquinCBTEDetalle::FrmPelquinCBTEDetalle()
    : VisorVinculado({"FrmPelquinCBTEDetalle", Visor::CbteCuentas, "Detalle del Comprobante",
                      "Detalle del Comprobante ", "FrmPelquinCBTEDetalle.htm", 8895, 6750}) {}

void FrmPelquinCBTEDetalle::Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                                    const std::string& iLetra, bool EsVenta, const std::string& Cuenta) {
    Documento d;
    d.tc = iTC, d.sucursal = iSucursal, d.numero = iNumero, d.letra = iLetra, d.esVenta = EsVenta;
    d.cuenta = Cuenta;
    muestra(d);
}

void FrmPelquinCBTEDetalle::Generar(MarcoPagina& marco, const Documento& d) {
    EscribePaginaCbteCuentas(marco, d, kit());
}

FrmPelquinRECIBODetalle::FrmPelquinRECIBODetalle()
    : VisorVinculado({"FrmPelquinRECIBODetalle", Visor::Recibo, "Detalle del Recibo", "Detalle de ",
                      "FrmPelquinRECIBODetalle.htm", 8790, 6660}) {}

void FrmPelquinRECIBODetalle::Mostrar(const std::string& iTC, const std::string& iSucursal,
                                      const std::string& iNumero, const std::string& iLetra, bool EsVenta) {
    Documento d;
    d.tc = iTC, d.sucursal = iSucursal, d.numero = iNumero, d.letra = iLetra, d.esVenta = EsVenta;
    muestra(d);
}

void FrmPelquinRECIBODetalle::Generar(MarcoPagina& marco, const Documento& d) {
    EscribePaginaRecibo(marco, d, kit());
}

FrmPelquinCBTECTABLE::FrmPelquinCBTECTABLE()
    : VisorVinculado({"FrmPelquinCBTECTABLE", Visor::Asiento, "Detalle del Comprobante Contable",
                      "Detalle del Comprobante Contable ", "FrmPelquinCBTECTABLE.htm", 8895, 6750}) {}

void FrmPelquinCBTECTABLE::Mostrar(const std::string& iTC, const std::string& iSucursal, const std::string& iNumero,
                                   const std::string& iLetra, const std::string& iCuenta) {
    Documento d;
    // esVenta is fixed at true; the entry page does not read it.
    d.tc = iTC, d.sucursal = iSucursal, d.numero = iNumero, d.letra = iLetra, d.esVenta = true;
    d.cuenta = iCuenta;
    muestra(d);
}

void FrmPelquinCBTECTABLE::Generar(MarcoPagina& marco, const Documento& d) {
    EscribePaginaAsiento(marco, d, kit());
}

namespace {
// One slot holds the entry window for the three functions below.
std::unique_ptr<FrmPelquinCBTECTABLE>& asiento() {
    static std::unique_ptr<FrmPelquinCBTECTABLE> form;
    return form;
}
}  // namespace

// A window is dropped only when it is marked closed and no longer loaded. One that is hidden but
// still loaded is reused.
FrmPelquinCBTECTABLE& FrmPelquinCBTECTABLEForm() {
    auto& f = asiento();
    // A closed window is let go: the next request gets a fresh one.
    if (f && f->Cerrada() && !f->Loaded()) f.reset();
    return ui::heldForm(f);
}

FrmPelquinCBTECTABLE* FrmPelquinCBTECTABLEAbierta() {
    auto& f = asiento();
    // Never creates a window: it returns null when the slot is empty or the window is marked
    // closed.
    return f && !f->Cerrada() ? f.get() : nullptr;
}

// Destroys the held window whatever its state, so the next FrmPelquinCBTECTABLEForm call starts
// from an empty slot.
void LiberaFrmPelquinCBTECTABLE() { asiento().reset(); }

}  // namespace viewers
