// Article inputs, lot spreading and stock-voucher numbering: what the stock
// posting reads when an article is made of other articles. Nothing here
// writes; the identity of a stock voucher is only proposed, and the caller
// records it with the numbering statements of its batch.
//
// Voucher types meet the stock table unpadded ('PE'), as it stores them;
// article codes are fitted to 25 characters as the masters store them.
#include <any>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/memo_lecturas.h"
#include "numbering/ast_numbering.h"
#include "platform/db/ado_constants.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_config.h"
#include "stock/Stock.h"
#include "stock/stock_detail.h"

namespace Stock {

std::vector<InsumoArticulo> gInsumos;

namespace {

using stock::detalle::Abandono;
using stock::detalle::abrir;
using stock::detalle::ajusta;
using stock::detalle::campo;
using stock::detalle::cierra;
using stock::detalle::doble;
using stock::detalle::hayFila;
using stock::detalle::paso;
using stock::detalle::texto;

// An article's code as V_MA_INSUMOS holds it, as an SQL literal.
std::string codigoInsumos(const std::string& IdArticulo) { return texto(ajusta(vbrt::trim(IdArticulo), 25)); }

// The statement that reads an article's inputs; also the key its answer is kept under.
std::string sqlInsumos(const std::string& IdArticulo) {
    return "SELECT * FROM V_MA_INSUMOS  with(nolock)  WHERE IDARTICULO = " + codigoInsumos(IdArticulo);
}

using Leido = std::pair<bool, std::vector<InsumoArticulo>>;

}  // namespace

bool IdArticuloTieneInsumos(const std::string& IdArticulo, std::vector<InsumoArticulo>& Insumos,
                            const bool& SoloPrueba) {
    const std::string rutina = "IdArticuloTieneInsumos";
    const std::string sql = sqlInsumos(IdArticulo);
    // A save asks this of every line: while the operation keeps its reads, a
    // list read whole is asked once per article.
    const std::string memo = sql + (SoloPrueba ? "|prueba" : "");
    if (const std::any* v = data::memo::busca(memo)) {
        const auto& leido = std::any_cast<const Leido&>(*v);
        Insumos = leido.second;
        return leido.first;
    }
    ado::RecordsetPtr rs;
    bool hay = false;
    try {
        paso(rutina, [&] {
            cierra(rs);
            rs = abrir(sql);
        });
        const bool abierto = rs && rs->State() == ado::adStateOpen;
        Insumos.assign(1, InsumoArticulo{});
        hay = hayFila(rs);
        if (!hay || SoloPrueba) {
            cierra(rs);
            if (abierto) data::memo::guarda(memo, Leido{hay, Insumos});
            return hay;
        }
        while (hayFila(rs)) {
            paso(rutina, [&] {
                InsumoArticulo& e = Insumos.back();
                e.IdArticuloInsumo = campo(rs, "IdArticuloInsumo");
                e.IdUnidadInsumo = campo(rs, "IdUnidadInsumo");
                e.Cantidad = doble(campo(rs, "Cantidad"));
                Insumos.emplace_back();
            });
            rs->MoveNext();
        }
        cierra(rs);
        data::memo::guarda(memo, Leido{hay, Insumos});
    } catch (const Abandono&) {
        cierra(rs);
    }
    return hay;
}

bool NingunoTieneInsumos(const std::vector<std::string>& Articulos) {
    const std::string rutina = "IdArticuloTieneInsumos";
    // Kept answers are not asked again; a code is asked once however many lines carry it.
    std::vector<std::string> claves, codigos;
    std::unordered_set<std::string> vistos;
    for (const auto& a : Articulos) {
        std::string codigo = codigoInsumos(a);
        if (!vistos.insert(codigo).second) continue;
        std::string clave = sqlInsumos(a);
        if (data::memo::busca(clave)) continue;
        claves.push_back(std::move(clave));
        codigos.push_back(std::move(codigo));
    }
    if (codigos.empty()) return false;
    // Lists of a bounded length, so a long voucher gives a few short statements.
    constexpr size_t kPorLectura = 200;
    for (size_t desde = 0; desde < codigos.size(); desde += kPorLectura) {
        std::string lista;
        for (size_t i = desde; i < codigos.size() && i < desde + kPorLectura; ++i) {
            if (!lista.empty()) lista += ", ";
            lista += codigos[i];
        }
        ado::RecordsetPtr rs;
        bool alguno = true;
        try {
            paso(rutina, [&] {
                cierra(rs);
                rs = abrir("SELECT TOP 1 IDARTICULO FROM V_MA_INSUMOS  with(nolock)  WHERE IDARTICULO IN (" + lista +
                           ")");
            });
            const bool abierto = rs && rs->State() == ado::adStateOpen;
            alguno = !abierto || hayFila(rs);
        } catch (const Abandono&) {
        }
        cierra(rs);
        if (alguno) return false;
    }
    // What IdArticuloTieneInsumos answers for an article without inputs.
    for (const auto& clave : claves) data::memo::guarda(clave, Leido{false, std::vector<InsumoArticulo>(1)});
    return true;
}

bool ArticuloTieneLotes(const std::string& IdArticulo, const std::string& IdDeposito,
                        std::vector<InsumoArticulo>& Lotes, const double& Cantidad) {
    if (vbrt::equalsText(vbrt::trim(IdDeposito), "ELDELGRID")) return false;
    const std::string rutina = "ArticuloTieneLotes";
    ado::RecordsetPtr rs;
    bool hay = false;
    try {
        // The depot is already an SQL literal ("'   1'" or NULL, which matches no row).
        paso(rutina, [&] {
            cierra(rs);
            rs = abrir("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = " + texto(ajusta(IdArticulo, 25)) +
                       " AND CANTIDAD > 0  AND IDDEPOSITO = " + vbrt::trim(IdDeposito) +
                       " and not nrolote is null ORDER BY NROLOTE");
        });
        Lotes.clear();
        hay = hayFila(rs);
        double tomado = 0;
        bool cubierto = false;
        while (!cubierto && hayFila(rs)) {
            paso(rutina, [&] {
                const double stock = doble(campo(rs, "Cantidad"));
                InsumoArticulo e;
                e.IdArticuloInsumo = campo(rs, "NroLote");
                e.IdUnidadInsumo = "";
                if (tomado + stock >= Cantidad) {
                    e.Cantidad = Cantidad - tomado;
                    tomado = Cantidad;
                    cubierto = true;
                } else {
                    e.Cantidad = stock;
                    tomado += stock;
                }
                Lotes.push_back(e);
            });
            if (!cubierto) rs->MoveNext();
        }
        cierra(rs);
        if (!cubierto && tomado < Cantidad) {
            InsumoArticulo e;
            e.IdArticuloInsumo = "";
            e.IdUnidadInsumo = "";
            e.Cantidad = Cantidad - tomado;
            Lotes.push_back(e);
        }
    } catch (const Abandono&) {
        cierra(rs);
    }
    return hay;
}

std::string AsignarNumeroComprobante(const std::string& TC, const std::string& Sucursal, const std::string& Letra) {
    const std::string rutina = "AsignarNumeroComprobante";
    std::string suc = Sucursal, numero, letra = Letra;
    ado::RecordsetPtr rs;
    try {
        const std::string tc = texto(vbrt::trim(TC));
        // Is the number taken here: under the caller's point of sale and letter,
        // whatever book the number came from.
        auto enStock = [&](const std::string& n) {
            return "SELECT TC,IDCOMPROBANTE From V_MV_STOCK  with(nolock) WHERE TC = " + tc +
                   " AND IDCOMPROBANTE = " + texto(Sucursal + n + Letra);
        };
        std::optional<bool> visto;
        paso(rutina, [&] {
            int16_t modifica = 0;
            visto = ast::Obtener_Nro_Comprobante_Tomado(
                TC, suc, numero, letra, modifica, ModGlobal::gUNegocio,
                [&](const std::string&, const std::string& n, const std::string&) { return enStock(n); });
        });
        suc = Sucursal;
        letra = Letra;
        bool tomado = visto.value_or(false);
        if (!visto)
            paso(rutina, [&] {
                cierra(rs);
                rs = abrir(enStock(numero));
                tomado = hayFila(rs);
            });
        if (tomado) {
            paso(rutina, [&] {
                cierra(rs);
                rs = abrir("SELECT MAX(IDCOMPROBANTE) AS ULTIMO From V_MV_STOCK  with(nolock) WHERE TC = " + tc +
                           " AND SUBSTRING(IDCOMPROBANTE, 1, 4)= " + texto(suc) +
                           " AND SUBSTRING(IDCOMPROBANTE, 13, 1)= " + texto(letra));
                const std::string ultimo = hayFila(rs) ? campo(rs, "ULTIMO") : std::string();
                const long n = ultimo.empty() ? 0L : long(doble(vbrt::midClamped(ultimo, 5, 8)));
                numero = vbrt::right("00000000" + std::to_string(n + 1), 8);
            });
        }
        cierra(rs);
    } catch (const Abandono&) {
        cierra(rs);
        return "";
    }
    return suc + numero + letra;
}

}  // namespace Stock
