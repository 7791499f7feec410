// The bank of a payment account.
#include "payments/ast_mediospago.h"

namespace ast {

std::string ObtieneBancoDeCuenta(const std::string& Cuenta) { return Cuenta; }

}  // namespace ast
