// frmReparto: the two voucher lists and what the form does with them - one
// row per voucher (CargarList1), sorting by a clicked column, the detail
// viewer on a double-click, the totals on the operator's tick or a change of
// tab, and the select-all menu of the sellers list.
//
// A row: empty text with the tick; sub-items 1 TC, 2 IdComprobante (point of
// sale 4, number 8, letter 1), 3 Fecha, 4 Cuenta, 5 Nombre, 6 "0" (hidden
// "Cantidad"), 7 Domicilio, 8 Localidad, 9 IdPalm (zone), 10 IdVendedor,
// 11 FechaEstInicio (the promised date, headed "Fecha Entrega"),
// 12 IdDeposito, 13 Unegocio_Destino, 14 Importe (a credit note's negative).
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/ado_constants.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "runform/reports/reportes_comun.h"
#include "startup/ModGlobal.h"
#include "viewers/FrmConsCpteVtasDetalle.h"

namespace {

std::string campo(const ado::RecordsetPtr& rs, const char* nombre) {
    return vbrt::cstr(Zentrax2::gUtil().ValorCampo(rs->Fields(nombre).Value()));
}

// A voucher's amount as the lists show it: a credit note's with its minus
// sign, as the load guide prints it.
std::string importeConSigno(const std::string& tc, const std::string& importe) {
    if (!reportesreparto::comun::Negativo(tc) || Zentrax2::gUtil().TextoAMoneda(importe) <= vbrt::Currency())
        return importe;
    return "-" + vbrt::trim(importe);
}

}  // namespace

void frmReparto::CargarList1(const ado::RecordsetPtr& Rs, bool Marcar) {
    ui::ListView& lv = SSTab1.Tab() == 0 ? ListView1 : ListView2;
    // Each step on its own: a field missing from the recordset leaves its cell empty.
    const char* campos[] = {"TC",       "IdComprobante", "Fecha",          "Cuenta",     "Nombre",
                            nullptr,    "Domicilio",     "Localidad",      "IdPalm",     "IdVendedor",
                            "FechaEstInicio", "IdDeposito", "Unegocio_Destino", "Importe"};
    mItem = nullptr;
    vbrt::runSteps({[&] { mItem = &lv.ListItems().Add(); }, [&] { mItem->setChecked(Marcar); }},
                   vbrt::ignoreAll());
    if (!mItem) return;
    for (int k = 1; k <= 14; ++k) {
        vbrt::runSteps({[&] {
                           std::string v = campos[k - 1] ? campo(Rs, campos[k - 1]) : "0";
                           if (k == 14) v = importeConSigno(mItem->SubItems(1), v);
                           mItem->setSubItems(k, v);
                       }},
                       vbrt::ignoreAll());
    }
}

void frmReparto::CargarList2(const ado::RecordsetPtr& Rs) {
    auto& util = Zentrax2::gUtil();
    std::string clave;
    ui::ListItem* item = nullptr;
    // A recordset without "ID", or a row whose ID is empty, gives a row without
    // a key: "A" alone would be taken by the first such row and refuse the next.
    vbrt::runSteps({[&] {
                        const std::string id = campo(Rs, "ID");
                        if (!id.empty()) clave = "A" + id;
                    },
                    [&] { item = &ListView2.ListItems().Add(-1, clave); }},
                   vbrt::ignoreAll());
    if (!item) return;
    vbrt::runSteps(
        {
            [&] { item->setText(campo(Rs, "TC")); },
            [&] { item->setSubItems(1, campo(Rs, "IdComprobante")); },
            [&] { item->setSubItems(2, campo(Rs, "Fecha")); },
            [&] { item->setSubItems(3, campo(Rs, "Cuenta")); },
            [&] { item->setSubItems(4, campo(Rs, "Nombre")); },
            [&] {
                item->setSubItems(5, util.RellenaIzquierda(
                                         ModGlobal::FmtMoneda(importeConSigno(campo(Rs, "TC"), campo(Rs, "Importe")), -1),
                                         12));
            },
            [&] {
                item->setSubItems(6, util.RellenaIzquierda(
                                         std::to_string(TotalBultos(campo(Rs, "TC"), campo(Rs, "IdComprobante"))), 12));
            },
            [&] { item->setSubItems(7, campo(Rs, "Domicilio")); },
            [&] { item->setSubItems(8, campo(Rs, "Localidad")); },
            [&] { item->setSubItems(9, campo(Rs, "IdVendedor")); },
            [&] { item->setSubItems(10, campo(Rs, "FechaEstInicio")); },
            [&] { item->setSubItems(11, campo(Rs, "Deposito")); },
            [&] { item->setSubItems(12, campo(Rs, "Unegocio_Destino")); },
        },
        vbrt::ignoreAll());
}

