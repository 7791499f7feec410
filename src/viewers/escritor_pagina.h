#pragma once
// EscritorPagina: what the voucher page's writer and the linked pages'
// writers share. It holds the frame, the document asked for and its header
// row, runs statements and line tables as steps of the frame, and writes the
// blocks the pages have in common (company and date, title, customer lines,
// reception reports, action history, business unit, page end). Beside it:
// the row loop the listings use too, the fragments and cells the sections
// are built from, and the item, task and remark sections of both voucher
// pages.
#include <functional>
#include <string>
#include <string_view>

#include "platform/db/recordset.h"
#include "viewers/marco_pagina.h"
#include "viewers/pagina_comprobante.h"

namespace viewers {

// Writes one line per row of rs, from the current row to the end, then
// "</TABLE>". Each line is built as one step (a failed step leaves its row
// out) and, when antes is given, follows a line of its own; a failed move to
// the next row ends the rows. With conEventos pending events run before each row.
void EscribeFilas(MarcoPagina& m, ado::Recordset& rs, const std::function<std::string(ado::Recordset&)>& fila,
                  std::string_view antes = {}, bool conEventos = false);

class EscritorPagina {
protected:
    EscritorPagina(MarcoPagina& marco, const Comprobante& doc) : m(marco), doc(doc) {}

    // The prologue line and the company and date block.
    void prologoYEmpresa(const std::string& cabeceraHtml);
    // The voucher title: types of V_TA_CPTE (true) or TA_COMPROBANTES; without
    // a row the table is closed unless quedaAbierta.
    void titulo(bool catalogoVentas, bool quedaAbierta);
    // The customer block's lines: name, account, voucher and complement
    // (sales); address, place, postcode and date; and its end: the vehicle
    // rows (sales) or the row's end, then the table's end.
    void clienteNombre();
    void clienteDomicilio();
    void clienteVehiculo();
    // The reception reports' table (the caller decides for which types).
    void tablaRecepcion();
    // The plain or complement statement of the action history.
    std::string sqlHistorial(std::string_view columnas, bool complemento, bool conNolock) const;
    // The action history: its statement, already built.
    void historial(const std::string& sql);
    void unidadNegocio();
    // The closing line (none when empty), the entry link (when asked, with
    // colaEnlace at its end) and "</body></html>".
    void finDePagina(std::string_view cierre, bool enlaceAsiento, std::string_view colaEnlace = {});

    // The header row's value of a column, as it is / escaped.
    vbrt::Variant campo(std::string_view nombre) const;
    std::string h(std::string_view nombre) const;
    // The header row's complement, as text.
    std::string complemento() const;
    // Runs a query as one step; null when it failed and the step was passed over.
    ado::RecordsetPtr consulta(const std::string& sql);
    // Runs the header statement; true when it found the document (the row is then cab).
    bool leeCabecera(const std::string& sql);
    // Builds a line as one step and writes it when the step completed.
    void lineaSi(const std::function<std::string()>& arma);
    // Writes a line table: the heading, one "<TR VALIGN=TOP>" ... "</TR>" line
    // per row and "</TABLE>"; nothing at all when the query found no row.
    template <class Fila>
    void tabla(const ado::RecordsetPtr& rs, const std::string& encabezado, Fila fila);

    MarcoPagina& m;
    const Comprobante& doc;
    ado::RecordsetPtr cab;  // the header row, when found
};

template <class Fila>
void EscritorPagina::tabla(const ado::RecordsetPtr& rs, const std::string& encabezado, Fila fila) {
    if (!rs) return;
    bool hay = false;
    m.paso([&] { hay = !rs->Eof(); });
    if (!hay || m.abandonado()) return;
    m.linea(encabezado);
    EscribeFilas(m, *rs, [&](ado::Recordset& r) {
        std::string l = "<TR VALIGN=TOP>";
        l += fila(r);
        l += "</TR>";
        return l;
    });
}

// A column of a row as text.
std::string TextoCampo(ado::Recordset& r, const char* nombre);

// Fragments of the pages' sections.
inline constexpr std::string_view kSeccion = "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>";
inline constexpr std::string_view kTablaDetalle =
    "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>";
inline constexpr std::string_view kDerecha = "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>";
// A section's title.
inline std::string Fuente(std::string_view titulo) {
    return "<FONT SIZE=1 FACE=' Times New Roman '><B>" + std::string(titulo) + "</B>";
}
// A value as text, trimmed and escaped.
std::string Recortado(const vbrt::Variant& v);
// A right-aligned cell with the escaped value.
std::string CeldaDerecha(const vbrt::Variant& v);

// The item, task and remark sections: heading and row (the discount column
// on sales only).
std::string EncabezadoInsumos(bool venta);
std::string FilaInsumo(ado::Recordset& r, bool venta);
std::string EncabezadoTareas();
std::string FilaTarea(ado::Recordset& r);
std::string EncabezadoObservaciones();
std::string FilaObservacion(ado::Recordset& r);

}  // namespace viewers
