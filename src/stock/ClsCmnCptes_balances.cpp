// Stock balances in the base unit, in an equivalent unit and of one lot.
// Placeholder until they are built: every balance reads 0.
#include "vouchergrids/ClsCmnCptes.h"

void ClsCmnCptes::ObtieneStockxEquiv(const std::string&, const std::string&, const std::string&, const std::string&,
                                     double& StockUdBase, double& StockEquiv) {
    StockUdBase = 0;
    StockEquiv = 0;
}

double ClsCmnCptes::ObtieneStockLOTE(const std::string&, const std::string&, const std::string&) { return 0; }

double ClsCmnCptes::ObtieneStock(const std::string&, const std::string&, const std::string&, const std::string&,
                                 const std::string&, const std::string&) {
    return 0;
}
