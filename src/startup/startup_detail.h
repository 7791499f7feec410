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

}  // namespace ModGlobal::detalle
