#pragma once
// Business lookups of the voucher engine: an article by what the operator
// typed or scanned, the exchange rate of a currency on a date, an account of
// the plan of accounts, and whether a task lets its amount be changed.
//
// Every typed value reaches the SQL text quoted through DB_Dll::SQLValue
// (embedded quotes doubled).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/recordset.h"
#include "platform/runtime/numbers.h"

namespace ast {

// The settings the article lookup follows. Unless gReglasArticulo holds a
// value, they come from the configuration load.
struct ReglasArticulo {
    bool AsignacionAutomaticaDeLoteING = false;  // a lot may be typed as <lot>A<code>
    bool RazonSocialPorUneg = false;             // articles belong to business units
    std::string UNegocio = "   1";               // the operator's business unit
    std::string MascaraBalanza;                  // layout of weighing-scale barcodes ("" = none)
    std::string DecimalesBalanza;                // decimals of their weight or price (0 to 4)
};
extern std::optional<ReglasArticulo> gReglasArticulo;
ReglasArticulo ReglasArticuloVigentes();

// Executable names (without extension, any case) of the suite's article
// program, which takes "3*" and "15A" as part of the code, and of its sales
// programs, which apply the business-unit rule.
bool EsProgramaArticulos(std::string_view ejecutable);
bool EsProgramaVentas(std::string_view ejecutable);

// Weighing-scale barcodes: a 13-digit code that begins with "2" (or 14 that
// begins with "-2", a return) carries the article code and a weight, price or
// count laid out by Mascara; Decimales (0 to 4) places their decimal point.
// Returns whether the code was taken apart; Codigo then holds the article
// code, Cantidad and Importe what the layout gives. An empty layout, a layout
// not known or decimals out of range change nothing.
bool DecodificaBalanza(std::string& Codigo, double& Cantidad, vbrt::Currency& Importe, const std::string& Mascara,
                       const std::string& Decimales);

// A typed or scanned article code may carry no control characters.
bool CodigoArticuloValido(std::string_view codigo);

// Finds an article by code, main barcode, logistic barcode, one of four
// alternate barcodes or a supplier's code, in that order, one query each; the
// first query with a row wins. "3*<code>" gives a quantity; with automatic lot
// assignment "<lot>A<code>" gives a lot. Lrcs (made when null) stays open on
// the row found. On return Codigo is the article code found (else the text as
// left by the quantity and lot steps), UdBase the base unit of the last query
// with a row. RespuestaUneg answers the business-unit rule of the sales
// programs: 0 shows the message and rejects, 1 accepts and becomes 2.
// A weighing-scale barcode (see DecodificaBalanza) gives its article code,
// quantity and amount when the layout setting is given.
// A code with control characters finds nothing. Errors go to the caller.
bool BuscaArticulo(std::string& Codigo, ado::RecordsetPtr& Lrcs, bool SoloLectura, bool& CodigoBarraPrimero,
                   std::string& Descripcion, const std::string& CuentaProveedor, std::string& UdBase,
                   const std::string& ListaPrecio, double& Cantidad, vbrt::Currency& Importe, std::string& Lote,
                   const std::string& TipoComprobante, int16_t& RespuestaUneg);

// While an operation keeps its reads (data::MemoLecturas), reads in one
// statement the master rows of the articles whose codes `codigos` gives (an SQL
// list or subquery of IDARTICULO values) and keeps each as the answer of the
// read-only lookup by code, so that BuscaArticulo asks nothing more for them;
// codes it does not find are looked up as before. The same statement is sent
// once per operation. False when it did not open (its error was reported).
bool GuardaArticulos(const std::string& codigos);

// Error raised when a currency has no usable rate for a date: amounts in that
// currency must not be converted.
constexpr int32_t kErrSinCotizacion = 30501;

// The rate of currency Moneda ("1" .. "5"; trimmed in place) on Fecha (a blank
// date becomes today's, "dd/mm/yyyy", in the caller's variable). A blank
// currency gives 1 without a query; "1" gives 1 on a date with a rate row and
// the row's Moneda1 of the latest earlier one otherwise. A rate that is
// missing or Null raises kErrSinCotizacion with a message for the operator;
// a date that is not one raises the type-mismatch error (13).
vbrt::Currency ObtieneCotizacion(std::string& Moneda, std::string& Fecha);

// Finds an account of MA_CUENTAS by Codigo, or first by CodigoOpcional when
// PorCodigoOpcional is true, then by the other. Found through the optional code,
// Cuenta becomes the account's Codigo and PorCodigoOpcional true. Lrcs (made
// when null) stays open, on the account when found. Errors go to the caller.
bool BuscaCuenta(std::string& Cuenta, ado::RecordsetPtr& Lrcs, bool SoloLectura, bool& PorCodigoOpcional);

// Whether the task's row lets its amount be changed (modificavalor); false
// when there is no row. A failure goes to the error report: retry runs the
// failed step again, ignore goes on, anything else returns what was read.
bool PuedeModificarImporte(const std::string& IdTarea);

}  // namespace ast
