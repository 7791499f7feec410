// The payment tab of the totals dialog: the grid's layout and its editor's
// binding to a column, the proposed cash row for the open balance, duplicate
// cheques, painting negative amounts, the payment totals and withholdings,
// and emptying or removing a payment row.
#include <functional>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "payments/ModMediosDePago.h"
#include "payments/ast_mediospago.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "totals/FrmMvVentasTotales.h"
#include "totals/totales_texto.h"

using vbrt::Currency;
using namespace totales;

namespace {

// Colours for the amount cells: a negative amount gets kRojo behind kBlanco text, any other amount
// kBlanco behind kNegro text; the editor also goes back to kBlanco and kNegro when it loses focus.
constexpr uint32_t kRojo = 0x000000FFu, kBlanco = 0x00FFFFFFu, kNegro = 0;

// Hands the steps, in order, to vbrt::runSteps with the vbrt::ignoreAll() policy; every payment
// routine below runs its steps through this helper.
void cadaPaso(const std::vector<std::function<void()>>& pasos) { vbrt::runSteps(pasos, vbrt::ignoreAll()); }

}  // namespace

// Builds the layout through ModMediosDePago, then hides the cell editor; it becomes visible again
// only through the grid's editing code.
void FrmMvVentasTotales::InicializaGrids() {
    cadaPaso({
        [&] { ModMediosDePago::InicializaGridsMP(MSFlexGrid2, *this); },
        [&] { MSFlexGrid2.Refresh(); },
        [&] { txtEdit2.setVisible(false); },
    });
}

// Only the control named TxtEdit2 is bound. Its data field, tag and length are cleared first, so a
// column outside 0..8 leaves the editor with no field, no tag and a maximum length of 0.
void FrmMvVentasTotales::TextPropiedades(ui::Control& Texto, int32_t Columna) {
    if (!vbrt::equalsText(vbrt::trim(Texto.Name()), "TxtEdit2")) return;
    auto* caja = dynamic_cast<ui::TextBox*>(&Texto);
    Texto.setDataField("");
    Texto.setTag("");
    if (caja) caja->setMaxLength(0);
    struct Enlace {
        const char* campo;
        int largo;
        const char* tag;
    };
    // Indexed by grid column, from 0 (payment account) to 8 (clearing). Column 3 has no field
    // because validaPago writes the bank name into it. For example, column 4 binds MP_Serie with a
    // length of 8 and the tag "Serie".
    static const Enlace kEnlaces[9] = {
        {"MP_Cuenta", 4, ""},      {"MP_Descripcion", 0, ""}, {"MP_Banco", 4, "V_TA_BANCOS"},
        {"", 0, ""},               {"MP_Serie", 8, "Serie"},  {"MP_Comprobante", 0, ""},
        {"MP_Vencimiento", 10, "FECHA"}, {"MP_Importe", 0, ""}, {"MP_CLEARING", 0, ""},
    };
    if (Columna < 0 || Columna > 8) return;
    const Enlace& e = kEnlaces[Columna];
    Texto.setDataField(e.campo);
    Texto.setTag(e.tag);
    if (caja) caja->setMaxLength(e.largo);
}

