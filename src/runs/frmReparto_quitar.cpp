// frmReparto: taking one voucher out of the run on show, and finishing the
// run (order-note variant).
//
// The link's deletion and the voucher's return to pending go together in one
// transaction: a voucher must never lose its link while it stays marked as
// on a run. Every value reaches the statements quoted, embedded quotes doubled.
// Finishing reports success only when the run row was really stamped.
#include "data/DB_Dll.h"
#include "data/consultas.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

std::string q(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }

}  // namespace

bool frmReparto::Quitar(const std::string& Cpte, const std::string& TC, bool sinaviso) {
    if (Cpte.empty()) {
        ui::MsgBox("Debe seleccionar un comprobante", ui::vbInformation, "Aviso al operador");
        return false;
    }
    const std::string suc = vbrt::left(Cpte, 4);
    const std::string nro = vbrt::midClamped(Cpte, 5, 8);
    const std::string letra = vbrt::midClamped(Cpte, 13, 1);
    if (!sinaviso &&
        ui::MsgBox("Confirma quitar del reparto el comprobante \r\n" + Cpte, ui::vbYesNo + ui::vbQuestion,
                   "Aviso al operador") != ui::vbYes)
        return false;
    const std::string id = IdReparto();
    const std::string sql =
        "BEGIN TRANSACTION\r\nDELETE MV_APLICACION WHERE TC = 'VJ' AND SUCURSAL = " + q(vbrt::left(id, 4)) +
        " AND NUMERO = " + q(vbrt::midClamped(id, 5, 8)) + " AND LETRA = " + q(Campo("LETRA").Text()) +
        " AND TCO_ORIGEN = " + q(TC) + " AND SUCURSAL_ORIGEN = " + q(suc) + " AND NUMERO_ORIGEN = " + q(nro) +
        " AND LETRA_ORIGEN = " + q(letra) + "\r\nUPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC = " + q(TC) +
        " AND IDCOMPROBANTE = " + q(suc + nro + letra);
    std::string error;
    if (!consultas::ejecutaTransaccion(sql, error)) {
        ui::MsgBox(error, ui::vbOKOnly);
        return false;
    }
    return true;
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
                      " WHERE TC='VJ' AND IDCOMPROBANTE=" + q(id) + " AND FECHA_FINALIZACION IS NULL";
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
        ui::MsgBox("El reparto " + id + " no existe o ya se encuentra finalizado!", ui::vbInformation,
                   "Aviso al Usuario");
        return;
    }
    ui::MsgBox("Reparto finalizado con éxito!!!", ui::vbInformation, "Aviso al Usuario");
    Inicializa();
    AsignarNumeroComprobante();
}
