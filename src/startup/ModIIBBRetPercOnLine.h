#pragma once
// The script runner that start-up hands its creation scripts to. It runs
// nothing: the statistics database is left for an administrator to create from
// the script written to the temporary folder.
#include <string>

namespace ModIIBBRetPercOnLine {

// Takes the path of a script file and does nothing with it.
void EjecutaArchivoSQL(const std::string& Archivo);

}  // namespace ModIIBBRetPercOnLine
