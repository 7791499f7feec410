#pragma once
// ModIIBBRetPercOnLine: the on-line gross-income withholding and perception
// module: the script runner start-up hands its creation scripts to, and the
// perception rate obtained on line.
#include <string>

namespace ModIIBBRetPercOnLine {

// Takes the path of a script file and does nothing with it: the statistics
// database is left for an administrator to create from the script written to
// the temporary folder.
void EjecutaArchivoSQL(const std::string& Archivo);

// A gross-income perception rate obtained on line; when not empty it replaces
// the rate of the perception table in the voucher totals (read as an amount).
// Nothing in this program fills it.
extern std::string gPorcentajePercepcionIB;

}  // namespace ModIIBBRetPercOnLine
