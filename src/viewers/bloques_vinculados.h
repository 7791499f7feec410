#pragma once
// The blocks the linked-document pages share, as the base of their writers:
// company and date, voucher title, the applications blocks, the reception
// reports, the action history, the business-unit footer and the page end.
// Each block runs as steps of the frame; a section whose statement finds no
// row is left out, heading included.
#include <string>
#include <string_view>

#include "platform/db/recordset.h"
#include "viewers/marco_pagina.h"
#include "viewers/paginas_vinculadas.h"

namespace viewers {

class EscritorVinculado {
public:
    EscritorVinculado(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit) : m(marco), d(d), kit(kit) {}

protected:
    // The prologue line and the company and date block.
    void prologo(const char* titulo);
    // The voucher title: types of V_TA_CPTE (true) or TA_COMPROBANTES; without
    // a row the table is closed unless quedaAbierta.
    void titulo(bool catalogoVentas, bool quedaAbierta);
    // Runs the header statement; true when it found the document.
    bool leeCabecera(const std::string& sql);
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

    vbrt::Variant campo(std::string_view nombre) const;
    std::string h(std::string_view nombre) const;
    ado::RecordsetPtr consulta(const std::string& sql);
    // Writes the heading, one "<TR VALIGN=TOP>" ... "</TR>" line per row and "</TABLE>".
    template <class Fila>
    void tabla(const ado::RecordsetPtr& rs, const std::string& encabezado, Fila fila);
    // The voucher key as received, and its pieces fitted to 4 and 8.
    std::string clave() const { return d.idComprobante(); }
    std::string sucursal4() const;
    std::string numero8() const;
    std::string complemento() const;

    MarcoPagina& m;
    const Documento& d;
    const clsPelq_HTM& kit;
    ado::RecordsetPtr cab;
};

template <class Fila>
void EscritorVinculado::tabla(const ado::RecordsetPtr& rs, const std::string& encabezado, Fila fila) {
    if (!rs) return;
    bool hay = false;
    m.paso([&] { hay = !rs->Eof(); });
    if (!hay || m.abandonado()) return;
    m.linea(encabezado);
    bool fin = false;
    while (!fin && !m.abandonado()) {
        std::string l;
        if (m.paso([&] {
                l = "<TR VALIGN=TOP>";
                l += fila(*rs);
                l += "</TR>";
            }))
            m.linea(l);
        if (!m.paso([&] {
                rs->MoveNext();
                fin = rs->Eof();
            }))
            fin = true;
    }
    m.linea("</TABLE>");
}

// Fragments of the linked pages.
inline constexpr std::string_view kSeccion = "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>";
inline constexpr std::string_view kTablaDetalle =
    "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>";
inline constexpr std::string_view kDerecha = "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>";
inline std::string Fuente(std::string_view titulo) {
    return "<FONT SIZE=1 FACE=' Times New Roman '><B>" + std::string(titulo) + "</B>";
}

}  // namespace viewers