void frmReparto::ListView_ColumnClick(ui::ListView& lv, ui::ColumnHeader& ColumnHeader) {
    // Each list flips its own order on every click; dates and amounts sort as texts.
    vbrt::runSteps(
        {
            [&] { lv.setSortKey(ColumnHeader.Index() - 1); },
            [&] { lv.setSortOrder(lv.SortOrder() == ui::lvwAscending ? ui::lvwDescending : ui::lvwAscending); },
            [&] { lv.setSorted(true); },
        },
        vbrt::ignoreAll());
}

void frmReparto::VerComprobanteSeleccionado() {
    ui::ListItem* fila = ListView1.SelectedItem();
    if (!fila) return;  // an empty list has nothing to open
    const std::string tc = vbrt::trim(fila->SubItems(1));
    const std::string id = vbrt::trim(fila->SubItems(2));
    const std::string sucursal = vbrt::left(id, 4);
    const std::string numero = vbrt::midClamped(id, 5, 8);
    const std::string letra = vbrt::right(id, 1);
    auto& visor = FrmConsCpteVtasDetalleForm();
    ui::Load(visor);
    const bool esCompra = Zentrax2::gUtil().EstaEnLista(tc, {"FCC", "FPC", "NCC", "NDC", "OC", "RMC"});
    visor.Mostrar(tc, sucursal, numero, letra, !esCompra);
    visor.Show(ui::vbModeless);
}

void frmReparto::ListView1_ItemCheck(ui::ListItem&) {
    if (ListView1.ListItems().Count() > 0) ObtenerSeleccionados(ListView1);
}

void frmReparto::SSTab1_Click(int) {
    switch (SSTab1.Tab()) {
    case 2: CmdCargarCptes.setEnabled(false); break;
    case 0:
        ObtenerTodos(ListView1);
        ObtenerSeleccionados(ListView1);
        break;
    case 1:
        ObtenerTodos(ListView2);
        ObtenerSeleccionados(ListView2);
        break;
    default: CmdCargarCptes.setEnabled(true); break;
    }
}

void frmReparto::lstVendedores_KeyPress(int& KeyAscii) {
    // Enter goes on to the load button, when it can take the focus.
    if (KeyAscii == 13 && CmdCargarCptes.effectivelyEnabled()) {
        vbrt::runSteps({[this] { CmdCargarCptes.SetFocus(); }}, vbrt::ignoreAll());
    }
}

void frmReparto::lstVendedores_MouseDown(int Button, int, int, int) {
    if (Button == ui::RightButton) PopupMenu(men);
}

void frmReparto::SelectALL_Click() {
    if (lstVendedores.ListCount() == 0) return;
    ModGlobal::SeleccionaItemLista(lstVendedores, true, -1);
    lstVendedores.setListIndex(0);
}

void frmReparto::UnSelectAll_Click() {
    if (lstVendedores.ListCount() == 0) return;
    ModGlobal::SeleccionaItemLista(lstVendedores, false, -1);
    lstVendedores.setListIndex(0);
}
