// The payment tab's cheque pick-up from the portfolio, the F5 lookup of the
// field being edited (payment accounts, banks, portfolio cheques) and the
// instalment plans of a card account.
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "payments/FrmCuotas.h"
#include "payments/ModGlobal_mediospago.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/keys.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_format.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"

using vbrt::Currency;
using namespace totales;

namespace {

// Doubles each single quote for use inside a SQL string literal: a'b becomes a''b.
std::string sq(const std::string& s) { return vbrt::replace(s, "'", "''"); }

}  // namespace

// Looks a cheque up in the portfolio view by bank code, formatted to four places through
// FormateaCodigo, and by its trimmed number. When found, it fills the current grid row, adds a row
// and checks for a duplicate; when not found, the grid is left as it was. The recordset is closed
// in both cases.
void FrmMvVentasTotales::AgregaCheque(const std::string& CodBanco, const std::string& NroCheque) {
    auto& g = MSFlexGrid2;
    auto& util = Zentrax2::gUtil();
    const std::string numero = vbrt::trim(NroCheque);
    // A number without "-" has no series: the whole text is the number.
    const size_t p = numero.find('-');
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("SELECT * FROM V_ChequesEnCartera  with(nolock)  Where IdBanco = '" +
                             sq(util.FormateaCodigo(vbrt::trim(CodBanco), 4)) + "' and NroComprobanteBancario = '" +
                             sq(numero) + "'",
                         rs);
    if (rs && rs->State() != 0 && !rs->Eof()) {
        const int32_t r = g.Row();
        auto campo = [&](const char* n) { return vbrt::cstr(util.ValorCampo(rs->Fields(n).Value())); };
        g.setTextMatrix(r, 2, CodBanco);
        // Example: "0001-12345" gives series "0001" and number "12345"; "12345" gives an empty
        // series and number "12345".
        g.setTextMatrix(r, 4, p == std::string::npos ? "" : numero.substr(0, p));
        g.setTextMatrix(r, 5, p == std::string::npos ? numero : numero.substr(p + 1));
        g.setTextMatrix(r, 7, campo("Importe"));
        g.setTextMatrix(r, 6, campo("Vencimiento"));
        g.setTextMatrix(r, 8, campo("Clearing"));
        g.setTextMatrix(r, 3,
                        vbrt::cstr(gDB().DatosTabla("V_TA_BANCOS", CodBanco, "DESCRIPCION", "IDBANCO", int32_t(8), "",
                                                    true)));
        g.setTextMatrix(r, 0,
                        vbrt::cstr(gDB().DatosTabla("MA_CUENTAS", campo("Cuenta"), "CodigoOpcional", "Codigo",
                                                    int32_t(8), "", true)));
        g.setTextMatrix(r, 14, campo("CuentaOrigen"));
        // One row is appended after filling, so an empty row follows the cheque just written.
        g.setRows(g.Rows() + 1);
        int16_t fila = 0;
        // The duplicate test uses the account code, the bank and series joined to number; on a
        // match the reported row is named in the message and emptied through PagoCpteMPVaciaLinea.
        if (PagoCpteMPDuplicado(vbrt::trim(g.TextMatrix(r, 0)), vbrt::trim(g.TextMatrix(r, 2)),
                                vbrt::trim(g.TextMatrix(r, 4)) + vbrt::trim(g.TextMatrix(r, 5)), fila)) {
            ui::MsgBox("El Cheque Informado Ya fue Cargado en la Fila " + std::to_string(fila), ui::vbOKOnly);
            PagoCpteMPVaciaLinea(vbrt::Variant(int32_t(fila)));
        }
    }
    gDB().CierraRecordset(rs);
}

