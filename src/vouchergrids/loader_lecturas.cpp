// The reads of the article pass made once for the whole voucher instead of
// once per line: the articles' master rows and unit equivalences (kept for the
// load's lookups, see ClsCmnCptes_loader.cpp), the quantities still to deliver
// and already taken over, and the VAT flag of the lines' sales price lists.
// A long voucher thus costs a fixed number of statements, whatever its lines.
//
// Each figure is the one the line's own statement would give: codes compared
// fitted and without regard to case, the first row of an article counting.
// A statement that does not open marks the load failed, as a line's own would.
#include <any>
#include <set>
#include <utility>
#include <vector>

#include "data/DB_Dll.h"
#include "data/memo_lecturas.h"
#include "numbering/ast_lookups.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_config.h"
#include "stock/Stock.h"
#include "vouchergrids/loader_detail.h"

namespace carga {

namespace {

std::string q(const std::string& s) { return vbrt::replace(s, "'", "''"); }

std::string fit(const std::string& codigo, int ancho) { return Zentrax2::gUtil().FormateaCodigo(codigo, ancho); }

// An article code as the per-line statements compare it.
std::string clave(const std::string& idArticulo) { return vbrt::ucase(fit(vbrt::trim(idArticulo), 25)); }

}  // namespace

void lecturasDelComprobante(Carga& c) {
    auto& rs = c.rsInsumos;
    c.codigos = "SELECT IDARTICULO FROM " + c.prefijo + "MV_CPTEINSUMOS " + c.condicion;
    // The (article, unit) pairs whose equivalences the rows' figures ask for.
    std::set<std::pair<std::string, std::string>> pares;
    paso(c, [&] {
        pares.clear();
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            pares.emplace(recortado(rs, "IdArticulo"), recortado(rs, "IdUnidad"));
        rs->MoveFirst();
    });
    paso(c, [&] {
        if (!ast::GuardaArticulos(c.codigos)) c.fallo = true;
    });
    paso(c, [&] {
        const std::vector<std::pair<std::string, std::string>> lista(pares.begin(), pares.end());
        if (!Stock::GuardaEquivalencias(c.codigos, lista,
                                        {ModGlobal::gUnidadDeMedidaBL, ModGlobal::gUnidadDeMedidaM3,
                                         ModGlobal::gUnidadDeMedidaKG}))
            c.fallo = true;
    });
}

double pendienteDe(Carga& c, const std::string& idArticulo) {
    if (!c.pendientes) {
        pendientes::PorArticulo leidos;
        if (!leidos.lee(c.TC, c.SucNroLetra)) c.fallo = true;
        c.pendientes = std::move(leidos);
    }
    // Lines of one article hold its code alike: the figure is looked up once per text.
    auto it = c.pendientePorCodigo.find(idArticulo);
    if (it == c.pendientePorCodigo.end())
        it = c.pendientePorCodigo.emplace(idArticulo, c.pendientes->de(idArticulo)).first;
    return it->second;
}

double aplicadaDe(Carga& c, const std::string& idArticulo) {
    if (!c.aplicadas) {
        std::unordered_map<std::string, double> leidas;
        auto rs = abre(c, "SELECT IDARTICULO, CantidadAplicada FROM VT_V_MV_INSUMOS_APLICACION WHERE (TCO_ORIGEN = "
                          "'RM' or TCO_ORIGEN = 'NP') AND IDCOMPROBANTEORIGEN = '" +
                              q(vbrt::trim(c.SucNroLetra)) + "'");
        for (; hayFila(rs); rs->MoveNext())
            leidas.emplace(clave(texto(rs, "IDARTICULO")),
                           Zentrax2::gUtil().TextoAMoneda(texto(rs, "CantidadAplicada")).toDouble());
        gDB().CierraRecordset(rs);
        c.aplicadas = std::move(leidas);
    }
    const auto it = c.aplicadas->find(clave(idArticulo));
    return it == c.aplicadas->end() ? 0 : it->second;
}

bool listaConIva(Carga& c, const std::string& idArticulo, const std::string& idLista) {
    const auto k = [](const std::string& articulo, const std::string& lista) {
        return vbrt::ucase(articulo) + "|" + vbrt::ucase(fit(lista, 4));
    };
    if (!c.listasConIva) {
        // Price lists do not change under an operation that keeps its reads:
        // a voucher loaded again in it reads them from there. A statement that
        // fails is reported once; its lines read as lists without VAT.
        using Listas = std::unordered_map<std::string, bool>;
        const std::string sql = "SELECT IDARTICULO, IDLISTA, CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE TIPOLISTA = "
                                "'V' AND IDARTICULO IN (" + c.codigos + ")";
        if (const std::any* v = data::memo::busca(sql)) {
            c.listasConIva = std::any_cast<const Listas&>(*v);
        } else {
            Listas leidas;
            auto rs = abre(c, sql);
            const bool abierta = rs && rs->State() == ado::adStateOpen;
            for (; hayFila(rs); rs->MoveNext())
                leidas.emplace(k(texto(rs, "IDARTICULO"), texto(rs, "IDLISTA")), verdadero(valor(rs, "CONIVA")));
            gDB().CierraRecordset(rs);
            if (abierta) data::memo::guarda(sql, leidas);
            c.listasConIva = std::move(leidas);
        }
    }
    const std::string texto = idArticulo + '\x1f' + idLista;
    if (const auto visto = c.conIvaPorTexto.find(texto); visto != c.conIvaPorTexto.end()) return visto->second;
    const auto it = c.listasConIva->find(k(idArticulo, idLista));
    const bool conIva = it != c.listasConIva->end() && it->second;
    c.conIvaPorTexto.emplace(texto, conIva);
    return conIva;
}

const ArticuloHallado& articuloDe(Carga& c, const std::string& codigo) {
    if (const auto it = c.hallados.find(codigo); it != c.hallados.end()) return it->second;
    std::string buscado = fit(codigo, 25);
    bool barraPrimero = false;
    std::string descripcion, udBase, lote;
    double cantidad = 0;
    vbrt::Currency importe;
    ado::RecordsetPtr fila;
    ArticuloHallado h;
    h.encontrado = ast::BuscaArticulo(buscado, fila, true, barraPrimero, descripcion, "", udBase, "", cantidad,
                                      importe, lote, "", h.resultadoUneg);
    h.fila = std::move(fila);
    return c.hallados.emplace(codigo, std::move(h)).first->second;
}

}  // namespace carga
