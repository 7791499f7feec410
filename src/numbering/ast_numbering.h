#pragma once
// Voucher numbering: the voucher books (V_TA_CPTE), the next free identity of a
// voucher type, the voucher letter, the statements that move a book's counter
// when a voucher is saved, accounting entry numbers and the digit structure of
// the plan of accounts.
//
// A voucher identity is its type (TC) plus IdComprobante: four digits of point
// of sale, eight of number and one letter ("000100000015X").
//
// Voucher types are stored fitted to 4 characters in the books, the used
// numbers and the accounting entries, and unpadded in the voucher, run and
// stock tables; these routines fit or leave the type as each table stores it,
// so callers pass the short code ("VJ").
//
// Truth values marked int16_t follow the suite's convention: -1 true, 0 false
// (any non-zero value reads as true).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/variant.h"

namespace ast {

// Book number of the voucher book chosen or validated last.
extern int16_t gTalonario;

// Digit counts of the six levels of an account code and their sum.
extern int16_t gDigitosCapitulo, gDigitosSubCapitulo, gDigitosRubro, gDigitosSubRubro, gDigitosCuenta,
    gDigitosSubCuenta, gDigitosTotal;
// End position of each level (the length of a code that stops there).
extern int16_t gPosCapitulo, gPosSubCapitulo, gPosRubro, gPosSubRubro, gPosCuenta, gPosSubCuenta, gPosTotal;

// The letters a voucher may carry.
inline constexpr const char* kLetrasValidas = "A,B,C,E,R,X,M";

// ---- next free number and letter
// Invoice letter from the VAT conditions: "C" unless the company is 1, then
// "B" for a customer above 2, otherwise "A".
std::string ObtieneLetra(const std::string& CondIvaEmpresa, const std::string& CondIvaCliente);
// The voucher type whose books TC numbers from (key NUM_ + type); TC itself when none.
std::string TCNumeracion(const std::string& TC);
// Does an accounting entry carry the identity; Referencia gets "MM - NNNNNN".
bool ExisteAsiento(const std::string& TC, const std::string& Sucursal, const std::string& Numero,
                   const std::string& Letra, std::string& Referencia, const std::string& Cuenta = "",
                   bool SinBloqueo = false);
// Proposes the next free identity of a voucher type into Sucursal, Numero and
// Letra. Nothing is reserved: the number is taken when the voucher is saved
// with the statements of ActualizaNumeracion.
void Obtener_Nro_Comprobante(const std::string& TC, std::string& Sucursal, std::string& Numero,
                             std::string& Letra, int16_t& ModificaNumeracion, int16_t VerificaNumero = -1,
                             const std::string& Reservado = "", const std::string& UNegocio = "");
// The caller's own question about a proposed identity: a statement (its
// point of sale, number and letter given) whose rows mean "taken".
using PreguntaTomado =
    std::function<std::string(const std::string& Sucursal, const std::string& Numero, const std::string& Letra)>;
// Obtener_Nro_Comprobante with the number checked, for a caller that next asks
// `Pregunta` of the proposed identity. Where the check reads the accounting
// entries and drops the used-number record, those reads and the caller's
// question go in one statement, and the answer comes back; anywhere else (or
// when that statement could not be read) nothing comes back and the caller asks.
std::optional<bool> Obtener_Nro_Comprobante_Tomado(const std::string& TC, std::string& Sucursal, std::string& Numero,
                                                   std::string& Letra, int16_t& ModificaNumeracion,
                                                   const std::string& UNegocio, const PreguntaTomado& Pregunta);

// ---- voucher books
// Does the point of sale belong to a book of the type; Numero gets the number
// the book holds for the letter.
int16_t ObtieneProximoNumero(const std::string& TC, const std::string& Sucursal, const std::string& Letra,
                             std::string& Numero, int16_t VerificaAsiento = -1, const std::string& UNegocio = "");
// May the number be used: letter, book range and expiry; Mensaje explains a refusal.
bool ValidaNumeracion(const std::string& TC, const std::string& Sucursal, const std::string& Numero,
                      std::string& Letra, std::string& Mensaje, const std::string& Fecha = "");
// After a save: with GeneraSentenciaSQL the statements that move the book's
// counter to Numero (never back) and record Numero - 1 as used, for the
// caller's own transaction; otherwise the book's counter is moved at once.
// With ContadorGuardado as well, a book of V_TA_CPTE's counter statement goes
// there instead of into SentenciaSQL, written to change the book's row only
// while the book still gives the number saved (Numero - 1): within its range,
// and not past its counter once the counter stands on the book's end. The
// caller sends it in the save's transaction and saves nothing when it changed
// no row. It stays empty for a book elsewhere (the counter statement then
// goes into SentenciaSQL as before).
void ActualizaNumeracion(const std::string& TC, const std::string& Sistema, const std::string& Sucursal,
                         const std::string& Numero, std::string& Letra, int16_t GeneraSentenciaSQL,
                         std::string& SentenciaSQL, int16_t RegistraUsado = 0, int16_t NoActualizaUltimo = 0,
                         std::string* ContadorGuardado = nullptr);

// ---- accounting numbering and the plan of accounts
// The book chooser: point of sale, number, letter, may-change flag and upper
// bound of the first book of the type that has room (and has not expired by Fecha).
void Obtener_Nro_Comprobante_Contable(const std::string& TC, std::string& Sucursal, std::string& Numero,
                                      std::string& Letra, int16_t& ModificaNumeracion, const std::string& Fecha,
                                      const std::string& UNegocio, std::string& NroHasta);
// Record type (subdiary) under which the type's entries are filed; four blanks when none.
std::string ObtieneTipoRegCont(const std::string& TC);
// Next accounting entry number of a month, period and record type (the record
// type as ObtieneTipoRegCont gives it, which is the form the entries store).
int32_t ValidaTCRegistraciones(const vbrt::Variant& MesOperativo, const vbrt::Variant& Periodo,
                               const std::string& TipoReg);
void CargaDigitosPlanCuentas();
void CargaPosicionesPlanCuentas();

}  // namespace ast
