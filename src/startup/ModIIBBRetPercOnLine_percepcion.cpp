// The on-line gross-income perception rate of the voucher totals.
#include "startup/ModIIBBRetPercOnLine.h"

namespace ModIIBBRetPercOnLine {

std::string gPorcentajePercepcionIB;

}  // namespace ModIIBBRetPercOnLine
