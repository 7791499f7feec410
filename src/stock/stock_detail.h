#pragma once
// Helpers shared by the stock files of the voucher services class: queries on
// the business database, field reads, the error-report step and the forms of
// SQL values the stock statements use.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/DB_Dll.h"
#include "data/consultas.h"
#include "data/pasos.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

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
std::string ajusta(std::string_view codigo, int ancho);

// The same forms written straight onto the end of a statement being built, with
// no text of their own in between: a posting writes some forty values per
// stock row. Each appends exactly what the form above returns.
void agregaTexto(std::string& destino, std::string_view valor);             // texto(valor)
void agregaCodigo(std::string& destino, std::string_view codigo, int ancho);  // texto(ajusta(codigo, ancho))
void agregaNumero(std::string& destino, const std::string& celda);           // numero(celda)
void agregaNumero(std::string& destino, double valor);                       // numero(valor)

// A grid cell read as an amount (TextoAMoneda), as a double, and as a whole
// number (TextoAEntero); plain figures such as "12.5" are read without the
// general parser.
vbrt::Currency importeCelda(const std::string& celda);
double monto(const std::string& celda);
int32_t entero(const std::string& celda);
double doble(const std::string& celda);  // TextoADoble

// The text without its leading and trailing blanks, as vbrt::trim gives it,
// seen in place: only for use before the text changes.
std::string_view recorta(std::string_view s);

// The items of a list text as ClsCmnCptes::ExtraeSerieLote gives them by
// position (item k is element k - 1; positions past the end give ""), read in
// one pass for a line that takes them one by one.
std::vector<std::string> itemsDeLista(const std::string& lista);

}  // namespace stock::detalle
