// The script runner: deliberately empty (see the header).
#include "startup/ModIIBBRetPercOnLine.h"

namespace ModIIBBRetPercOnLine {

void EjecutaArchivoSQL(const std::string&) {}

}  // namespace ModIIBBRetPercOnLine
