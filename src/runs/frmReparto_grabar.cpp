// frmReparto: saving the run on show (GrabarReparto).
//
// A new run is written voucher by voucher, one transaction per ticked
// voucher. The first statement of a voucher's transaction takes it from
// pending onto the run (its delivery state and date, and the date and time it
// was handed over, taken once when the save starts), and only while it is
// still pending ("and IdReparto = -1"): when that changes no row, another
// dispatcher took the voucher meanwhile, nothing else of it is sent and its
// transaction is rolled back whole. Otherwise its stock movements follow
// (marked with the run: origin "VJ" and the run's identity, with their inputs
// and entry lines), its link to the run, the release of its reservations and
// its figures added to the run row's totals, guarded on the run still open (a
// run annulled or finished meanwhile takes no more vouchers: they stay
// pending). Each voucher is built by the step that a link by its code to a
// saved run uses as well (frmReparto_grabar_cpte.cpp), so that a voucher is on
// a run the same way whichever put it there. The run's numbering and its row,
// with its totals at zero, go with the first voucher that is saved, so at every commit the run's totals are
// those of the vouchers on it; a save that saves no voucher writes no run and
// prints nothing.
//
// A refusal by the database stops the save with mError set. A duplicate key
// (2627) in the batch that carries the run's numbering and row is another
// workstation's run under the same number: it sets mDuplicado without a box,
// and the button bar retries under a new number (nothing of the run exists
// yet). So does the book's counter statement of that batch when it changes no
// row: the book no longer gives the run's number (another workstation's save
// used the book up after the number was chosen), and a run is never written
// under a number its book did not give. After a later refusal the run stays
// saved with the vouchers before it (mRepartoGrabado); the refused voucher and
// the ticked ones after it stay pending. A voucher that cannot be loaded or
// whose stock cannot be posted sends none of its statements and stays
// pending; the save goes on.
//
// A copy restored over the database file while the save goes on (found by a
// refused statement, or by a read the data layer then makes again on the
// restored file) stops the save before it sends anything more: the vouchers
// it committed went to the file that was replaced, and the restored one gets
// nothing of it. Such a run is not saved (mError, not mRepartoGrabado), and
// the operator is told so.
//
// When ticked vouchers were left out of a saved run, the operator is told,
// in one message, which vouchers stay pending and which another dispatcher
// took, with the run they are on, and the number the run was saved under when
// a retry changed it. The notices raised while a voucher is built are shown
// only when the voucher did not go to another dispatcher and the save was not
// stopped by a replaced file.
//
// Typed header values and list values reach the statements quoted, embedded
// quotes doubled.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "numbering/ast_numbering.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "platform/ui/held_notices.h"
#include "runform/frmReparto.h"
#include "runs/lista_comprobantes.h"
#include "runs/reparto_cambios.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"

namespace {

constexpr int32_t kAzul = 0xFF0000;  // full blue, no red or green
const char* const kProgreso = "Actualizando Datos... Espere por favor... ";
constexpr int32_t kClaveDuplicada = 2627;
const std::string kLinea = "\r\n";
const char* const kArchivoReemplazado =
    "El viaje no se grabó: el archivo de la base de datos fue reemplazado mientras se grababa.\r\n"
    "Verifique los comprobantes pendientes e intente nuevamente.";

std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }
std::string q(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }
std::string n(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v, "@")); }

// The run a voucher is linked to now, as the operator reads a run number
// ("0001 00000007X"); empty when it is on none or it cannot be read.
std::string viajeDelComprobante(const std::string& tc, const std::string& id) {
    std::string viaje;
    ado::RecordsetPtr rs;
    try {
        gDB().AbrirRecordset("select IDCOMPROBANTE from MV_APLICACION where TC = 'VJ' and TCO_ORIGEN = " + q(tc) +
                                 " and IDCOMPROBANTE_ORIGEN = " + q(id) + " order by ID desc",
                             rs);
        if (rs && rs->State() == ado::adStateOpen && !rs->Eof())
            viaje = vbrt::trim(texto(rs->Fields("IDCOMPROBANTE").Value()));
    } catch (const vbrt::Error&) {
        viaje.clear();
    }
    gDB().CierraRecordset(rs);
    return viaje.size() == 13 ? viaje.substr(0, 4) + " " + viaje.substr(4) : std::string();
}

