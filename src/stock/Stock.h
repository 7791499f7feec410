#pragma once
// Stock: the unit services of the stock movements. An article has a unit of
// its own and may be counted in other units through the equivalences stored
// per article (S_TA_EQUIV: one IDUNIDAD equals Coeficiente IDUNIDAD_EQUIV).
// These routines only read the business database.
//
// The operator of an equivalence names the operation that turns a quantity of
// the equivalent unit into the unit: "/" when the stored row goes from the
// unit to the equivalent unit, "*" when it goes the other way. A row whose
// coefficient is 0 counts as missing (it could only divide by zero).
#include <string>

namespace ui {
class MSFlexGrid;
}

namespace Stock {

// The article's unit, trimmed. An article without a master row raises.
std::string ObtieneUnidadArticulo(const std::string& IdArticulo);

// Whether the article has an equivalence between the unit (the article's own
// when empty; written back) and the equivalent unit. Reports its errors under
// "IdArticuloTieneEquivalencias"; SinUnidad is set when no unit is known.
bool IdArticuloTieneEquivalencias(const std::string& IdArticulo, const std::string& UnidadEquivalente,
                                  std::string& Operador, std::string& Unidad, double& Coeficiente, bool& SinUnidad);

// A quantity in the unit expressed in the equivalent unit: 0 without an equivalence.
double ConvierteUnidadAEquivalente(const std::string& IdArticulo, std::string& Unidad, double Cantidad,
                                   const std::string& UnidadEquivalente);
// A quantity in the equivalent unit expressed in the unit: unchanged without an equivalence.
double ConvierteEquivalenteAUnidad(const std::string& IdArticulo, std::string& Unidad, double Cantidad,
                                   const std::string& UnidadEquivalente);

// The balance of an article in a depot (all depots when blank) and unit.
// Reports its errors under "ControlStock".
double ControlStock(const std::string& IdDeposito, const std::string& IdArticulo, const std::string& IdUnidad);

// Writes the cubic metres (62), packages (63) and kilograms (64) of the
// article grid's current row from its article (0), unit (5), quantity (7),
// equivalent unit (9) and quantity in it (10).
void CalculaEquivalenciasFila(ui::MSFlexGrid& Grilla);

}  // namespace Stock
