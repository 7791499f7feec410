// The operator's road through the voucher picker: pending delivery notes
// with their icons, a search by number, a sort by date both ways and a pick;
// purchase orders ticked; pending order notes.
#include <gtest/gtest.h>

#include "lots_fixture.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

using lotstest::Filas;

// The operator types into a search box and presses Enter.
void escribe(FrmConsComprobantes& f, ui::TextBox& caja, const std::string& texto) {
    caja.SetFocus();
    if (&caja == &f.TxtNombre) f.TxtNombre_GotFocus(); else f.TxtNumero_GotFocus();
    caja.setText(texto);
    int enter = 13;
    if (&caja == &f.TxtNombre) f.TxtNombre_KeyPress(enter); else f.TxtNumero_KeyPress(enter);
}

void clicCabecera(FrmConsComprobantes& f, const std::string& titulo) {
    auto& cab = f.ListView1.ColumnHeaders();
    for (int i = 1; i <= cab.Count(); ++i)
        if (cab(i).Text() == titulo) return f.ListView1_ColumnClick(cab(i));
    ADD_FAILURE() << "no column " << titulo;
}

// Row text, number and icon of each row.
Filas vista(FrmConsComprobantes& f, int columnaNumero = 1) {
    Filas r;
    auto& items = f.ListView1.ListItems();
    for (int i = 1; i <= items.Count(); ++i)
        r.push_back({items(i).Text(), items(i).SubItems(columnaNumero), std::to_string(items(i).SmallIcon())});
    return r;
}

TEST(CaminoSelector, PendingNotesSearchSortPickThenOrdersAndOrderNotes) {
    lotstest::Base t(lotstest::comprobantes() +
                     lotstest::venta("RM", "000100000005A", 0, "'DELTA'", "01/03/2026", "40", "ID", "15") +
                     lotstest::linea("V_MV_CPTEINSUMOS", "RM", "000100000005A", 2));
    ClsCmnCptes cptes;

    // Pending delivery notes: the approved one carries its picture, the others
    // the generic one; the finished and the blocked ones are not listed.
    Filas alAbrir, trasBuscar, primerClic, segundoClic;
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmConsComprobantes&>(form);
        alAbrir = vista(f);
        escribe(f, f.TxtNombre, "Buscar por nombre...");
        EXPECT_TRUE(f.TxtNumero.HasFocus());
        escribe(f, f.TxtNumero, "0001");
        EXPECT_TRUE(f.CmdBuscar.HasFocus());
        f.CmdBuscar_Click();
        trasBuscar = vista(f);
        clicCabecera(f, "FECHA");
        primerClic = vista(f);
        clicCabecera(f, "FECHA");
        segundoClic = vista(f);
        f.ListView1.ListItems()(1).setSelected(true);
        f.ListView1_DblClick();
    });
    std::string nro, comp = "0", prov;
    cptes.ConsultaComprobante("RM/PENDIENTES", nro, {}, &comp, &prov);
    EXPECT_EQ(alAbrir, (Filas{{"04/03/2026", "000200000003A", "8"},
                              {"01/03/2026", "000100000005A", "8"},
                              {"05/03/2026", "000100000001A", "3"}}));
    EXPECT_EQ(trasBuscar, (Filas{{"01/03/2026", "000100000005A", "8"}, {"05/03/2026", "000100000001A", "3"}}));
    // The first click sorts descending (the list starts ascending), the second ascending.
    EXPECT_EQ(primerClic, (Filas{{"05/03/2026", "000100000001A", "3"}, {"01/03/2026", "000100000005A", "8"}}));
    EXPECT_EQ(segundoClic, (Filas{{"01/03/2026", "000100000005A", "8"}, {"05/03/2026", "000100000001A", "3"}}));
    EXPECT_EQ(nro, "000100000005A");
    EXPECT_EQ(comp, "");
    EXPECT_EQ(prov, "");

    // Purchase orders: two ticked, the answer joins them.
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmConsComprobantes&>(form);
        EXPECT_EQ(vista(f, 2), (Filas{{"16/03/2026", "000100000502A", "10"},
                                      {"15/03/2026", "000100000501A", "11"},
                                      {"14/03/2026", "000100000500A", "10"}}));
        f.ListView1.ListItems()(1).setChecked(true);
        f.ListView1.ListItems()(2).setChecked(true);
        f.ListView1.ListItems()(2).setSelected(true);
        f.CmdAceptar_Click();
    });
    cptes.ConsultaComprobante("OC", nro, {}, &comp, &prov);
    EXPECT_EQ(nro, "000100000502A,000100000501A");
    EXPECT_EQ(comp, "0");

    // Pending order notes: only the prepared one, with the approved picture.
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmConsComprobantes&>(form);
        EXPECT_EQ(vista(f), (Filas{{"08/03/2026", "000100000010A", "3"}}));
        f.ListView1.ListItems()(1).setSelected(true);
        int enter = 13;
        f.ListView1_KeyDown(enter, 0);
    });
    cptes.ConsultaComprobante("NP/PENDIENTES", nro, {}, &comp, &prov);
    EXPECT_EQ(nro, "000100000010A");
    EXPECT_EQ(comp, "Z1");

    EXPECT_TRUE(t.op.done());
    ASSERT_EQ(t.op.shown.size(), 3u);
    for (const auto& s : t.op.shown) {
        EXPECT_EQ(s.kind, ui::ScriptedAnswerer::Kind::Modal);
        EXPECT_EQ(s.title, "Consulta de Comprobantes");
    }
}

}  // namespace
