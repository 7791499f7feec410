// The load guide of a run and its alternative, one block per stop.
#include <algorithm>
#include <cmath>

#include "platform/runtime/text.h"
#include "runform/reports/reportes_comun.h"
#include "runform/reports/reportes_reparto.h"

namespace reportesreparto {

using namespace comun;

namespace {

struct Sumas {
    int comprobantes = 0;
    double kilos = 0, bultos = 0, m3 = 0, importe = 0;
    // Every voucher adds to the count, but purchase ones add nothing else. A credit note's amount
    // is forced negative, so 300 or -300 on an NC both subtract 300; its weights are added as they
    // are.
    void suma(const Fila& c) {
        ++comprobantes;
        if (DeCompra(c.at("TC"))) return;
        kilos += Numero(c.at("KG"));
        bultos += Numero(c.at("BL"));
        m3 += Numero(c.at("M3"));
        const double imp = Numero(c.at("IMPORTE"));
        importe += Negativo(c.at("TC")) ? -std::abs(imp) : imp;
    }
    // Gives thirteen cells to match the thirteen columns of GuiaDeCarga: the label under
    // Comprobante, the voucher count under Cliente, and the sums under Kilos through Importe.
    std::vector<std::string> celdas(const std::string& rotulo) const {
        return {rotulo, "", "", std::to_string(comprobantes) + " comprobantes", "", "", "", "", "",
                Kilos(kilos), Kilos(bultos), M3(m3), Importe(importe)};
    }
};

std::string comprobante(const Fila& c) { return vbrt::trim(c.at("TC")) + " " + NumeroVisible(c.at("IDCOMPROBANTE")); }

// The run's totals against the vehicle and the totals the save stored.
void capacidad(reportes::Reporte& r, const Viaje& v, const Sumas& s) {
    // A negative remainder is printed as overload with its sign dropped. For example, 1000 kg
    // capacity and 1200 kg loaded gives "Sobrecarga: 200" kg.
    const double restoKg = v.capKilos - s.kilos, restoM3 = v.capM3 - s.m3;
    r.lineas.push_back(Nota("Capacidad: " + Kilos(v.capKilos) + " kg " + M3(v.capM3) + " m3   " +
                            (restoKg < 0 ? "Sobrecarga: " + Kilos(-restoKg) : "Disponible: " + Kilos(restoKg)) +
                            " kg   " + (restoM3 < 0 ? "Sobrecarga: " + M3(-restoM3) : "Disponible: " + M3(restoM3)) +
                            " m3"));
    // Copied because operator[] cannot be used on the const Viaje; the stored totals print next to
    // the computed ones.
    Fila f = v.fila;
    r.lineas.push_back(Nota("Totales del viaje: " + Kilos(Numero(f["TOTAL_KILOS"])) + " kg " +
                            Kilos(Numero(f["TOTAL_BULTOS"])) + " bultos " + M3(Numero(f["TOTAL_M3"])) + " m3"));
}

}  // namespace

reportes::Reporte GuiaDeCarga(const DLL_Print::Peticion& p) {
    reportes::Reporte r;
    r.titulo = "Guia de Carga";
    const Viaje v = LeeViaje(p.valor);
    r.cabecera = Cabecera(v, p.valor);
    r.columnas = {{"Comprobante", 18},   {"Fecha", 10},    {"Cuenta", 8},      {"Cliente", 22}, {"Domicilio", 22},
                  {"Localidad", 14},     {"Telefono", 12}, {"Vend.", 5},       {"Entrega", 10}, {"Kilos", 10, true},
                  {"Bultos", 8, true},   {"M3", 8, true},  {"Importe", 12, true}};
    r.pie = {"Chofer: ____________________   Despacho: ____________________   Recibi conforme: ____________________"};
    if (v.anulado) {
        r.lineas.push_back(Nota("Viaje anulado"));
        return r;
    }
    Sumas total, zona;
    std::string zonaActual;
    // The primera flag makes the first voucher open a zone even when its IDPALM is "", which would
    // otherwise match the empty zonaActual.
    bool primera = true;
    for (const auto& c : ComprobantesDelViaje(p.valor)) {
        const std::string z = vbrt::trim(c.at("IDPALM"));
        if (primera || z != zonaActual) {
            // The previous zone's subtotal is printed before its sums are reset.
            if (!primera) r.lineas.push_back(Subtotal(zona.celdas("Zona " + zonaActual)));
            zona = Sumas();
            zonaActual = z;
            primera = false;
            r.lineas.push_back(Grupo("Zona: " + z));
        }
        // Purchase vouchers leave the weight and amount cells blank, matching what Sumas::suma
        // leaves out.
        const bool compra = DeCompra(c.at("TC"));
        const double imp = Numero(c.at("IMPORTE"));
        r.lineas.push_back(Detalle({comprobante(c), Fecha(c.at("FECHA")), c.at("CUENTA"), c.at("NOMBRE"),
                                    c.at("DOMICILIO"), c.at("LOCALIDAD"), c.at("TELEFONO"), c.at("IDVENDEDOR"),
                                    Fecha(c.at("FECHAESTINICIO")), compra ? "" : Kilos(Numero(c.at("KG"))),
                                    compra ? "" : Kilos(Numero(c.at("BL"))), compra ? "" : M3(Numero(c.at("M3"))),
                                    compra ? "" : Importe(Negativo(c.at("TC")) ? -std::abs(imp) : imp)}));
        zona.suma(c);
        total.suma(c);
    }
    // The last zone is closed after the loop; with no vouchers there is none to close, but the
    // zero total still prints.
    if (!primera) r.lineas.push_back(Subtotal(zona.celdas("Zona " + zonaActual)));
    r.lineas.push_back(Total(total.celdas("Total viaje")));
    // Capacity is compared with the totals added up here, not with the stored ones.
    capacidad(r, v, total);
    return r;
}

reportes::Reporte GuiaPorCliente(const DLL_Print::Peticion& p) {
    reportes::Reporte r;
    r.titulo = "Guia de Entrega";
    const Viaje v = LeeViaje(p.valor);
    r.cabecera = Cabecera(v, p.valor);
    r.columnas = {{"Articulo", 14}, {"Descripcion", 40}, {"Unidad", 6}, {"Cantidad", 12, true}};
    r.pie = {"Chofer: ____________________   Despacho: ____________________"};
    if (v.anulado) {
        r.lineas.push_back(Nota("Viaje anulado"));
        return r;
    }
    // The article lines are read once and searched again for each voucher.
    const auto lineas = LineasDelViaje(p.valor);
    Sumas total;
    std::string cliente;
    const auto comprobantes = ComprobantesDelViaje(p.valor);
    for (size_t i = 0; i < comprobantes.size(); ++i) {
        const Fila& c = comprobantes[i];
        // A customer header opens whenever CUENTA differs from the previous voucher's. A customer
        // whose vouchers are split by another customer in the sort gets a second header.
        if (c.at("CUENTA") != cliente) {
            cliente = c.at("CUENTA");
            r.lineas.push_back(Grupo(vbrt::trim(c.at("CUENTA")) + " " + vbrt::trim(c.at("NOMBRE")) + " - " +
                                     vbrt::trim(c.at("DOMICILIO")) + ", " + vbrt::trim(c.at("LOCALIDAD")) +
                                     "  Tel. " + vbrt::trim(c.at("TELEFONO"))));
            // Only sales-side vouchers can carry a transport; the purchase half reads it as "".
            if (!vbrt::trim(c.at("TRANSPORTE_NOMBRE")).empty())
                r.lineas.push_back(Nota("Transporte: " + vbrt::trim(c.at("TRANSPORTE_NOMBRE")) + " " +
                                        vbrt::trim(c.at("TRANSPORTE_DOMICILIO"))));
        }
        r.lineas.push_back(Nota("  " + comprobante(c) + "  " + Fecha(c.at("FECHA"))));
        // The article lines of this voucher, in their order.
        std::vector<const Fila*> propias;
        // Lines are matched on untrimmed TC and id only. Purchase vouchers find none, since
        // LineasDelViaje reads the sales side only.
        for (const auto& l : lineas)
            if (l.at("TC") == c.at("TC") && l.at("IDCOMPROBANTE") == c.at("IDCOMPROBANTE")) propias.push_back(&l);
        // Ordered by numeric SECUENCIA; the stable sort keeps the query order when two lines share
        // a sequence.
        std::stable_sort(propias.begin(), propias.end(), [](const Fila* a, const Fila* b) {
            return Numero(a->at("SECUENCIA")) < Numero(b->at("SECUENCIA"));
        });
        for (const Fila* l : propias)
            r.lineas.push_back(Detalle({l->at("IDARTICULO"), l->at("DESCRIPCION"), l->at("IDUNIDAD"),
                                        Kilos(Numero(l->at("CANTIDAD")))}));
        total.suma(c);
        // The receipt line follows the last voucher of each run of consecutive vouchers with the
        // same account.
        const bool ultimoDelCliente = i + 1 == comprobantes.size() || comprobantes[i + 1].at("CUENTA") != cliente;
        if (ultimoDelCliente)
            r.lineas.push_back(Nota("Recibio: ____________________  Hora: ________  Observaciones: ____________________"));
    }
    // The total goes in a note because this report's columns hold articles, not the thirteen cells
    // of Sumas::celdas.
    r.lineas.push_back(Nota("Total viaje: " + std::to_string(total.comprobantes) + " comprobantes  " +
                            Kilos(total.kilos) + " kg  " + Kilos(total.bultos) + " bultos  " + M3(total.m3) +
                            " m3  " + Importe(total.importe)));
    capacidad(r, v, total);
    return r;
}

}  // namespace reportesreparto
