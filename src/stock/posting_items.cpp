// The stock rows of one article line: how many the line gives, and for each its
// lot, its serial and its item quantity, or that it is skipped.
//
// Column 21 holds the line's lots (or lot/serial pairs joined by U+00FF, or
// size codes), column 22 its serials or the quantities of the items of column
// 21, in the same order. Lots and serials are written right-aligned to 25.
#include <string>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_format.h"
#include "stock/posting.h"
#include "stock/stock_detail.h"

namespace stock::detalle {
namespace {

const std::string& marcaPar() {
    static const std::string m = vbrt::utf8(U'\u00FF');
    return m;
}

bool tieneMarca(const std::string& s) { return s.find(marcaPar()) != std::string::npos; }

// Splits a pair at its first U+00FF: the lot before, the serial after.
void partePar(const std::string par, std::string& lote, std::string& serie) {
    const auto p = par.find(marcaPar());
    lote = par.substr(0, p);
    serie = par.substr(p + marcaPar().size());
}

std::string a25(std::string_view s) { return ajusta(recorta(s), 25); }

}  // namespace

void lineaStock(Posteo& p, int32_t r) {
    auto& g = p.g;
    auto& cls = p.cls;
    auto marca = [&](int col) { return ModGlobal::ValorLogico(vbrt::trim(g.TextMatrix(r, col)), true); };
    bool talle = marca(61);
    bool serie = marca(19);
    const bool lote = marca(20);
    const std::string c21 = g.TextMatrix(r, 21);
    const std::string c22 = g.TextMatrix(r, 22);
    const std::string& loteFijo = p.a.LoteFijo;

    // An entry whose column 22 holds the quantities of the lots of column 21:
    // one row per lot, each with its own quantity, whatever the line quantity.
    const bool porLote = p.signo > 0 && !talle && !serie && lote && loteFijo.empty() && !vbrt::trim(c21).empty();

    int32_t n = 0;
    if (p.signo > 0 && talle)
        n = cls.Cuenta_Series_Lotes(c21, "", false);
    else if (p.signo > 0 && serie)
        n = p.a.EsTransferencia ? cls.Cuenta_Series_Lotes(c21, "", false) : cls.Cuenta_Series_Lotes(c22, c21, true);
    else if (porLote)
        n = cls.Cantidad_Series_Lotes(c21);
    else if (p.signo > 0)
        n = cls.Cuenta_Series_Lotes(c22, c21, false);
    else
        n = cls.Cuenta_Series_Lotes(c21, "", false);

    const double cantidadLinea = doble(g.TextMatrix(r, 7));
    // The items of both lists, read once for the line.
    const std::vector<std::string> items21 = itemsDeLista(c21), items22 = itemsDeLista(c22);
    auto item = [](const std::vector<std::string>& items, int32_t j) {
        return j <= int32_t(items.size()) ? items[size_t(j) - 1] : std::string();
    };
    for (int32_t j = 1;; ++j) {
        p.secuencia += 1;
        Item it;
        it.n = n;
        it.cantidad = cantidadLinea;
        it.cantidadPorLote = porLote;
        vbrt::doEventsNowAndThen();
        bool saltea = false;
        const std::string item21 = item(items21, j);
        const std::string item22 = item(items22, j);

        if (p.signo > 0) {
            it.lote = a25(item21);
            it.serie = porLote ? std::string() : a25(item22);
            const bool perecedero = ModGlobal::ValorLogico(
                vbrt::trim(g.TextMatrix(r, 46)).empty() ? "0" : vbrt::trim(g.TextMatrix(r, 46)), true);
            if (perecedero) {
                // The loader copies the stored list: a list of one lot gives that lot.
                const bool unSoloItem = vbrt::trim(c21).find('|') != std::string::npos &&
                                        cls.Cantidad_Series_Lotes(c21) == 1;
                it.lote = a25(unSoloItem ? cls.ExtraeSerieLote(c21, 1) : c21);
            } else if (talle) {
                if (!vbrt::trim(item21).empty()) {
                    std::string l = item21, s;
                    if (tieneMarca(item21)) partePar(item21, l, s);
                    it.lote = a25(l);
                    it.serie.clear();
                    it.cantidad = doble(item22);
                    saltea = it.cantidad == 0;
                }
            } else {
                if (!vbrt::trim(it.lote).empty() && tieneMarca(it.lote)) {
                    std::string l, s;
                    partePar(vbrt::trim(it.lote), l, s);
                    it.lote = a25(l);
                }
                if (vbrt::trim(it.lote).empty() && !vbrt::trim(loteFijo).empty()) it.lote = a25(loteFijo);
                if (serie) {
                    const std::string par = p.a.EsTransferencia ? item21 : item22;
                    if (!vbrt::trim(par).empty()) {
                        if (tieneMarca(par)) partePar(par, it.lote, it.serie);
                        it.lote = a25(it.lote);
                        it.serie = a25(it.serie);
                        it.cantidad = p.a.EsTransferencia ? doble(item22) : 1;
                        saltea = it.cantidad == 0;
                    }
                } else if (loteFijo.empty()) {
                    it.cantidad = doble(item22);
                    saltea = it.cantidad == 0 && lote;
                }
            }
        } else {
            if (vbrt::trim(g.TextMatrix(r, 61)).empty()) g.setTextMatrix(r, 61, "0");
            talle = marca(61);
            if (talle) {
                // A size item is a lot closed by U+00FF (a pair whose serial is
                // empty): the mark goes, then the lot is fitted as stored.
                std::string l = vbrt::trim(item21), s;
                if (tieneMarca(l)) partePar(l, l, s);
                it.lote = a25(l);
                it.serie.clear();
                it.cantidad = doble(item22);
                saltea = it.cantidad == 0;
            } else {
                it.lote.clear();
                it.serie.clear();
                if (!vbrt::trim(item21).empty()) {
                    std::string l = item21, s;
                    if (tieneMarca(item21)) partePar(item21, l, s);
                    it.lote = a25(l);
                    it.serie = a25(s);
                    it.cantidad = doble(item22);
                    saltea = it.cantidad == 0;
                }
            }
        }

        if (saltea) {
            p.secuencia -= 1;
        } else {
            vbrt::doEventsNowAndThen();
            // A production order whose entries were already taken in: a
            // negative item ends the line.
            if (p.esOP && p.spnl && it.cantidad < 0) return;
            filaStock(p, r, it);
        }

        talle = marca(61);
        serie = marca(19);
        bool sigue;
        if ((p.signo > 0 && (talle || serie)) || p.signo < 0 || porLote)
            sigue = j < n && n > 1;
        else
            sigue = j < Zentrax2::gUtil().TextoAMoneda(g.TextMatrix(r, 7)).toDouble() && n > 1;
        if (!sigue) return;
    }
}

}  // namespace stock::detalle
