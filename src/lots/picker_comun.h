#pragma once
// What the two lot pickers share: the mark that joins a lot and a serial in a
// pair, and reading back the numbers they wrote into their grid cells.
#include <string>
#include <string_view>

namespace pickers {

// The character 255 (U+00FF) that closes the lot of a lot-and-serial pair; on
// its own it stands for a quantity taken without lot and serial.
const std::string& MarcaPar();

// The pair of a lot and a serial: the lot, the mark and the serial, each trimmed.
std::string ClavePar(std::string_view lote, std::string_view serie);

// The part of a pair before the mark, and the part after it (the whole item
// and "" when it holds no mark). Works on characters, never splitting one.
std::string LoteDePar(std::string_view par);
std::string SerieDePar(std::string_view par);

// The number at the start of a cell the pickers wrote. Cells are written in
// the regional number format, so both the regional separator and "." read as
// the decimal point; a text without a leading number reads as 0.
double NumeroInicial(std::string_view texto);

// A number as the pickers write it into a cell (regional plain text).
std::string TextoNumero(double v);

// Case-blind equality of two texts.
bool Iguales(std::string_view a, std::string_view b);

}  // namespace pickers
