// frmReparto: the voucher query of the form - the filters of the search frame
// (dates, kinds, driver, zone, business unit, sellers) turned into one
// statement, its rows listed ticked - and the double-click on a zone.
//
// Three queries: on the first tab the delivery documents pending delivery, or
// in the order-note variant with its first kind chosen the pending order
// notes; on any other tab the documents already on a run that still have
// quantities to deliver. Typed filters reach the statement quoted (embedded
// quotes doubled); dates are checked and sent as yyyymmdd, which every server
// reads the same way. A date that is none is refused before any statement,
// the message naming its box by its caption, the focus left in it.
#include <optional>

#include "data/DB_Dll.h"
#include "platform/components/cartel.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

std::string quoted(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }

std::string literalFecha(vbrt::DateTime d) {
    return frmReparto::LiteralFecha(vbrt::year(d), vbrt::month(d), vbrt::day(d));
}

const char* const kColumnas =
    "SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,CPTE.cuenta "
    ",CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio";
const char* const kAgrupa =
    " group by CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,CPTE.cuenta "
    ",CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,CPTE.IDDeposito, CPTE.Unegocio_Destino,CPTE.IDPALM "
    "ORDER BY  CPTE.IDPALM";

}  // namespace

std::string frmReparto::SentenciaComprobantes(std::string& Mensaje) {
    Mensaje.clear();
    auto& desde = Campo("FECHA_DESDE");
    if (vbrt::trim(desde.Text()).empty()) {
        const vbrt::DateTime d = vbrt::dateAdd(vbrt::Interval::Month, -2, ModGlobal::FechaServidor());
        desde.setText(vbrt::format(vbrt::makeDate(vbrt::year(d), vbrt::month(d), 1), ModGlobal::FormatoFecha()));
    }
    // A date the operator typed must be one: the statement only carries dates it read.
    auto fecha = [&](const char* dataField, std::optional<vbrt::DateTime>& f) {
        const std::string t = vbrt::trim(Campo(dataField).Text());
        if (t.empty()) return true;
        f = vbrt::parseDate(t);
        if (f) return true;
        Mensaje = "Debe informar una Fecha Valida en el campo " + RotuloDe(Campo(dataField));
        mCampoActual = ui::fieldIndex(txtFields, dataField);
        return false;
    };
    std::optional<vbrt::DateTime> fDesde, fHasta;
    if (!fecha("FECHA_DESDE", fDesde) || !fecha("FECHA_HASTA", fHasta)) return {};

    std::string cond;
    auto agrega = [&](const std::string& t) { cond += (cond.empty() ? " " : " AND ") + t; };
    if (fDesde) agrega(" CPTE.FechaEstInicio >=  " + literalFecha(*fDesde) + " ");
    if (fHasta) agrega(" CPTE.FechaEstInicio <=  " + literalFecha(*fHasta) + " ");
    AgregaFiltrosTipeados(cond);
    const std::string vend = CondicionVendedores();
    cond += (cond.empty() ? " ( " : " AND( ") + vend + ")";
    const std::string filtro = vbrt::trim(cond).empty() ? cond : " WHERE " + cond;

    if (SSTab1.Tab() == 0 && mTransporteCombustibles && cboTCs.ListIndex() == 0)
        return std::string(kColumnas) + ", 0 as Pendiente, CPTE.IDDeposito, CPTE.Unegocio_Destino, CPTE.IDPALM " +
               " FROM  v_mv_cpte CPTE inner join V_NP_Pendientes" +
               " on cpte.tc = V_NP_Pendientes.tc and cpte.idcomprobante = V_NP_Pendientes.idcomprobante " +
               " inner join MA_CUENTASADIC on CPTE.Cuenta = MA_CUENTASADIC.Codigo " + filtro +
               " and cpte.idreparto <> -2 and CPTE.tc ='NP' AND CPTE.ANULADA = 0" + kAgrupa;
    if (SSTab1.Tab() == 0)
        return std::string(kColumnas) + ", 0 as Pendiente, CPTE.IDDeposito, CPTE.Unegocio_Destino, CPTE.IDPALM " +
               " FROM  v_mv_cpte CPTE inner join MA_CUENTASADIC on CPTE.Cuenta = MA_CUENTASADIC.Codigo " + filtro +
               " and (CPTE.idreparto = -1 ) and CPTE.tc in('RM','FC','ND','FP','TK','TKFC','NC','NCFP') AND ANULADA = 0" +
               kAgrupa;
    return std::string(kColumnas) +
           ", isnull(sum (PDTE.pendiente),0) as Pendiente, CPTE.iddeposito, CPTE.Unegocio_Destino, CPTE.IDPALM " +
           " FROM  v_mv_cpte CPTE inner join VT_V_MV_Insumos_RepartoPend PDTE on "
           "CPTE.TC = PDTE.TC And CPTE.IdComprobante = PDTE.IdComprobante " +
           " inner join MA_CUENTASADIC on CPTE.Cuenta = MA_CUENTASADIC.Codigo " + filtro +
           " and (CPTE.idreparto <> -1 )  and CPTE.tc in('RM','FC','ND','FP','TK','TKFC','NC','NCFP') AND ANULADA = 0" +
           " group by   CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
           "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.fechaEstInicio,CPTE.IDDeposito,"
           "CPTE.Unegocio_Destino,CPTE.IDPALM ORDER BY  CPTE.IDPALM";
}

