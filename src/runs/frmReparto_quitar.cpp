// frmReparto: taking one voucher out of the run on show, and finishing the
// run (order-note variant).
//
// Taking a voucher out is one guarded transaction: the run on show must
// still be open (a run another dispatcher finished or annulled meanwhile
// keeps its vouchers, and nothing is written), the link to it is deleted (a
// link another dispatcher removed or moved meanwhile leaves the voucher alone
// and writes nothing), the voucher returns
// to pending from "on a run", its figures leave the run's totals, and what the
// run's save issued for it is taken back, as the annulment does (the routine
// is shared). A pending voucher never
// keeps stock issued for a run. Every value reaches the statements quoted,
// embedded quotes doubled. Finishing reports success only when the run row
// was really stamped.
#include "data/DB_Dll.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "runs/reparto_cambios.h"
#include "startup/ModGlobal.h"

namespace {

std::string q(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }

}  // namespace

bool frmReparto::confirmaQuitar(const std::string& Cpte, bool sinaviso) {
    if (vbrt::trim(Cpte).empty()) {
        ui::MsgBox("Debe seleccionar un comprobante", ui::vbInformation, "Aviso al operador");
        return false;
    }
    return sinaviso || ui::MsgBox("Confirma quitar del reparto el comprobante \r\n" + Cpte,
                                  ui::vbYesNo + ui::vbQuestion, "Aviso al operador") == ui::vbYes;
}

bool frmReparto::Quitar(const std::string& Cpte, const std::string& TC, bool sinaviso) {
    std::string motivo;
    const Cambio r = quitaComprobante(Cpte, TC, sinaviso, {}, motivo);
    if (r == Cambio::Cerrado) reparto::AvisaViajeNoAbierto(IdReparto());
    return r == Cambio::Hecho;
}

frmReparto::Cambio frmReparto::quitaComprobante(const std::string& Cpte, const std::string& TC, bool sinaviso,
                                               const std::vector<std::string>& Extra, std::string& Motivo) {
    if (!confirmaQuitar(Cpte, sinaviso)) return Cambio::Declinado;
    const std::string suc = vbrt::left(Cpte, 4);
    const std::string nro = vbrt::midClamped(Cpte, 5, 8);
    const std::string letra = vbrt::midClamped(Cpte, 13, 1);
    const std::string id = IdReparto();
    reparto::Pasos pasos = {
        reparto::ViajeAbierto(id),
        reparto::BorraVinculo(id, TC, Cpte),
        reparto::Guarda("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC = " + q(TC) + " AND IDCOMPROBANTE = " +
                        q(suc + nro + letra) + " AND IDREPARTO = -2"),
        reparto::QuitaDelViaje(id, TC, suc + nro + letra),
    };
    for (auto& p : reparto::DevuelveEmision(TC, suc + nro + letra, "0")) pasos.push_back(std::move(p));
    for (const auto& e : Extra) pasos.push_back(reparto::Paso(e));
    const auto r = reparto::Envia(pasos);
    if (r.ok()) return Cambio::Hecho;
    if (r.estado == reparto::Resultado::Rechazado) return Cambio::Rechazado;
    if (r.Paso == 0) return Cambio::Cerrado;
    Motivo = "ya no se encuentra en el reparto " + id;
    return Cambio::Cambiado;
}

// "Quitar del reparto" does nothing, whatever is selected.
void frmReparto::CmdQuitar_Click() {}

void frmReparto::cmdFinalizar_Click() {
    auto& items = ListView1.ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        if (vbrt::equalsText(vbrt::trim(items(i).SubItems(1)), "NP")) {
            ui::MsgBox("El reparto no puede ser finalizado ya que hay NP sin aplicación (RM/FC)\r\n"
                       "Para finalizar un reparto deben estar todas las NP aplicadas a comprobantes tales como "
                       "RM/FC, en cualquier caso quite o anule las NPs sin aplicación para poder finalizar el reparto",
                       ui::vbInformation, "Aviso al Usuario");
            return;
        }
    }
    const std::string id = IdReparto();
    if (ui::MsgBox("¿Está seguro de querer finalizar el reparto actual?\r\n"
                   "Después de su finalización no podrá realizar ningún cambio sobre él\r\n¿Confirma?",
                   ui::vbYesNo + ui::vbQuestion, "Atención") != ui::vbYes)
        return;
    const std::string fecha = vbrt::format(ModGlobal::FechaServidor(), "dd/mm/yyyy");
    std::string sql = "UPDATE MV_VIAJES SET FECHA_FINALIZACION=" + q(fecha) +
                      " WHERE TC='VJ' AND IDCOMPROBANTE=" + q(id) + " AND FECHA_FINALIZACION IS NULL AND ANULADO = 0";
    auto& db = gDB();
    long filas = 0;
    db.EjecutaConsultaSQL(sql, filas);
    auto& errores = db.gCnn->Errors();
    if (errores.Count() > 0) {
        ui::MsgBox(errores[0].Description, ui::vbOKOnly);
        return;
    }
    if (filas != 1) {
        // The header names no open saved run: nothing was finished.
        ui::MsgBox("El reparto " + id + " no existe o ya se encuentra anulado o finalizado!", ui::vbInformation,
                   "Aviso al Usuario");
        return;
    }
    ui::MsgBox("Reparto finalizado con éxito!!!", ui::vbInformation, "Aviso al Usuario");
    Inicializa();
    AsignarNumeroComprobante();
}
