#pragma once
// The report definitions of a delivery run: the load guide and its
// alternative, the consolidated article lists (plain, order-note and
// alternative) and the customer-account sheet. Each reads the run's tables
// through the business database and builds the report's rows; the report
// component draws, prints or exports them.
#include <string>
#include <vector>

#include "platform/reports/DLL_Print.h"

namespace reportesreparto {

// Registers the six definitions with the report component (once is enough;
// again does no harm).
void Registra();

reportes::Reporte GuiaDeCarga(const DLL_Print::Peticion& p);            // "V_MV_Viaje"
reportes::Reporte GuiaPorCliente(const DLL_Print::Peticion& p);         // "V_MV_Viaje_Mod1"
reportes::Reporte Consolidado(const DLL_Print::Peticion& p);            // "V_MV_Viaje_consolidado"
reportes::Reporte ConsolidadoNP(const DLL_Print::Peticion& p);          // "V_MV_Viaje_consolidadoNP"
reportes::Reporte ConsolidadoPorDestino(const DLL_Print::Peticion& p);  // "V_MV_Viaje_consolidado_Mod1"
reportes::Reporte CuentaCorriente(const DLL_Print::Peticion& p);        // "V_MV_VIAJE_MODCTACTE"

}  // namespace reportesreparto
