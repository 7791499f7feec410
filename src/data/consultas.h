#pragma once
// Short queries on the business database: opening a statement into a new
// recordset and closing it again, for routines that read a few rows.
#include <any>
#include <string>

#include "data/memo_lecturas.h"
#include "platform/db/ado_constants.h"
#include "platform/db/recordset.h"

namespace consultas {

// Opens a statement on the business database (defaults: forward-only,
// read-only). A query that fails goes to the error report and gives a
// recordset that is not open.
ado::RecordsetPtr abrir(const std::string& sql);

// Opens `sql` as `abrir` does. While an operation keeps its reads
// (data::MemoLecturas), the rows of a statement that opened are kept and every
// later call gets a copy of them, positioned on the first row; a statement that
// failed is asked again next time. Only for rows nothing in the operation
// changes (catalogues, masters), never for counters or a voucher's state.
ado::RecordsetPtr abrirUnaVez(const std::string& sql);

// Closes the recordset when there is one and lets it go.
void cierra(ado::RecordsetPtr& rs);

// Runs a statement text that opens its own transaction and settles it:
// committed when the connection reports no error, otherwise rolled back. True
// only when the COMMIT was taken; a statement or a COMMIT the database refused
// gives false, with that first error's description in `error`.
bool ejecutaTransaccion(const std::string& sql, std::string& error);

// The value `lee` takes from the rows of `sql`, opened as `abrir` does. While
// an operation keeps its reads (data::MemoLecturas), a statement that opened
// is read once; one that failed is asked again next time.
template <class T, class F>
T leeUnaVez(const std::string& sql, F&& lee) {
    if (const std::any* v = data::memo::busca(sql)) return std::any_cast<T>(*v);
    auto rs = abrir(sql);
    const bool abierto = rs && rs->State() == ado::adStateOpen;
    T valor = lee(rs);
    cierra(rs);
    if (abierto) data::memo::guarda(sql, valor);
    return valor;
}

}  // namespace consultas
