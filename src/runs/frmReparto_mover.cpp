// frmReparto: moving the selected vouchers of the run on show to another open
// run, to another zone, or back to pending.
//
// Each move visits the selected rows (the ticked ones for a zone change on a
// list with check boxes) from the last to the first; no row selected, or an
// emptied row among them, gets Quitar's message. A voucher's move is one
// guarded transaction:
// - to another run: its link to the run on show goes and its link to the
//   destination comes together, guarded on the destination still open, on the
//   link to the run on show still there and on none to the destination; a
//   destination that is the run on show itself is refused before anything;
// - to another zone or back to pending: Quitar's statements (the link, the
//   pending state, what the run's save issued taken back), and the zone.
// Every move out of a saved run is also guarded on that run still open: a
// run another dispatcher finished or annulled while this form showed it keeps
// its vouchers, the move stops at the first voucher it refuses and the
// operator is told that the run is no longer open.
// The voucher's figures leave the run's totals (and join the destination's)
// and its row in the voucher action log is written in that same transaction,
// so a move is either not done or done and logged. On the list of a new run
// the vouchers are pending: a zone change takes only a voucher that still is
// (another dispatcher may have saved it on his run meanwhile). The vouchers
// that another dispatcher changed meanwhile are named at the end, in one box;
// a refusal of the database has been told by the batch runner. Afterwards the
// list and its totals show what the database holds (no emptied row stays),
// and so does the zones list; a run found no longer open is shown again whole,
// its annulled mark as its row now says. A database file found replaced since
// the move began (a copy restored over it) stops the move: the vouchers moved
// before went to the file that was replaced, nothing more goes to the restored
// one, and the operator is told the vouchers were not moved.
#include <cstdint>

#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/components/shared.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "runs/lista_comprobantes.h"
#include "runs/reparto_cambios.h"
#include "startup/ModGlobal.h"

namespace {

// The two lookups of the moves read the program's masks file.
void mascaras() {
    auto& c = gConsulta();
    c.gUsarMascarasConsultas = true;
    c.gRutaMascaraConsultas = ModGlobal::RutaMascarasConsultas();
}

void vaciaFila(ui::ListItem& fila) {
    for (int k = 1; k <= 13; ++k) fila.setSubItems(k, std::string());
}

// The vouchers a move left where they were because another dispatcher changed
// them, told once at its end.
void avisaNoMovidos(const std::vector<std::string>& lista) {
    if (lista.empty()) return;
    const std::string titulo = "Los siguientes comprobantes no se movieron porque otro usuario los cambió:";
    const std::string aviso = titulo + reparto::ListaDeComprobantes(lista);
    const std::string entero = titulo + reparto::ListaDeComprobantes(lista, SIZE_MAX);
    ui::MsgBox(aviso, ui::vbExclamation, "Aviso al Operador", aviso == entero ? std::string() : entero);
}

// The move stops when its file was found replaced since it began; told here.
bool archivoReemplazado(const reparto::Operacion& movimiento) {
    if (!movimiento.reemplazado()) return false;
    ui::MsgBox("Los comprobantes no se movieron: el archivo de la base de datos fue reemplazado mientras se "
               "movían.\r\nVuelva a mostrar el reparto e intente nuevamente.",
               ui::vbExclamation, "Aviso al Operador");
    return true;
}

std::string renglon(const std::string& tc, const std::string& id, const std::string& motivo) {
    return "El comprobante " + vbrt::trim(tc) + " " + vbrt::trim(id) + " " + motivo;
}

// The voucher's row in the action log, sent with its move.
std::string registro(const std::string& tc, const std::string& id, const std::string& comentario) {
    return ModGlobal::SentenciaAccionCpte(vbrt::trim(tc), id, "0", false, true, comentario);
}

}  // namespace

std::string frmReparto::RepartoDeCabecera() {
    return Campo("SUCURSAL").Text() + Campo("NUMERO").Text() + Campo("LETRA").Text();
}

