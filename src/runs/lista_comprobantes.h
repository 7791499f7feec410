#pragma once
// A list of vouchers as a box tells it: one voucher a line, the first few by
// name and the rest as a count, so that a box stays within the screen however
// many vouchers an operation left out. The caller hands the whole list to the
// box as its detail.
#include <cstddef>
#include <string>
#include <vector>

namespace reparto {

// Vouchers a box names before it counts the rest.
constexpr size_t kComprobantesNombrados = 10;

// Each voucher on a line of its own (each line starts with a line break); past
// Tope, the first Tope and a last line "… y N comprobantes más".
std::string ListaDeComprobantes(const std::vector<std::string>& Cptes, size_t Tope = kComprobantesNombrados);

}  // namespace reparto
