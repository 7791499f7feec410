// frmReparto: annulling the saved run on show (the key "BORRAR" after its
// question; the save's annul branch calls AnularReparto).
//
// Every link is undone in a batch of its own, guarded on the run still open
// (a run annulled or finished meanwhile is left alone) and on the link: a
// link another dispatcher removed or moved meanwhile is passed over, it is no
// longer this run's. Its batch deletes the link, returns the voucher to
// pending (from "on a run"), takes its figures off the run's totals and takes
// back what a run's save issued for it (the shared routine of the moves back
// to pending), so an annulment stopped part-way leaves totals that match the
// links left; an annulled run's totals are zero. The closing mark of the
// run row is guarded on the run still open and on no link of it standing, so
// the run is never marked annulled while a link of it stands, nor twice.
// A refused batch stops the annulment (the runner has told the operator); a
// run that does not exist or is no longer open, or that gained a voucher
// meanwhile, is told here, and so is a database file found replaced since the
// annulment read the run's links (a copy restored over it): nothing more of
// the annulment is sent to the restored file. Each of these sets mError and
// returns false.
#include "data/DB_Dll.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "runs/reparto_cambios.h"
#include "startup/ModGlobal.h"

namespace {

std::string texto(const vbrt::Variant& v) { return v.isNull() ? std::string() : vbrt::cstr(v); }
using reparto::Q;

// The batch that undoes one link of the run.
reparto::Pasos deshaceVinculo(const std::string& viaje, const std::string& tc, const std::string& id,
                              const std::string& compl_, const std::string& idVinculo) {
    reparto::Pasos pasos = {
        reparto::ViajeAbierto(viaje),
        reparto::Guarda(" DELETE FROM MV_APLICACION WHERE ID=" + idVinculo + " AND TC='VJ' AND IDCOMPROBANTE=" +
                        Q(viaje)),
        reparto::Guarda(" UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC=" + Q(vbrt::trim(tc)) +
                        " AND IDCOMPROBANTE=" + Q(id) + " AND IDCOMPLEMENTO=" + compl_ + " AND IDREPARTO = -2"),
        reparto::QuitaDelViaje(viaje, tc, id),
    };
    for (auto& p : reparto::DevuelveEmision(tc, id, compl_)) pasos.push_back(std::move(p));
    return pasos;
}

// Whether the run row exists and is still open.
bool viajeAbierto(const std::string& viaje) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("SELECT ID FROM MV_VIAJES WHERE TC='VJ' AND IDCOMPROBANTE=" + Q(viaje) +
                             " AND ANULADO=0 AND FECHA_FINALIZACION IS NULL",
                         rs);
    const bool hay = rs && rs->State() == ado::adStateOpen && !rs->Eof();
    if (rs) gDB().CierraRecordset(rs);
    return hay;
}

}  // namespace

bool frmReparto::AnularReparto() {
    const std::string id = IdReparto();
    // The links are read from the file the annulment goes to.
    reparto::Operacion anulacion;
    auto avisaSiReemplazado = [&] {
        if (!anulacion.reemplazado()) return;
        ui::MsgBox("El reparto " + id + " no se anuló: el archivo de la base de datos fue reemplazado mientras se "
                   "anulaba.\r\nVuelva a mostrarlo e intente nuevamente.",
                   ui::vbExclamation, "Aviso al Operador");
    };
    struct Vinculo {
        std::string tc, cpte, compl_, id;
    };
    std::vector<Vinculo> vinculos;
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("Select * from MV_APLICACION where tc = 'VJ'  and idcomprobante = " + Q(id), rs);
    if (rs) {
        while (!rs->Eof()) {
            std::string c = vbrt::trim(texto(rs->Fields("IDCOMPLEMENTO_ORIGEN").Value()));
            if (c.empty() || c.find_first_not_of("0123456789") != std::string::npos) c = "0";
            vinculos.push_back({texto(rs->Fields("TCO_ORIGEN").Value()),
                                texto(rs->Fields("IDCOMPROBANTE_ORIGEN").Value()), c,
                                texto(rs->Fields("ID").Value())});
            rs->MoveNext();
        }
        gDB().CierraRecordset(rs);
    }
    for (size_t i = 0; i < vinculos.size(); ++i) {
        // The share of the links undone before this one.
        ModGlobal::DibujaProgreso(PicMsg, double(i) * 100.0 / double(vinculos.size()), 0x0000FF,
                                  "Actualizando Datos... Espere por favor... ");
        const auto& v = vinculos[i];
        const auto r = reparto::Envia(deshaceVinculo(id, v.tc, v.cpte, v.compl_, v.id));
        if (r.estado == reparto::Resultado::Rechazado) {
            avisaSiReemplazado();
            mError = true;
            return false;
        }
        // A link that is gone was taken by another dispatcher: it is not this
        // run's to undo. A run no longer open is not annulled at all.
        if (r.estado == reparto::Resultado::SinCambio && r.Paso == 0) {
            reparto::AvisaViajeNoAbierto(id);
            mError = true;
            return false;
        }
    }
    const auto cierre = reparto::Envia(
        {reparto::Guarda(" UPDATE mv_VIAJES SET ANULADO=1 WHERE TC='VJ' AND IDCOMPROBANTE=" + Q(id) +
                         " AND ANULADO=0 AND FECHA_FINALIZACION IS NULL AND NOT EXISTS (SELECT 1 FROM MV_APLICACION "
                         "WHERE TC='VJ' AND IDCOMPROBANTE=" + Q(id) + ")")});
    if (!cierre.ok()) {
        if (cierre.estado == reparto::Resultado::SinCambio) {
            if (viajeAbierto(id))
                ui::MsgBox("El reparto " + id + " no se anuló: otro usuario le agregó comprobantes mientras se "
                           "anulaba.\r\nVuelva a mostrarlo e intente nuevamente.",
                           ui::vbExclamation, "Aviso al Operador");
            else
                reparto::AvisaViajeNoAbierto(id);
        } else {
            avisaSiReemplazado();
        }
        mError = true;
        return false;
    }
    // The header must not keep the annulled run's number for the next save.
    AsignarNumeroComprobante();
    return true;
}
