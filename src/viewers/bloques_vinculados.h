#pragma once
// The blocks the linked-document pages share, as the base of their writers:
// company and date, voucher title, the applications blocks, the reception
// reports, the action history, the business-unit footer and the page end.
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
        : EscritorPagina(marco), d(d), kit(kit) {}

protected:
    // The prologue line and the company and date block.
    void prologo(const char* titulo);
    // The voucher title: types of V_TA_CPTE (true) or TA_COMPROBANTES; without
    // a row the table is closed unless quedaAbierta.
    void titulo(bool catalogoVentas, bool quedaAbierta);
    // The applied and applying vouchers; with a non-empty account the
    // statements compare it and the links carry "_CUENTA_" and the link's account.
    void aplicaciones(bool variantecuenta, const std::string& cuentaSql);
    // The reception reports, only for "OC".
    void recepcion();
    // The action history: its statement, already built.
    void historial(const std::string& sql);
    // The plain or complement statement of the history.
    std::string sqlHistorial(std::string_view columnas, bool complemento, bool conNolock) const;
    void unidadNegocio();
    // The closing line (none when empty), the entry link (when asked) and "</body></html>".
    void finDePagina(std::string_view cierre, bool enlaceAsiento, bool conCabCuenta);

    // The voucher key as received, and its pieces fitted to 4 and 8.
    std::string clave() const { return d.idComprobante(); }
    std::string sucursal4() const;
    std::string numero8() const;

    const Documento& d;
    const clsPelq_HTM& kit;
};

}  // namespace viewers
