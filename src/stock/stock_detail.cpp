// Helpers shared by the stock files of the voucher services class.
#include "stock/stock_detail.h"

#include <algorithm>

#include "data/dialect.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"

namespace stock::detalle {

bool hayFila(const ado::RecordsetPtr& rs) { return rs && rs->State() == ado::adStateOpen && !rs->Eof(); }

std::string campo(const ado::RecordsetPtr& rs, const std::string& nombre) {
    return vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields(nombre).Value()));
}

bool esNulo(const ado::RecordsetPtr& rs, const std::string& nombre) { return rs->Fields(nombre).Value().isNull(); }

// As the data access writes a value of each kind (DB_Dll::SQLValue with "'"
// and "@"), without going through a variant: a posting writes some forty of
// them per stock row.
std::string texto(const std::string& valor) { return data::literalTexto(valor); }

namespace {

// With a decimal comma or point, an amount's text read back is the same
// amount, so its form with a point can be written at once.
bool separadorComun() {
    const char32_t s = vbrt::currentLocale().decimalSep;
    return s == U',' || s == U'.';
}

}  // namespace

std::string numero(const std::string& celda) {
    const vbrt::Currency c = Zentrax2::gUtil().TextoAMoneda(celda);
    if (separadorComun()) return vbrt::numberText(c);
    std::string t = vbrt::cstr(c);
    std::replace(t.begin(), t.end(), ',', '.');
    return t;
}

std::string numero(double valor) {
    const vbrt::Currency c = vbrt::Currency::fromDouble(valor);
    if (separadorComun()) return vbrt::numberText(c);
    return numero(vbrt::cstr(c));
}

std::string ajusta(const std::string& codigo, int ancho) { return Zentrax2::gUtil().FormateaCodigo(codigo, ancho); }

}  // namespace stock::detalle
