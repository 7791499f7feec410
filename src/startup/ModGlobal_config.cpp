/*
 * Reads and writes key/value settings in a configuration table, through the business connection
 * (Cfg, GrabaDfg) or the statistics connection (CfgVL, GrabaCfgVL), and loads the program's global
 * settings from them at start-up. Reads pass through leeRecordando, which keeps each complete read
 * in the current operation's memo under "routine|key" and answers from there when it can. Writes
 * first drop the kept Cfg and CfgVL reads, then update or add the row. CargaConfiguracion reads
 * one key per step, turns each text into its setting through the regla* rules, and stops when a
 * report is answered "Anular".
 */
#include "startup/ModGlobal_config.h"

#include <functional>
#include <initializer_list>

#include "data/DB_Dll.h"
#include "data/memo_lecturas.h"
#include "platform/components/error_report.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal_startup.h"
#include "startup/startup_detail.h"

namespace ModGlobal {

// Blank means "TA_CONFIGURACION" (see tablaConfig). CargaConfiguracion sets it before any other
// read.
std::string gTablaConfig;

bool gMostrarStockenConsultas = false;
std::string gTituloClientes;
std::string gTituloProveedores;
bool gExigeClaveConsultaLikeArticulos = false;
bool gUsaConsultaLike = false;
std::string gCantidadDecimales;
bool gUsaMultilesMonedas = false;
bool gUsaFacturaProforma = false;
bool gUsaCCosto = false;
bool gUsaStkStockUdKg = false;
std::string gUnidadDeMedidaM3;
std::string gUnidadDeMedidaBL;
std::string gUnidadDeMedidaKG;
int16_t gPeriodo = 0;
bool gRazonSocialPorUneg = false;
bool gValidaCodigoBarra = false;
bool gModuloOrdenDeTrabajo = false;
bool gV_ModificaCPrecio = false;
bool gC_ModificaCPrecio = false;
bool gMaderera = false;
std::string gMadTiras;
std::string gMadP2;
std::string gMadML;
std::string gMadM2;
std::string gMadHojas;
std::string gMadML_P2;
std::string gMadM2_P2;
std::string gMadML_M2;
std::string gCuentaCtroDist;
vbrt::Currency gMaxDto;
vbrt::Currency gMaxDtoProforma;
bool gPideClaveStockNeg = false;
bool gPideClaveMarkUpBase = false;
bool gPideClaveLimiteCredito = false;
bool gSSBloqueoActivo = false;
bool gUtilizarFechaDia = false;
bool gAsignacionAutomaticaDeLoteING = false;
int16_t gCondIvaEmpresa = 0;
std::string gTopDefault;

std::string gUNegocio;
std::string gArchivoTareas;
std::string gMascaraBalanza;
std::string gDecimalesBalanza;
bool gAceptaAutomatico = false;

namespace {

std::string tablaConfig() {
    // The fallback name is stored, so later calls reuse it without testing again.
    if (vbrt::trim(gTablaConfig).empty()) gTablaConfig = "TA_CONFIGURACION";
    return gTablaConfig;
}

// The reader of Cfg and CfgVL. AbiertaRequerida: the business reader answers
// "" at once when its connection is closed.
std::string leeClave(DB_Dll& db, const std::string& Clave, std::string& ValorAux, const char* rutina,
                     bool abiertaRequerida, bool* leida = nullptr) {
    if (leida) *leida = false;
    // Cfg requires the connection to be open; CfgVL does not, and passes false.
    if (abiertaRequerida && !db.gOpenFlag) return "";
    std::string valor;
    std::string sql;
    ado::RecordsetPtr rs;
    bool noLeida = false;
    const std::string clave = vbrt::trim(Clave);
    const auto fin = vbrt::runSteps(
        {
            [&] {
                sql = "SELECT VALOR, valoraux FROM " + tablaConfig() + " with(nolock)  WHERE CLAVE = " +
                      detalle::entreComillas(clave);
            },
            [&] {
                // For the two date keys the whole statement is uppercased, the quoted key
                // included.
                if (vbrt::equalsText(clave, "[FECHA HASTA]") || vbrt::equalsText(clave, "[FECHA DESDE]"))
                    sql = vbrt::ucase(sql);
            },
            [&] { db.AbrirRecordset(sql, rs); },
            [&] {
                // A read refused and passed over (its report answered "Omitir")
                // gives no value, as a key never read; nothing more is reported.
                if (!rs || rs->State() != ado::adStateOpen) {
                    noLeida = true;
                    return;
                }
                if (rs->Eof()) {
                    // An absent key answers a single space and clears ValorAux. A failed read
                    // answers an empty text with leida false, so the two outcomes can be told
                    // apart.
                    valor = " ";
                    ValorAux.clear();
                } else {
                    valor = vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields("Valor").Value()));
                    ValorAux = vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields("ValorAux").Value()));
                }
            },
            [&] {
                db.CierraRecordset(rs);
                rs.reset();
            },
            [&] {
                // The test is on the untrimmed Clave, while the lookup used the trimmed one.
                if (vbrt::equalsText(Clave, "THEME") && vbrt::trim(valor).empty()) valor = "1";
            },
        },
        [&](const vbrt::Error& e) {
            // Report answer 5 skips the failing step and goes on. Any other answer aborts the
            // steps, which ends in the empty result below.
            return detalle::reporta(e, rutina) == 5 ? vbrt::Answer::Ignore : vbrt::Answer::Abort;
        });
    if (fin == vbrt::StepsEnd::Left || noLeida) {
        // Leaving early can skip the closing step, so an open recordset is closed here.
        if (rs) db.CierraRecordset(rs);
        return "";
    }
    if (leida) *leida = true;
    return valor;
}

