// The consolidated article lists of a run: per depot, for the order notes,
// and per article with its destinations.
#include <cmath>
#include <map>
#include <set>

#include "platform/runtime/text.h"
#include "runform/reports/reportes_comun.h"
#include "runform/reports/reportes_reparto.h"

namespace reportesreparto {

using namespace comun;

namespace {

// Prints the totals stored on the run row, not ones added up here. The row is copied because
// operator[] cannot be used on the const Viaje; a missing column reads as "" and prints as 0.
void totalesGuardados(reportes::Reporte& r, const Viaje& v) {
    Fila f = v.fila;
    r.lineas.push_back(Nota("Totales del viaje: " + Kilos(Numero(f["TOTAL_KILOS"])) + " kg " +
                            Kilos(Numero(f["TOTAL_BULTOS"])) + " bultos " + M3(Numero(f["TOTAL_M3"])) + " m3"));
}

// The grouping key is the trimmed article code; at() needs the IDARTICULO column, which
// LineasDelViaje always selects.
std::string clave(const Fila& l) { return vbrt::trim(l.at("IDARTICULO")); }

}  // namespace

reportes::Reporte Consolidado(const DLL_Print::Peticion& p) {
    reportes::Reporte r;
    r.titulo = "Consolidado de Articulos";
    const Viaje v = LeeViaje(p.valor);
    r.cabecera = Cabecera(v, p.valor);
    r.columnas = {{"Articulo", 14}, {"Descripcion", 40}, {"Unidad", 6}, {"Cantidad", 12, true}, {"Cptes", 6, true}};
    // An annulled run shows only its header and this note.
    if (v.anulado) {
        r.lineas.push_back(Nota("Viaje anulado"));
        return r;
    }
    // Group (depot, or "A retirar" for credit notes) -> article -> quantity and vouchers.
    struct Articulo {
        std::string descripcion, unidad;
        double cantidad = 0;
        // Holds TC and id joined together, so a voucher with several lines of the same article is
        // counted once in the Cptes column.
        std::set<std::string> comprobantes;
    };
    // The int comes first in the key, so every depot group (0) sorts before "A retirar" (1). Depot
    // names then compare as text, so "Deposito 10" comes before "Deposito 2".
    std::map<std::pair<int, std::string>, std::map<std::string, Articulo>> grupos;
    for (const auto& l : LineasDelViaje(p.valor)) {
        // Credit-note lines go to "A retirar" whatever their depot.
        const bool retiro = Negativo(l.at("TC"));
        auto& a = grupos[{retiro ? 1 : 0, retiro ? std::string("A retirar") : "Deposito " + vbrt::trim(l.at("IDDEPOSITO"))}]
                        [clave(l)];
        // Each line of the article overwrites description and unit, so the last line read wins.
        a.descripcion = l.at("DESCRIPCION");
        a.unidad = l.at("IDUNIDAD");
        // The absolute value keeps credit-note quantities positive inside their own group.
        a.cantidad += std::abs(Numero(l.at("CANTIDAD")));
        a.comprobantes.insert(l.at("TC") + l.at("IDCOMPROBANTE"));
    }
    int lineasViaje = 0;
    double cantidadViaje = 0;
    for (const auto& [grupo, articulos] : grupos) {
        r.lineas.push_back(Grupo(grupo.second));
        double cantidad = 0;
        for (const auto& [codigo, a] : articulos) {
            r.lineas.push_back(Detalle({codigo, a.descripcion, a.unidad, Kilos(a.cantidad),
                                        std::to_string(a.comprobantes.size())}));
            cantidad += a.cantidad;
        }
        r.lineas.push_back(Subtotal({"", std::to_string(articulos.size()) + " lineas", "", Kilos(cantidad), ""}));
        // Only depot groups add to the run total. For example, 100 in depots and 5 to collect give
        // a "Total viaje" of 100.
        if (grupo.first == 0) {
            lineasViaje += static_cast<int>(articulos.size());
            cantidadViaje += cantidad;
        }
    }
    // Lines are counted per group, so an article found in two depots counts as two lines.
    r.lineas.push_back(Total({"Total viaje", std::to_string(lineasViaje) + " lineas", "", Kilos(cantidadViaje), ""}));
    totalesGuardados(r, v);
    return r;
}

reportes::Reporte ConsolidadoNP(const DLL_Print::Peticion& p) {
    reportes::Reporte r;
    r.titulo = "Consolidado de Notas de Pedido";
    const Viaje v = LeeViaje(p.valor);
    r.cabecera = Cabecera(v, p.valor);
    r.columnas = {{"Articulo", 14}, {"Descripcion / Cliente", 36}, {"Unidad", 6},
                  {"Pedido", 12, true}, {"Entregado", 12, true}, {"A entregar", 12, true}};
    if (v.anulado) {
        r.lineas.push_back(Nota("Viaje anulado"));
        return r;
    }
    std::vector<Fila> notas;
    for (auto& l : LineasDelViaje(p.valor))
        if (vbrt::ucase(vbrt::trim(l.at("TC"))) == "NP") notas.push_back(std::move(l));
    double pedido = 0, entregado = 0;
    // Relies on the rows being sorted by article: j walks to the first row of the next article,
    // then i jumps to j.
    for (size_t i = 0; i < notas.size();) {
        const std::string codigo = clave(notas[i]);
        size_t j = i;
        double ped = 0, ent = 0;
        std::vector<reportes::Linea> clientes;
        for (; j < notas.size() && clave(notas[j]) == codigo; ++j) {
            // CANTIDAD is what was ordered and CANTIDADAPLICADA what was delivered, so 10 ordered
            // and 4 delivered leaves 6 to deliver.
            const double c = Numero(notas[j].at("CANTIDAD")), a = Numero(notas[j].at("CANTIDADAPLICADA"));
            ped += c;
            ent += a;
            clientes.push_back(Detalle({"", "  " + vbrt::trim(notas[j].at("NOMBRE")) + " (" +
                                                NumeroVisible(notas[j].at("IDCOMPROBANTE")) + ")",
                                        "", Kilos(c), Kilos(a), Kilos(c - a)}));
        }
        // The article's summary line has to print above its customer rows, which is why those rows
        // were held in clientes.
        r.lineas.push_back(Subtotal({codigo, notas[i].at("DESCRIPCION"), notas[i].at("IDUNIDAD"), Kilos(ped),
                                     Kilos(ent), Kilos(ped - ent)}));
        for (auto& l : clientes) r.lineas.push_back(std::move(l));
        pedido += ped;
        entregado += ent;
        i = j;
    }
    // A run with no order notes still gets a Total line of zeros after this note.
    if (notas.empty()) r.lineas.push_back(Nota("El viaje no lleva notas de pedido"));
    r.lineas.push_back(Total({"Total viaje", "", "", Kilos(pedido), Kilos(entregado), Kilos(pedido - entregado)}));
    totalesGuardados(r, v);
    return r;
}

reportes::Reporte ConsolidadoPorDestino(const DLL_Print::Peticion& p) {
    reportes::Reporte r;
    r.titulo = "Consolidado de Articulos por Destino";
    const Viaje v = LeeViaje(p.valor);
    r.cabecera = Cabecera(v, p.valor);
    r.columnas = {{"Zona", 12}, {"Cliente", 30}, {"Comprobante", 18}, {"Cantidad", 12, true}};
    if (v.anulado) {
        r.lineas.push_back(Nota("Viaje anulado"));
        return r;
    }
    const auto lineas = LineasDelViaje(p.valor);
    double total = 0;
    // Each article's rows are contiguous in the query order; the block runs from i to j.
    for (size_t i = 0; i < lineas.size();) {
        const std::string codigo = clave(lineas[i]);
        r.lineas.push_back(Grupo(codigo + " " + vbrt::trim(lineas[i].at("DESCRIPCION")) + " (" +
                                 vbrt::trim(lineas[i].at("IDUNIDAD")) + ")"));
        double suma = 0;
        size_t j = i;
        for (; j < lineas.size() && clave(lineas[j]) == codigo; ++j) {
            const auto& l = lineas[j];
            double c = Numero(l.at("CANTIDAD"));
            // Credit notes are forced negative, so the subtotal nets them out: 12 delivered and 2
            // from a credit note give 10.
            if (Negativo(l.at("TC"))) c = -std::abs(c);
            r.lineas.push_back(Detalle({l.at("IDPALM"), l.at("NOMBRE"),
                                        vbrt::trim(l.at("TC")) + " " + NumeroVisible(l.at("IDCOMPROBANTE")), Kilos(c)}));
            suma += c;
        }
        r.lineas.push_back(Subtotal({"", "Total " + codigo, "", Kilos(suma)}));
        total += suma;
        i = j;
    }
    r.lineas.push_back(Total({"Total viaje", "", "", Kilos(total)}));
    totalesGuardados(r, v);
    return r;
}

}  // namespace reportesreparto
