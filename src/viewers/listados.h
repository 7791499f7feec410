#pragma once
// The two listing pages the kits offer to a caller (no form of the program
// uses them): the sales-voucher listing of clsConsCptesVtas::writeHTML and the
// "NCPE" accounting-entry listing of clsPelq_HTM::writeHTML. Each is a
// condition built from the filters, a statement and a page written through
// the page-writer frame.
//
// Filter values enter the statements quoted (embedded quotes doubled), so a
// filter can only ever narrow a single read; states must be whole numbers.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/recordset.h"

namespace viewers {

class MarcoPagina;

struct FiltroComprobantes {
    std::string Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, NombreLike, Tc_Origen, Suc_Origen,
        Numero_Origen, Letra_Origen, Usuario, Vendedor;
    bool ConDetalle = false;
};

struct FiltroAsientos {
    std::string Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, NombreLike, Tc_Origen, Suc_Origen,
        Numero_Origen, Letra_Origen;
    std::vector<std::string> Estados;  // indexed from 0
};

// The WHERE text and the whole statement of the voucher listing.
std::string CondicionComprobantes(const FiltroComprobantes& f);
std::string SentenciaComprobantes(const FiltroComprobantes& f);
// The same for the entry listing.
std::string CondicionAsientos(const FiltroAsientos& f);
std::string SentenciaAsientos(const FiltroAsientos& f);

// Writes the pages (path "" keeps the page in memory and returns it).
std::string EscribeListadoComprobantes(const std::string& ruta, const std::string& Titulo,
                                       const FiltroComprobantes& f);
std::string EscribeListadoAsientos(const std::string& ruta, const std::string& Titulo, const FiltroAsientos& f);

// The title table and the caption row both listings open with.
void EncabezadoListado(MarcoPagina& m, const std::string& Titulo, const std::vector<std::string>& titulos);
// Runs the statement and, when it finds rows, writes "<TR>" and the row's line
// (built as one step) for each, then "</TABLE>". With conEventos pending
// events run before each row.
void FilasListado(MarcoPagina& m, const std::string& sql, const std::function<std::string(ado::Recordset&)>& fila,
                  bool conEventos);

}  // namespace viewers