// What the operator is told of the ticked vouchers a save left out: those that
// stay pending and those another dispatcher took, each list cut after `tope`
// vouchers; first, the number the run was saved under when it is not the one
// that was on show.
std::string avisoNoGrabados(bool grabado, const std::vector<std::string>& pendientes,
                            const std::vector<std::string>& tomados, const std::string& nroAsignado,
                            size_t tope) {
    std::string r;
    auto seccion = [&](const std::string& titulo, const std::vector<std::string>& cptes) {
        if (cptes.empty()) return;
        if (!r.empty()) r += kLinea + kLinea;
        r += titulo + reparto::ListaDeComprobantes(cptes, tope);
    };
    if (grabado) {
        if (!nroAsignado.empty()) r = "El numero asignado es: " + nroAsignado;
        seccion("El viaje se grabó sin los siguientes comprobantes, que quedan pendientes:", pendientes);
        seccion("El viaje se grabó sin los siguientes comprobantes, que ya tomó otro despachante:", tomados);
    } else {
        r = "El viaje no se grabó: ningún comprobante marcado pudo grabarse.";
        seccion("Quedan pendientes:", pendientes);
        seccion("Ya los tomó otro despachante:", tomados);
    }
    return r;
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
    } else if (mBaja) {
        AnularReparto();
        // Its vouchers are pending again, also those undone before a stop.
        CargarZonasPendientes();
    }
}

