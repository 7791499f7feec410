#pragma once
// ModIIBBRetPercOnLine: the on-line gross-income withholding and perception
// module.
#include <string>

namespace ModIIBBRetPercOnLine {

// A gross-income perception rate obtained on line; when not empty it replaces
// the rate of the perception table in the voucher totals (read as an amount).
// Nothing in this program fills it.
extern std::string gPorcentajePercepcionIB;

}  // namespace ModIIBBRetPercOnLine
