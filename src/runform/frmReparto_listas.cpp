// frmReparto: the lists filled at start-up - zones with pending vouchers, the
// kinds of query of the order-note variant, the sellers filter, the chosen
// voucher kinds as SQL text - and the proposed number of the next run.
#include "data/DB_Dll.h"
#include "numbering/ast_numbering.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"

namespace {

// A field's value as text, read through ValorCampo.
std::string texto(const vbrt::Variant& v) { return vbrt::cstr(Zentrax2::gUtil().ValorCampo(v)); }

// The operator's answer to the error dialog, named after the routine. runSteps uses it to choose
// how to go on.
vbrt::Answer preguntaError(const vbrt::Error& e, const std::string& rutina) {
    return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, rutina));
}

}  // namespace

// The list is cleared first, so a reload does not repeat rows. Each row shows a zone with its
// count of vouchers that are not annulled, are of the listed kinds and have no run yet (IdReparto
// -1), for example "Z1  (12)". If the recordset does not open, the list stays empty.
void frmReparto::CargarZonasPendientes() {
    const std::string sql =
        std::string("SELECT     IdPalm, IdReparto, COUNT(IDCOMPROBANTE) AS CPTE FROM V_MV_CPTE ") +
        " WHERE     (IdReparto = - 1) AND (TC IN ('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP')) AND "
        "(ANULADA = 0) AND (IdPalm <> '') " +
        " GROUP BY IdPalm, IdReparto ";
    LstZonaPendiente.ListItems().Clear();
    LstZonaPendiente.setView(ui::lvwReport);
    ado::RecordsetPtr rs;
    // The text never changes: prepared with its literals as written, the count
    // reads the filtered index that holds only the vouchers it counts.
    gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::kLiteralsAsWritten,
                         true);
    if (!rs || rs->State() != ado::adStateOpen) return;
    while (!rs->Eof()) {
        LstZonaPendiente.ListItems().Add(-1, {},
                                         texto(rs->Fields("IdPalm").Value()) + "  (" +
                                             texto(rs->Fields("CPTE").Value()) + ")");
        rs->MoveNext();
    }
}

void frmReparto::CargarTiposReparto() {
    cboTCs.Clear();
    cboTCs.AddItem("Notas de Pedido");
    cboTCs.AddItem("Otros Comprobantes");
    cboTCs.setListIndex(0);
    // The combo is filled in any case but shown only to a fuel-transport installation.
    cboTCs.setVisible(mTransporteCombustibles);
}

void frmReparto::CargarVendedores() {
    const std::string sql = "select IDVENDEDOR, nombre from V_TA_VENDEDORES order by IDVENDEDOR";
    auto politica = [](const vbrt::Error& e) { return preguntaError(e, "CargarVendedores"); };
    vbrt::runSteps(
        {
            [this, &sql] {
                // An empty result returns at the next step, and the list keeps whatever items it
                // already had.
                gDB().AbrirRecordset(sql, mRs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            },
            [this] {
                if (!mRs || mRs->State() != ado::adStateOpen || mRs->Eof()) return;
                mRs->MoveFirst();
                lstVendedores.Clear();
                while (!mRs->Eof()) {
                    const std::string codigo = texto(mRs->Fields("IdVendedor").Value());
                    // Each item reads "code - name", followed by 100 blanks and the code again,
                    // untrimmed.
                    lstVendedores.AddItem(vbrt::trim(codigo) + " - " + texto(mRs->Fields("Nombre").Value()) +
                                          std::string(100, ' ') + codigo);
                    mRs->MoveNext();
                }
            },
            [this] {
                for (int i = 0; i < lstVendedores.ListCount(); ++i) lstVendedores.setSelected(i, false);
            },
            [this] {
                if (lstVendedores.ListCount() > 0) lstVendedores.setListIndex(0);
            },
        },
        politica);
}

// The code is the last four characters of each selected item, trimmed. Selecting "FC" and "RM"
// gives " ('FC','RM')" for SQL and " ('FC,RM')" for the report. With nothing selected the result
// is empty.
std::string frmReparto::FComprobantes(bool ParaCrystal) {
    const std::string comilla = ParaCrystal ? "" : "'";
    std::string unidos;
    for (int i = 0; i < LstCpte.ListCount(); ++i) {
        if (!LstCpte.Selected(i)) continue;
        const std::string item = LstCpte.List(i);
        const std::string codigo = vbrt::trim(vbrt::right(item, 4));
        if (!unidos.empty()) unidos += ",";
        unidos += comilla + codigo + comilla;
    }
    if (vbrt::trim(unidos).empty()) return {};
    return ParaCrystal ? " ('" + unidos + "')" : " (" + unidos + ")";
}

void frmReparto::AsignarNumeroComprobante() {
    std::string tc = "VJ", letra = "X", sucursal, numero;
    auto& util = Zentrax2::gUtil();
    auto politica = [](const vbrt::Error& e) { return preguntaError(e, "AsignarNumeroComprobante"); };
    vbrt::runSteps(
        {
            [&] {
                int16_t modifica = 0;
                // The numbering is asked for the next run voucher of kind VJ with letter X. The
                // branch, number and letter come back through the arguments.
                ast::Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modifica, -1, "", "");
            },
            [&] {
                // A number of zero, or one that does not read as a number, becomes 1. Branch "3"
                // and number "0" then show as "0003" and "00000001".
                if (util.TextoAEntero(numero) == 0) numero = "1";
            },
            [&] { Campo("SUCURSAL").setText(vbrt::format(util.TextoAEntero(sucursal), "0000")); },
            [&] { Campo("NUMERO").setText(vbrt::format(util.TextoAEntero(numero), "00000000")); },
            [&] { Campo("LETRA").setText(vbrt::trim(letra)); },
            [this] { UtilVel1.setBotonHabilitado7(false); },
        },
        politica);
}
