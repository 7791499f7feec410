// frmReparto: saving the run on show (GrabarReparto).
//
// A new run is written voucher by voucher, one transaction per ticked
// voucher: its stock movements (marked with the run: origin "VJ" and the
// run's identity), its delivery state and date, its link to the run and the
// release of its reservations. The run's numbering and its row go with the
// first row of the list, or alone when that row adds nothing.
//
// A refused batch stops the save with mError set. Only a refusal of the first
// batch (numbering and run row) on a duplicate key (2627) sets mDuplicado, so
// the button bar retries under a new number: nothing of the run exists yet.
// After a later refusal the run stays saved with the vouchers before it
// (mRepartoGrabado). A voucher that cannot be loaded or whose stock cannot be
// posted sends none of its statements and stays pending; the save goes on.
// Every ticked voucher left unsaved is named to the operator at the end.
//
// Typed header values and list values reach the statements quoted, embedded
// quotes doubled.
#include "data/DB_Dll.h"
#include "numbering/ast_numbering.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

constexpr int32_t kAzul = 0xFF0000;  // full blue, no red or green
const char* const kProgreso = "Actualizando Datos... Espere por favor... ";
constexpr int32_t kClaveDuplicada = 2627;

std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }
std::string q(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }
std::string n(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v, "@")); }

bool enBlanco(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Runs one batch as a transaction; false when the database refused it.
bool enviaLote(const std::string& lote, int32_t& nroError) {
    if (enBlanco(lote)) return true;
    ModGlobal::ScriptSQL script(0, {lote, std::string()});
    bool huboError = false;
    std::string ejecutado, mensaje;
    ModGlobal::GActualizarDatoScript(script, huboError, nroError, false, false, ejecutado, mensaje, true);
    return !huboError;
}

}  // namespace

void frmReparto::GrabarReparto() {
    mError = false;
    mDuplicado = false;
    mRepartoGrabado = false;
    mNoGrabados.clear();
    if (mAlta)
        grabaNuevoReparto();
    else if (mModif) {
        if (!mError) OpcionesImpresion();
    } else if (mBaja)
        AnularReparto();
}

