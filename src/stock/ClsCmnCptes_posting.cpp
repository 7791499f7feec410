// The stock posting of a voucher's article grid: checks and settings at entry,
// the prepared arguments, the sign, the passes over the grid lines, the
// production inputs and the closing accounting entry.
//
// In batch mode every statement is appended to the caller's batch, each after
// a carriage return, and nothing is executed: the caller runs the batch as one
// transaction. In immediate mode every stock row is executed at once. Any
// early exit sets HayError, so a caller in batch mode drops the voucher's batch.
// So does, in batch mode, a read that failed anywhere inside the posting (the
// data layer reported it and the operator answered anything but retry): the
// batch would be built on rows that were never read.
//
// Waiting window events run between the steps at the pace of the row loop
// (doEventsNowAndThen): a run's save posts voucher after voucher, and a pump
// at every step of every voucher costs more than the window gains from it.
#include <algorithm>
#include <string>

#include "data/DB_Dll.h"
#include "data/lecturas_fallidas.h"
#include "data/memo_lecturas.h"
#include "platform/components/cartel.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_startup.h"
#include "stock/posting.h"
#include "stock/stock_detail.h"

using namespace stock::detalle;

namespace {

const std::string kRutina = "ActualizaStock";

bool igual(const std::string& a, const std::string& b) { return vbrt::equalsText(a, b); }
bool esDeLaGrilla(const std::string& s) { return igual(vbrt::trim(s), "ELDELGRID"); }

// An origin argument as the rows write it: NULL when blank, else quoted.
void preparaOrigen(std::string& valor, bool& deLaGrilla) {
    if (esDeLaGrilla(valor)) {
        deLaGrilla = true;
        return;
    }
    const std::string t = vbrt::trim(valor);
    valor = t.empty() ? std::string("NULL") : texto(t);
}

// The movement type the accounting entry is booked under.
int16_t tipoMovimiento(const Posteo& p) {
    const std::string x = Zentrax2::gUtil().DepuraTexto(p.a.TcOrigen);
    const std::string& tc = p.TC;
    if (igual(tc, "IR") && igual(x, "OC")) return 5;
    if (igual(tc, "RMC")) return 5;
    if (igual(tc, "IR") && igual(x, "RM")) return 4;
    if (igual(tc, "RM") && p.enComodato) return 2;
    if (igual(tc, "RM") && igual(ModGlobal::Cfg("CuentaCtroDist"), p.cuenta)) return 3;
    if (igual(tc, "RM")) return 1;
    return 0;
}

}  // namespace

