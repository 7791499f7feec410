// The accounting entry for stock. Placeholder until it is built: no entry,
// as when "AsientosXStock" is off.
#include "vouchergrids/ClsCmnCptes.h"

std::string ClsCmnCptes::GeneraAsientoStock(ui::MSFlexGrid&, const std::string&, const std::string&,
                                            const std::string&, const std::string&, const std::string&,
                                            const std::string&, bool, int16_t, int32_t, int16_t) {
    return "";
}