// Proposes a row that pays the open balance with the configured cash account. Example: debits 1000
// plus surcharge 50, minus collected 600 and discounts 100, gives a balance of 350, written to
// column 7.
void FrmMvVentasTotales::MediosPagoDefault() {
    // While the dialog is accepting, no row is proposed.
    if (mAceptando) return;
    Currency saldo;
    int32_t destino = -1;
    ado::RecordsetPtr rs = ado::Recordset::create();
    bool hayCuenta = false;
    cadaPaso({
        [&] { ObtieneTotales(); },
        [&] {
            saldo = (moneda(TxtTot_Debitos.Text()) + moneda(TxtImporteRecargo.Text())) -
                    (moneda(TxtTot_Cobrado.Text()) + moneda(TxtTot_Descuentos.Text()));
        },
        [&] {
            // A positive order total replaces the computed balance and the debit box, unless
            // YaPaso is already set.
            if (pTotalCobrarComanda > Currency() && !YaPaso) {
                saldo = pTotalCobrarComanda;
                TxtTot_Debitos.setText(plano(pTotalCobrarComanda));
            }
        },
    });
    // A negative balance is still proposed. Only a zero balance, the supplier side or a blank cash
    // account stops the proposal.
    if (saldo == Currency() || pEsProveedores || vbrt::trim(mMedioDePagoContado).empty()) return;
    cadaPaso({
        [&] {
            // Picks the target row. The current row is used if its account cell is empty.
            // Otherwise the next row is used if it is empty, or a new row is appended when the
            // current row is the last one. If the next row is already filled, destino stays -1 and
            // nothing is written.
            auto& g = MSFlexGrid2;
            const int32_t r = g.Row();
            if (g.TextMatrix(r, 0).empty()) {
                destino = r;
            } else if (r + 1 < g.Rows()) {
                if (g.TextMatrix(r + 1, 0).empty()) {
                    g.setRow(r + 1);
                    destino = r + 1;
                }
            } else {
                g.setRows(g.Rows() + 1);
                g.setRow(r + 1);
                destino = r + 1;
            }
        },
    });
    if (destino < 0) return;
    auto& g = MSFlexGrid2;
    cadaPaso({
        [&] { g.setTextMatrix(destino, 0, mMedioDePagoContado); },
        [&] {
            // The account is looked up by its optional code. If it is not found, the row keeps
            // only the code in column 0.
            hayCuenta = ModGlobal::AbrirTabla("ma_cuentas", vbrt::trim(mMedioDePagoContado), "CodigoOpcional", rs,
                                              int32_t(8), "", true);
        },
    });
    if (!hayCuenta) return;
    cadaPaso({
        [&] { g.setTextMatrix(destino, 1, vbrt::cstr(rs->Fields("Descripcion").Value())); },
        [&] {
            // Accounts shown as "BC" also get their bank in column 2.
            if (vbrt::equalsText(vbrt::trim(vbrt::cstr(rs->Fields("TipoVista").Value())), "BC"))
                g.setTextMatrix(destino, 2, ast::ObtieneBancoDeCuenta(vbrt::cstr(rs->Fields("Codigo").Value())));
        },
        [&] { g.setTextMatrix(destino, 7, plano(saldo)); },
        [&] { PintarImportes(); },
        [&] { ObtieneTotales(); },
        [&] { g.setCol(0); },
        [&] { g.SetFocus(); },
    });
}

// The key is the bank followed by the cheque. Each row's key is column 2, then column 4 (series),
// then column 5 (number). Callers pass the series and number together as Cheque. The row under the
// cursor is skipped. The first match from row 1 down is returned in Enfila.
bool FrmMvVentasTotales::PagoCpteMPDuplicado(const std::string& /*Tco*/, const std::string& Banco,
                                             const std::string& Cheque, int16_t& Enfila) {
    const std::string clave = vbrt::trim(Banco) + vbrt::trim(Cheque);
    auto& g = MSFlexGrid2;
    for (int32_t i = 1; i < g.Rows(); ++i) {
        const std::string fila =
            vbrt::trim(g.TextMatrix(i, 2)) + vbrt::trim(g.TextMatrix(i, 4)) + vbrt::trim(g.TextMatrix(i, 5));
        if (vbrt::equalsText(fila, clave) && i != g.Row()) {
            Enfila = static_cast<int16_t>(i);
            return true;
        }
    }
    return false;
}

// Cell colours apply to the cell under the cursor, so the cursor visits column 7 of every row from
// 1 and is left on the last row. Callers that need the cursor put it back themselves.
void FrmMvVentasTotales::PintarImportes() {
    auto& g = MSFlexGrid2;
    for (int32_t i = 1; i < g.Rows(); ++i) {
        // An empty amount (the row the editor appends) is no amount: it is
        // painted as one that is not negative instead of failing the check of
        // every other amount.
        const std::string texto = vbrt::trim(g.TextMatrix(i, 7));
        const Currency importe = texto.empty() ? Currency() : vbrt::ccur(texto);
        g.setRow(i);
        g.setCol(7);
        const bool negativo = importe < Currency();
        g.setCellBackColor(negativo ? kRojo : kBlanco);
        g.setCellForeColor(negativo ? kBlanco : kNegro);
    }
}

// Entering a cell rebinds the shared editor to that cell's column.
void FrmMvVentasTotales::MSFlexGrid2_EnterCell() {
    mControlActivo = &txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2.Col());
}