std::vector<int> frmReparto::filasAMover(bool Marcadas) {
    std::vector<int> r;
    bool vacia = false;
    auto& items = ListView1.ListItems();
    for (int i = items.Count(); i >= 1; --i) {
        ui::ListItem& fila = items(i);
        if (Marcadas ? !fila.Checked() : !fila.Selected()) continue;
        if (vbrt::trim(fila.SubItems(2)).empty())
            vacia = true;
        else
            r.push_back(i);
    }
    if (r.empty() || vacia) ui::MsgBox("Debe seleccionar un comprobante", ui::vbInformation, "Aviso al operador");
    return r;
}

void frmReparto::CmdMover_Click() {
    const std::vector<int> filas = filasAMover(false);
    if (filas.empty()) return;
    // The run the operator chose the vouchers on.
    const std::string origen = RepartoDeCabecera();
    const std::string deja = mAlta ? std::string() : IdReparto();
    mascaras();
    const std::string destino = vbrt::trim(ConsultaLista(
        "", "select IDCOMPROBANTE + '    ' as NroViaje,Observaciones,nombre_Chofer from MV_VIAJES where anulado=0 and "
            "fecha_finalizacion is null",
        "NroViaje"));
    if (destino.empty()) return;
    if (!mAlta && ui::equalsNoCase(destino, deja)) {
        ui::MsgBox("Los comprobantes seleccionados ya se encuentran en el reparto " + destino + "!",
                   ui::vbInformation, "Aviso al Operador");
        return;
    }
    std::vector<std::string> noMovidos;
    auto& items = ListView1.ListItems();
    reparto::Operacion movimiento;
    for (int i : filas) {
        ui::ListItem& fila = items(i);
        const std::string tc = fila.SubItems(1);
        const std::string id = fila.SubItems(2);
        if (!mAlta && !confirmaQuitar(id, false)) continue;
        // Emptied first, so that the search does not find the voucher listed here.
        vaciaFila(fila);
        std::string motivo;
        const Cambio r =
            buscaComprobante(id, tc, destino, deja, motivo, {registro(tc, id, "Movido de " + origen + " a " + destino)});
        if (archivoReemplazado(movimiento)) break;
        if (r == Cambio::Cambiado) noMovidos.push_back(renglon(tc, id, motivo));
        if (r == Cambio::Cerrado) {
            reparto::AvisaViajeNoAbierto(deja);
            break;
        }
    }
    avisaNoMovidos(noMovidos);
    // The form shows the destination run: its whole identity, not only its number.
    Campo("SUCURSAL").setText(vbrt::left(destino, 4));
    Campo("LETRA").setText(vbrt::midClamped(destino, 13, 1));
    auto& numero = Campo("NUMERO");
    numero.setText(vbrt::midClamped(destino, 5, 8));
    CampoValida(numero);
    CargarZonasPendientes();
}

