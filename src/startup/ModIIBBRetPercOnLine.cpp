// The on-line gross-income module: an empty script runner and the perception
// rate of the voucher totals.
#include "startup/ModIIBBRetPercOnLine.h"

namespace ModIIBBRetPercOnLine {

void EjecutaArchivoSQL(const std::string&) {}

std::string gPorcentajePercepcionIB;

}  // namespace ModIIBBRetPercOnLine
