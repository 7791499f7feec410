#include "viewers/FrmConsCpteVtasDetalle.h"

#include <memory>

FrmConsCpteVtasDetalle::FrmConsCpteVtasDetalle() : Form("FrmConsCpteVtasDetalle") {}

void FrmConsCpteVtasDetalle::design() {
    setCaption("Detalle del Comprobante");
    setWidth(11400);
    setHeight(8400);
    wbExplorer.Move(0, 0, 11280, 7980);
}

void FrmConsCpteVtasDetalle::Mostrar(const std::string& iTC, const std::string& iSucursal,
                                     const std::string& iNumero, const std::string& iLetra, bool EsVenta) {
    (void)EsVenta;
    setCaption("Detalle del Comprobante " + iTC + " " + iSucursal + iNumero + iLetra);
    wbExplorer.Navigate("about:blank");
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