// leeClave, answered from the operation's kept reads when one is open (a save
// asks the same keys for every voucher line). Only complete reads are kept.
std::string leeRecordando(DB_Dll& db, const std::string& Clave, std::string& ValorAux, const char* rutina,
                          bool abiertaRequerida) {
    // The routine name keeps Cfg and CfgVL reads of the same key apart. The key is untrimmed here,
    // so "X" and " X" are kept separately.
    const std::string memo = std::string(rutina) + "|" + Clave;
    if (const std::any* v = data::memo::busca(memo)) {
        const auto& par = std::any_cast<const std::pair<std::string, std::string>&>(*v);
        ValorAux = par.second;
        return par.first;
    }
    bool leida = false;
    std::string valor = leeClave(db, Clave, ValorAux, rutina, abiertaRequerida, &leida);
    // Failed reads are not kept, so the next call reads the table again.
    if (leida) data::memo::guarda(memo, std::make_pair(valor, ValorAux));
    return valor;
}

void grabaClave(DB_Dll& db, const std::string& Clave, const vbrt::Variant& Valor, const std::string& ValorAux,
                bool PoliticaNegocio, const std::string& Grupo, bool TrimValor) {
    // A kept read of any key could now be stale.
    data::olvida("Cfg|");
    data::olvida("CfgVL|");
    ado::RecordsetPtr rs;
    std::string sql;
    const auto& u = Zentrax2::gUtil();
    vbrt::runSteps(
        {
            [&] {
                sql = "SELECT * FROM " + tablaConfig() + " with(nolock)  WHERE CLAVE = " +
                      detalle::entreComillas(Clave);
            },
            [&] { db.AbrirRecordset(sql, rs, db.gCnn.ptr(), ado::adOpenDynamic, ado::adLockOptimistic); },
            [&] {
                // A missing key gets a new row; an existing one is edited in its first match.
                if (rs->Eof())
                    rs->AddNew();
                else
                    rs->MoveFirst();
            },
            [&] { rs->Fields("Grupo") = u.ValorCampo(Grupo); },
            [&] { rs->Fields("Clave") = u.ValorCampo(vbrt::ucase(vbrt::trim(Clave))); },
            [&] {
                const std::string texto = Valor.textOrEmpty();
                rs->Fields("Valor") = u.ValorCampo(TrimValor ? vbrt::trim(texto) : texto);
            },
            [&] { rs->Fields("PoliticaNegocio") = u.ValorCampo(PoliticaNegocio); },
            [&] {
                // An empty ValorAux leaves the stored auxiliary value as it was.
                if (!ValorAux.empty()) rs->Fields("ValorAux") = vbrt::trim(ValorAux);
            },
            [&] { rs->Update(); },
            [&] { db.CierraRecordset(rs); },
        },
        vbrt::ignoreAll());
    if (rs) db.CierraRecordset(rs);
}

