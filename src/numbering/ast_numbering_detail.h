#pragma once
// Shared helpers of the numbering routines.
#include <cstdint>
#include <string>

#include "data/DB_Dll.h"
#include "data/consultas.h"
#include "data/pasos.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/variant.h"

namespace ast::detail {

using pasos::Abandono;
using pasos::paso;

std::string trim(const std::string& s);
std::string upper(std::string s);
bool igual(const std::string& a, const std::string& b);  // without regard to case
// The value between quotes in SQL text, embedded quotes doubled.
std::string q(const std::string& s);
std::string fit4(const std::string& tc);  // trimmed and right-aligned to 4 characters
double valor(const std::string& s);       // number written at the start of the text
int64_t entero(double v);                 // whole number, halves to the even neighbour
std::string digitos(int64_t n, int ancho);
// The amount value of a text as a whole number (its integer part).
int64_t monto(const std::string& s);
std::string campo(const ado::RecordsetPtr& rs, const std::string& nombre);  // Null reads ""
bool hayFila(const ado::RecordsetPtr& rs);
// Opens a statement on the business database (defaults: forward-only, read-only).
using consultas::abrir;
using consultas::cierra;
// The letter as a column prefix: exactly one of A, B, C, E, R, X, M (any case),
// upper-cased; anything else raises (no column is named from other text).
std::string letraColumna(const std::string& letra);
bool letraValida(const std::string& letra);
// A truth value as the suite reads it from a column or a key.
bool valorLogico(const vbrt::Variant& v, bool porDefecto);
// A configuration key of the business database (" " when missing).
std::string cfg(const std::string& clave);
std::string usuarioLogeado();
// Highest accounting entry number of an identity plus one, eight digits.
std::string siguienteNumeroAsiento(const std::string& TC, const std::string& Sucursal, const std::string& Letra);

}  // namespace ast::detail
