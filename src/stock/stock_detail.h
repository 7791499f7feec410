#pragma once
// Helpers shared by the stock files of the voucher services class: queries on
// the business database, field reads, the error-report step and the forms of
// SQL values the stock statements use.
#include <cstdint>
#include <string>

#include "data/DB_Dll.h"
#include "data/consultas.h"
#include "data/pasos.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"

namespace stock::detalle {

using pasos::Abandono;
using pasos::paso;

using consultas::abrir;  // closed when the query failed
bool hayFila(const ado::RecordsetPtr& rs);
std::string campo(const ado::RecordsetPtr& rs, const std::string& nombre);  // Null reads ""
bool esNulo(const ado::RecordsetPtr& rs, const std::string& nombre);
using consultas::cierra;

// Value forms of a statement: quoted text (embedded quotes doubled), a number
// with "." and at most four decimals, and a code fitted to its stored width.
std::string texto(const std::string& valor);
std::string numero(const std::string& celda);
std::string numero(double valor);
std::string ajusta(const std::string& codigo, int ancho);

}  // namespace stock::detalle
