// frmReparto: moving the selected vouchers of the run on show to another open
// run, to another zone, or back to pending. Each voucher that leaves the run
// gets one row in the voucher action log - only when it really left: a
// declined or refused removal, a link the destination refused or a zone the
// database refused writes no record, and a voucher whose removal was declined
// is not linked to the destination (it would sit on two runs).
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

std::string q(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }

// The two lookups of the moves read their masks from the program's folder.
void mascaras() {
    auto& c = gConsulta();
    c.gUsarMascarasConsultas = true;
    c.gRutaMascaraConsultas = Zentrax2::gUtil().NormalizaCarpeta(vbrt::appPath()) + "CONSULTAS.vlm";
}

void vaciaFila(ui::ListItem& fila) {
    for (int k = 1; k <= 13; ++k) fila.setSubItems(k, std::string());
}

bool vinculadoA(const std::string& tc, const std::string& id, const std::string& viaje) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("SELECT ID FROM MV_APLICACION WHERE TC='VJ' AND IDCOMPROBANTE=" + q(viaje) +
                             " AND TCO_ORIGEN=" + q(tc) + " AND IDCOMPROBANTE_ORIGEN=" + q(id),
                         rs);
    const bool hay = rs && !rs->Eof();
    if (rs) gDB().CierraRecordset(rs);
    return hay;
}

}  // namespace

std::string frmReparto::RepartoDeCabecera() {
    return Campo("SUCURSAL").Text() + Campo("NUMERO").Text() + Campo("LETRA").Text();
}

void frmReparto::CmdMover_Click() {
    mascaras();
    const std::string destino = vbrt::trim(ConsultaLista(
        "", "select IDCOMPROBANTE + '    ' as NroViaje,Observaciones,nombre_Chofer from MV_VIAJES where anulado=0 and "
            "fecha_finalizacion is null",
        "NroViaje"));
    if (destino.empty()) return;
    const std::string origen = RepartoDeCabecera();
    auto& items = ListView1.ListItems();
    for (int i = items.Count(); i >= 1; --i) {
        ui::ListItem& fila = items(i);
        if (!fila.Selected()) continue;
        const std::string tc = fila.SubItems(1);
        const std::string id = fila.SubItems(2);
        if (vbrt::trim(id).empty()) continue;
        if (!mAlta && !Quitar(id, tc)) continue;
        vaciaFila(fila);
        BuscarCpte(id, tc, destino);
        if (vinculadoA(vbrt::trim(tc), id, destino))
            ModGlobal::RegistraAccionCpte(vbrt::trim(tc), id, "0", false, true, false,
                                          "Movido de " + origen + " a " + destino);
    }
    // The form shows the destination run: its whole identity, not only its number.
    Campo("SUCURSAL").setText(vbrt::left(destino, 4));
    Campo("LETRA").setText(vbrt::midClamped(destino, 13, 1));
    auto& numero = Campo("NUMERO");
    numero.setText(vbrt::midClamped(destino, 5, 8));
    CampoValida(numero);
}

void frmReparto::CmdMoverZona_Click() {
    mascaras();
    const std::string zona =
        vbrt::trim(ConsultaLista("", "select zona from ma_cuentasadic group by zona", "zona"));
    if (zona.empty()) return;
    auto& db = gDB();
    auto& items = ListView1.ListItems();
    auto sentenciaZona = [&](const std::string& tc, const std::string& id) {
        std::string sql = "update v_mv_cpte set idpalm=" + q(zona) + " where idcomprobante=" + q(id) +
                          " and tc=" + q(vbrt::trim(tc));
        db.EjecutaConsultaSQL(sql);
    };
    if (ListView1.Checkboxes()) {
        for (int i = 1; i <= items.Count(); ++i)
            if (items(i).Checked()) sentenciaZona(items(i).SubItems(1), items(i).SubItems(2));
    } else if (ui::MsgBox("Mover  los Comprobantes seleccionados a la Zona " + zona + " ?",
                          ui::vbYesNo + ui::vbQuestion, "Aviso al Operador") == ui::vbYes) {
        const std::string origen = RepartoDeCabecera();
        for (int i = 1; i <= items.Count(); ++i) {
            ui::ListItem& fila = items(i);
            if (!fila.Selected()) continue;
            const std::string tc = fila.SubItems(1);
            const std::string id = fila.SubItems(2);
            if (id.empty()) continue;
            if (!mAlta && !Quitar(id, tc, true)) continue;
            sentenciaZona(tc, id);
            auto& errores = db.gCnn->Errors();
            if (errores.Count() > 0) {
                ui::MsgBox(errores[0].Description, ui::vbOKOnly);
                continue;
            }
            ModGlobal::RegistraAccionCpte(vbrt::trim(tc), id, "0", false, true, false,
                                          "Movido de " + origen + " a Pendiente zona " + zona);
        }
        for (int i = 1; i <= items.Count(); ++i)
            if (items(i).Selected()) vaciaFila(items(i));
    }
    MostrarReparto();
    CargarZonasPendientes();
}

void frmReparto::CmdPendiente_Click() {
    const std::string origen = RepartoDeCabecera();
    auto& items = ListView1.ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        ui::ListItem& fila = items(i);
        if (!fila.Selected()) continue;
        const std::string tc = fila.SubItems(1);
        const std::string id = fila.SubItems(2);
        if (id.empty()) continue;
        if (!mAlta && !Quitar(id, tc, true)) continue;
        ModGlobal::RegistraAccionCpte(vbrt::trim(tc), id, "0", false, true, false,
                                      "Movido de " + origen + " a Pendiente");
        vaciaFila(fila);
    }
    CargarZonasPendientes();
}
