#pragma once
// Payment routines of the global module: the bank, cheque and card account
// checks, the payment-account lookup and the accounts a user group may use.
#include <string>

namespace ModGlobal {

bool ValidaCuentaBanco(const std::string& CodigoOpcional, std::string& Cuenta, const std::string& = "",
                       std::string* Descripcion = nullptr);
bool ValidaCuentaCheque(const std::string& CodigoOpcional, std::string* Descripcion = nullptr,
                        const std::string& Cuenta = "");
bool ValidaCuentaTarjeta(const std::string& CodigoOpcional, std::string* Descripcion = nullptr,
                         const std::string& Cuenta = "");
// The short code the operator picks among the payment accounts of his group;
// empty when he picks none.
std::string SeleccionaCuentaMedioPago();
// Whether the login user may use the account; the argument is rewritten with
// the account code (empty when the short code names no account).
bool CuentaHabilitadaUsuario(std::string& Cuenta);

}  // namespace ModGlobal
