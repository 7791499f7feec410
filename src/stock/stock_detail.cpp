// Helpers shared by the stock files of the voucher services class.
#include "stock/stock_detail.h"

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"

namespace stock::detalle {

bool hayFila(const ado::RecordsetPtr& rs) { return rs && rs->State() == ado::adStateOpen && !rs->Eof(); }

std::string campo(const ado::RecordsetPtr& rs, const std::string& nombre) {
    return vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields(nombre).Value()));
}

bool esNulo(const ado::RecordsetPtr& rs, const std::string& nombre) { return rs->Fields(nombre).Value().isNull(); }

std::string texto(const std::string& valor) { return vbrt::cstr(gDB().SQLValue(valor, "'")); }

std::string numero(const std::string& celda) { return vbrt::cstr(gDB().SQLValue(celda, "@")); }

std::string numero(double valor) {
    return vbrt::cstr(gDB().SQLValue(vbrt::cstr(vbrt::Currency::fromDouble(valor)), "@"));
}

std::string ajusta(const std::string& codigo, int ancho) { return Zentrax2::gUtil().FormateaCodigo(codigo, ancho); }

}  // namespace stock::detalle
