#pragma once
// The blocks the linked-document pages share, as the base of their writers:
// the applications blocks and the reception reports (for "OC"); the blocks
// every page has come from EscritorPagina (escritor_pagina.h).
// Each block runs as steps of the frame; a section whose statement finds no
// row is left out, heading included.
#include <string>
#include <string_view>

#include "viewers/escritor_pagina.h"
#include "viewers/paginas_vinculadas.h"

namespace viewers {

class EscritorVinculado : public EscritorPagina {
public:
    EscritorVinculado(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit)
        : EscritorPagina(marco, d), d(d), kit(kit) {}

protected:
    // The prologue line (the kit's, with this title) and the company and date block.
    void prologo(const char* titulo);
    // The applied and applying vouchers; with a non-empty account the
    // statements compare it and the links carry "_CUENTA_" and the link's account.
    void aplicaciones(bool variantecuenta, const std::string& cuentaSql);
    // The reception reports, only for "OC".
    void recepcion();

    // The voucher key as received, and its pieces fitted to 4 and 8.
    std::string clave() const { return d.idComprobante(); }
    std::string sucursal4() const;
    std::string numero8() const;

    const Documento& d;
    const clsPelq_HTM& kit;
};

}  // namespace viewers
