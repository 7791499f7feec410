// The unit services of the stock movements: an article's unit, the lookup of
// an equivalence between two units, conversions both ways, the balance of an
// article in a depot and unit, and the cubic metres, packages and kilograms of
// an article grid row. Codes go into statements fitted to their width, as they
// are stored (article 25, unit and depot 4).
#include "stock/Stock.h"

#include <algorithm>
#include <any>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "data/DB_Dll.h"
#include "data/consultas.h"
#include "data/dialect.h"
#include "data/lecturas_fallidas.h"
#include "data/memo_lecturas.h"
#include "numbering/ast_numbering_detail.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"

namespace Stock {

namespace {

using ast::detail::Abandono;
using ast::detail::paso;
using ast::detail::q;

std::string fit(const std::string& codigo, int ancho) { return Zentrax2::gUtil().FormateaCodigo(codigo, ancho); }

// The coefficient of the first row; a missing or zero coefficient reads 0.
double coeficiente(const ado::RecordsetPtr& rs) {
    if (!ast::detail::hayFila(rs)) return 0;
    const vbrt::Variant v = rs->Fields("Coeficiente").Value();
    return v.isNull() ? 0.0 : vbrt::cdbl(v);
}

std::string equivalencia(const std::string& articulo, const std::string& desde, const std::string& hacia) {
    return "SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = '" + q(fit(vbrt::trim(articulo), 25)) +
           "' AND IDUNIDAD = '" + q(fit(vbrt::trim(desde), 4)) + "' AND IDUNIDAD_EQUIV = '" +
           q(fit(vbrt::trim(hacia), 4)) + "'";
}

// The answers of IdArticuloTieneEquivalencias while an operation keeps its
// reads, by the arguments asked: a voucher's lines ask the same few articles
// and units over and over, and each answer rests on reads that are kept. An
// answer is kept only when every step ran and no read failed, so a call that
// would read again gives what it gave.
struct Respuesta {
    bool hay = false;
    bool sinUnidad = false;
    std::string operador, unidad;
    double coeficiente = 0;
};
using Respuestas = std::unordered_map<std::string, Respuesta>;

Respuestas* respuestasGuardadas() {
    if (!data::MemoLecturas::abierta()) return nullptr;
    return data::propio<Respuestas>("Stock|IdArticuloTieneEquivalencias").get();
}

// An equivalence's key in the rows read at once: codes fitted, case ignored.
std::string claveEquivalencia(const std::string& articulo, const std::string& desde, const std::string& hacia) {
    return vbrt::ucase(fit(vbrt::trim(articulo), 25) + "|" + fit(vbrt::trim(desde), 4) + "|" +
                       fit(vbrt::trim(hacia), 4));
}

// The equivalence rows an operation has read, by article, unit and
// equivalent unit (the first row of each counts), and the articles whose rows
// they are: a voucher's lines ask only for articles no earlier voucher of the
// operation asked for.
struct EquivalenciasLeidas {
    std::unordered_set<std::string> articulos;  // fitted and in capitals
    std::unordered_map<std::string, double> coeficientes;
    // The (article, unit, destination) triples, as asked, whose two ways are
    // already kept: the next voucher's lines of the same article skip them.
    std::unordered_set<std::string> guardados;
};

EquivalenciasLeidas* equivalenciasLeidas() {
    if (!data::MemoLecturas::abierta()) return nullptr;
    return data::propio<EquivalenciasLeidas>("Stock|GuardaEquivalencias").get();
}

}  // namespace

bool GuardaEquivalencias(const std::vector<std::string>& codigos,
                         const std::vector<std::pair<std::string, std::string>>& articuloUnidad,
                         const std::vector<std::string>& destinos) {
    EquivalenciasLeidas* leidas = equivalenciasLeidas();
    if (!leidas) return true;
    // The codes no earlier call of the operation read, each once.
    std::vector<std::string> ajustados, claves;
    std::unordered_set<std::string> vistos;
    for (const std::string& codigo : codigos) {
        std::string ajustado = fit(vbrt::trim(codigo), 25);
        std::string k = vbrt::ucase(ajustado);
        if (vistos.insert(k).second) {
            ajustados.push_back(std::move(ajustado));
            claves.push_back(std::move(k));
        }
    }
    bool bien = true;
    for (const auto& [lista, leidos] : data::listasDeCodigos(ajustados, claves, leidas->articulos)) {
        auto rs = ast::detail::abrir(
            "SELECT IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo "
            "IN (" + lista + ")");
        if (!rs || rs->State() != ado::adStateOpen) {
            ast::detail::cierra(rs);
            bien = false;
            continue;
        }
        for (; !rs->Eof(); rs->MoveNext())
            leidas->coeficientes.emplace(
                claveEquivalencia(ast::detail::campo(rs, "IdArticulo"), ast::detail::campo(rs, "IDUNIDAD"),
                                  ast::detail::campo(rs, "IDUNIDAD_EQUIV")),
                coeficiente(rs));
        ast::detail::cierra(rs);
        leidas->articulos.insert(leidos.begin(), leidos.end());
    }
    // Each way of each asked pair of an article read is kept as its own read
    // would give it: the stored coefficient, or 0 when there is no row.
    const auto guarda = [&](const std::string& a, const std::string& desde, const std::string& hacia) {
        const std::string una = equivalencia(a, desde, hacia);
        if (data::memo::busca(una)) return;
        const auto it = leidas->coeficientes.find(claveEquivalencia(a, desde, hacia));
        data::memo::guarda(una, it == leidas->coeficientes.end() ? 0.0 : it->second);
    };
    std::string clave;
    const auto claveDe = [&](const std::string& articulo, const std::string& unidad,
                             const std::string& destino) -> const std::string& {
        clave.assign(articulo).append(1, '\x1f').append(unidad).append(1, '\x1f').append(destino);
        return clave;
    };
    const auto yaGuardado = [&](const std::string& articulo, const std::string& unidad) {
        for (const std::string& destino : destinos)
            if (!leidas->guardados.count(claveDe(articulo, unidad, destino))) return false;
        return true;
    };
    for (const auto& [articulo, unidad] : articuloUnidad) {
        if (yaGuardado(articulo, unidad)) continue;
        if (!leidas->articulos.count(vbrt::ucase(fit(vbrt::trim(articulo), 25)))) continue;
        for (const std::string& destino : destinos) {
            if (!vbrt::trim(unidad).empty() && !vbrt::equalsText(vbrt::trim(unidad), vbrt::trim(destino))) {
                guarda(articulo, unidad, destino);
                guarda(articulo, destino, unidad);
            }
            leidas->guardados.insert(claveDe(articulo, unidad, destino));
        }
    }
    return bien;
}

std::string ObtieneUnidadArticulo(const std::string& IdArticulo) {
    return consultas::leeUnaVez<std::string>(
        "SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + q(fit(IdArticulo, 25)) + "'",
        [](const ado::RecordsetPtr& rs) { return vbrt::trim(ast::detail::campo(rs, "IDUNIDAD")); });
}

namespace {

// IdArticuloTieneEquivalencias with the operation's kept answers (none
// outside an operation) already found: a grid row asks three of them.
bool tieneEquivalencias(Respuestas* guardadas, const std::string& IdArticulo, const std::string& UnidadEquivalente,
                        std::string& Operador, std::string& Unidad, double& Coeficiente, bool& SinUnidad) {
    const std::string rutina = "IdArticuloTieneEquivalencias";
    Coeficiente = 0;
    SinUnidad = false;
    std::string clave;
    if (guardadas) {
        clave.reserve(IdArticulo.size() + Unidad.size() + UnidadEquivalente.size() + 2);
        clave.append(IdArticulo).append(1, '\x1f').append(Unidad).append(1, '\x1f').append(UnidadEquivalente);
        if (const auto it = guardadas->find(clave); it != guardadas->end()) {
            const Respuesta& r = it->second;
            SinUnidad = r.sinUnidad;
            Unidad = r.unidad;
            if (r.hay) {
                Coeficiente = r.coeficiente;
                Operador = r.operador;
            }
            return r.hay;
        }
    }
    const long fallidasAntes = data::lecturasFallidas();
    bool completo = true;
    const auto guarda = [&](bool hay) {
        if (guardadas && completo && data::lecturasFallidas() == fallidasAntes)
            guardadas->emplace(std::move(clave), Respuesta{hay, SinUnidad, hay ? Operador : std::string(), Unidad,
                                                           Coeficiente});
        return hay;
    };
    bool hay = false;
    try {
        std::string unidad;
        completo &= paso(rutina, [&] { unidad = !Unidad.empty() ? Unidad : ObtieneUnidadArticulo(IdArticulo); });
        if (vbrt::trim(unidad).empty()) {
            SinUnidad = true;
            return guarda(false);
        }
        Unidad = unidad;
        completo &= paso(rutina, [&] {
            const double c =
                consultas::leeUnaVez<double>(equivalencia(IdArticulo, unidad, UnidadEquivalente), coeficiente);
            if (c != 0) {
                Coeficiente = c;
                Operador = "/";
                hay = true;
            }
        });
        if (!hay)
            completo &= paso(rutina, [&] {
                const double c =
                    consultas::leeUnaVez<double>(equivalencia(IdArticulo, UnidadEquivalente, unidad), coeficiente);
                if (c != 0) {
                    Coeficiente = c;
                    Operador = "*";
                    hay = true;
                }
            });
    } catch (const Abandono&) {
        return hay;
    }
    return guarda(hay);
}

double convierteAEquivalente(Respuestas* guardadas, const std::string& IdArticulo, std::string& Unidad,
                             double Cantidad, const std::string& UnidadEquivalente) {
    if (Cantidad == 0) return 0;
    if (vbrt::equalsText(Unidad, UnidadEquivalente)) return Cantidad;
    std::string op;
    double c = 0;
    bool sinUnidad = false;
    if (!tieneEquivalencias(guardadas, IdArticulo, UnidadEquivalente, op, Unidad, c, sinUnidad)) return 0;
    return op == "/" ? Cantidad * c : vbrt::divide(Cantidad, c);
}

}  // namespace

bool IdArticuloTieneEquivalencias(const std::string& IdArticulo, const std::string& UnidadEquivalente,
                                  std::string& Operador, std::string& Unidad, double& Coeficiente, bool& SinUnidad) {
    return tieneEquivalencias(respuestasGuardadas(), IdArticulo, UnidadEquivalente, Operador, Unidad, Coeficiente,
                              SinUnidad);
}

double ConvierteUnidadAEquivalente(const std::string& IdArticulo, std::string& Unidad, double Cantidad,
                                   const std::string& UnidadEquivalente) {
    return convierteAEquivalente(respuestasGuardadas(), IdArticulo, Unidad, Cantidad, UnidadEquivalente);
}

double ConvierteEquivalenteAUnidad(const std::string& IdArticulo, std::string& Unidad, double Cantidad,
                                   const std::string& UnidadEquivalente) {
    if (Cantidad == 0) return 0;
    if (vbrt::equalsText(Unidad, UnidadEquivalente)) return Cantidad;
    std::string op;
    double c = 0;
    bool sinUnidad = false;
    if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadEquivalente, op, Unidad, c, sinUnidad)) return Cantidad;
    return op == "*" ? Cantidad * c : vbrt::divide(Cantidad, c);
}