void frmReparto::CmdMoverZona_Click() {
    const bool marcadas = ListView1.Checkboxes();
    const std::vector<int> filas = filasAMover(marcadas);
    if (filas.empty()) return;
    mascaras();
    const std::string zona =
        vbrt::trim(ConsultaLista("", "select zona from ma_cuentasadic group by zona", "zona"));
    if (zona.empty()) return;
    auto& items = ListView1.ListItems();
    // A voucher changes zone only while it is pending: on the list of a new
    // run it is, and on a saved run it has just become so in the same
    // transaction, after its link went.
    auto sentenciaZona = [&](const std::string& tc, const std::string& id) {
        return "update v_mv_cpte set idpalm=" + reparto::Q(zona) + " where idcomprobante=" + reparto::Q(id) +
               " and tc=" + reparto::Q(vbrt::trim(tc)) + " and IdReparto = -1";
    };
    const std::string yaNoPendiente = "ya no está pendiente de reparto";
    std::vector<std::string> noMovidos;
    reparto::Operacion movimiento;
    if (marcadas) {
        for (int i : filas) {
            const std::string tc = items(i).SubItems(1), id = items(i).SubItems(2);
            const auto r = reparto::Envia({reparto::Guarda(sentenciaZona(tc, id))});
            if (archivoReemplazado(movimiento)) break;
            if (r.estado == reparto::Resultado::SinCambio) noMovidos.push_back(renglon(tc, id, yaNoPendiente));
        }
        avisaNoMovidos(noMovidos);
    } else if (ui::MsgBox("Mover  los Comprobantes seleccionados a la Zona " + zona + " ?",
                          ui::vbYesNo + ui::vbQuestion, "Aviso al Operador") == ui::vbYes) {
        const std::string origen = RepartoDeCabecera();
        for (int i : filas) {
            ui::ListItem& fila = items(i);
            const std::string tc = fila.SubItems(1);
            const std::string id = fila.SubItems(2);
            const std::string accion = registro(tc, id, "Movido de " + origen + " a Pendiente zona " + zona);
            if (mAlta) {
                const auto r = reparto::Envia({reparto::Guarda(sentenciaZona(tc, id)), reparto::Paso(accion)});
                if (r.estado == reparto::Resultado::SinCambio) noMovidos.push_back(renglon(tc, id, yaNoPendiente));
            } else {
                std::string motivo;
                const Cambio r = quitaComprobante(id, tc, true, {sentenciaZona(tc, id), accion}, motivo);
                if (archivoReemplazado(movimiento)) break;
                if (r == Cambio::Cambiado) noMovidos.push_back(renglon(tc, id, motivo));
                if (r == Cambio::Cerrado) {
                    reparto::AvisaViajeNoAbierto(IdReparto());
                    break;
                }
            }
        }
        for (int i : filas) vaciaFila(items(i));
        avisaNoMovidos(noMovidos);
    }
    MostrarReparto();
    CargarZonasPendientes();
}

void frmReparto::CmdPendiente_Click() {
    const std::vector<int> filas = filasAMover(false);
    if (filas.empty()) return;
    const std::string origen = RepartoDeCabecera();
    auto& items = ListView1.ListItems();
    std::vector<std::string> noMovidos;
    bool cerrado = false;
    reparto::Operacion movimiento;
    for (int i : filas) {
        ui::ListItem& fila = items(i);
        const std::string tc = fila.SubItems(1);
        const std::string id = fila.SubItems(2);
        const std::string comentario = "Movido de " + origen + " a Pendiente";
        if (mAlta) {
            // A voucher of a run being assembled is pending already: it only
            // leaves the list (the rows are visited from the last).
            ModGlobal::RegistraAccionCpte(vbrt::trim(tc), id, "0", false, true, false, comentario);
            items.Remove(i);
            continue;
        }
        std::string motivo;
        const Cambio r = quitaComprobante(id, tc, true, {registro(tc, id, comentario)}, motivo);
        if (archivoReemplazado(movimiento)) break;
        if (r == Cambio::Cambiado) noMovidos.push_back(renglon(tc, id, motivo));
        if (r == Cambio::Cerrado) {
            reparto::AvisaViajeNoAbierto(IdReparto());
            cerrado = true;
            break;
        }
    }
    avisaNoMovidos(noMovidos);
    if (mAlta)
        ObtenerSeleccionados(ListView1);
    else if (cerrado)
        muestraComoEsta();
    else
        CargarComprobantesReparto();
    CargarZonasPendientes();
}

void frmReparto::muestraComoEsta() {
    // Another dispatcher annulled or finished the run meanwhile: it is shown
    // from its row as the database now holds it, annulled mark included.
    vbrt::runSteps({[this] {
                       gDB().AbrirRecordset("SELECT * FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = " +
                                                vbrt::cstr(gDB().SQLValue(IdReparto())),
                                            mRs);
                   }},
                   vbrt::ignoreAll());
    MostrarReparto();
}
