// The customer-account sheet of a run: per customer, the run's vouchers and
// the older ones still open, with what the driver may collect.
#include "platform/runtime/text.h"
#include "runform/reports/reportes_comun.h"
#include "runform/reports/reportes_reparto.h"

namespace reportesreparto {

using namespace comun;

// Rows come from VT_VIAJESCTA keyed on NRO_VIAJE. The ORDER BY keeps each account's rows together
// and, through EN_VIAJE DESC, puts the run's own vouchers ahead of older ones.
reportes::Reporte CuentaCorriente(const DLL_Print::Peticion& p) {
    reportes::Reporte r;
    r.titulo = "Cuenta Corriente de Clientes";
    const Viaje v = LeeViaje(p.valor);
    r.cabecera = Cabecera(v, p.valor);
    r.columnas = {{"Fecha", 10}, {"Comprobante", 20}, {"Importe", 12, true}, {"Aplicado", 12, true}, {"Saldo", 12, true}};
    const auto filas = Filas(
        "SELECT * FROM VT_VIAJESCTA WHERE NRO_VIAJE = " + Sql(p.valor) +
        " ORDER BY ZONA, NOMBRE, CUENTA, EN_VIAJE DESC, FECHA, TC, IDCOMPROBANTE");
    // An annulled run is still listed when the view has rows for it; only an annulled run with no
    // rows stops here.
    if (v.anulado && filas.empty()) {
        r.lineas.push_back(Nota("Viaje anulado"));
        return r;
    }
    double totalViaje = 0;
    for (size_t i = 0; i < filas.size();) {
        const std::string cuenta = filas[i].at("CUENTA");
        r.lineas.push_back(Grupo(vbrt::trim(cuenta) + " " + vbrt::trim(filas[i].at("NOMBRE")) + " - " +
                                 vbrt::trim(filas[i].at("DOMICILIO")) + "  Tel. " + vbrt::trim(filas[i].at("TELEFONO"))));
        double delViaje = 0, anterior = 0;
        bool titulo = false;
        size_t j = i;
        // A customer block runs while CUENTA matches exactly, untrimmed.
        for (; j < filas.size() && filas[j].at("CUENTA") == cuenta; ++j) {
            const auto& f = filas[j];
            const bool enViaje = Numero(f.at("EN_VIAJE")) != 0;
            // The "Saldos anteriores" heading is printed once per customer, before the first older
            // row.
            if (!enViaje && !titulo) {
                r.lineas.push_back(Nota("  Saldos anteriores"));
                titulo = true;
            }
            r.lineas.push_back(Detalle({Fecha(f.at("FECHA")), vbrt::trim(f.at("TC")) + " " + NumeroVisible(f.at("IDCOMPROBANTE")),
                                        Importe(Numero(f.at("IMPORTE"))), Importe(Numero(f.at("APLICADO"))),
                                        Importe(Numero(f.at("SALDO")))}));
            (enViaje ? delViaje : anterior) += Numero(f.at("SALDO"));
        }
        r.lineas.push_back(Subtotal({"", "Saldo del viaje", "", "", Importe(delViaje)}));
        r.lineas.push_back(Subtotal({"", "Saldo anterior", "", "", Importe(anterior)}));
        r.lineas.push_back(Subtotal({"", "Total a cobrar", "", "", Importe(delViaje + anterior)}));
        r.lineas.push_back(Nota("Cobrado $ ______________   Firma: ____________________"));
        // The grand total includes older balances: 150 from the run plus 50 older gives 200 to
        // collect.
        totalViaje += delViaje + anterior;
        i = j;
    }
    r.lineas.push_back(Total({"", "Total a cobrar del viaje", "", "", Importe(totalViaje)}));
    return r;
}

// Links each report name to a table, a key column and the function that builds it; the account
// sheet is keyed on VT_VIAJESCTA.NRO_VIAJE.
void Registra() {
    DLL_Print::Registra("V_MV_Viaje", "mv_viajes", "Idcomprobante", GuiaDeCarga);
    DLL_Print::Registra("V_MV_Viaje_Mod1", "mv_viajes", "Idcomprobante", GuiaPorCliente);
    DLL_Print::Registra("V_MV_Viaje_consolidado", "mv_viajes", "Idcomprobante", Consolidado);
    DLL_Print::Registra("V_MV_Viaje_consolidadoNP", "mv_viajes", "Idcomprobante", ConsolidadoNP);
    DLL_Print::Registra("V_MV_Viaje_consolidado_Mod1", "mv_viajes", "Idcomprobante", ConsolidadoPorDestino);
    DLL_Print::Registra("V_MV_VIAJE_MODCTACTE", "VT_VIAJESCTA", "NRO_VIAJE", CuentaCorriente);
}

}  // namespace reportesreparto