void ClsCmnCptes::ActualizaStock(ui::MSFlexGrid& MSFlexGrid2, std::string TC, std::string SucNroLetra,
                                 std::string IdComplemento, std::string& Fecha, ArgumentosStock& a) {
    a.HayError = false;
    if (vbrt::trim(ModGlobal::gUNegocio).empty()) {
        ui::MsgBox("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\nVerifique si el usuario tiene asignado una unidad "
                   "de negocio",
                   ui::vbCritical + ui::vbOKOnly, "Atencion!");
        a.HayError = true;
        return;
    }
    // The settings and the article fields the rows ask line after line are read
    // once for the posting (for the whole save, when the save keeps its reads).
    data::MemoLecturas lecturas;
    Posteo p(*this, MSFlexGrid2, TC, SucNroLetra, IdComplemento, Fecha, a, PIVA);
    auto& util = Zentrax2::gUtil();
    const long fallidasAntes = data::lecturasFallidas();

    // A step that fails is reported; retry runs it again from where it began
    // (the rows it had appended are taken back), ignore goes on but the
    // posting counts as failed in batch mode.
    auto paso = [&](auto&& f) {
        const size_t largo = a.SQLTemp.size();
        const float secuencia = p.secuencia;
        bool primera = true;
        const bool hecho = stock::detalle::paso(kRutina, [&] {
            if (!primera) {
                a.SQLTemp.resize(largo);
                p.secuencia = secuencia;
            }
            primera = false;
            f();
        });
        if (!hecho && a.GeneraSentenciaSQL) p.fallo = true;
    };

    try {
        bool loteAutomatico = false;
        paso([&] {
            loteAutomatico = igual(ModGlobal::Cfg("AsignacionAutomaticaDeLoteING"), "SI");
            p.udEquiv = igual(ModGlobal::Cfg("ConfirmaUDEquiv"), "SI");
        });
        if (a.MuestraCartel) Zentrax2::gCartel().Muestra("Grabando Stock....", 0);
        p.cuenta = a.Cuenta;
        if (igual(TC, "OP")) paso([&] { p.spnl = TieneSPNL(vbrt::trim(TC), SucNroLetra); });
        preparaOrigen(a.TcOrigen, p.tcDeLinea);
        preparaOrigen(a.ComprobanteOrigen, p.cpteDeLinea);

        // The reception date of a purchase order goes with the voucher's own
        // statements, so a batch that fails leaves the order unstamped.
        paso([&] {
            const std::string ir = vbrt::trim(ModGlobal::Cfg("IR_Oblig"));
            const bool recepcionObligatoria = !(ir.empty() || igual(ir, "NO"));
            if ((igual(TC, "FCC") || igual(TC, "RMC")) && igual(a.TcOrigen, "'OC'") && !recepcionObligatoria) {
                const std::string s = "UPDATE c_mv_cpte set FechaRecepcion=" + texto(Fecha) + " where TC=" +
                                      a.TcOrigen + " and IDCOMPROBANTE=" + a.ComprobanteOrigen +
                                      " and fecharecepcion is null";
                if (a.GeneraSentenciaSQL)
                    a.SQLTemp += "\r" + s;
                else
                    gDB().EjecutaConsultaSQL(s);
            }
        });

        int16_t signo = a.SignoRemota;
        if (signo == 0) {
            paso([&] { signo = ObtieneSignoComprobante(TC, false); });
            if (signo == 0) {
                // A type the catalogue does not know posts nothing in batch mode.
                if (a.GeneraSentenciaSQL) {
                    if (a.MuestraCartel) Zentrax2::gCartel().Cierra();
                    a.HayError = true;
                    return;
                }
                signo = -1;
            }
        }
        if (loteAutomatico && signo == 1) paso([&] { a.LoteFijo = ObtieneLoteAutomatico(); });
        vbrt::doEventsNowAndThen();
        paso([&] {
            // Kept for a run's save, which posts voucher after voucher of one type.
            p.compras = igual(data::recuerda<std::string>("posteo V_TA_CPTE.SISTEMA|" + TC, [&] {
                                  return vbrt::cstr(gDB().DatosTabla("V_TA_CPTE", TC, "SISTEMA", "Codigo"));
                              }),
                              "COMPRAS");
        });
        p.esOP = igual(TC, "OP");

        if (!esDeLaGrilla(a.IdDeposito)) {
            const std::string d = vbrt::trim(a.IdDeposito);
            a.IdDeposito = texto(ajusta(d.empty() ? vbrt::trim(ModGlobal::Cfg("DepositoDefault")) : d, 4));
        }
        if (esDeLaGrilla(a.IdMotivoStock)) {
            p.motivoDeLinea = true;
        } else {
            const std::string m = util.QuitaCaracteres(a.IdMotivoStock, "'");
            if (m.empty())
                a.IdMotivoStock = texto(ajusta(vbrt::trim(ModGlobal::Cfg("MotivoStockDefault")), 4));
            else if (vbrt::trim(m).empty())
                a.IdMotivoStock = "NULL";
            else
                a.IdMotivoStock = texto(ajusta(vbrt::trim(m), 4));
        }
        {
            const std::string d = vbrt::trim(a.IdDepositoDestino);
            a.IdDepositoDestino = d.empty() ? std::string("NULL") : texto(ajusta(d, 4));
        }
        p.caja = util.QuitaCaracteres(ModGlobal::gCaja, "'");

        p.pasadas = a.EsTransferencia ? 2 : p.esOP ? (p.spnl ? 1 : 2) : 1;
        p.secuencia = a.SecuenciaFija > 0 ? a.SecuenciaFija : 0;
        if (p.esOP) {
            a.IdDepositoDestino = a.IdDeposito;
            paso([&] {
                auto rs = abrir("SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM V_MV_STOCK WHERE TC = " +
                                texto(vbrt::trim(TC)) + " AND IDCOMPROBANTE = " + texto(SucNroLetra));
                const double maximo = hayFila(rs) ? util.TextoADoble(campo(rs, "MAX_SECUENCIA")) : 0;
                cierra(rs);
                p.secuencia = float(maximo);
                if (p.secuencia != 0) p.secuencia += 1;
            });
        }

        // Room for a stock row (about a kilobyte) per line and pass, so the
        // batch is not copied over and over as it grows row by row.
        if (a.GeneraSentenciaSQL)
            a.SQLTemp.reserve(a.SQLTemp.size() + size_t(std::max(MSFlexGrid2.Rows(), 0)) * size_t(p.pasadas) * 1024);
        for (p.pasada = 1; p.pasada <= p.pasadas; ++p.pasada) {
            p.signo = signo;
            if (a.EsTransferencia) p.signo = p.pasada == 1 ? -1 : 1;
            if (p.esOP) p.signo = p.pasada == 1 ? 1 : -1;
            for (int32_t r = 1; r < MSFlexGrid2.Rows(); ++r) {
                paso([&] {
                    if (vbrt::trim(MSFlexGrid2.TextMatrix(r, 0)).empty()) return;
                    if (util.TextoAMoneda(MSFlexGrid2.TextMatrix(r, 7)).toDouble() == 0) return;
                    if (p.esOP && ((p.pasada == 1) != (MSFlexGrid2.TextMatrix(r, 28) == "-1"))) return;
                    lineaStock(p, r);
                });
            }
        }

        vbrt::doEventsNowAndThen();
        paso([&] { insumosProduccion(p); });
        if (a.EsTransferencia) {
            p.pasada = 3;
            p.signo = int16_t(-p.signo);
            paso([&] { insumosProduccion(p); });
        }
        if (a.MuestraCartel) Zentrax2::gCartel().Cierra();

        if (a.GeneraSentenciaSQL) {
            paso([&] {
                const int16_t tipoMov = tipoMovimiento(p);
                // An entry posted by a run is marked with it, so annulling the run finds it.
                const std::string origen = vbrt::trim(util.QuitaCaracteres(a.TcOrigen, "'"));
                const bool deCorrida = !p.tcDeLinea && igual(origen, "VJ");
                a.SQLTemp += "\r" + GeneraAsientoStock(MSFlexGrid2, a.IdMotivoStock, TC,
                                                       vbrt::midClamped(SucNroLetra, 1, 4),
                                                       vbrt::midClamped(SucNroLetra, 5, 8),
                                                       vbrt::midClamped(SucNroLetra, 13, 1), Fecha, true, tipoMov,
                                                       0, 1, deCorrida ? origen : std::string(),
                                                       deCorrida ? util.QuitaCaracteres(a.ComprobanteOrigen, "'")
                                                                 : std::string());
            });
            vbrt::doEventsNowAndThen();
        }
        if (a.GeneraSentenciaSQL && data::lecturasFallidas() != fallidasAntes) p.fallo = true;
        if (p.fallo) a.HayError = true;
    } catch (const Salida&) {
        a.HayError = true;
    } catch (const Abandono&) {
        Zentrax2::gCartel().Cierra();
        a.HayError = true;
    }
}

void ClsCmnCptes::ActualizaStock(ui::MSFlexGrid& MSFlexGrid2, std::string TC, std::string SucNroLetra,
                                 std::string IdComplemento, std::string& Fecha) {
    ArgumentosStock porDefecto;
    ActualizaStock(MSFlexGrid2, std::move(TC), std::move(SucNroLetra), std::move(IdComplemento), Fecha, porDefecto);
}
