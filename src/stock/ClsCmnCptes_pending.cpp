// The quantity of an article of a voucher still to deliver: what the voucher
// orders less what its own stock rows already moved, never below 0. Errors go
// to the caller's handler. The voucher and stock tables hold types unpadded,
// so a type given as the type catalogues store it ("  RM") is trimmed.
#include "data/DB_Dll.h"
#include "numbering/ast_numbering_detail.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "stock/pendientes.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

double cantidad(const ado::RecordsetPtr& rs) { return Zentrax2::gUtil().TextoADoble(ast::detail::campo(rs, "Cantidad")); }

double primeraCantidad(const std::string& sql) {
    auto rs = ast::detail::abrir(sql);
    double r = 0;
    if (ast::detail::hayFila(rs)) r = cantidad(rs);
    ast::detail::cierra(rs);
    return r;
}

double restan(double pedido, double entregado) {
    if (pedido < entregado) pedido = entregado;
    return pedido - entregado;
}

// An article code as the statements compare it: trimmed and fitted to 25, case ignored.
std::string clave(const std::string& IdArticulo) {
    return vbrt::ucase(Zentrax2::gUtil().FormateaCodigo(vbrt::trim(IdArticulo), 25));
}

// The first figure of each article of a statement's rows, as each article's own statement would give it.
bool porArticulo(const std::string& sql, std::unordered_map<std::string, double>& salida) {
    auto rs = ast::detail::abrir(sql);
    const bool abierto = rs && rs->State() == ado::adStateOpen;
    for (; abierto && !rs->Eof(); rs->MoveNext()) salida.emplace(clave(ast::detail::campo(rs, "IDARTICULO")), cantidad(rs));
    ast::detail::cierra(rs);
    return abierto;
}

}  // namespace

double ClsCmnCptes::CantRepartoPend(const std::string& TC, const std::string& SucNroLetra,
                                    const std::string& IdArticulo) {
    using ast::detail::q;
    const std::string condicion =
        q(vbrt::trim(TC)) + "') AND IDCOMPROBANTE = '" + q(vbrt::trim(SucNroLetra)) + "' AND IDARTICULO = '" +
        q(Zentrax2::gUtil().FormateaCodigo(vbrt::trim(IdArticulo), 25)) + "'";
    const double pedido =
        primeraCantidad("SELECT * FROM VT_V_MV_CPTEINSUMOS_CONS2  with(nolock)  WHERE (TC = '" + condicion);
    const double entregado =
        primeraCantidad("SELECT SUM(CANTIDAD) AS CANTIDAD FROM VT_V_MV_Stock_Cons WHERE (TC = '" + condicion);
    return restan(pedido, entregado);
}

namespace pendientes {

bool PorArticulo::lee(const std::string& TC, const std::string& SucNroLetra) {
    using ast::detail::q;
    pedido_.clear();
    movido_.clear();
    const std::string condicion =
        " WHERE TC = '" + q(vbrt::trim(TC)) + "' AND IDCOMPROBANTE = '" + q(vbrt::trim(SucNroLetra)) + "'";
    // What the voucher orders is summed from its own lines: the grouped view
    // of every voucher's lines would be summed whole before the voucher is
    // picked out of it.
    const bool bien =
        porArticulo("SELECT IDARTICULO, SUM(CANTIDAD) AS Cantidad FROM V_MV_CPTEINSUMOS  with(nolock) " + condicion +
                        " GROUP BY IDARTICULO",
                    pedido_) &&
        porArticulo("SELECT IDARTICULO, SUM(CANTIDAD) AS CANTIDAD FROM VT_V_MV_Stock_Cons" + condicion +
                        " GROUP BY IDARTICULO",
                    movido_);
    if (!bien) {
        pedido_.clear();
        movido_.clear();
    }
    return bien;
}

double PorArticulo::de(const std::string& IdArticulo) const {
    const std::string k = clave(IdArticulo);
    const auto p = pedido_.find(k), m = movido_.find(k);
    return restan(p == pedido_.end() ? 0 : p->second, m == movido_.end() ? 0 : m->second);
}

}  // namespace pendientes
