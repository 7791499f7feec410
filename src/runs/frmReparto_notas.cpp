// frmReparto: order notes on a saved run (order-note variant) - attaching a
// pending note chosen in a lookup, and releasing the selected one unless
// other vouchers are applied to it. Each write is one small guarded
// transaction: attaching expects the run still open and the note not on a
// run; releasing expects the note's link to the run still there and no
// voucher applied to the note. The note's figures join or leave the run's
// totals in the same transaction. When another dispatcher got there first the
// operator is told and nothing is written; a refusal of the database is told
// by the batch runner.
//
// The filters of the lookup reach the statement as the voucher query sends
// them: typed dates are checked and sent as yyyymmdd, other texts quoted with
// their quotes doubled.
#include <optional>

#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "runs/reparto_cambios.h"
#include "startup/ModGlobal.h"

namespace {

std::string q(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }
std::string texto(const vbrt::Variant& v) { return v.isNull() ? std::string() : vbrt::cstr(v); }

std::string literalFecha(vbrt::DateTime d) {
    return frmReparto::LiteralFecha(vbrt::year(d), vbrt::month(d), vbrt::day(d));
}

}  // namespace

std::string frmReparto::CondicionNotasPedido() {
    auto& desde = Campo("FECHA_DESDE");
    if (vbrt::trim(desde.Text()).empty()) {
        const vbrt::DateTime hoy = vbrt::today();
        desde.setText(vbrt::format(vbrt::makeDate(vbrt::year(hoy), vbrt::month(hoy), 1), ModGlobal::FormatoFecha()));
    }
    Campo("Fecha").setText(vbrt::format(vbrt::today(), ModGlobal::FormatoFecha()));
    std::string cond;
    auto agrega = [&](const std::string& t) { cond += (cond.empty() ? " " : " AND ") + t; };
    // A text that is no date filters nothing rather than reaching the statement.
    auto fecha = [&](const char* campo, const char* op) {
        const std::string t = vbrt::trim(Campo(campo).Text());
        if (t.empty()) return;
        if (std::optional<vbrt::DateTime> d = vbrt::parseDate(t))
            agrega(std::string(" CPTE.FechaEstInicio ") + op + "  " + literalFecha(*d) + " ");
    };
    fecha("FECHA_DESDE", ">=");
    fecha("FECHA_HASTA", "<=");
    AgregaFiltrosTipeados(cond);
    const std::string vend = CondicionVendedores();
    cond += " AND( " + vend + ")";
    return " WHERE " + cond;
}

namespace {
// An error while attaching or releasing goes to the error dialog: 4 runs the
// operation again, 5 goes on past it, anything else leaves it.
vbrt::Answer dialogoNotas(const vbrt::Error& e) {
    return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e));
}
}  // namespace

void frmReparto::InsertarNP() {
    vbrt::runSteps({[this] { insertaNotaPedido(); }}, dialogoNotas);
}

void frmReparto::QuitarNP() {
    vbrt::runSteps({[this] { quitaNotaPedido(); }}, dialogoNotas);
}

void frmReparto::insertaNotaPedido() {
    const std::string sql =
        std::string("SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,"
                    "CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio") +
        ", 0 as Pendiente, CPTE.IDDeposito, CPTE.Unegocio_Destino, CPTE.IDPALM " +
        " FROM  v_mv_cpte CPTE inner join V_NP_Pendientes" +
        " on cpte.tc = V_NP_Pendientes.tc and cpte.idcomprobante = V_NP_Pendientes.idcomprobante " +
        " inner join MA_CUENTASADIC on " + "CPTE.Cuenta = MA_CUENTASADIC.Codigo " + CondicionNotasPedido() +
        " and cpte.idreparto <> -2 and CPTE.tc ='NP' AND CPTE.ANULADA = 0" +
        " group by CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
        "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,CPTE.IDDeposito, "
        "CPTE.Unegocio_Destino,CPTE.IDPALM ORDER BY  CPTE.IDPALM";
    const std::string nota = ConsultaLista("", sql, "IdComprobante");
    if (vbrt::trim(nota).empty()) return;
    const std::string viaje = IdReparto();
    auto& db = gDB();
    ado::RecordsetPtr rs;
    db.AbrirRecordset("SELECT * FROM V_MV_CPTE WHERE TC='NP' AND IDCOMPROBANTE=" + q(nota), rs);
    if (!rs) return;
    if (rs->Eof()) {
        db.CierraRecordset(rs);
        return;
    }
    const std::string n = vbrt::trim(nota);
    const std::string sep = " , ";
    const reparto::Pasos pasos = {
        reparto::ViajeAbierto(viaje),
        reparto::Guarda(" Update v_mv_cpte set fechaEntrega = " + vbrt::cstr(db.SQLValue(Campo("FECHA").Text())) +
                        ", IdReparto=-2 " + " where tc = 'NP' and idcomprobante = " + q(nota) +
                        " and IdReparto <> -2"),
        reparto::Paso(
            std::string(" insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, SUCURSAL_ORIGEN, "
                        "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, "
                        "IDCOMPLEMENTO_ORIGEN)") +
            "values(" + q(texto(rs->Fields("Cuenta").Value())) + ", 'VJ' " + sep + q(vbrt::left(viaje, 4)) + sep +
            q(vbrt::midClamped(viaje, 5, 8)) + sep + q(Campo("LETRA").Text()) + sep + "'NP'" + sep +
            q(vbrt::left(n, 4)) + sep + q(vbrt::midClamped(n, 5, 8)) + sep + q(vbrt::midClamped(n, 13, 1)) + sep +
            vbrt::cstr(db.SQLValue(rs->Fields("Importe").Value(), "@")) + sep + q(viaje) + sep + q(nota) + sep +
            q(std::string("0")) + ") "),
        reparto::SumaAlViaje(viaje, "NP", nota),
    };
    const auto r = reparto::Envia(pasos);
    if (r.ok()) {
        CargarComprobantesReparto();
    } else if (r.estado == reparto::Resultado::SinCambio) {
        ui::MsgBox(r.Paso != 1 ? "El reparto " + viaje + " no existe o ya se encuentra anulado o finalizado!"
                               : "La NP " + nota + " ya no está pendiente: otro usuario la agregó a un reparto!",
                   ui::vbInformation, "Aviso al Usuario");
    }
    db.CierraRecordset(rs);
}