double ControlStock(const std::string& IdDeposito, const std::string& IdArticulo, const std::string& IdUnidad) {
    if (vbrt::trim(IdArticulo).empty()) return 0;
    double saldo = 0;
    try {
        std::string sql;
        if (ModGlobal::gUsaStkStockUdKg)
            sql = "SELECT CantidadUd AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = '" +
                  q(fit(IdArticulo, 25)) + "' AND IDDEPOSITO = '" + q(fit(IdDeposito, 4)) + "'";
        else if (!vbrt::trim(IdDeposito).empty())
            sql = "SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = '" +
                  q(fit(IdArticulo, 25)) + "' AND EQUIVALENCIA = '" + q(fit(IdUnidad, 4)) + "' AND IDDEPOSITO = '" +
                  q(fit(IdDeposito, 4)) + "'";
        else
            sql = "SELECT SUM(STOCK) AS STOCK  FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = '" +
                  q(fit(IdArticulo, 25)) + "' AND EQUIVALENCIA = '" + q(fit(IdUnidad, 4)) + "' ";
        ado::RecordsetPtr rs;
        paso("ControlStock", [&] { rs = ast::detail::abrir(sql); });
        paso("ControlStock", [&] {
            if (ast::detail::hayFila(rs))
                saldo = Zentrax2::gUtil().TextoADoble(ast::detail::campo(rs, "STOCK"));
        });
        ast::detail::cierra(rs);
    } catch (const Abandono&) {
    }
    return saldo;
}