void frmReparto::grabaNuevoReparto() {
    auto& util = Zentrax2::gUtil();
    std::string fecha = Campo("Fecha").Text();
    if (!reparto::FechaValida(fecha)) {
        ui::MsgBox("Debe informar una Fecha de Reparto Valida", ui::vbInformation, "Aviso al Operador");
        mError = true;
        return;
    }
    // Recorded with each voucher as it goes onto the run, in its transaction: a
    // voucher the save leaves pending keeps the date it had. The delivery date
    // is the first tab's alone: saved with another tab on show, the run's
    // vouchers keep the date they had.
    const std::string entregado = SSTab1.Tab() == 0 ? vbrt::cstr(vbrt::Variant(vbrt::now())) : std::string();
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

    // The file the save's vouchers go to (see the header).
    reparto::Operacion grabacion;
    bool reemplazado = false;

    // The numbering and the run's row, sent with the first voucher saved. The
    // book's counter statement goes first, on its own: it changes no row when
    // the book no longer gives the run's number.
    std::string cabecera, contador;
    const auto finCabecera = vbrt::runSteps(
        {[&] {
             std::string numeracion;
             ast::ActualizaNumeracion("VJ", "ventas", suc, std::to_string(static_cast<long long>(vbrt::cdbl(nro)) + 1), letra,
                                      -1, numeracion, -1, 0, &contador);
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
                         q(Campo("OBSERVACIONES").Text()) + sep + "0" + sep + "0" + sep + "0" + ") ";
         }},
        politica);
    if (finCabecera == vbrt::StepsEnd::Left) return;

    bool cabeceraPendiente = true;
    std::vector<std::string> pendientes, tomados;
    ado::RecordsetPtr rsCarga = ado::Recordset::create();  // the loader's header, reused for every voucher
    auto& filas = ListView1.ListItems();
    const int total = filas.Count();
    int sinIntentar = 0;  // the first row a stopped save never reached
    // A voucher taken by another dispatcher is named with the run it is on.
    auto nombraTomado = [&](const std::string& tc, const std::string& id) {
        mNoGrabados.push_back(tc + " " + id);
        const std::string viaje = viajeDelComprobante(tc, id);
        tomados.push_back(tc + " " + id + (viaje.empty() ? std::string() : " (viaje " + viaje + ")"));
    };
    for (int i = 1; i <= total; ++i) {
        // The share of the list gone through before this row: a save that
        // waits at its first voucher has reached 0%.
        ModGlobal::DibujaProgreso(PicMsg, (i - 1) * 100.0 / total, kAzul, kProgreso);
        auto& fila = filas(i);
        if (!fila.Checked()) continue;
        const std::string tc = vbrt::trim(fila.SubItems(1)), id = vbrt::trim(fila.SubItems(2));
        // What building the voucher tells the operator (an entry already posted,
        // say) waits until the voucher is known not to be another dispatcher's.
        ui::HeldNotices avisos;
        CpteAlViaje cpte;
        bool armado = false;
        const auto fin = vbrt::runSteps(
            {[&] {
                armado = false;
                armaCpteAlViaje(tc, id, idViaje, fecha, -1, rsCarga, cpte);
                armado = true;
            }},
            politica);
        if (fin == vbrt::StepsEnd::Left) {
            sinIntentar = i;
            break;
        }
        // Read, in part at least, from a file that no longer stands.
        if (grabacion.reemplazado()) {
            avisos.drop();
            reemplazado = true;
            break;
        }
        const std::string codigo = tc + " " + id;
        // A voucher no longer found is passed over; one half built (an error
        // passed over) or that failed to load or post is not sent.
        if (armado && !cpte.encontrado) continue;
        if (!armado || cpte.fallo) {
            pendientes.push_back(codigo);
            continue;
        }
        if (cpte.tomado) {
            avisos.drop();
            nombraTomado(tc, id);
            continue;
        }

        const std::string sep = " , ";
        std::vector<ModGlobal::PasoGuardado> pasos;
        pasos.push_back(reparto::PendienteAlViaje(tc, id, fecha, entregado));
        long pasoNumeracion = -1;
        if (cabeceraPendiente) {
            if (!vbrt::trim(contador).empty()) {
                pasoNumeracion = static_cast<long>(pasos.size());
                pasos.push_back({contador, true});
            }
            pasos.push_back({cabecera});
        }
        if (!vbrt::trim(cpte.stock).empty()) pasos.push_back({cpte.stock});
        pasos.push_back({std::string(" insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, "
                                     "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                     "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN)") +
                         "values(" + q(vbrt::trim(fila.SubItems(4))) + ", 'VJ' " + sep + q(suc) + sep + q(nro) + sep +
                         q(letra) + sep + q(tc) + sep + q(vbrt::left(id, 4)) + sep + q(vbrt::midClamped(id, 5, 8)) +
                         sep + q(vbrt::midClamped(id, 13, 1)) + sep + n(vbrt::trim(fila.SubItems(6))) + sep +
                         q(idViaje) + sep + q(id) + sep + q("0") + ") "});
        pasos.push_back(reparto::LiberaReservas(tc, id));
        const long pasoTotales = static_cast<long>(pasos.size());
        pasos.push_back(reparto::SumaAlViaje(idViaje, tc, id));

        const bool conCabecera = cabeceraPendiente;
        bool huboError = false;
        int32_t nroError = 0;
        long sinFilas = -1;
        // The loser of a race for the run number is retried under another
        // number: its duplicate key is no error to show.
        if (ModGlobal::GActualizarDatoScriptGuardado(pasos, huboError, nroError, sinFilas, conCabecera)) {
            cabeceraPendiente = false;
            mRepartoGrabado = true;
            continue;
        }
        // Refused: the runner's box, held with the voucher's notices, is shown;
        // refused because the file was replaced, the runner's box alone (the
        // notices concern a voucher of a save that is not made).
        if (grabacion.reemplazado()) {
            avisos.drop();
            reemplazado = true;
            break;
        }
        if (!huboError && sinFilas >= 0 && sinFilas == pasoNumeracion) {
            // The book no longer gives the run's number: another workstation's
            // save took the book's last one meanwhile. Nothing of this run was
            // written; as with a duplicate, the button bar asks for another number.
            mError = true;
            mDuplicado = true;
            sinIntentar = i + 1;
            break;
        }
        if (!huboError) {
            // The run was annulled or finished meanwhile: the voucher stays pending.
            if (sinFilas == pasoTotales) {
                pendientes.push_back(codigo);
            } else {
                avisos.drop();
                nombraTomado(tc, id);
            }
            continue;
        }
        mError = true;
        if (conCabecera) {
            mDuplicado = nroError == kClaveDuplicada;
        } else {
            pendientes.push_back(codigo);
        }
        sinIntentar = i + 1;
        break;
    }
    if (reemplazado) {
        // Nothing of the run is in the file that stands now: every ticked
        // voucher is as that file holds it.
        mError = true;
        mDuplicado = false;
        mRepartoGrabado = false;
        mNoGrabados.clear();
        for (int i = 1; i <= filas.Count(); ++i)
            if (filas(i).Checked())
                mNoGrabados.push_back(vbrt::trim(filas(i).SubItems(1)) + " " + vbrt::trim(filas(i).SubItems(2)));
        ui::MsgBox(kArchivoReemplazado, ui::vbExclamation, "Aviso al Operador");
        return;
    }
    // A stopped save leaves every ticked voucher after the stop pending too.
    for (int i = sinIntentar; sinIntentar > 0 && i <= total && i <= filas.Count(); ++i)
        if (filas(i).Checked())
            pendientes.push_back(vbrt::trim(filas(i).SubItems(1)) + " " + vbrt::trim(filas(i).SubItems(2)));

    mNoGrabados.insert(mNoGrabados.end(), pendientes.begin(), pendientes.end());

    // After a refused first batch nothing was saved and the runner said why.
    const bool sinViaje = !mRepartoGrabado && !mError;
    if ((mRepartoGrabado && !mNoGrabados.empty()) || sinViaje) {
        // A long list names its first vouchers; the box carries the whole one.
        const std::string aviso =
            avisoNoGrabados(mRepartoGrabado, pendientes, tomados, mNroAsignado, reparto::kComprobantesNombrados);
        const std::string entero = avisoNoGrabados(mRepartoGrabado, pendientes, tomados, mNroAsignado, SIZE_MAX);
        ui::MsgBox(aviso, ui::vbExclamation, "Aviso al Operador", aviso == entero ? std::string() : entero);
        // Told in this one message: the bar has nothing more to say of the number.
        if (mRepartoGrabado) mNroAsignado.clear();
    }
    if (!mError && mRepartoGrabado) OpcionesImpresion();
}
