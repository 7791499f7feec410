// The article row's attributes (what the article master says, the unit
// coefficient, base unit and presentation) and its amounts (cost, price
// without VAT, taxes, ITC, total, and whether the line's price list
// includes VAT). Flag cells hold "-1" for true and "0" for false.
#include <any>
#include <cstdlib>

#include "data/DB_Dll.h"
#include "data/memo_lecturas.h"
#include "platform/db/ado_constants.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "vouchergrids/loader_detail.h"

namespace carga {

namespace {

std::string bandera(const Fila& rs, const char* campo) {
    return verdadero(valor(rs, campo)) ? "-1" : "0";
}

bool mismaUnidad(const Fila& rs) {
    const vbrt::Variant &base = valor(rs, "IdUnidadBase"), &unidad = valor(rs, "IdUnidad");
    if (base.isNull() || unidad.isNull()) return true;
    return vbrt::equalsText(base.textOrEmpty(), unidad.textOrEmpty());
}

}  // namespace

void atributosArticulo(Carga& c) {
    auto& g = c.articulos;
    const auto& rs = c.rsInsumos;
    if (c.encontrado) {
        const Fila& art = *c.articulo;
        paso(c, [&] {
            const std::string tipo = texto(art, "idTipo");
            g.setTextMatrix(ultima(g), 59, data::recuerda<std::string>("V_TA_TipoArticulo|" + tipo, [&] {
                                return vbrt::cstr(gDB().DatosTabla("V_TA_TipoArticulo", tipo, "Descripcion", "IdTipo",
                                                                   int32_t(8), "", true, false));
                            }));
        });
        paso(c, [&] {
            const int32_t r = ultima(g);
            g.setTextMatrix(r, 60, recortado(art, "Presentacion"));
            g.setTextMatrix(r, 19, bandera(art, "UsaSerie"));
            g.setTextMatrix(r, 20, bandera(art, "UsaLote"));
            g.setTextMatrix(r, 46, bandera(art, "Perecedero"));
            g.setTextMatrix(r, 61, bandera(art, "UsaTalle"));
            g.setTextMatrix(r, 94, bandera(art, "PideEquivalencia"));
            g.setTextMatrix(r, 76, bandera(art, "pesable"));
            if (ModGlobal::gAsignacionAutomaticaDeLoteING) g.setTextMatrix(r, 20, "-1");
            g.setTextMatrix(r, 8, "1");
            g.setTextMatrix(r, 30, "*");
            g.setTextMatrix(r, 77, recortado(art, "CodigoBarra"));
            g.setTextMatrix(r, 39, recortado(art, "cuentacontable"));
        });
        paso(c, [&] {
            // An article without a rate of its own (0 or empty) takes the general rate.
            const int32_t r = ultima(g);
            g.setTextMatrix(r, 33, texto(art, "TasaIVA"));
            if (Zentrax2::gUtil().TextoAMoneda(g.TextMatrix(r, 33)) == vbrt::Currency())
                g.setTextMatrix(r, 33, vbrt::cstr(c.piva));
        });
        // The timber step asks the master row of the line's own code for its
        // measures: when this is that row, its answer is already here.
        if (ModGlobal::gMaderera)
            paso(c, [&] {
                if (vbrt::equalsText(recortado(art, "IdArticulo"), recortado(rs, "IdArticulo")))
                    c.pideMedidas = vbrt::cstr(Zentrax2::gUtil().ValorCampo(valor(art, "PIDEMEDIDAS")));
            });
    }
    c.articulo = nullptr;
    paso(c, [&] {
        const int32_t r = ultima(g);
        const char* coef = c.ladoCompras ? "Equiv_UDBase" : "CantidadUd";
        if (valor(rs, coef).isNull())
            g.setTextMatrix(r, 8, "1");
        else if (!mismaUnidad(rs))
            g.setTextMatrix(r, 8, recortado(rs, coef));
        g.setTextMatrix(r, 41, valor(rs, "IdUnidadBase").isNull() ? g.TextMatrix(r, 5) : recortado(rs, "IdUnidadBase"));
        if (!valor(rs, "Presentacion").isNull()) g.setTextMatrix(r, 60, recortado(rs, "Presentacion"));
    });
}

void importesArticulo(Carga& c) {
    auto& g = c.articulos;
    const auto& rs = c.rsInsumos;
    if (c.op.ConvertirMoneda) {
        paso(c, [&] {
            const int32_t r = ultima(g);
            g.setTextMatrix(r, 38, textoNumero(convertido(c, rs, "Costo")));
            g.setTextMatrix(r, 17, textoNumero(convertido(c, rs, "Importe_S_IVA")));
            g.setTextMatrix(r, 40, textoNumero(convertido(c, rs, "Impuestos")));
            g.setTextMatrix(r, 93, textoNumero(convertido(c, rs, "iTC")));
            g.setTextMatrix(r, 15, textoNumero(convertido(c, rs, "Total")));
        });
        return;
    }
    paso(c, [&] {
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 38, recortado(rs, "Costo"));
        g.setTextMatrix(r, 17, recortado(rs, "Importe_S_IVA"));
        g.setTextMatrix(r, 40, recortado(rs, "Impuestos"));
        g.setTextMatrix(r, 93, recortado(rs, "iTC"));
        g.setTextMatrix(r, 15, recortado(rs, "Total"));
    });
    if (c.ladoCompras || valor(rs, "IdLista").isNull()) return;
    paso(c, [&] {
        const bool conIva = listaConIva(c, texto(rs, "IdArticulo"), texto(rs, "IdLista"));
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 26, conIva ? "-1" : "0");
    });
    if (g.TextMatrix(ultima(g), 26) != "-1") return;
    paso(c, [&] {
        // A line stored with a net price whose final total carries VAT shows the
        // VAT-inclusive total and unit price. A line without quantity keeps its price.
        const vbrt::Variant &sinIva = valor(rs, "Importe_S_IVA"), &importe = valor(rs, "Importe"),
                            &total = valor(rs, "Total"), &final_ = valor(rs, "TotalFinal");
        if (sinIva.isNull() || importe.isNull() || total.isNull() || final_.isNull()) return;
        if (vbrt::cdbl(sinIva) != vbrt::cdbl(importe)) return;
        if (!(std::abs(vbrt::cdbl(final_)) > std::abs(vbrt::cdbl(total)))) return;
        const double cantidad = numero(rs, "Cantidad");
        if (cantidad == 0) return;
        const int32_t r = ultima(g);
        g.setTextMatrix(r, 15, recortado(rs, "TotalFinal"));
        g.setTextMatrix(r, 14, ModGlobal::FmtMoneda(vbrt::cstr(vbrt::cdbl(final_) / cantidad), -1));
    });
}

}  // namespace carga
