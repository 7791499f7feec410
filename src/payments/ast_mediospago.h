#pragma once
// Payment routines of the numbering lookups (namespace ast) that the payment
// grid uses.
#include <string>

namespace ast {

// The bank of an account. Without cheque books to tell it from, the account
// answers for itself: the account code comes back unchanged.
std::string ObtieneBancoDeCuenta(const std::string& Cuenta);

}  // namespace ast
