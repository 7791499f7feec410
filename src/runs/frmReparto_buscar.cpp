// frmReparto: putting one voucher into the run by its code (typed into the
// four search fields, or scanned as the 15-character code the header check
// splits), and the load of the pending vouchers by the filters.
//
// The typed code is checked before any statement is built: a deliverable
// type, a point of sale and number of digits, one letter. While a new run is
// being assembled a voucher found is only listed, ticked: the save links it.
// A saved run, or a destination run given by a move, gets its link and the
// voucher its delivery state at once, both in one transaction guarded on the
// run still open, on the voucher still pending (or, in a move out of a saved
// run, on that run still open and on its link to it, deleted in the same
// transaction) and on no link of it to the run standing yet: a voucher is
// never on two runs, and never leaves a run that was finished or annulled. The
// voucher goes on the run as the save puts a ticked voucher there: built by
// the save's own step (its stock posted for the run when it moves none yet; a
// voucher a move takes along keeps what it carries), and in the same
// transaction its delivery date (the run's) and hand-over stamped when it
// was pending, its stock statements, the release of its reservations and its
// figures added to the run's totals (and taken off the run a move leaves),
// with the caller's own statements (a move's action-log row). A voucher whose
// stock cannot be posted is not linked, and the operator is told; a refused
// batch writes nothing of it. Put by its code on the saved run on show, the
// voucher is shown with the run as showing the run again shows it, and the
// zones list counts it no more; a search that links nothing only lists it.
#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/format.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "platform/ui/held_notices.h"
#include "runform/frmReparto.h"
#include "runs/reparto_cambios.h"

namespace {

const char* const kNoDisponible = "El comprobante inexistente o no disponible para reparto!";

std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }
std::string quoted(const vbrt::Variant& v) { return vbrt::cstr(gDB().SQLValue(v)); }

// A text that reads as a whole number, zero-padded to the width; any other
// text as typed.
std::string rellena(const std::string& t, const char* formato) {
    const std::string s = vbrt::trim(t);
    if (s.empty() || s.size() > 15 || s.find_first_not_of("0123456789") != std::string::npos) return t;
    return vbrt::format(std::stod(s), formato);
}

// The run's date as its row holds it and its header shows it; "" when the
// row has none or cannot be read.
std::string fechaDelViaje(const std::string& IdViaje) {
    std::string fecha;
    ado::RecordsetPtr rs;
    vbrt::runSteps({[&] {
                       gDB().AbrirRecordset("SELECT fecha FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = " +
                                                quoted(IdViaje),
                                            rs);
                       if (!rs || rs->State() != ado::adStateOpen || rs->Eof()) return;
                       const vbrt::Variant v = rs->Fields("fecha").Value();
                       if (!v.isNull()) fecha = vbrt::trim(vbrt::cstr(v));
                   }},
                   vbrt::ignoreAll());
    gDB().CierraRecordset(rs);
    return fecha;
}

bool esDigitos(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A deliverable type and a 13-character id of 12 digits and a letter.
bool codigoValido(const std::string& tc, const std::string& id) {
    static const char* const tipos[] = {"RM", "FC", "ND", "FP", "TK", "TKFC", "NC", "NCFP"};
    bool tipo = false;
    for (const char* t : tipos) tipo = tipo || ui::equalsNoCase(vbrt::trim(tc), t);
    if (!tipo || id.size() != 13) return false;
    const unsigned char letra = static_cast<unsigned char>(id[12]);
    return esDigitos(id.substr(0, 12)) && ((letra >= 'A' && letra <= 'Z') || (letra >= 'a' && letra <= 'z'));
}

}  // namespace

std::string frmReparto::BuscarCpte(const std::string& bIdCpte, const std::string& Btc, const std::string& Cpte) {
    std::string motivo;
    buscaComprobante(bIdCpte, Btc, Cpte, std::string(), motivo);
    return {};
}

