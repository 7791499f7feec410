#pragma once
// The configuration store: key-value rows of TA_CONFIGURACION shared by every
// program of the suite, in the business database (Cfg, GrabaDfg) and in the
// statistics database (CfgVL, GrabaCfgVL), and the settings that start-up
// loads from it (CargaConfiguracion). The settings live for the whole run.
#include <cstdint>
#include <string>

#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"

namespace ModGlobal {

// ---- reader and writers
// The value of a key as text: the stored value (Null reads as ""), " " (one
// blank) when no row holds the key, "" when the business connection is not
// open or the read failed. ValorAux receives the row's auxiliary value ("" when
// no row); it is left alone when the connection is closed. "THEME" reads "1"
// when blank. The database compares keys without regard to case.
std::string Cfg(const std::string& Clave, std::string& ValorAux);
std::string Cfg(const std::string& Clave);
// The same on the statistics database; it queries whatever the state of that
// connection.
std::string CfgVL(const std::string& Clave, std::string& ValorAux);
std::string CfgVL(const std::string& Clave);
// Adds or updates a key (stored trimmed and upper-cased). An empty ValorAux
// keeps the stored one. Reports nothing of its own; a failed step is skipped.
void GrabaDfg(const std::string& Clave, const vbrt::Variant& Valor, const std::string& ValorAux = "",
              bool PoliticaNegocio = false, const std::string& Grupo = "", bool TrimValor = true);
void GrabaCfgVL(const std::string& Clave, const vbrt::Variant& Valor, const std::string& ValorAux = "",
                bool PoliticaNegocio = false, const std::string& Grupo = "", bool TrimValor = true);

// Reads every setting below again from the business database. Carpeta is the
// program's folder, ending in a separator. A failed step keeps the setting's
// previous value.
void CargaConfiguracion(const std::string& Carpeta);

// The configuration table's name; "TA_CONFIGURACION" once the first read finds it blank.
extern std::string gTablaConfig;

// ---- settings (key in quotes)
extern bool gMostrarStockenConsultas;           // "MostrarStockenConsultas"
extern std::string gTituloClientes;             // "TituloClientes"
extern std::string gTituloProveedores;          // "TituloProveedores"
extern bool gExigeClaveConsultaLikeArticulos;   // "EXIGECLAVECONSULTALIKEARTICULOS"
extern bool gUsaConsultaLike;                   // "UsaConsultaLike"
extern std::string gCantidadDecimales;          // "CantidadDecimales" (raw; " " when missing)
// gSSConfidencialidad ("SS_CONFIDENCIALIDAD") is declared with the data-access class.
extern bool gUsaMultilesMonedas;                // "UsaMultilesMonedas"
extern bool gUsaFacturaProforma;                // "UsaFacturaProforma", then the user's VerProforma
extern bool gUsaCCosto;                         // "USACCOSTO"
extern bool gUsaStkStockUdKg;                   // "USA_STK_STOCK_UDKG"
extern std::string gUnidadDeMedidaM3;           // "UNIDADDEMEDIDA_M3"
extern std::string gUnidadDeMedidaBL;           // "UNIDADDEMEDIDA_BL"
extern std::string gUnidadDeMedidaKG;           // "UNIDADDEMEDIDA_KG"
extern int16_t gPeriodo;                        // "PERIODO"
extern bool gRazonSocialPorUneg;                // "RazonSocialPorUneg"
extern bool gValidaCodigoBarra;                 // "VALIDACODIGOBARRA"
// gColorFondo ("CFondo") and gColorLetra ("CLetra") are declared with start-up.
extern bool gModuloOrdenDeTrabajo;              // "ModuloOrdenDeTrabajo" (true when missing)
extern bool gV_ModificaCPrecio;                 // "V_ModificaCPrecio"
extern bool gC_ModificaCPrecio;                 // "C_ModificaCPrecio"
extern bool gMaderera;                          // "MADERERA"
extern std::string gMadTiras;                   // "MAD_TIRAS"
extern std::string gMadP2;                      // "MAD_P2"
extern std::string gMadML;                      // "MAD_ML"
extern std::string gMadM2;                      // "MAD_M2"
extern std::string gMadHojas;                   // "MAD_HOJAS"
extern std::string gMadML_P2;                   // "MAD_ML_P2"
extern std::string gMadM2_P2;                   // "MAD_M2_P2"
extern std::string gMadML_M2;                   // "MAD_ML_M2"
extern std::string gCuentaCtroDist;             // "CuentaCtroDist"
extern vbrt::Currency gMaxDto;                  // "MaxDto"
extern vbrt::Currency gMaxDtoProforma;          // "MaxDtoProforma"
extern bool gPideClaveStockNeg;                 // "PideClave_StockNeg"
extern bool gPideClaveMarkUpBase;               // "PideClave_MarkUpBase"
extern bool gPideClaveLimiteCredito;            // "PideClave_LimiteCredito"
extern bool gSSBloqueoActivo;                   // "SS_BloqueoActivo"
extern bool gUtilizarFechaDia;                  // "UTILIZARFECHADIA"
extern bool gAsignacionAutomaticaDeLoteING;     // "AsignacionAutomaticaDeLoteING"
extern int16_t gCondIvaEmpresa;                 // "CONDIVAEMPRESA" (1 when 0 or missing)
extern std::string gTopDefault;                 // "Top_Default" ("1000" when blank)

// Set without a key.
extern std::string gUNegocio;       // the user's business unit ("   1" when none)
extern std::string gArchivoTareas;  // the folder + "VLDOCTareas.vlm"
// Consulted elsewhere, never loaded: they keep their initial values.
extern std::string gMascaraBalanza;
extern std::string gDecimalesBalanza;
extern bool gAceptaAutomatico;

namespace detalle {
// The executable names of the suite's sales programs, which show amounts with
// "CantidadDecimalesVentas" decimals when that key is above 0.
bool EsProgramaDeVentas(const std::string& ejecutable);
}  // namespace detalle

}  // namespace ModGlobal