// ---- conversions of the settings
bool reglaSI(const std::string& v) { return vbrt::equalsText(v, "SI"); }
bool reglaSITrim(const std::string& v) { return vbrt::equalsText(vbrt::trim(v), "SI"); }
// True unless the text is blank or equals "NO". The "NO" test is on the untrimmed text. An absent
// key (" ") gives false.
bool reglaNoNO(const std::string& v) { return !(vbrt::trim(v).empty() || vbrt::equalsText(v, "NO")); }
// Blank, and so an absent key, gives true; only "NO" gives false.
bool reglaNoNOFaltaSI(const std::string& v) { return !vbrt::equalsText(vbrt::trim(v), "NO"); }
int16_t reglaEntero(const std::string& v) { return vbrt::cint(vbrt::val(v)); }
vbrt::Currency reglaImporte(const std::string& v) { return Zentrax2::gUtil().TextoAMoneda(vbrt::trim(v)); }
int32_t reglaColor(const std::string& v) {
    // The text is read as an amount and rounded half to even: "255.5" gives 256.
    return vbrt::clng(vbrt::roundHalfEven(Zentrax2::gUtil().TextoAMoneda(v).toDouble()));
}

}  // namespace

std::string Cfg(const std::string& Clave, std::string& ValorAux) {
    // Answers from kept reads first, on the business connection, which must be open.
    return leeRecordando(gDB(), Clave, ValorAux, "Cfg", true);
}
std::string Cfg(const std::string& Clave) {
    std::string aux;
    return Cfg(Clave, aux);
}
std::string CfgVL(const std::string& Clave, std::string& ValorAux) {
    // The statistics connection; the read is tried even when it is closed.
    return leeRecordando(gDBEstadisticas(), Clave, ValorAux, "CfgVL", false);
}
std::string CfgVL(const std::string& Clave) {
    std::string aux;
    return CfgVL(Clave, aux);
}

