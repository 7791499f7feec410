// Timber lines: whether the article is sold by measures, the line's
// thickness, width and length (measure cells that do not apply are painted
// white), the unit of the price and the amount per unit, and the merge of the
// row into an earlier like row. Rows are alike when article, unit, depot,
// measures, unit price and lot and serial lists all match, so a merged row
// never posts goods of one depot or lot as another's; a pair whose quantities
// add up to 0 is left apart.
#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "stock/Stock.h"
#include "vouchergrids/loader_detail.h"

namespace carga {

namespace {

constexpr uint32_t kBlanco = 0xFFFFFF;

void pintaBlanco(ui::MSFlexGrid& g, int32_t fila, int32_t columna) {
    g.setCol(columna);
    g.setRow(fila);
    g.setCellForeColor(kBlanco);
}

bool igual(const ui::MSFlexGrid& g, int32_t a, int32_t b, int32_t col) {
    return vbrt::equalsText(vbrt::trim(g.TextMatrix(a, col)), vbrt::trim(g.TextMatrix(b, col)));
}

bool parecida(const ui::MSFlexGrid& g, int32_t i, int32_t L) {
    if (vbrt::trim(g.TextMatrix(L, 0)) == "*") return false;
    for (int32_t col : {0, 5, 6, 3, 4, 13, 21, 22})
        if (!igual(g, i, L, col)) return false;
    return true;
}

void fusiona(ui::MSFlexGrid& g, int32_t i, int32_t L) {
    auto& util = Zentrax2::gUtil();
    const auto d = [&](int32_t f, int32_t col) { return util.TextoADoble(g.TextMatrix(f, col)); };
    const auto m = [&](int32_t f, int32_t col) { return util.TextoAMoneda(g.TextMatrix(f, col)); };
    const double qi = d(i, 7), qL = d(L, 7);
    if (qi + qL == 0) return;
    const double largo = (d(i, 8) * qi + d(L, 8) * qL) / (qi + qL);
    g.setTextMatrix(i, 8, vbrt::cstr(largo));
    g.setTextMatrix(i, 84, vbrt::cstr(m(i, 8)));
    g.setTextMatrix(i, 10, vbrt::cstr(m(L, 10) + m(i, 10)));
    const vbrt::Currency cqi = m(i, 7), cqL = m(L, 7);
    const auto promedio = [&](int32_t col) {
        return (m(i, col).toDouble() * cqi.toDouble() + m(L, col).toDouble() * cqL.toDouble()) /
               (cqi + cqL).toDouble();
    };
    const vbrt::Currency precio = vbrt::Currency::fromDouble(promedio(14));
    g.setTextMatrix(i, 7, vbrt::cstr(cqL + cqi));
    g.setTextMatrix(i, 14, vbrt::cstr(precio));
    g.setTextMatrix(i, 15, vbrt::cstr(m(L, 15) + m(i, 15)));
    for (int32_t col : {38, 40, 93}) g.setTextMatrix(i, col, vbrt::cstr(promedio(col)));
    g.setTextMatrix(i, 18, vbrt::cstr(m(L, 18) + m(i, 18)));
    g.setTextMatrix(i, 17, vbrt::cstr(precio));
    g.setRows(g.Rows() - 1);
    // The merged row's cubic metres, packages and kilograms follow its new quantity.
    g.setRow(i);
    Stock::CalculaEquivalenciasFila(g);
}

}  // namespace

void pasoMaderera(Carga& c) {
    auto& g = c.articulos;
    const auto& rs = c.rsInsumos;
    bool medidas = false;
    paso(c, [&] {
        std::string v = vbrt::trim(
            c.pideMedidas ? *c.pideMedidas
                          : vbrt::cstr(gDB().DatosTabla("V_MA_ARTICULOS", texto(rs, "IdArticulo"), "PIDEMEDIDAS",
                                                        "IDARTICULO", int32_t(8), "", true, false)));
        if (v.empty()) v = "FALSO";
        medidas = ModGlobal::ValorLogico(v, true);
        g.setTextMatrix(ultima(g), 83, medidas ? "1" : "0");
    });
    paso(c, [&] {
        const int32_t L = ultima(g);
        if (medidas) {
            g.setTextMatrix(L, 3, recortado(rs, "ESPESOR"));
            g.setTextMatrix(L, 4, recortado(rs, "Ancho"));
            if (vbrt::equalsText(g.TextMatrix(L, 5), ModGlobal::gMadTiras))
                g.setTextMatrix(L, 8, recortado(rs, "Equiv_UDBase"));
            else
                pintaBlanco(g, L, 8);
        } else {
            pintaBlanco(g, L, 3);
            pintaBlanco(g, L, 4);
            pintaBlanco(g, L, 8);
        }
    });
    paso(c, [&] {
        const int32_t L = ultima(g);
        g.setTextMatrix(L, 12, recortado(rs, "Ud_Pr"));
        g.setTextMatrix(L, 13, c.op.ConvertirMoneda ? textoNumero(convertido(c, rs, "Importe_Ud"))
                                                    : recortado(rs, "Importe_Ud"));
    });
    paso(c, [&] {
        const int32_t L = ultima(g);
        for (int32_t i = 1; i <= L - 1; ++i)
            if (parecida(g, i, L)) {
                fusiona(g, i, L);
                return;
            }
    });
}

}  // namespace carga
