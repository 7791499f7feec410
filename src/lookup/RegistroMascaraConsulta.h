#pragma once
// The lookup masks file: fixed records of 1,202 bytes with no header, one mask
// per record (and per text line, thanks to the CR LF at its end), shared with
// the other programs of the suite. Texts are Windows-1252, left-aligned and
// blank-padded to their widths. Record n starts at byte (n - 1) x 1,202.
//
//   Titulo     0   100  caption of the lookup
//   Tabla      100 100  table or view; readers find the record by it (trimmed, case-blind)
//   Columnas   200 500  "|COL1|COL2|"
//   Condicion  700 500  default condition
//   FinLinea   1200  2  CR LF
#include <cstddef>
#include <string>

#include "platform/runtime/files.h"

namespace RegistroMascaraConsulta {

constexpr std::size_t kLongitud = 1202;
constexpr const char* kArchivo = "consultas.vlm";

// An empty record (every byte zero) with the fields above.
vbrt::FixedRecord nuevo();

}  // namespace RegistroMascaraConsulta
