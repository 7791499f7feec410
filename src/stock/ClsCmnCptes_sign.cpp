// The sign of a voucher type, the test for an "spnl" stock voucher and the
// automatic lot number. Placeholder until they are built.
#include "vouchergrids/ClsCmnCptes.h"

std::string ClsCmnCptes::ObtieneLoteAutomatico() { return ""; }

bool ClsCmnCptes::TieneSPNL(const std::string&, const std::string&) { return false; }

int16_t ClsCmnCptes::ObtieneSignoComprobante(const std::string&, bool) { return 0; }
