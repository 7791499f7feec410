// The reads of the article pass made once for the whole voucher instead of
// once per line: the articles' master rows and unit equivalences (kept for the
// load's lookups, see ClsCmnCptes_loader.cpp), the quantities still to deliver
// and already taken over, and the VAT flag of the lines' sales price lists.
// A long voucher thus costs a fixed number of statements, whatever its lines
// (one per few hundred distinct articles). The masters, equivalences and price
// lists are asked for by the voucher's codes, and only for codes no earlier
// load of the same operation asked for: within a save, a voucher whose
// articles the vouchers before it already had sends none of these three.
//
// Each figure is the one the line's own statement would give: codes compared
// fitted and without regard to case, the first row of an article counting.
// A statement that does not open marks the load failed, as a line's own would.
#include <any>
#include <cstddef>
#include <memory>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/DB_Dll.h"
#include "data/dialect.h"
#include "data/lecturas_fallidas.h"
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

// The operation's record of what it has read, made with the first load in it.
std::shared_ptr<LeidoEnLaOperacion> leidoEnLaOperacion() {
    return data::propio<LeidoEnLaOperacion>("carga|leido en la operacion");
}

}  // namespace

void lecturasDelComprobante(Carga& c) {
    auto& rs = c.rsInsumos;
    if (!c.leido) c.leido = leidoEnLaOperacion();
    // The (article, unit) pairs whose equivalences the rows' figures ask for,
    // and the articles' codes fitted as the lookups ask them, each once.
    std::set<std::pair<std::string, std::string>> pares;
    paso(c, [&] {
        pares.clear();
        c.codigos.clear();
        c.claves.clear();
        std::unordered_set<std::string> vistos, lineas;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            const vbrt::Variant& id = valor(rs, "IdArticulo");
            const vbrt::Variant& unidad = valor(rs, "IdUnidad");
            // Lines of one article hold its code alike: each text is worked once.
            if (!lineas.insert(textoDe(id) + (id.isNull() ? '\x1e' : '\x1f') + textoDe(unidad)).second) continue;
            std::string articulo = recortadoDe(id);
            if (!id.isNull()) {
                std::string codigo = fit(articulo, 25);
                std::string k = vbrt::ucase(codigo);
                if (vistos.insert(k).second) {
                    c.codigos.push_back(std::move(codigo));
                    c.claves.push_back(std::move(k));
                }
            }
            pares.emplace(std::move(articulo), recortadoDe(unidad));
        }
        rs->MoveFirst();
    });
    paso(c, [&] {
        for (auto& [lista, claves] : data::listasDeCodigos(c.codigos, c.claves, c.leido->articulos)) {
            if (!ast::GuardaArticulos(lista)) {
                c.fallo = true;
                continue;
            }
            c.leido->articulos.insert(claves.begin(), claves.end());
        }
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
    if (!c.leido) c.leido = leidoEnLaOperacion();
    auto& leido = *c.leido;
    if (!c.listasLeidas) {
        // Price lists do not change under an operation: a voucher asks only
        // for the articles no earlier voucher of it asked for. A statement
        // that fails is reported once per load; its lines read as lists
        // without VAT, and a later voucher asks for its articles again.
        c.listasLeidas = true;
        for (auto& [lista, claves] : data::listasDeCodigos(c.codigos, c.claves, leido.listas)) {
            auto rs = abre(c, "SELECT IDARTICULO, IDLISTA, CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE TIPOLISTA = 'V' "
                              "AND IDARTICULO IN (" + lista + ")");
            const bool abierta = rs && rs->State() == ado::adStateOpen;
            for (; hayFila(rs); rs->MoveNext())
                leido.listasConIva.emplace(k(texto(rs, "IDARTICULO"), texto(rs, "IDLISTA")),
                                           verdadero(valor(rs, "CONIVA")));
            gDB().CierraRecordset(rs);
            if (abierta) leido.listas.insert(claves.begin(), claves.end());
        }
    }
    const std::string texto = idArticulo + '\x1f' + idLista;
    if (const auto visto = c.conIvaPorTexto.find(texto); visto != c.conIvaPorTexto.end()) return visto->second;
    const auto it = leido.listasConIva.find(k(idArticulo, idLista));
    const bool conIva = it != leido.listasConIva.end() && it->second;
    c.conIvaPorTexto.emplace(texto, conIva);
    return conIva;
}

ArticuloHallado& articuloDe(Carga& c, const std::string& codigo) {
    if (!c.leido) c.leido = leidoEnLaOperacion();
    auto& operacion = c.leido->hallados;
    if (const auto it = operacion.find(codigo); it != operacion.end()) return it->second;
    if (const auto it = c.hallados.find(codigo); it != c.hallados.end()) return it->second;
    const long fallidasAntes = data::lecturasFallidas();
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
    auto& donde = data::lecturasFallidas() == fallidasAntes ? operacion : c.hallados;
    return donde.emplace(codigo, std::move(h)).first->second;
}

}  // namespace carga