bool frmReparto::CargarCPTE() {
    std::string sql, mensaje;
    ado::RecordsetPtr rs;
    auto politica = [this](const vbrt::Error& e) {
        CmdCargarCptes.setEnabled(true);
        Zentrax2::gCartel().Cierra();
        return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, "Cargar Clientes"));
    };
    const bool primerTab = SSTab1.Tab() == 0;
    bool rechazado = false;  // a filter the statement cannot carry: the list stays as it was
    vbrt::runSteps(
        {
            [&] {
                sql = SentenciaComprobantes(mensaje);
                rechazado = !mensaje.empty();
            },
            [&] {
                if (!rechazado) Encolumnar(ListView1);
            },
            [&] { Campo("Fecha").setText(vbrt::format(vbrt::today(), ModGlobal::FormatoFecha())); },
            [&] {
                if (rechazado) {
                    // Nothing is asked of the server with a filter it cannot read.
                    ui::MsgBox(mensaje, ui::vbInformation, "Aviso al operador...");
                    vbrt::runSteps({[this] { txtFields(mCampoActual).SetFocus(); }}, vbrt::ignoreAll());
                    return;
                }
                gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            },
            [&] {
                if (rechazado) return;
                (primerTab ? ListView1 : ListView2).ListItems().Clear();
                // The figures kept are those of the rows listed: the rows the
                // list held go, and with them their figures (a row of the
                // other list has its figures read again when it is ticked).
                // Kept, a load of every pending voucher would stay in memory
                // until the form is cleared, and be freed as the operator
                // waits for the save.
                mCifras.clear();
            },
            [&] {
                if (!rs || rs->State() != ado::adStateOpen || rs->Eof()) return;
                // The list's view is rebuilt once the events run: a long load
                // is painted once, after the last row. Each row's figures are
                // kept for the totals as it is listed.
                while (!rs->Eof()) {
                    CargarList1(rs, true);
                    GuardaCifras(rs);
                    rs->MoveNext();
                }
                if (SSTab1.Tab() == 1) MarcarTodos();
                UtilVel1.setBotonHabilitado3(true);
                UtilVel1.setBotonHabilitado1(true);
                UtilVel1.setBotonHabilitado6(true);
            },
            [&] { Zentrax2::gCartel().Cierra(); },
            [&] { Campo("FechaEntrega").setText(vbrt::format(vbrt::today(), ModGlobal::FormatoFecha())); },
            [&] { AsignarNumeroComprobante(); },
            // The zones list counts what is pending now, as the list just loaded shows it.
            [&] { CargarZonasPendientes(); },
            [&] { CmdCargarCptes.setEnabled(true); },
            // The totals follow the load: a run saved right after it carries them.
            [&] {
                if (primerTab) ObtenerSeleccionados(ListView1);
            },
        },
        politica);
    return !rechazado;
}

void frmReparto::LstZonaPendiente_DblClick() {
    ui::ListItem* item = LstZonaPendiente.SelectedItem();
    if (!item) return;  // an empty zones list: nothing to load
    const std::string t = item->Text();
    const size_t corte = t.rfind("  (");
    const std::string zona = corte == std::string::npos ? t : t.substr(0, corte);
    Campo("Zona_Desde").setText(zona);
    Campo("OBSERVACIONES").setText(zona);
    CmdCargarCptes_Click();
}

std::string frmReparto::LiteralFecha(int32_t Anio, int32_t Mes, int32_t Dia) {
    return "'" + vbrt::format(int32_t(Anio * 10000 + Mes * 100 + Dia), "00000000") + "'";
}

void frmReparto::AgregaFiltrosTipeados(std::string& Cond) {
    auto& util = Zentrax2::gUtil();
    auto agrega = [&](const std::string& t) { Cond += (Cond.empty() ? " " : " AND ") + t; };
    // The kinds name the header's column: query C joins a view with a TC too.
    const std::string tipos = vbrt::trim(FComprobantes(false));
    if (!tipos.empty()) agrega(" CPTE.TC in  " + tipos + " ");
    const std::string chofer = vbrt::trim(Campo("Chofer_Desde").Text());
    if (!chofer.empty()) agrega(" Chofer =  " + quoted(util.FormateaCodigo(chofer, 4)) + " ");
    const std::string zona = vbrt::trim(Campo("Zona_Desde").Text());
    if (!zona.empty()) {
        if (zona.find_first_of("*%") != std::string::npos) {
            std::string patron = zona;
            for (char& c : patron)
                if (c == '*') c = '%';
            agrega(" CPTE.IDPALM like " + quoted(patron) + " ");
        } else {
            agrega(" CPTE.IDPALM =  " + quoted(zona) + " ");
        }
    }
    const std::string unidad = vbrt::trim(Campo("UNegocio").Text());
    if (!unidad.empty()) agrega(" UNegocio =  " + quoted(util.FormateaCodigo(unidad, 4)) + " ");
}

std::string frmReparto::CondicionVendedores() {
    std::vector<std::string> vendedores;
    ModGlobal::ListaSeleccionados(lstVendedores, vendedores, 4, false);
    if (vendedores.empty()) return "1=1";
    vbrt::VbArray<std::string> valores(0, static_cast<long>(vendedores.size()) - 1);
    for (size_t i = 0; i < vendedores.size(); ++i) valores[static_cast<long>(i)] = vendedores[i];
    return ModGlobal::ArmaCondicionIN(" CPTE.IDVENDEDOR ", " = ", valores, " OR ", "'", false, false);
}