void frmReparto::quitaNotaPedido() {
    ui::ListItem* fila = ListView1.SelectedItem();
    if (!fila) return;
    if (!vbrt::equalsText(vbrt::trim(fila->SubItems(1)), "NP")) {
        ui::MsgBox("El comprobante seleccionado es un remito aplicado a una NP para quitarlo del reparto debe "
                   "anularlo y posteriormente quitar la NP del reparto!!!",
                   ui::vbInformation, "Aviso al Usuario");
        return;
    }
    const std::string nota = fila->SubItems(2);
    const std::string viaje = IdReparto();
    auto& db = gDB();
    ado::RecordsetPtr rs;
    db.AbrirRecordset("SELECT * FROM MV_APLICACION WHERE TCO_ORIGEN='NP' AND IDCOMPROBANTE_ORIGEN=" + q(nota) +
                          " AND TC<>'VJ'",
                      rs);
    if (rs && !rs->Eof()) {
        ui::MsgBox("La NP " + nota + " no se puede quitar del reparto porque tiene comprobantes aplicados!!!\r\n"
                   "Para quitar la NP debe anular previamente los comprobantes aplicados a la misma.\r\n" +
                       texto(rs->Fields("TC").Value()) + " " + texto(rs->Fields("IdComprobante").Value()),
                   ui::vbInformation, "Aviso al Usuario");
    } else if (ui::MsgBox("¿Está seguro de quitar la NP " + nota + " del reparto actual?",
                          ui::vbYesNo + ui::vbQuestion, "Atención") == ui::vbYes) {
        const reparto::Pasos pasos = {
            reparto::ViajeAbierto(viaje),
            reparto::Guarda("DELETE FROM MV_APLICACION WHERE TC='VJ' AND IDCOMPROBANTE=" + q(viaje) +
                            " AND TCO_ORIGEN='NP' AND IDCOMPROBANTE_ORIGEN=" + q(nota) +
                            " AND NOT EXISTS (SELECT 1 FROM MV_APLICACION WHERE TCO_ORIGEN='NP' AND "
                            "IDCOMPROBANTE_ORIGEN=" + q(nota) + " AND TC<>'VJ')"),
            reparto::Guarda("UPDATE V_MV_CPTE SET IDREPARTO=0 WHERE TC='NP' AND IDCOMPROBANTE=" + q(nota) +
                            " AND IDREPARTO=-2"),
            reparto::QuitaDelViaje(viaje, "NP", nota),
        };
        const auto r = reparto::Envia(pasos);
        if (r.ok())
            CargarComprobantesReparto();
        else if (r.estado == reparto::Resultado::SinCambio && r.Paso == 0)
            reparto::AvisaViajeNoAbierto(viaje);
        else if (r.estado == reparto::Resultado::SinCambio)
            ui::MsgBox("La NP " + nota + " no se quitó: otro usuario la quitó del reparto o le aplicó "
                       "comprobantes!!!",
                       ui::vbInformation, "Aviso al Usuario");
    }
    if (rs) db.CierraRecordset(rs);
}