void GrabaDfg(const std::string& Clave, const vbrt::Variant& Valor, const std::string& ValorAux,
              bool PoliticaNegocio, const std::string& Grupo, bool TrimValor) {
    grabaClave(gDB(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, TrimValor);
}
void GrabaCfgVL(const std::string& Clave, const vbrt::Variant& Valor, const std::string& ValorAux,
                bool PoliticaNegocio, const std::string& Grupo, bool TrimValor) {
    grabaClave(gDBEstadisticas(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, TrimValor);
}

namespace detalle {
bool EsProgramaDeVentas(const std::string& ejecutable) {
    // True when the executable's name is among the listed sales programs, as EstaEnLista matches
    // it.
    return Zentrax2::gUtil().EstaEnLista(ejecutable, {"ventas", "facturacion", "mostrador", "pedidos", "presupuestos",
                                                      "remitos", "puntoventa", "notascredito", "cobranzas"});
}
}  // namespace detalle

void CargaConfiguracion(const std::string& Carpeta) {
    // Every key goes through Cfg, so loading needs the business connection open and fills the memo
    // if an operation is open.
    auto lee = [](const char* clave) { return Cfg(clave); };
    // Each step reads one key; a step that fails leaves its setting as it was.
    const std::initializer_list<std::function<void()>> pasos = {
        [&] { gTablaConfig = "ta_configuracion"; },
        [&] { gMostrarStockenConsultas = reglaSI(lee("MostrarStockenConsultas")); },
        [&] { gTituloClientes = vbrt::trim(lee("TituloClientes")); },
        [&] { gTituloProveedores = vbrt::trim(lee("TituloProveedores")); },
        [&] { gArchivoTareas = Carpeta + "VLDOCTareas.vlm"; },
        [&] { gExigeClaveConsultaLikeArticulos = reglaSI(lee("EXIGECLAVECONSULTALIKEARTICULOS")); },
        [&] { gUsaConsultaLike = reglaSI(lee("UsaConsultaLike")); },
        [&] { gCantidadDecimales = lee("CantidadDecimales"); },
        [&] { gSSConfidencialidad = reglaSI(lee("SS_CONFIDENCIALIDAD")); },
        [&] {
            // Only the sales programs may override the decimals, and only with a value above zero.
            if (detalle::EsProgramaDeVentas(vbrt::appExeName())) {
                const std::string ventas = lee("CantidadDecimalesVentas");
                if (vbrt::val(ventas) > 0) gCantidadDecimales = ventas;
            }
        },
        [&] { gUsaMultilesMonedas = reglaSI(lee("UsaMultilesMonedas")); },
        [&] { gUsaFacturaProforma = reglaSI(lee("UsaFacturaProforma")); },
        [&] { gUsaCCosto = reglaSI(lee("USACCOSTO")); },
        [&] { gUsaStkStockUdKg = reglaSI(lee("USA_STK_STOCK_UDKG")); },
        [&] {
            // Runs after the UsaFacturaProforma step: the user's VerProforma can turn proforma off
            // but never on.
            ado::RecordsetPtr rs;
            const std::string sql = "Select * from ta_usuarios  with(nolock)  where Nombre = " +
                                    detalle::entreComillas(gUsuarioLogeado);
            vbrt::runSteps(
                {
                    [&] { gDB().AbrirRecordset(sql, rs); },
                    [&] {
                        if (rs->Eof()) return;
                        gUNegocio = vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields("UNegocio").Value()));
                        if (gUsaFacturaProforma) gUsaFacturaProforma = vbrt::cbool(rs->Fields("VerProforma").Value());
                    },
                },
                vbrt::ignoreAll());
            if (rs) gDB().CierraRecordset(rs);
            // A user without a row or without a unit gets business unit "   1".
            if (gUNegocio.empty()) gUNegocio = "   1";
        },
        [&] { gUnidadDeMedidaM3 = vbrt::trim(lee("UNIDADDEMEDIDA_M3")); },
        [&] { gUnidadDeMedidaBL = vbrt::trim(lee("UNIDADDEMEDIDA_BL")); },
        [&] { gUnidadDeMedidaKG = vbrt::trim(lee("UNIDADDEMEDIDA_KG")); },
        [&] { gPeriodo = reglaEntero(lee("PERIODO")); },
        [&] { gRazonSocialPorUneg = reglaSITrim(lee("RazonSocialPorUneg")); },
        [&] { gValidaCodigoBarra = reglaSITrim(lee("VALIDACODIGOBARRA")); },
        [&] {
            const int32_t c = reglaColor(lee("CFondo"));
            // A colour that reads as 0, including an absent or unparsable key, gives the default
            // background.
            gColorFondo = c == 0 ? 16776960 : c;
        },
        [&] { gColorLetra = reglaColor(lee("CLetra")); },
        [&] { gModuloOrdenDeTrabajo = reglaNoNOFaltaSI(lee("ModuloOrdenDeTrabajo")); },
        [&] { gV_ModificaCPrecio = reglaNoNO(lee("V_ModificaCPrecio")); },
        [&] { gC_ModificaCPrecio = reglaNoNO(lee("C_ModificaCPrecio")); },
        [&] { gMaderera = reglaNoNO(lee("MADERERA")); },
        [&] { gMadTiras = vbrt::trim(lee("MAD_TIRAS")); },
        [&] { gMadP2 = vbrt::trim(lee("MAD_P2")); },
        [&] { gMadML = vbrt::trim(lee("MAD_ML")); },
        [&] { gMadM2 = vbrt::trim(lee("MAD_M2")); },
        [&] { gMadHojas = vbrt::trim(lee("MAD_HOJAS")); },
        [&] { gMadML_P2 = vbrt::trim(lee("MAD_ML_P2")); },
        [&] { gMadM2_P2 = vbrt::trim(lee("MAD_M2_P2")); },
        [&] { gMadML_M2 = vbrt::trim(lee("MAD_ML_M2")); },
        [&] { gCuentaCtroDist = vbrt::trim(lee("CuentaCtroDist")); },
        [&] { gMaxDto = reglaImporte(lee("MaxDto")); },
        [&] { gMaxDtoProforma = reglaImporte(lee("MaxDtoProforma")); },
        [&] { gPideClaveStockNeg = reglaNoNO(lee("PideClave_StockNeg")); },
        [&] { gPideClaveMarkUpBase = reglaNoNO(lee("PideClave_MarkUpBase")); },
        [&] { gPideClaveLimiteCredito = reglaNoNO(lee("PideClave_LimiteCredito")); },
        [&] { gSSBloqueoActivo = reglaSI(lee("SS_BloqueoActivo")); },
        [&] { gUtilizarFechaDia = reglaSI(lee("UTILIZARFECHADIA")); },
        [&] { gAsignacionAutomaticaDeLoteING = reglaSI(lee("AsignacionAutomaticaDeLoteING")); },
        [&] {
            // "CONDIVA" plays no part: a company condition of 0 means 1.
            const int16_t c = reglaEntero(lee("CONDIVAEMPRESA"));
            // Any company condition that reads as 0, including an absent key, becomes 1.
            gCondIvaEmpresa = c == 0 ? 1 : c;
        },
        [&] {
            const std::string top = lee("Top_Default");
            // A blank value gives "1000"; a non-blank one is kept untrimmed.
            gTopDefault = vbrt::trim(top).empty() ? "1000" : top;
        },
    };
    // A report of one key answered "Anular" stops the loading; the start-up ends with it.
    const long anuladas = Zentrax2::respuestasAnular();
    for (const auto& paso : pasos) {
        vbrt::runSteps({paso}, vbrt::ignoreAll());
        if (Zentrax2::respuestasAnular() != anuladas) return;
    }
}

}  // namespace ModGlobal