// Runs the lookup for the last text box noted in mControlActivo, chosen by its Tag: an empty tag
// opens the payment account selector, SERIE the portfolio cheques (suppliers only), V_TA_BANCOS
// the bank list, and any other tag the query Def_QConsulta defines for it. The result then goes
// into the box, and Enter is replayed so the usual check and advance follow.
void FrmMvVentasTotales::cmdConsultar() {
    if (!mControlActivo) return;
    auto* caja = dynamic_cast<ui::TextBox*>(mControlActivo);
    if (!caja) return;
    auto& consulta = gConsulta();
    const std::string tag = vbrt::trim(caja->Tag());
    // Only account lookups get a filter, restricting TIPOVISTA to 'PR'.
    const std::string condicion = vbrt::equalsText(tag, "MA_CUENTAS") ? " WHERE RTRIM(LTRIM(TIPOVISTA)) = 'PR'" : "";
    std::string resultado;
    if (tag.empty()) {
        resultado = ModGlobal::SeleccionaCuentaMedioPago();
    } else if (vbrt::equalsText(tag, "SERIE")) {
        if (!pEsProveedores) return;
        consulta.CampoDevuelto = "NROCOMPROBANTEBANCARIO";
        consulta.CmpsDevueltos.push_back("Banco");
        consulta.CmpsDevueltos.push_back("ChPropio");
        consulta.ConsultaSearch(
            " SELECT V_ChequesEnCartera.VENCIMIENTO,V_ChequesEnCartera.IMPORTE,V_ChequesEnCartera.IdBanco AS Banco, "
            " ISNULL(V_ChequesEnCartera.CuentaOrigen,V_ChequesEnCartera.CUENTA) AS Cuenta,ISNULL(MA_CUENTAS1."
            "DESCRIPCION, MA_CUENTAS.DESCRIPCION) AS cDescripcion, "
            " V_ChequesEnCartera.NroComprobanteBancario, V_ChequesEnCartera.ChPropio FROM V_ChequesEnCartera LEFT "
            "OUTER JOIN MA_CUENTAS MA_CUENTAS1 ON V_ChequesEnCartera.CuentaOrigen = MA_CUENTAS1.CODIGO LEFT "
            " Outer Join MA_CUENTAS ON V_ChequesEnCartera.Cuenta = MA_CUENTAS.Codigo ORDER BY "
            "V_ChequesEnCartera.VENCIMIENTO",
            consulta.CmpsDevueltos, "", "", "", "", false, "");
        const std::string numero = vbrt::cstr(consulta.ValorDevuelto);
        // No cheque picked: the editor and the grid are left untouched.
        if (numero.empty()) return;
        // The bank comes back as the first extra value, from the first field requested in
        // CmpsDevueltos.
        const std::string banco = consulta.Valores.empty() ? "" : vbrt::cstr(consulta.Valores.front());
        AgregaCheque(banco, numero);
        if (!vbrt::trim(numero).empty()) {
            // The editor stores its text into the cell it stands on when the
            // keys below move on: it takes what the cheque wrote there, so the
            // picked series is not overwritten by the account code.
            caja->setText(MSFlexGrid2.TextMatrix(MSFlexGrid2.Row(), MSFlexGrid2.Col()));
            int abajo = ui::vk::Down, inserta = ui::vk::Insert;
            // Both keys go through the editor's own key handler, so they pass the same field check
            // as a typed key.
            txtEdit2_KeyDown(abajo, 0);
            txtEdit2_KeyDown(inserta, 0);
            return;
        }
    } else if (vbrt::equalsText(tag, "V_TA_BANCOS")) {
        consulta.CampoDevuelto = "IDBANCO";
        consulta.ConsultaSearch("SELECT DESCRIPCION,IDBANCO FROM V_TA_BANCOS ORDER BY DESCRIPCION",
                                consulta.CmpsDevueltos, "", "", "", "", false, "");
        resultado = vbrt::trim(vbrt::cstr(consulta.ValorDevuelto));
    } else {
        std::string descripcion, clave, extra;
        Def_QConsulta::DefineConsulta(tag, descripcion, clave, extra, false, "");
        gDB().QConsulta(tag, 0, clave, extra, descripcion, vbrt::Variant(condicion));
        resultado = clave;
    }
    // Fecha, COMPROBANTES and SERIE keep the box's text; SERIE has already returned after filling
    // the row.
    if (!vbrt::equalsText(tag, "Fecha") && !vbrt::equalsText(tag, "COMPROBANTES") && !vbrt::equalsText(tag, "SERIE"))
        caja->setText(vbrt::trim(resultado));
    if (vbrt::equalsText(tag, "COMPROBANTES")) return;
    int enter = ui::vk::Return;
    // Names are compared without regard to case; a totals box gets Enter through its key handler,
    // while the grid editor is shown and focused (a refused focus is ignored) before its Enter.
    if (vbrt::equalsText(vbrt::trim(caja->Name()), "txtfields")) {
        txtFields_KeyDown(caja->Index(), enter, 0);
    } else if (vbrt::equalsText(vbrt::trim(caja->Name()), "txtedit2")) {
        caja->setVisible(true);
        vbrt::runSteps({[&] { caja->SetFocus(); }}, vbrt::ignoreAll());
        txtEdit2_KeyDown(enter, 0);
    }
}

// Scans the card account's rows in TA_MONEDAS_BILLETE for a positive RECARGO and, only if one
// exists, opens FrmCuotas modally with the current total. HayRecargos is reset first; the three
// other outputs change only when the dialog is accepted. Errors go to the error dialog.
void FrmMvVentasTotales::VerCuotas(const std::string& pCuenta, int16_t& Cuotas, Currency& ImporteTJT,
                                   Currency& ImporteRecargoTJT, bool& HayRecargos) {
    HayRecargos = false;
    vbrt::runSteps(
        {
            [&] {
                ado::RecordsetPtr rs;
                gDB().AbrirRecordset("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = '" + sq(pCuenta) +
                                         "' ORDER BY DENOMINACION ",
                                     rs);
                for (; rs && rs->State() != 0 && !rs->Eof(); rs->MoveNext()) {
                    const auto v = rs->Fields("RECARGO").Value();
                    // Null or zero surcharges do not count, and the first positive one ends the
                    // scan.
                    if (!v.isNull() && moneda(vbrt::cstr(v)) > Currency()) {
                        HayRecargos = true;
                        break;
                    }
                }
                gDB().CierraRecordset(rs);
            },
            [&] {
                if (!HayRecargos) return;
                FrmCuotas d;
                int total = -1;
                Zentrax2::gControles().FieldIndex("total", txtFields, total);
                // With no box found under "total", FieldIndex's result stays negative and the card
                // amount is formatted from "0".
                d.pTotalTjt = moneda(ModGlobal::FmtMoneda(total >= 0 ? txtFields(total).Text() : "0", -1));
                d.pCuenta = pCuenta;
                d.Show(ui::vbModal);
                if (d.pAceptar) {
                    ImporteRecargoTJT = redondeado(d.pRecargoTjt);
                    ImporteTJT = redondeado(moneda(d.txtFields(1).Text()));
                    // The instalment box passes through moneda and cint, so "3" gives 3
                    // instalments.
                    Cuotas = static_cast<int16_t>(vbrt::cint(moneda(d.txtFields(0).Text())));
                }
                // The dialog is unloaded only after its boxes have been read.
                ui::Unload(d);
            },
        },
        [](const vbrt::Error& e) { return vbrt::Answer(Zentrax2::gUtil().DialogoError(e)); });
}
