// frmReparto: the writers of single vouchers the save uses.
//
// The build of one voucher as a run takes it (armaCpteAlViaje): the save
// builds every ticked voucher of a new run with it, and so does the link of a
// voucher by its code to a saved run (or a move's destination), so that a
// voucher is on a run the same way whichever of them put it there. It reads
// the voucher with the highest complement of its stock rows in one read; a
// voucher with no stock rows yet (and not an order note) is loaded into the
// hidden grids and its stock posted for the run in batch mode: marked with
// the run (origin "VJ" and the run's identity), dated with the run's date,
// with its inputs and entry lines. A voucher that already moves stock issues
// nothing again. Nothing is written here: the caller sends the statements
// with the voucher's guard in one transaction.
//
// The hand-over copies a voucher's header into the hidden voucher header
// fields before the build loads that voucher into the hidden grids; it is their
// only writer. The delivery-date recording stamps the ticked vouchers of a
// saved run's first list with the current date and time, or clears the date of
// the unticked vouchers of the delivered list, all of them in one transaction
// of their own before the save starts, each guarded on the state the list
// showed (on the run for a saved one, on a run for the delivered list). A new
// run's vouchers are stamped by the save itself, each in the transaction that
// puts it on the run: a save refused or cut short leaves no pending voucher
// with a delivery date. List values reach the statement quoted, embedded
// quotes doubled.
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "data/lecturas_fallidas.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }
std::string quoted(const std::string& v) { return vbrt::cstr(gDB().SQLValue(v)); }

}  // namespace

void frmReparto::armaCpteAlViaje(const std::string& TC, const std::string& Id, const std::string& IdViaje,
                                 const std::string& Fecha, int Estado, const ado::RecordsetPtr& Carga,
                                 CpteAlViaje& Cpte) {
    auto& util = Zentrax2::gUtil();
    auto& db = gDB();
    Cpte = CpteAlViaje();
    // A read reported and passed over while the voucher is built (its issued
    // stock, its lines) leaves it unsent rather than half known.
    const long fallidasAntes = data::lecturasFallidas();
    ado::RecordsetPtr rs;
    // The voucher and the highest complement of its stock rows (by the type and
    // identity the voucher row holds) in one read: both are the voucher's own
    // state at this moment. The whole row is read because the loader takes it
    // as the voucher's header instead of reading it again.
    db.AbrirRecordset("Select c.*, (Select max(s.idcomplemento) "
                      "from v_mv_stock s where s.tc = c.tc and s.idcomprobante = c.idcomprobante) as Ultimo "
                      "from v_mv_cpte c where tc = " +
                          quoted(TC) + " and idcomprobante = " + quoted(Id),
                      rs);
    if (!rs || rs->State() != ado::adStateOpen) vbrt::raise(3704);
    if (rs->Eof()) {
        db.CierraRecordset(rs);
        return;
    }
    Cpte.encontrado = true;
    // Taken by another dispatcher since it was listed: nothing to load.
    if (util.TextoAEntero(texto(rs->Fields("IdReparto").Value())) != Estado) {
        db.CierraRecordset(rs);
        Cpte.tomado = true;
        return;
    }
    const std::string tcCpte = vbrt::trim(texto(rs->Fields("TC").Value()));
    const std::string idCpte = vbrt::trim(texto(rs->Fields("IdComprobante").Value()));
    // No stock rows yet: the voucher's stock is issued now.
    if (!ui::equalsNoCase(tcCpte, "NP") && rs->Fields("Ultimo").Value().isNull()) {
        std::string deposito = vbrt::trim(texto(rs->Fields("IdDeposito").Value()));
        if (deposito.empty()) deposito = ModGlobal::Cfg("DEPOSITODEFAULT");
        AsignaDatosEncabezadoCpte(rs);
        auto& cmn = CmnCptes();
        cmn.InicializaGrids(&MSFlexGrid1, &MSFlexGrid2, &MSFlexGrid3, &TxtEdit, &txtEdit2, &txtEdit3, this, "",
                            nullptr);
        ArgumentosCarga carga;
        carga.LrcsCpte = Carga;
        carga.CabeceraLeida = rs;  // the voucher's row just read: not read again
        carga.IdRepartoRM = -1;
        if (!cmn.AsignarDatosComprobante(tcCpte, Id, "0", MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, carga)) {
            Cpte.fallo = true;
        } else {
            ArgumentosStock a;
            a.IdDeposito = deposito;
            a.IdMotivoStock = ModGlobal::Cfg("MOTIVOSTOCKDEFAULT");
            a.TcOrigen = "VJ";
            a.ComprobanteOrigen = IdViaje;
            a.Cuenta = texto(rs->Fields("Cuenta").Value());
            a.GeneraSentenciaSQL = true;
            a.SQLTemp = "\r";
            a.IdTecnico = "Null";
            a.IdVendedor = texto(rs->Fields("IdVendedor").Value());
            std::string fechaStock = Fecha;
            cmn.ActualizaStock(MSFlexGrid2, tcCpte, idCpte, "0", fechaStock, a);
            if (a.HayError)
                Cpte.fallo = true;
            else
                Cpte.stock = a.SQLTemp;
        }
    }
    db.CierraRecordset(rs);
    if (data::lecturasFallidas() != fallidasAntes) Cpte.fallo = true;
}

