// Construction of the voucher services object: four configuration reads,
// nothing else, so any form may create one whenever it needs it.
#include "vouchergrids/ClsCmnCptes.h"

#include <cmath>
#include <limits>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_config.h"

namespace {

// The description length the key gives: its leading number, halves to the
// even neighbour. A length that is not positive means "not set" (100); a
// length beyond 32 bits is held at the largest one.
int32_t longitudDescripcion(const std::string& valor) {
    const double n = vbrt::roundHalfEven(vbrt::val(valor));
    if (!(n >= 1)) return 100;
    if (n >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(n);
}

}  // namespace

ClsCmnCptes::ClsCmnCptes() {
    auto& util = Zentrax2::gUtil();
    PIVA = util.TextoAMoneda(ModGlobal::Cfg("PIVA")).toDouble();
    PIVARec = util.TextoAMoneda(ModGlobal::Cfg("PIVARec")).toDouble();
    AsientosXStock = vbrt::equalsText(ModGlobal::Cfg("AsientosXStock"), "SI");
    gLenDesc = longitudDescripcion(ModGlobal::Cfg("LenDescripcion"));
}