void frmReparto::grabaNuevoReparto() {
    auto& util = Zentrax2::gUtil();
    auto& db = gDB();
    std::string fecha = Campo("Fecha").Text();
    if (!vbrt::isDate(fecha)) {
        ui::MsgBox("Debe informar una Fecha de Reparto Valida", ui::vbInformation, "Aviso al Operador");
        mError = true;
        return;
    }
    const std::string idViaje = IdReparto();
    const std::string suc = idViaje.substr(0, 4), nro = idViaje.substr(4, 8);
    std::string letra = idViaje.substr(12);

    // An error outside the batch runner: retry the step, pass it over, or end the save.
    auto politica = [&](const vbrt::Error& e) {
        util.EstadoEspera(0);
        const auto r = static_cast<vbrt::Answer>(ModGlobal::ManejaErrorGrabacion(e, ""));
        if (r != vbrt::Answer::Retry && r != vbrt::Answer::Ignore) mError = true;
        return r;
    };

    // The numbering and the run's row: the first batch.
    std::string cabecera;
    const auto finCabecera = vbrt::runSteps(
        {[&] {
             std::string numeracion;
             ast::ActualizaNumeracion("VJ", "ventas", suc, std::to_string(static_cast<long long>(vbrt::cdbl(nro)) + 1), letra,
                                      -1, numeracion, -1, 0);
             cabecera = numeracion;
         },
         [&] {
             const std::string sep = " , ";
             cabecera += std::string("\r") +
                         " insert into mv_VIAJES (TC,IDCOMPROBANTE, fecha,vehiculo, chofer,Nombre_chofer, "
                         "Precinto,Observaciones, Total_kilos, Total_bultos, Total_m3)" +
                         "values('VJ', " + q(idViaje) + ",  " + q(fecha) + " ,  " + q(Campo("VEHICULO").Text()) +
                         sep + q(util.FormateaCodigo(Campo("CHOFER").Text(), 4)) + sep +
                         q(Campo("NOMBRE_CHOFER").Text()) + sep + q(Campo("PRECINTO").Text()) + sep +
                         q(Campo("OBSERVACIONES").Text()) + sep + n(LblKilosSeleccionados.Caption()) + sep +
                         n(LblBultosSeleccionados.Caption()) + sep + n(LblM3Seleccionados.Caption()) + ") ";
         }},
        politica);
    if (finCabecera == vbrt::StepsEnd::Left) return;

    bool cabeceraPendiente = true;
    int32_t nroError = 0;
    ado::RecordsetPtr rsCarga = ado::Recordset::create();  // the loader's header, reused for every voucher
    auto& filas = ListView1.ListItems();
    const int total = filas.Count();
    for (int i = 1; i <= total; ++i) {
        ModGlobal::DibujaProgreso(PicMsg, i * 100.0 / total, kAzul, kProgreso);
        auto& fila = filas(i);
        const std::string tc = vbrt::trim(fila.SubItems(1)), id = vbrt::trim(fila.SubItems(2));
        std::string sentencias;
        bool fallo = false;
        if (fila.Checked()) {
            bool armado = false;
            const auto fin = vbrt::runSteps(
                {[&] {
                    sentencias.clear();
                    armado = false;
                    fallo = false;
                    ado::RecordsetPtr rs;
                    db.AbrirRecordset("Select * from v_mv_cpte where tc = " + q(tc) + " and idcomprobante = " + q(id),
                                      rs);
                    if (!rs || rs->State() != ado::adStateOpen) vbrt::raise(3704);
                    if (rs->Eof()) {
                        db.CierraRecordset(rs);
                        armado = true;
                        return;
                    }
                    const std::string tcCpte = vbrt::trim(texto(rs->Fields("TC").Value()));
                    const std::string idCpte = vbrt::trim(texto(rs->Fields("IdComprobante").Value()));
                    if (!ui::equalsNoCase(tcCpte, "NP")) {
                        std::string deposito = vbrt::trim(texto(rs->Fields("IdDeposito").Value()));
                        if (deposito.empty()) deposito = ModGlobal::Cfg("DEPOSITODEFAULT");
                        ado::RecordsetPtr rsStock;
                        db.AbrirRecordset("Select max(idcomplemento) as Ultimo from v_mv_stock where tc = " +
                                              q(tcCpte) + " and idcomprobante = " + q(idCpte),
                                          rsStock);
                        std::string complemento = "0";
                        if (rsStock && rsStock->State() == ado::adStateOpen && !rsStock->Eof() &&
                            !rsStock->Fields("Ultimo").Value().isNull())
                            complemento = std::to_string(
                                static_cast<long long>(vbrt::cdbl(rsStock->Fields("Ultimo").Value())) + 1);
                        db.CierraRecordset(rsStock);
                        if (complemento == "0") {
                            AsignaDatosEncabezadoCpte(rs);
                            auto& cmn = CmnCptes();
                            cmn.InicializaGrids(&MSFlexGrid1, &MSFlexGrid2, &MSFlexGrid3, &TxtEdit, &txtEdit2,
                                                &txtEdit3, this, "", nullptr);
                            ArgumentosCarga carga;
                            carga.LrcsCpte = rsCarga;
                            carga.IdRepartoRM = -1;
                            if (!cmn.AsignarDatosComprobante(tcCpte, id, "0", MSFlexGrid1, MSFlexGrid2, MSFlexGrid3,
                                                             carga)) {
                                fallo = true;
                            } else {
                                ArgumentosStock stock;
                                stock.IdDeposito = deposito;
                                stock.IdMotivoStock = ModGlobal::Cfg("MOTIVOSTOCKDEFAULT");
                                stock.TcOrigen = "VJ";
                                stock.ComprobanteOrigen = idViaje;
                                stock.Cuenta = texto(rs->Fields("Cuenta").Value());
                                stock.GeneraSentenciaSQL = true;
                                stock.SQLTemp = "\r";
                                stock.IdTecnico = "Null";
                                stock.IdVendedor = texto(rs->Fields("IdVendedor").Value());
                                std::string fechaStock = fecha;
                                cmn.ActualizaStock(MSFlexGrid2, tcCpte, idCpte, "0", fechaStock, stock);
                                if (stock.HayError)
                                    fallo = true;
                                else
                                    sentencias = stock.SQLTemp;
                            }
                        }
                    }
                    db.CierraRecordset(rs);
                    if (fallo) {
                        armado = true;
                        return;
                    }
                    const std::string sep = " , ";
                    sentencias += std::string("\r") + " Update v_mv_cpte set fechaEntrega = " + q(fecha) +
                                  ", IdReparto=-2 " + " where tc = " + q(tc) + " and idcomprobante = " + q(id);
                    sentencias +=
                        std::string("\r") +
                        " insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, "
                        "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, "
                        "IDCOMPLEMENTO_ORIGEN)" +
                        "values(" + q(vbrt::trim(fila.SubItems(4))) + ", 'VJ' " + sep + q(suc) + sep + q(nro) +
                        sep + q(letra) + sep + q(tc) + sep + q(vbrt::left(id, 4)) + sep +
                        q(vbrt::midClamped(id, 5, 8)) + sep + q(vbrt::midClamped(id, 13, 1)) + sep +
                        n(vbrt::trim(fila.SubItems(6))) + sep + q(idViaje) + sep + q(id) + sep + q("0") + ") ";
                    sentencias += "\r\nDELETE FROM V_MV_RESERVAS where tc=" + q(tc) + " and idcomprobante=" + q(id);
                    armado = true;
                }},
                politica);
            if (fin == vbrt::StepsEnd::Left) break;
            // An error passed over leaves the voucher half built: it is not sent.
            if (!armado) fallo = true;
        }

        std::string lote;
        if (cabeceraPendiente) {
            if (fallo) {
                // The run must exist before any later voucher is linked to it.
                if (!enviaLote(cabecera, nroError)) {
                    mError = true;
                    mDuplicado = nroError == kClaveDuplicada;
                    break;
                }
                cabeceraPendiente = false;
                mRepartoGrabado = true;
            } else {
                lote = cabecera;
            }
        }
        if (fallo) {
            mNoGrabados.push_back(tc + " " + id);
            continue;
        }
        lote += sentencias;
        if (!enviaLote(lote, nroError)) {
            mError = true;
            if (cabeceraPendiente) {
                mDuplicado = nroError == kClaveDuplicada;
            } else {
                mDuplicado = false;
                mNoGrabados.push_back(tc + " " + id);
            }
            break;
        }
        if (cabeceraPendiente) {
            cabeceraPendiente = false;
            mRepartoGrabado = true;
        }
    }

    if (mRepartoGrabado && !mNoGrabados.empty()) {
        std::string lista;
        for (const auto& c : mNoGrabados) lista += "\r\n" + c;
        ui::MsgBox("El viaje se grabó sin los siguientes comprobantes, que quedan pendientes:" + lista,
                   ui::vbExclamation, "Aviso al Operador");
    }
    if (!mError) OpcionesImpresion();
}
