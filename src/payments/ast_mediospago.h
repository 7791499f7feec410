#pragma once
// Payment routines of the numbering lookups (namespace ast) that the payment
// grid uses: cheques in portfolio and issued, cheque books, the bank of an
// account and the account of a bank, the list of payment accounts and the
// cash-or-withholding check. They read the business database through gDB()
// and write nothing; every typed value put into their statements has its
// quotes doubled.
#include <string>

#include "platform/db/recordset.h"
#include "platform/runtime/variant.h"

namespace ast {

// Whether the cheque is in portfolio; the caller's recordset is left open on
// its row.
bool ExisteChequeEnCartera(const std::string& Banco, const vbrt::Variant& NroCheque, ado::RecordsetPtr& Lrcs);
// The bank of a bank account by its cheque books; the account unchanged when
// it is shorter than the bank digits or has no cheque book.
std::string ObtieneBancoDeCuenta(const vbrt::Variant& Cuenta, const vbrt::Variant& = {}, const vbrt::Variant& = {});
// The account of a bank (or, for an account code, the code when it has a
// cheque book).
std::string ObtieneCuentaDeBanco(const std::string& Codigo, bool Diferido, bool EsCuenta);
bool ExisteChequeFirmado(const std::string& Cuenta, const vbrt::Variant& NroCheque);
// Whether the number lies in an enabled cheque book of the bank and series;
// the refusals tell the operator the enabled ranges.
bool ValidaNroCheque(const std::string& Banco, const std::string& Serie, double Numero, bool Mensaje);
// " , " + each payment account's short code; Lista gets one line per account
// ("code: description"), Codigos the account codes.
std::string ListaCuentasMedioPago(std::string& Lista, std::string& Codigos);
bool ValidaCuentaEfectivo(const std::string& CodigoOpcional, std::string& Descripcion,
                          const std::string& Cuenta = "");

// The width of the bank part of an account under the chapter (0 with the
// incoherence message when the chapter fits no level).
int DigitosBanco(const std::string& Capitulo);

}  // namespace ast
