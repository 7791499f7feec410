#pragma once
// The module's error report: the same critical box as the data-access report
// (DB_Dll::TratamientoErrores), a line in the temporary folder's VLERR.LOG and
// the operator's answer (3 abort, 4 retry, 5 ignore; 0 when no box was shown).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/errors.h"

namespace ModGlobal {

// Shows "Ha ocurrido el Siguiente Error (n) description" titled source +
// " - " + Rutina + " Aviso al operador!!! " with Botones (18: abort, retry,
// ignore, critical icon), appends the log line and returns the answer. Error
// number 0 shows nothing and returns 0. A log that cannot be written loses its
// line; the box is still shown.
int16_t ReportaError(const vbrt::Error& Err, int Botones = 18,
                     const std::optional<std::string>& Rutina = std::nullopt);
inline int16_t ReportaError(const vbrt::Error& Err, const std::string& Rutina) {
    return ReportaError(Err, 18, Rutina);
}

// The log file of ReportaError: VLERR.LOG in the folder named by the
// environment variable "temp", else in the library's temporary folder.
std::string ArchivoLogErrores();

}  // namespace ModGlobal