void CalculaEquivalenciasFila(ui::MSFlexGrid& Grilla) {
    const int32_t fila = Grilla.Row();
    // The figures go to their own columns: the article, unit and quantity read
    // once serve all three.
    const std::string articulo = Grilla.TextMatrix(fila, 0);
    const std::string unidadFila = vbrt::trim(Grilla.TextMatrix(fila, 5));
    const double cantidad = Zentrax2::gUtil().TextoAMoneda(Grilla.TextMatrix(fila, 7)).toDouble();
    Respuestas* guardadas = respuestasGuardadas();
    const auto escribe = [&](const std::string& unidad, int32_t columna) {
        if (vbrt::equalsText(Grilla.TextMatrix(fila, 9), unidad)) {
            Grilla.setTextMatrix(fila, columna, Grilla.TextMatrix(fila, 10));
            return;
        }
        std::string ud = unidadFila;
        Grilla.setTextMatrix(fila, columna,
                             vbrt::cstr(convierteAEquivalente(guardadas, articulo, ud, cantidad, unidad)));
    };
    escribe(ModGlobal::gUnidadDeMedidaBL, 63);
    escribe(ModGlobal::gUnidadDeMedidaM3, 62);
    escribe(ModGlobal::gUnidadDeMedidaKG, 64);
}

}  // namespace Stock