void FrmMvVentasTotales::txtEdit2_LostFocus() {
    txtEdit2.setBackColor(kBlanco);
    txtEdit2.setForeColor(kNegro);
}

// Recomputes the payment boxes from the grid. pagado is the sum of column 7 plus the discount box.
// The surcharge is summed from column 13 cells that start with '@', as validaPago writes them for
// surcharged card plans. The steps capture locals by reference, so they must run before this
// method returns, and they do in cadaPaso.
void FrmMvVentasTotales::ObtieneTotales() {
    auto& g = MSFlexGrid2;
    Currency pagado, creditos, recargo;
    std::vector<std::function<void()>> pasos;
    for (int32_t i = 1; i < g.Rows(); ++i) {
        pasos.push_back([&, i] { pagado += moneda(g.TextMatrix(i, 7)); });
        pasos.push_back([&, i] {
            const std::string obs = g.TextMatrix(i, 13);
            if (!obs.empty() && obs[0] == '@') recargo += moneda(obs.substr(1));
        });
        // An empty amount is no amount: it stays empty rather than showing zero.
        pasos.push_back([&, i] {
            if (!vbrt::trim(g.TextMatrix(i, 7)).empty()) g.setTextMatrix(i, 7, monto(moneda(g.TextMatrix(i, 7))));
        });
    }
    pasos.push_back([&] { pagado += moneda(TxtTot_Descuentos.Text()); });
    pasos.push_back([&] { TxtTot_Cobrado.setText(monto(pagado)); });
    pasos.push_back([&] { TxtTot_Creditos.setText(monto(creditos)); });
    pasos.push_back([&] { TxtImporteRecargo.setText(monto(recargo)); });
    pasos.push_back([&] {
        // The advance is the excess paid over debits plus surcharge, floored at zero. Example:
        // paid 1200, debits 1000, surcharge 50 gives 150.
        Currency anticipo = (pagado + creditos) - (moneda(TxtTot_Debitos.Text()) + recargo);
        if (anticipo < Currency()) anticipo = Currency();
        TxtAnticipo.setText(monto(anticipo));
    });
    // Runs after the boxes are written, so the withholding totals always follow the grid's current
    // rows.
    pasos.push_back([&] { Tot_Retenciones(); });
    cadaPaso(pasos);
}

// Sums column 7 by the payment class in column 15 (filled from MedioDePago when an account is
// chosen): "RI" goes to IVA, "RB" to IB and "RG" to Ganancias. The results replace any values
// validaTotales stored from the perception boxes.
void FrmMvVentasTotales::Tot_Retenciones() {
    auto& g = MSFlexGrid2;
    Currency iva, ib, gan;
    for (int32_t i = 1; i < g.Rows(); ++i) {
        const std::string clase = vbrt::trim(g.TextMatrix(i, 15));
        if (vbrt::equalsText(clase, "RI"))
            iva += moneda(g.TextMatrix(i, 7));
        else if (vbrt::equalsText(clase, "RB"))
            ib += moneda(g.TextMatrix(i, 7));
        else if (vbrt::equalsText(clase, "RG"))
            gan += moneda(g.TextMatrix(i, 7));
    }
    mTotalRetGan = gan;
    mTotalRetIB = ib;
    mTotalRetIVA = iva;
}

void FrmMvVentasTotales::PagoCpteMPVaciaLinea(const vbrt::Variant& Enfila) {
    auto& g = MSFlexGrid2;
    const int32_t fila = vbrt::clng(Enfila);
    // With only the header and one data row, the row is emptied instead of removed, so the grid
    // always keeps a row to edit.
    if (g.Rows() <= 2) {
        for (int32_t c = 0; c < g.Cols(); ++c) g.setTextMatrix(fila, c, "");
    } else {
        g.RemoveItem(fila);
    }
    ObtieneTotales();
}

// True as soon as any row from 1 down has a non-blank account code.
bool FrmMvVentasTotales::CargoMediosDePago() {
    auto& g = MSFlexGrid2;
    for (int32_t i = 1; i < g.Rows(); ++i)
        if (!vbrt::trim(g.TextMatrix(i, 0)).empty()) return true;
    return false;
}
