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
#include <utility>
#include <vector>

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

// While an operation keeps its reads (data::MemoLecturas), reads the
// equivalences of the articles `codigos` names (codes compared fitted, case
// ignored) that no earlier call of the operation read, in one statement per
// few hundred codes, and keeps, for each (article, unit) asked whose article
// was read and each destination unit, both ways as IdArticuloTieneEquivalencias
// would read them (0 when there is no row). False when a statement did not
// open (its error was reported); its articles are read again by a later call.
bool GuardaEquivalencias(const std::vector<std::string>& codigos,
                         const std::vector<std::pair<std::string, std::string>>& articuloUnidad,
                         const std::vector<std::string>& destinos);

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

// ---- article inputs, lot spreading and stock-voucher numbering

// A text field of a fixed width: a text assigned to it is cut to the width or
// padded with blanks on the right; a field never assigned reads as empty.
template <size_t N>
class TextoFijo {
public:
    TextoFijo() = default;
    TextoFijo(const std::string& s) { *this = s; }  // NOLINT: assigned as the field is
    TextoFijo& operator=(const std::string& s) {
        valor_ = s.size() >= N ? s.substr(0, N) : s + std::string(N - s.size(), ' ');
        return *this;
    }
    const std::string& str() const { return valor_; }

private:
    std::string valor_;
};

// One input of an article (code, unit, quantity per unit or percentage), or
// one lot share of a quantity (lot, blank unit, quantity from that lot; the
// share without lot has a blank code).
struct InsumoArticulo {
    TextoFijo<25> IdArticuloInsumo;
    TextoFijo<4> IdUnidadInsumo;
    double Cantidad = 0;
};

// The inputs of the article being posted; replaced at every read.
extern std::vector<InsumoArticulo> gInsumos;

// Reads the inputs of an article from V_MA_INSUMOS. The list always ends with
// one free entry, so the number of inputs is its last index; with SoloPrueba
// only the answer is given and the list holds the free entry alone. Reports
// its errors under "IdArticuloTieneInsumos".
bool IdArticuloTieneInsumos(const std::string& IdArticulo, std::vector<InsumoArticulo>& Insumos,
                            const bool& SoloPrueba = false);

// Whether one read shows that none of the articles has inputs, so that asking
// IdArticuloTieneInsumos of each would answer false every time. Articles whose
// answer is already kept by the operation are left out of the read, and the
// answer of every article read is kept (only while data::MemoLecturas is open).
// False when some article has inputs, when every article's answer was already
// kept, or when the read failed (reported under "IdArticuloTieneInsumos").
bool NingunoTieneInsumos(const std::vector<std::string>& Articulos);

// Spreads a quantity of an article over the lots with stock in a depot (an SQL
// literal such as "'   1'"), in lot order; what the lots cannot cover goes on
// a share without lot. The depot "ELDELGRID" returns false and touches
// nothing. True when some lot of the depot has stock. Reports its errors under
// "ArticuloTieneLotes".
bool ArticuloTieneLotes(const std::string& IdArticulo, const std::string& IdDeposito,
                        std::vector<InsumoArticulo>& Lotes, const double& Cantidad);

// Proposes the identity (branch, 8-digit number, letter) of a new stock
// voucher: the book's next number, or the one after the highest identity of
// the type, branch and letter when the stock table already holds the book's.
// Nothing is reserved. Empty when an error ended it; reports under
// "AsignarNumeroComprobante".
std::string AsignarNumeroComprobante(const std::string& TC, const std::string& Sucursal, const std::string& Letra);

}  // namespace Stock
