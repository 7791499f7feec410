#pragma once
// Helpers shared by the start-up module's own files.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/errors.h"

namespace ModGlobal::detalle {

// The module's error report with the default buttons; the operator's answer.
int16_t reporta(const vbrt::Error& e, const std::string& rutina);

// A text between single quotes, embedded quotes doubled.
std::string entreComillas(std::string_view texto);

// Adds to the business database's embedded file the indexes an earlier
// build's file lacks. Called at the start's first write, held with the access
// row until the file may be written (connection.h, WhenFileChecked); a
// server's database is left alone.
void CompletaIndices();

}  // namespace ModGlobal::detalle
