// The article row's attributes (what the article master says, the unit
// coefficient, base unit and presentation) and its amounts (cost, price
// without VAT, taxes, ITC, total, and whether the line's price list
// includes VAT). Flag cells hold "-1" for true and "0" for false.
#include <any>
#include <cstdlib>

#include "data/DB_Dll.h"
#include "data/lecturas_fallidas.h"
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
    if (c.encontrado && c.articulo->celdas && c.articulo->pivaCeldas == c.piva &&
        c.articulo->loteAutomaticoCeldas == ModGlobal::gAsignacionAutomaticaDeLoteING) {
        const int32_t r = ultima(g);
        for (const auto& [col, texto] : *c.articulo->celdas) g.setTextMatrix(r, col, texto);
    } else if (c.encontrado) {
        const Fila& art = c.articulo->fila;
        // What the master row gives, kept for the article's later lines when
        // every step below ran to its end.
        std::vector<std::pair<int32_t, std::string>> celdas;
        const auto pon = [&](int32_t col, std::string texto) {
            g.setTextMatrix(ultima(g), col, texto);
            celdas.emplace_back(col, std::move(texto));
        };
        int hechos = 0;
        const long fallidasAntes = data::lecturasFallidas();
        paso(c, [&] {
            const std::string tipo = texto(art, "idTipo");
            pon(59, data::recuerda<std::string>("V_TA_TipoArticulo|" + tipo, [&] {
                    return vbrt::cstr(gDB().DatosTabla("V_TA_TipoArticulo", tipo, "Descripcion", "IdTipo", int32_t(8),
                                                       "", true, false));
                }));
            ++hechos;
        });
        paso(c, [&] {
            pon(60, recortado(art, "Presentacion"));
            pon(19, bandera(art, "UsaSerie"));
            pon(20, bandera(art, "UsaLote"));
            pon(46, bandera(art, "Perecedero"));
            pon(61, bandera(art, "UsaTalle"));
            pon(94, bandera(art, "PideEquivalencia"));
            pon(76, bandera(art, "pesable"));
            if (ModGlobal::gAsignacionAutomaticaDeLoteING) pon(20, "-1");
            pon(8, "1");
            pon(30, "*");
            pon(77, recortado(art, "CodigoBarra"));
            pon(39, recortado(art, "cuentacontable"));
            ++hechos;
        });
        paso(c, [&] {
            // An article without a rate of its own (0 or empty) takes the general rate.
            const std::string tasa = texto(art, "TasaIVA");
            pon(33, Zentrax2::gUtil().TextoAMoneda(tasa) == vbrt::Currency() ? vbrt::cstr(c.piva) : tasa);
            ++hechos;
        });
        if (hechos == 3 && data::lecturasFallidas() == fallidasAntes) {
            c.articulo->celdas = std::move(celdas);
            c.articulo->pivaCeldas = c.piva;
            c.articulo->loteAutomaticoCeldas = ModGlobal::gAsignacionAutomaticaDeLoteING;
        }
    }
    // The timber step asks the master row of the line's own code for its
    // measures: when this is that row, its answer is already here.
    if (c.encontrado && ModGlobal::gMaderera)
        paso(c, [&] {
            const Fila& art = c.articulo->fila;
            if (vbrt::equalsText(recortado(art, "IdArticulo"), recortado(rs, "IdArticulo")))
                c.pideMedidas = vbrt::cstr(Zentrax2::gUtil().ValorCampo(valor(art, "PIDEMEDIDAS")));
        });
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
