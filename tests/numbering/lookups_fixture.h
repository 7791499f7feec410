#pragma once
// Shared helpers of the lookup tests: codes as they are stored.
#include <string>

namespace lookuptest {

// A code right-aligned to its width, as codes are stored.
inline std::string ancho(const std::string& codigo, size_t n) {
    return codigo.size() >= n ? codigo : std::string(n - codigo.size(), ' ') + codigo;
}
inline std::string a25(const std::string& codigo) { return ancho(codigo, 25); }

}  // namespace lookuptest
