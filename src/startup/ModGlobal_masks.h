#pragma once
// The default lookup masks file, written at start-up when it is missing.

namespace ModGlobal {

// Appends the eleven default masks to the file at gConsulta().gRutaMascaraConsultas
// (created when missing), after its last whole record. Errors pass to the caller.
void CreaArchivoConsultas();

}  // namespace ModGlobal