void frmReparto::AsignaDatosEncabezadoCpte(const ado::RecordsetPtr& LrcsTemp) {
    auto& util = Zentrax2::gUtil();
    auto columna = [&](const char* nombre) { return vbrt::trim(texto(LrcsTemp->Fields(nombre).Value())); };
    // The element found by its data field; an unknown field is an error of the step.
    auto campo = [&](const char* dataField) -> ui::TextBox& {
        const int i = ui::fieldIndex(txtFields, dataField);
        if (i < 0) vbrt::raise(vbrt::err::SubscriptOutOfRange);
        return txtFields(i);
    };
    auto siempre = [&](const char* dataField, const char* nombre) {
        return [&, dataField, nombre] { campo(dataField).setText(columna(nombre)); };
    };
    auto siVacio = [&](const char* dataField, const char* nombre) {
        return [&, dataField, nombre] {
            auto& t = campo(dataField);
            if (vbrt::trim(t.Text()).empty()) t.setText(columna(nombre));
        };
    };
    vbrt::runSteps(
        {siempre("CUENTA", "Cuenta"), siempre("SucursalCuenta", "SucursalCuenta"), siempre("Nombre", "Nombre"),
         siempre("TELEFONO", "TELEFONO"), siempre("DOMICILIO", "Domicilio"), siempre("LOCALIDAD", "Localidad"),
         siempre("CODIGOPOSTAL", "CODIGOPOSTAL"),
         [&] { campo("Comprobante").setText(columna("TC") + " " + columna("IdComprobante")); },
         siempre("CONDICIONIVA", "CondicionIva"), siVacio("DOCUMENTOTIPO", "DocumentoTipo"),
         siVacio("DOCUMENTONUMERO", "DocumentoNumero"),
         [&] {
             const vbrt::Variant deposito = LrcsTemp->Fields("IdDeposito").Value();
             if (!deposito.isNull()) campo("IDDEPOSITO").setText(vbrt::trim(texto(deposito)));
         },
         siempre("Lugar1", "Transporte_Nombre"), siempre("Lugar2", "Transporte_Domicilio")},
        [&](const vbrt::Error& e) {
            return static_cast<vbrt::Answer>(util.DialogoError(e, "AsignaDatosEncabezadoCpte"));
        });
}

void frmReparto::ActualizarFechaEntrega() {
    ui::ListView* lista = nullptr;
    bool marcadas = true;
    switch (SSTab1.Tab()) {
    case 0:
        if (mAlta) return;  // the save stamps each voucher it puts on the run
        lista = &ListView1;
        break;
    case 1: lista = &ListView2; marcadas = false; break;
    default: return;
    }
    // One statement per voucher, all of them in one transaction of their own:
    // either every listed voucher's date is recorded or none is. Each names the
    // state the list showed the voucher in, so a voucher another dispatcher
    // took or moved meanwhile keeps the date it has.
    const std::string fecha = marcadas ? quoted(vbrt::cstr(vbrt::Variant(vbrt::now()))) : std::string("NULL");
    const std::string viaje = quoted(IdReparto());
    auto estadoEsperado = [&](const std::string& tc, const std::string& id) -> std::string {
        if (!marcadas) return " and IdReparto <> -1";  // delivered: on a run
        // a saved run's: still on it
        return " and IdReparto = -2 and exists (select 1 from MV_APLICACION where TC = 'VJ' and IDCOMPROBANTE = " +
               viaje + " and TCO_ORIGEN = " + quoted(vbrt::trim(tc)) + " and IDCOMPROBANTE_ORIGEN = " +
               quoted(vbrt::trim(id)) + ")";
    };
    auto& filas = lista->ListItems();
    std::vector<std::string> sentencias;
    for (int i = 1; i <= filas.Count(); ++i) {
        auto& fila = filas(i);
        if (fila.Checked() != marcadas) continue;
        sentencias.push_back("update v_mv_cpte set fechaentcpte = " + fecha + " where tc = " +
                             quoted(fila.SubItems(1)) + " and idcomprobante = " + quoted(fila.SubItems(2)) +
                             estadoEsperado(fila.SubItems(1), fila.SubItems(2)));
    }
    if (sentencias.empty()) return;
    // A refusal rolls back every date and reaches the caller's box, which
    // offers to retry from the first row or to go on with the save.
    auto& cnn = gDB().gCnn;
    cnn->BeginTrans();
    try {
        for (const auto& sql : sentencias) cnn->Execute(sql);
        cnn->CommitTrans();
    } catch (...) {
        // The refusal is what the operator must see, not a failed rollback.
        try {
            cnn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}
