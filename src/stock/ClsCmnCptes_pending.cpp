// The quantity of an article of a voucher still to deliver: what the voucher
// orders less what its own stock rows already moved, never below 0. Errors go
// to the caller's handler.
#include "data/DB_Dll.h"
#include "numbering/ast_numbering_detail.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

double primeraCantidad(const std::string& sql) {
    auto rs = ast::detail::abrir(sql);
    double r = 0;
    if (ast::detail::hayFila(rs)) r = Zentrax2::gUtil().TextoADoble(ast::detail::campo(rs, "Cantidad"));
    ast::detail::cierra(rs);
    return r;
}

}  // namespace

double ClsCmnCptes::CantRepartoPend(const std::string& TC, const std::string& SucNroLetra,
                                    const std::string& IdArticulo) {
    using ast::detail::q;
    const std::string condicion =
        q(TC) + "') AND IDCOMPROBANTE = '" + q(vbrt::trim(SucNroLetra)) + "' AND IDARTICULO = '" +
        q(Zentrax2::gUtil().FormateaCodigo(vbrt::trim(IdArticulo), 25)) + "'";
    double pedido = primeraCantidad("SELECT * FROM VT_V_MV_CPTEINSUMOS_CONS2  with(nolock)  WHERE (TC = '" + condicion);
    const double entregado =
        primeraCantidad("SELECT SUM(CANTIDAD) AS CANTIDAD FROM VT_V_MV_Stock_Cons WHERE (TC = '" + condicion);
    if (pedido < entregado) pedido = entregado;
    return pedido - entregado;
}