frmReparto::Cambio frmReparto::buscaComprobante(const std::string& bIdCpte, const std::string& Btc,
                                               const std::string& Cpte, const std::string& Origen,
                                               std::string& Motivo, const std::vector<std::string>& Extra) {
    const std::string id = !bIdCpte.empty() ? bIdCpte
                                            : rellena(Campo("BSUCURSAL").Text(), "0000") +
                                                  rellena(Campo("BNUMERO").Text(), "00000000") + Campo("BLETRA").Text();
    const std::string tc = !Btc.empty() ? Btc : Campo("BTC").Text();
    auto alFinal = [this] { vbrt::runSteps({[this] { Campo("BNUMERO").SetFocus(); }}, vbrt::ignoreAll()); };

    // Already listed: ticked again, nothing written. While a new run is
    // assembled, a row this ticks again makes the totals follow, as a row the
    // search adds does: the save writes the run's totals from them.
    bool enLista = false, retildada = false;
    auto& filas = ListView1.ListItems();
    for (int i = 1; i <= filas.Count(); ++i) {
        if (ui::equalsNoCase(vbrt::trim(filas(i).SubItems(1)), vbrt::trim(tc)) &&
            ui::equalsNoCase(vbrt::trim(filas(i).SubItems(2)), vbrt::trim(id))) {
            retildada = retildada || !filas(i).Checked();
            filas(i).setChecked(true);
            enLista = true;
        }
    }
    if (enLista) {
        if (retildada && mAlta) ObtenerSeleccionados(ListView1);
        alFinal();
        return Cambio::Declinado;
    }
    if (!codigoValido(tc, id)) {
        ui::MsgBox(kNoDisponible);
        alFinal();
        return Cambio::Rechazado;
    }

    ado::RecordsetPtr rs;
    std::string mensaje;
    vbrt::runSteps(
        {
            [&] {
                gDB().AbrirRecordset("Select * from v_mv_cpte where tc = " + quoted(vbrt::trim(tc)) +
                                         " and idcomprobante = " + quoted(id) +
                                         "   and tc in('RM','FC','ND','FP','TK','TKFC','NC','NCFP')",
                                     rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
            },
            [&] {
                auto& util = Zentrax2::gUtil();
                if (!rs || rs->State() != ado::adStateOpen || rs->Eof()) {
                    mensaje = kNoDisponible;
                    return;
                }
                // Only a pending voucher joins a run by its code; a move names
                // the run it leaves, where the voucher is on a run by right.
                if (Cpte.empty() && util.TextoAEntero(texto(rs->Fields("IdReparto").Value())) == -2) {
                    mensaje = kNoDisponible;
                    return;
                }
                // Business units compare fitted to 4; a voucher without a
                // destination unit goes to any.
                const std::string filtro = vbrt::trim(Campo("UNegocio").Text());
                const std::string destino = vbrt::trim(texto(rs->Fields("Unegocio_Destino").Value()));
                if (!filtro.empty() && !destino.empty() &&
                    !ui::equalsNoCase(util.FormateaCodigo(destino, 4), util.FormateaCodigo(filtro, 4))) {
                    mensaje = "El comprobante buscado pertenece a otra unidad de negocio";
                    return;
                }
                const vbrt::Variant anulada = rs->Fields("Anulada").Value();
                if (!anulada.isNull() && vbrt::cdbl(anulada) != 0) mensaje = "El comprobante buscado se encuentra anulado!";
            },
        },
        vbrt::ignoreAll());
    if (!rs || rs->State() != ado::adStateOpen || !mensaje.empty()) {
        ui::MsgBox(mensaje.empty() ? kNoDisponible : mensaje);
        alFinal();
        return Cambio::Rechazado;
    }

    CargarList1(rs, true);
    Cambio r = Cambio::Declinado;
    const bool enlaza = mModif || (mAlta && !Cpte.empty());
    if (enlaza) {
        r = Cambio::Rechazado;
        vbrt::runSteps({[&] { r = enlazaComprobante(rs, Cpte, Origen, Motivo, Extra); }}, vbrt::ignoreAll());
    } else if (mAlta) {
        ObtenerSeleccionados(ListView1);
    }
    gDB().CierraRecordset(rs);
    // Put on the saved run on show: the form shows the run as it now stands,
    // as showing it again does (its list in the run's layout, the totals
    // against the vehicle's capacity), and the zones their pending vouchers.
    // A move shows the run it went to once all its vouchers are moved.
    if (r == Cambio::Hecho && Cpte.empty() && mModif) {
        validaNumeroReparto();
        CargarZonasPendientes();
    }
    // Searched by its code, the operator hears at once why the voucher was not added.
    if (r == Cambio::Cambiado && Cpte.empty())
        ui::MsgBox("El comprobante " + vbrt::trim(tc) + " " + vbrt::trim(id) + " " + Motivo + "!");
    alFinal();
    return r;
}

frmReparto::Cambio frmReparto::enlazaComprobante(const ado::RecordsetPtr& rs, const std::string& Cpte,
                                                const std::string& Origen, std::string& Motivo,
                                                const std::vector<std::string>& Extra) {
    std::string suc, nro, letra, idViaje;
    if (Cpte.empty()) {
        idViaje = IdReparto();
        suc = idViaje.substr(0, 4);
        nro = idViaje.substr(4, 8);
        letra = idViaje.substr(12);
    } else {
        idViaje = Cpte;
        suc = vbrt::left(Cpte, 4);
        nro = vbrt::midClamped(Cpte, 5, 8);
        letra = vbrt::right(Cpte, 1);
    }
    auto& db = gDB();
    const std::string tc = texto(rs->Fields("TC").Value());
    const std::string idGuardado = texto(rs->Fields("IdComprobante").Value());
    const std::string id = vbrt::trim(idGuardado);
    const std::string codigo = vbrt::trim(tc) + " " + id;
    // Built as the save builds a ticked voucher: its stock posted for the run
    // when it has none yet. What building it tells the operator waits until
    // it is known not to be another dispatcher's.
    ui::HeldNotices avisos;
    CpteAlViaje cpte;
    bool armado = false;
    const std::string fecha = fechaDelViaje(idViaje);
    vbrt::runSteps({[&] {
                       armaCpteAlViaje(vbrt::trim(tc), id, idViaje, fecha, Origen.empty() ? -1 : -2,
                                       ado::Recordset::create(), cpte);
                       armado = true;
                   }},
                   vbrt::ignoreAll());
    // Changed by another dispatcher since it was read, nothing of it was
    // built: the guards of its transaction tell what became of it.
    if (armado && (!cpte.encontrado || cpte.tomado)) {
        avisos.drop();
    } else if (!armado || cpte.fallo) {
        ui::MsgBox("El comprobante " + codigo + " no pudo ir al reparto " + idViaje + ": su stock no pudo emitirse!",
                   ui::vbExclamation, "Aviso al Operador");
        return Cambio::Rechazado;
    }
    const std::string sep = " , ";
    reparto::Pasos pasos = {reparto::ViajeAbierto(idViaje)};
    // A move out of a saved run takes the voucher from there in the same
    // transaction, while that run is still open; any other link takes a
    // pending voucher as the save does, its delivery date the run's.
    const long pasoOrigen = static_cast<long>(pasos.size());
    if (!Origen.empty()) {
        pasos.push_back(reparto::ViajeAbierto(Origen));
        pasos.push_back(reparto::BorraVinculo(Origen, vbrt::trim(tc), id));
    } else {
        pasos.push_back(reparto::PendienteAlViaje(tc, idGuardado, fecha, vbrt::cstr(vbrt::Variant(vbrt::now()))));
    }
    const long pasoVoucher = static_cast<long>(pasos.size()) - 1;
    if (!vbrt::trim(cpte.stock).empty()) pasos.push_back(reparto::Paso(cpte.stock));
    pasos.push_back(reparto::Guarda(
        std::string(" insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, SUCURSAL_ORIGEN, "
                    "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN)") +
        " select " + quoted(texto(rs->Fields("Cuenta").Value())) + ", 'VJ' " + sep + quoted(suc) + sep +
        quoted(nro) + sep + quoted(letra) + sep + quoted(tc) + sep + quoted(vbrt::trim(vbrt::left(id, 4))) + sep +
        quoted(vbrt::midClamped(id, 5, 8)) + sep + quoted(vbrt::midClamped(id, 13, 1)) + sep +
        vbrt::cstr(db.SQLValue(rs->Fields("Importe").Value(), "@")) + sep + quoted(idViaje) + sep +
        quoted(idGuardado) + sep + quoted(std::string("0")) +
        " where not exists (select 1 from MV_APLICACION where TC = 'VJ' and IDCOMPROBANTE = " + quoted(idViaje) +
        " and TCO_ORIGEN = " + quoted(tc) + " and IDCOMPROBANTE_ORIGEN = " + quoted(idGuardado) + ")"));
    pasos.push_back(reparto::LiberaReservas(tc, idGuardado));
    if (!Origen.empty()) pasos.push_back(reparto::QuitaDelViaje(Origen, tc, idGuardado));
    const long pasoTotales = static_cast<long>(pasos.size());
    pasos.push_back(reparto::SumaAlViaje(idViaje, tc, idGuardado));
    for (const auto& e : Extra) pasos.push_back(reparto::Paso(e));
    const auto r = reparto::Envia(pasos);
    if (r.ok()) return Cambio::Hecho;
    if (r.estado == reparto::Resultado::Rechazado) return Cambio::Rechazado;
    if (!Origen.empty() && r.Paso == pasoOrigen) return Cambio::Cerrado;
    if (r.Paso == 0 || r.Paso == pasoTotales)
        Motivo = "no pudo ir al reparto " + idViaje + ": no existe o ya se encuentra anulado o finalizado";
    else if (r.Paso == pasoVoucher)
        Motivo = Origen.empty() ? std::string("ya no está pendiente de reparto")
                                : "ya no se encuentra en el reparto " + Origen;
    else
        Motivo = "ya se encuentra en el reparto " + idViaje;
    return Cambio::Cambiado;
}

void frmReparto::CmdBuscar_Click() { BuscarCpte(); }

void frmReparto::CmdCargarCptes_Click() {
    CmdCargarCptes.setEnabled(false);
    // A refused filter keeps the focus in its box.
    if (CargarCPTE()) vbrt::runSteps({[this] { Campo("NUMERO").SetFocus(); }}, vbrt::ignoreAll());
    CmdCargarCptes.setEnabled(true);
    for (const char* b : {"BTC", "BSUCURSAL", "BNUMERO", "BLETRA"}) Campo(b).setEnabled(true);
}
