// The quantity of an article of a voucher still to deliver. Placeholder
// until it is built: nothing is pending.
#include "vouchergrids/ClsCmnCptes.h"

double ClsCmnCptes::CantRepartoPend(const std::string&, const std::string&, const std::string&) { return 0; }
