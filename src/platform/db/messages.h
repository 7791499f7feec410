#pragma once
// The layer's own error texts, raised as vbrt::Error with their numbers.
#include <cstdint>
#include <string>

namespace ado {

// The description of one of the layer's own error numbers (ado::err).
std::string adoDescription(int32_t number);
// Throws vbrt::Error with that number and description.
[[noreturn]] void raiseAdo(int32_t number);

inline constexpr const char* kSourceAdo = "ADODB";

}  // namespace ado
