// The end of an article row: the line's lots and serials (copied as the
// lists they are stored as; the stock posting reads them back item by item),
// its controlled-by and origin codes, its own exemption and VAT rate, the
// line total with its per-unit taxes, the purchase list price and supplier
// code, the quantity still to apply, the loaded voucher's identity, the
// timber steps, and the row's cubic metres, packages and kilograms.
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "stock/Stock.h"
#include "vouchergrids/loader_detail.h"

namespace carga {

void cierreArticulo(Carga& c) {
    auto& g = c.articulos;
    const auto& rs = c.rsInsumos;
    auto& util = Zentrax2::gUtil();
    if (!vbrt::equalsText(vbrt::trim(c.TC), "NP"))
        paso(c, [&] {
            const int32_t r = ultima(g);
            g.setTextMatrix(r, 21, recortado(rs, "Nro_Lote"));
            g.setTextMatrix(r, 22, recortado(rs, "Nro_Serie"));
            g.setTextMatrix(r, 37, recortado(rs, "ControladoPor"));
            g.setTextMatrix(r, 36, recortado(rs, "IdOrigen"));
        });
    paso(c, [&] { g.setTextMatrix(ultima(g), 16, verdadero(valor(rs, "Exento")) ? "-1" : "0"); });
    if (!c.ladoCompras) {
        paso(c, [&] {
            if (util.TextoAMoneda(recortado(rs, "AlicIVA")) > vbrt::Currency())
                g.setTextMatrix(ultima(g), 33, recortado(rs, "AlicIVA"));
        });
    } else {
        paso(c, [&] {
            const vbrt::Variant& lista = valor(rs, "Precio_Lista");
            if (lista.isNull()) return;
            g.setTextMatrix(ultima(g), 79,
                            vbrt::cstr(c.op.ConvertirMoneda ? vbrt::mul(lista, cotizacion(c)) : lista));
        });
    }
    paso(c, [&] {
        const int32_t r = ultima(g);
        const vbrt::Currency total = util.TextoAMoneda(g.TextMatrix(r, 15));
        const vbrt::Currency impuestos = util.TextoAMoneda(g.TextMatrix(r, 40));
        const vbrt::Currency itc = util.TextoAMoneda(g.TextMatrix(r, 93));
        const vbrt::Currency cantidad = util.TextoAMoneda(g.TextMatrix(r, 7));
        g.setTextMatrix(r, 18, vbrt::cstr(total + impuestos * cantidad + itc * cantidad));
    });
    if (c.ladoCompras) paso(c, [&] { g.setTextMatrix(ultima(g), 75, texto(rs, "CodigoArtProveedor")); });
    paso(c, [&] {
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 23, vbrt::trim(vbrt::cstr(numero(rs, "Cantidad") - c.entregado)));
        g.setTextMatrix(r, 69, vbrt::trim(c.SucNroLetra));
    });
    if (!c.ladoCompras && ModGlobal::gMaderera) pasoMaderera(c);
    paso(c, [&] {
        g.setRow(ultima(g));
        Stock::CalculaEquivalenciasFila(g);
    });
}

}  // namespace carga
