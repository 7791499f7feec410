// The voucher picker opened through its launcher: the list per type and
// mode, the column layouts, the icons, acceptance and cancel, sorting and the
// search boxes, driven as the operator would.
#include <gtest/gtest.h>

#include <functional>

#include "lots_fixture.h"
#include "platform/runtime/process.h"
#include "platform/ui/keys.h"
#include "platform/ui/system.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

using lotstest::Filas;

// "antes" and "0" start out unlike anything the picker returns. A field that still holds them was
// never written, and an empty one was cleared.
struct Resultado {
    std::string nro = "antes", comp = "0", prov = "antes";
};

// What the operator sees: each row's text and its five sub-items.
Filas filas(FrmConsComprobantes& f) {
    Filas r;
    auto& items = f.ListView1.ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        std::vector<std::string> fila{items(i).Text()};
        // Sub-items 1 to 5 plus the item text make six cells, one for each of the six headers
        // every layout shows.
        for (int k = 1; k <= 5; ++k) fila.push_back(items(i).SubItems(k));
        r.push_back(fila);
    }
    return r;
}

// The voucher numbers listed, from the column each layout shows them in.
std::vector<std::string> numeros(FrmConsComprobantes& f) {
    std::vector<std::string> r;
    auto& items = f.ListView1.ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        // The voucher number sits in a different column per layout. T3 keeps it in the item text,
        // OC in sub-item 2 after FECHA and PROVEEDOR, and the rest in sub-item 1. The type
        // comparison ignores case.
        if (vbrt::strComp(f.TC, "T3", vbrt::Compare::Text) == 0)
            r.push_back(items(i).Text());
        else if (vbrt::strComp(f.TC, "OC", vbrt::Compare::Text) == 0)
            r.push_back(items(i).SubItems(2));
        else
            r.push_back(items(i).SubItems(1));
    }
    return r;
}

std::vector<std::string> cabeceras(FrmConsComprobantes& f) {
    std::vector<std::string> r;
    for (int i = 1; i <= f.ListView1.ColumnHeaders().Count(); ++i) r.push_back(f.ListView1.ColumnHeaders()(i).Text());
    return r;
}

// Zero stands for a row with no picture.
std::vector<int> iconos(FrmConsComprobantes& f) {
    std::vector<int> r;
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) r.push_back(f.ListView1.ListItems()(i).SmallIcon());
    return r;
}

// Selects the row showing a number.
void selecciona(FrmConsComprobantes& f, const std::string& numero) {
    // Goes through numeros so it finds the row in any layout. ListItems is 1-based, hence i + 1. A
    // missing number fails the test instead of leaving no row selected.
    const auto n = numeros(f);
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == numero) {
            f.ListView1.ListItems()(int(i) + 1).setSelected(true);
            return;
        }
    ADD_FAILURE() << "no row shows " << numero;
}

class Selector : public ::testing::Test {
protected:
    // Any extra statements run after the shared voucher data, so a subclass can add configuration
    // rows.
    explicit Selector(std::string extra = {}) : t(lotstest::comprobantes() + extra) {}

    // Launches the picker; the operator's action runs while it is shown and
    // must close it.
    Resultado lanza(const std::string& tc, std::function<void(FrmConsComprobantes&)> accion,
                    const vbrt::Variant& filtro = {}) {
        // The handler is registered before the launch, because ConsultaComprobante shows the form
        // modally and returns only once the action has closed it. done() confirms that the queued
        // handler was used.
        Resultado r;
        t.op.modal([&](ui::Form& f) { accion(static_cast<FrmConsComprobantes&>(f)); });
        ClsCmnCptes c;
        c.ConsultaComprobante(tc, r.nro, filtro, &r.comp, &r.prov);
        EXPECT_TRUE(t.op.done());
        return r;
    }

    lotstest::Base t;
};

// Each launch cancels, so only the listing is checked. The type is matched without regard to case
// and is stored in f.TC without its mode suffix; "RM/PENDIENTES_COMPRAS" becomes RMC. Filters are
// accepted with or without WHERE, and a filter of blanks behaves like none. FC/ANTICIPOS lists the
// same invoice once per complement.
TEST_F(Selector, EachModeListsItsVouchers) {
    struct Caso {
        const char* tc;
        vbrt::Variant filtro;
        const char* base;
        std::vector<std::string> numeros;
    };
    const Caso casos[] = {
        // Pending delivery notes: neither finished nor blocked.
        {"RM/PENDIENTES", {}, "RM", {"000200000003A", "000100000001A"}},
        {"rm/pendientes", {}, "RM", {"000200000003A", "000100000001A"}},
        // Every delivery note that is not blocked; with a condition the blocked one too.
        {"RM", {}, "RM", {"000200000003A", "000100000002A", "000100000001A"}},
        {"RM", std::string("CUENTA = '000101'"), "RM",
         {"000200000003A", "000100000004A", "000100000002A", "000100000001A"}},
        // Only prepared order notes are pending; unfinished ones otherwise.
        {"NP/PENDIENTES", {}, "NP", {"000100000010A"}},
        {"NP", {}, "NP", {"000100000012A", "000100000011A", "000100000010A"}},
        {"OT/PENDIENTES", std::string("ANULADA = 0"), "OT", {"000100000200A"}},
        {"OT", {}, "OT", {"000100000200A"}},
        {"PR/PENDIENTES", {}, "PR", {"000100000300A"}},
        {"PR/PENDIENTES", std::string("CUENTA = '000101'"), "PR", {"000100000300A"}},
        {"FC/ANTICIPOS", {}, "FC", {"000100000100A", "000100000100A"}},
        {"FP/PENDIENTES", std::string("  "), "FP", {"000100000400A"}},
        {"OC", {}, "OC", {"000100000502A", "000100000501A", "000100000500A"}},
        {"OC", std::string(" WHERE CUENTA = 'P1'"), "OC", {"000100000501A", "000100000500A"}},
        {"RM/PENDIENTES_COMPRAS", std::string("CUENTA = 'P2'"), "RMC", {"000100000700A"}},
        {"RMC", {}, "RMC", {"000100000700A"}},
        {"FCC", {}, "FCC", {"000100000600A"}},
        {"T3", std::string("nada que ver"), "T3", {"7", "8"}},
        {"NCPE", {}, "NCPE", {"000100000050A"}},
        {"NC", {}, "NC", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        std::vector<std::string> vistos;
        std::string base;
        lanza(c.tc, [&](FrmConsComprobantes& f) {
            vistos = numeros(f);
            base = f.TC;
            // Every mode lays out six columns, even NC with no rows.
            EXPECT_EQ(f.ListView1.ColumnHeaders().Count(), 6);
            f.CmdCancelar_Click();
        }, c.filtro);
        EXPECT_EQ(vistos, c.numeros);
        EXPECT_EQ(base, c.base);
    }
    // No launch raised a message box; every entry shown was the picker itself.
    EXPECT_TRUE(std::all_of(t.op.shown.begin(), t.op.shown.end(),
                            [](const auto& s) { return s.kind == ui::ScriptedAnswerer::Kind::Modal; }));
}

// With UsaRemitoContado set, pending delivery notes are read from their own view.
class SelectorContado : public Selector {
protected:
    SelectorContado()
        : Selector("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('UsaRemitoContado', 'si')\n") {}
};

// The view gives no remarks, so Referencia comes out empty; a name filter still applies to it.
// Once EntregaParcialRemito is set, the headers are read instead and the remark returns.
TEST_F(SelectorContado, PendingDeliveryNotesComeFromTheirViewUnlessPartialDeliveries) {
    Filas vistas;
    lanza("RM/PENDIENTES", [&](FrmConsComprobantes& f) {
        vistas = filas(f);
        f.CmdCancelar_Click();
    });
    // Notes with a line still to deliver; the view gives no remarks.
    EXPECT_EQ(vistas, (Filas{{"04/03/2026", "000200000003A", "", "O'HARA 50%", "", "75,5"},
                             {"05/03/2026", "000100000001A", "", "ACME SA", "", "100"}}));
    // With a condition the view is read too.
    lanza("RM/PENDIENTES", [&](FrmConsComprobantes& f) {
        vistas = filas(f);
        f.CmdCancelar_Click();
    }, std::string("Nombre = 'ACME SA'"));
    EXPECT_EQ(vistas, (Filas{{"05/03/2026", "000100000001A", "", "ACME SA", "", "100"}}));
    // Partial deliveries: the headers are read, with their remarks.
    t.db.execute("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('EntregaParcialRemito', 'SI')");
    lanza("RM/PENDIENTES", [&](FrmConsComprobantes& f) {
        vistas = filas(f);
        f.CmdCancelar_Click();
    });
    EXPECT_EQ(vistas.size(), 2u);
    // Cell 4 is sub-item 4, the Referencia column.
    EXPECT_EQ(vistas.at(1).at(4), "obs uno");
}

// Each type has its own headers. An unknown type such as "XX" falls back to the CUENTA layout.
// Amounts are shown with a decimal comma and no trailing zeros ("75,5"). The OC layout joins
// account and name under PROVEEDOR and adds the reception number.
TEST_F(Selector, RowsShowTheLayoutsValues) {
    struct Caso {
        const char* tc;
        vbrt::Variant filtro;
        std::vector<std::string> cabeceras;
        Filas filas;
    };
    const Caso casos[] = {
        {"RM/PENDIENTES", {}, {"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"},
         {{"04/03/2026", "000200000003A", "", "O'HARA 50%", "", "75,5"},
          {"05/03/2026", "000100000001A", "", "ACME SA", "obs uno", "100"}}},
        {"NP/PENDIENTES", {}, {"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"},
         {{"08/03/2026", "000100000010A", "Z1", "ACME SA", "urgente", "300"}}},
        {"OT", {}, {"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"},
         {{"11/03/2026", "000100000200A", "0", "TALLER", "", "80"}}},
        {"fcc", {}, {"FECHA", "COMPROBANTE", "PROVEEDOR", "NOMBRE", "CONCEPTO", "IMPORTE"},
         {{"18/03/2026", "000100000600A", "P1", "PROV UNO", "", "123,45"}}},
        {"PR/PENDIENTES", {}, {"FECHA", "COMPROBANTE", "NOMBRE", "ID", "Referencia", "IMPORTE"},
         {{"12/03/2026", "000100000300A", "ACME SA", "", "presupuesto uno", "60"}}},
        {"T3", {}, {"Nº Int.", "FECHA", "COMPROBANTE", "ID", "FH Envio", "FH Recep"},
         {{"7", "21/03/2026", "000100000001A", "0", "22/03/2026", "23/03/2026"},
          {"8", "21/03/2026", "000100000100A", "0", "22/03/2026", ""}}},
        {"OC", std::string("CUENTA = 'P1'"),
         {"FECHA", "PROVEEDOR", "COMPROBANTE", "IMPORTE", "COMENTARIOS", "Inf. Recepción"},
         {{"15/03/2026", "P1 PROV UNO", "000100000501A", "2000", "", ""},
          {"14/03/2026", "P1 PROV UNO", "000100000500A", "1000", "oc uno", "000100000900R"}}},
        {"NCPE", {}, {"FECHA", "COMPROBANTE", "PROVEEDOR", "NOMBRE", "CONCEPTO", "IMPORTE"},
         {{"20/03/2026", "000100000050A", "P1", "PROVEEDOR UNO SA", "nota de credito", "30"}}},
        {"XX", {}, {"FECHA", "COMPROBANTE", "CUENTA", "NOMBRE", "CONCEPTO", "IMPORTE"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        lanza(c.tc, [&](FrmConsComprobantes& f) {
            EXPECT_EQ(cabeceras(f), c.cabeceras);
            EXPECT_EQ(filas(f), c.filas);
            f.CmdCancelar_Click();
        }, c.filtro);
    }
}

TEST_F(Selector, ColumnWidthsFollowTheLettersCounted) {
    lanza("OC", [&](FrmConsComprobantes& f) {
        // The OC column widths are counted in letters: each width equals TextWidth of that many
        // 'X'. For example, COMPROBANTE is 17 and IMPORTE is 9.
        const int letras[] = {13, 13, 17, 9, 15, 15};
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(f.ListView1.ColumnHeaders()(i).Width(), f.TextWidth(std::string(size_t(letras[i - 1]), 'X')));
        // Purchase orders are ticked with checkboxes, while selection stays on one row.
        EXPECT_TRUE(f.ListView1.Checkboxes());
        EXPECT_FALSE(f.ListView1.MultiSelect());
        f.CmdCancelar_Click();
    });
    EXPECT_EQ(t.op.shown.at(0).title, "Consulta de Comprobantes");
}

// The lookup trims and ignores case (" fc " gives 4). An unknown or empty type falls back to the
// picture tagged "Generico" (8).
TEST_F(Selector, IconsMarkTypeAndState) {
    FrmConsComprobantes& f = FrmConsComprobantesForm();
    EXPECT_EQ(f.ObtieneIndiceImagen(" fc "), 4);
    EXPECT_EQ(f.ObtieneIndiceImagen("ocg"), 11);
    EXPECT_EQ(f.ObtieneIndiceImagen("ZZ"), 8);
    EXPECT_EQ(f.ObtieneIndiceImagen(""), 8);
    // Without a "Generico" picture the lookup gives none and does not loop.
    f.ImageList1.ListImages()(8).setTag("Otro");
    EXPECT_EQ(f.ObtieneIndiceImagen("ZZ"), 0);
    // Releasing the form makes the next launch build a fresh one with its picture tags intact.
    LiberaFrmConsComprobantes();

    struct Caso {
        const char* tc;
        vbrt::Variant filtro;
        std::vector<int> iconos;
    };
    // Per-row pictures: state comes before type. An approved note shows 8 and an annulled one 2,
    // whatever its type. T3 rows carry no picture.
    const Caso casos[] = {
        // Approved, then a type without a picture of its own.
        {"RM/PENDIENTES", {}, {8, 3}},
        // The annulled delivery note wins over its type.
        {"RM", std::string("ANULADA = 1"), {2}},
        {"NP/PENDIENTES", {}, {3}},
        {"OC", {}, {10, 11, 10}},
        {"T3", {}, {0, 0}},
        {"FCC", {}, {8}},
        {"FC", {}, {4, 4}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        lanza(c.tc, [&](FrmConsComprobantes& f) {
            EXPECT_EQ(iconos(f), c.iconos);
            f.CmdCancelar_Click();
        }, c.filtro);
    }
}

// What comes back depends on the layout. NP hands back its ID column as the complement, OT, PR, T3
// and OC hand back "0", and RM hands back none. FCC and NCPE fill the supplier. With nothing
// listed, accepting clears all three.
TEST_F(Selector, AcceptanceHandsBackPerType) {
    struct Caso {
        const char* tc;
        const char* fila;
        Resultado esperado;
    };
    const Caso casos[] = {
        {"RM/PENDIENTES", "000100000001A", {"000100000001A", "", ""}},
        {"NP/PENDIENTES", "000100000010A", {"000100000010A", "Z1", ""}},
        {"OT", "000100000200A", {"000100000200A", "0", ""}},
        {"FCC", "000100000600A", {"000100000600A", "", "P1"}},
        {"NCPE", "000100000050A", {"000100000050A", "", "P1"}},
        {"PR/PENDIENTES", "000100000300A", {"000100000300A", "0", ""}},
        {"T3", "8", {"8", "0", ""}},
        {"OC", "000100000501A", {"000100000501A", "0", ""}},
        {"NC", nullptr, {"", "", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        const Resultado r = lanza(c.tc, [&](FrmConsComprobantes& f) {
            if (c.fila) selecciona(f, c.fila);
            f.CmdAceptar_Click();
        });
        EXPECT_EQ(r.nro, c.esperado.nro);
        EXPECT_EQ(r.comp, c.esperado.comp);
        EXPECT_EQ(r.prov, c.esperado.prov);
    }
}

// The two FC/ANTICIPOS rows share a number, so only the complement ("1" for the second row) tells
// them apart.
TEST_F(Selector, TheComplementOfTheRowPicked) {
    const Resultado r = lanza("FC/ANTICIPOS", [&](FrmConsComprobantes& f) {
        f.ListView1.ListItems()(2).setSelected(true);
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(r.nro, "000100000100A");
    EXPECT_EQ(r.comp, "1");
}

// Accept, double-click and Enter on the list are checked to hand back the same number and
// complement.
TEST_F(Selector, EnterDoubleClickAndAcceptGiveTheSame) {
    const std::vector<std::function<void(FrmConsComprobantes&)>> maneras = {
        [](FrmConsComprobantes& f) { f.CmdAceptar_Click(); },
        [](FrmConsComprobantes& f) { f.ListView1_DblClick(); },
        [](FrmConsComprobantes& f) {
            int k = ui::vk::Return;
            f.ListView1_KeyDown(k, 0);
        },
    };
    for (const auto& manera : maneras) {
        const Resultado r = lanza("RM/PENDIENTES", [&](FrmConsComprobantes& f) {
            selecciona(f, "000200000003A");
            manera(f);
        });
        EXPECT_EQ(r.nro, "000200000003A");
        EXPECT_EQ(r.comp, "");
    }
    // Other keys do nothing: the operator still has to close the picker.
    lanza("RM/PENDIENTES", [&](FrmConsComprobantes& f) {
        selecciona(f, "000200000003A");
        int k = ui::vk::Tab;
        f.ListView1_KeyDown(k, 0);
        EXPECT_TRUE(f.Visible());
        f.CmdCancelar_Click();
    });
}

// Cancel, the close box, and accept with no row selected are each checked to hand back three empty
// strings, overwriting the "antes" and "0" start values.
TEST_F(Selector, CancelAndCloseLeaveAllThreeEmpty) {
    const std::vector<std::function<void(FrmConsComprobantes&)>> maneras = {
        [](FrmConsComprobantes& f) {
            selecciona(f, "000100000001A");
            f.CmdCancelar_Click();
        },
        [](FrmConsComprobantes& f) {
            selecciona(f, "000100000001A");
            ui::Unload(f);  // the window's close box
        },
        [](FrmConsComprobantes& f) { f.CmdAceptar_Click(); },  // nothing selected
    };
    for (const auto& manera : maneras) {
        const Resultado r = lanza("RM/PENDIENTES", manera);
        EXPECT_EQ(r.nro, "");
        EXPECT_EQ(r.comp, "");
        EXPECT_EQ(r.prov, "");
    }
}

// Ticked orders are joined with commas in the list's current order, not the order they were
// ticked. A selected row is still needed: ticks without one give nothing. With no ticks, the
// selected row alone is handed back.
TEST_F(Selector, TickedPurchaseOrdersJoinInListOrder) {
    auto tilda = [](FrmConsComprobantes& f, std::initializer_list<int> filas) {
        for (int i : filas) f.ListView1.ListItems()(i).setChecked(true);
    };
    Resultado r = lanza("OC", [&](FrmConsComprobantes& f) {
        tilda(f, {1, 3});
        f.ListView1.ListItems()(2).setSelected(true);
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(r.nro, "000100000502A,000100000500A");
    EXPECT_EQ(r.comp, "0");
    // After a sort the list order is the sorted one.
    r = lanza("OC", [&](FrmConsComprobantes& f) {
        tilda(f, {1, 3});
        f.ListView1.ListItems()(2).setSelected(true);
        // Column 3 is COMPROBANTE in the OC layout. The first click sorts it descending and the
        // second ascending, which reverses the ticked pair.
        f.ListView1_ColumnClick(f.ListView1.ColumnHeaders()(3));  // descending
        f.ListView1_ColumnClick(f.ListView1.ColumnHeaders()(3));  // ascending
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(r.nro, "000100000500A,000100000502A");
    // Ticks without a selected row: nothing; no tick: the selected row.
    r = lanza("OC", [&](FrmConsComprobantes& f) {
        tilda(f, {1});
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(r.nro, "");
    r = lanza("OC", [&](FrmConsComprobantes& f) {
        f.ListView1.ListItems()(3).setSelected(true);
        f.CmdAceptar_Click();
    });
    EXPECT_EQ(r.nro, "000100000500A");
}

// A second click on the same header reverses the rows. SortKey is the zero-based column index, so
// header 6 gives 5. Moving to another header also flips the order from what it was.
TEST_F(Selector, HeaderClicksSortByTheColumnsTextFlippingEachTime) {
    lanza("RM", [&](FrmConsComprobantes& f) {
        auto fechas = [&] {
            std::vector<std::string> r;
            for (const auto& fila : filas(f)) r.push_back(fila[0]);
            return r;
        };
        f.ListView1_ColumnClick(f.ListView1.ColumnHeaders()(1));
        const auto primera = fechas();
        f.ListView1_ColumnClick(f.ListView1.ColumnHeaders()(1));
        const auto segunda = fechas();
        EXPECT_EQ(segunda, (std::vector<std::string>(primera.rbegin(), primera.rend())));
        EXPECT_EQ(f.ListView1.SortKey(), 0);
        const int orden = f.ListView1.SortOrder();
        f.ListView1_ColumnClick(f.ListView1.ColumnHeaders()(6));
        EXPECT_EQ(f.ListView1.SortKey(), 5);
        EXPECT_NE(f.ListView1.SortOrder(), orden);
        // Amounts compare as the texts shown.
        std::vector<std::string> importes;
        for (const auto& fila : filas(f)) importes.push_back(fila[5]);
        auto ordenados = importes;
        std::sort(ordenados.begin(), ordenados.end());
        // Plain text order of the shown amounts, reversed when the list is descending.
        if (f.ListView1.SortOrder() == ui::lvwDescending) std::reverse(ordenados.begin(), ordenados.end());
        EXPECT_EQ(importes, ordenados);
        f.CmdCancelar_Click();
    });
}

// The boxes start with their prompt texts. A name holding a quote and '%' matches literally, and a
// number search overrides the name. "%" matches no number, so it is not a wildcard. Searching
// keeps the pending mode: the finished note never comes back and TC stays RM.
TEST_F(Selector, SearchKeepsThePendingModeAndTakesTypedTextLiterally) {
    lanza("RM/PENDIENTES", [&](FrmConsComprobantes& f) {
        EXPECT_EQ(f.TxtNombre.Text(), "Buscar por nombre...");
        EXPECT_EQ(f.TxtNumero.Text(), "Buscar por Numero...");
        f.TxtNombre.setText("o'hara 50%");
        f.CmdBuscar_Click();
        EXPECT_EQ(numeros(f), (std::vector<std::string>{"000200000003A"}));
        // The number wins over the name; the finished note stays out.
        f.TxtNumero.setText("0001");
        f.CmdBuscar_Click();
        EXPECT_EQ(numeros(f), (std::vector<std::string>{"000100000001A"}));
        f.TxtNumero.setText("%");
        f.CmdBuscar_Click();
        EXPECT_TRUE(numeros(f).empty());
        EXPECT_EQ(f.TC, "RM");
        EXPECT_TRUE(f.CmdBuscar.Enabled());
        f.CmdCancelar_Click();
    });
    EXPECT_TRUE(std::none_of(t.op.shown.begin(), t.op.shown.end(),
                             [](const auto& s) { return s.kind == ui::ScriptedAnswerer::Kind::Message; }));
}

// Focus on the name box sets the selection shown, and Enter leaves KeyAscii at 13. It moves focus
// from the name box to the number box, then to the search button. Label edits are refused both
// before and after editing.
TEST_F(Selector, SearchBoxesSelectOnFocusAndEnterMovesOn) {
    lanza("RM", [&](FrmConsComprobantes& f) {
        f.TxtNombre.setText("  acme  ");
        f.TxtNombre.SetFocus();
        f.TxtNombre_GotFocus();
        EXPECT_EQ(f.TxtNombre.SelStart(), 0);
        EXPECT_EQ(f.TxtNombre.SelLength(), 4);
        int k = 13;
        f.TxtNombre_KeyPress(k);
        EXPECT_EQ(k, 13);
        EXPECT_TRUE(f.TxtNumero.HasFocus());
        f.TxtNumero_KeyPress(k);
        EXPECT_TRUE(f.CmdBuscar.HasFocus());
        bool cancel = false;
        f.ListView1_BeforeLabelEdit(cancel);
        EXPECT_TRUE(cancel);
        cancel = false;
        std::string texto = "nuevo";
        f.ListView1_AfterLabelEdit(cancel, texto);
        EXPECT_TRUE(cancel);
        f.CmdCancelar_Click();
    });
}

TEST_F(Selector, ClosingTheFormWhileTheListFillsEndsTheRun) {
    // Puts the default DoEvents hook back when the test leaves, even if an expectation inside
    // fails.
    struct Restaura {
        ~Restaura() { ui::installDoEventsHook(); }
    } restaura;
    FrmConsComprobantes* abierto = nullptr;
    int filasAlCerrar = 0;
    const Resultado r = lanza("RM", [&](FrmConsComprobantes& f) {
        abierto = &f;
        // The operator closes the window while a search fills the list.
        vbrt::setDoEventsHook([&] {
            // The hook runs while the search fills the list, and it unloads the form as soon as
            // the first row exists.
            if (abierto->Loaded() && abierto->ListView1.ListItems().Count() >= 1) {
                filasAlCerrar = abierto->ListView1.ListItems().Count();
                ui::Unload(*abierto);
            }
        });
        f.TxtNumero.setText("000");
        f.CmdBuscar_Click();
        // Swaps out the unloading hook before checking, so later DoEvents calls do not touch the
        // closed form.
        vbrt::setDoEventsHook([] { ui::doEvents(); });
        EXPECT_FALSE(f.Loaded());
    });
    // The fill stopped after one row, and the closed form handed back no number.
    EXPECT_EQ(filasAlCerrar, 1);
    EXPECT_EQ(r.nro, "");
}

// An unknown column in the filter makes the statement fail. The list stays empty while its six
// headers and the search button remain.
TEST_F(Selector, ARefusedStatementIsReportedAndTheListStaysEmpty) {
    t.op.answer(ui::vbIgnore);  // the refusal's report: go on with the list closed
    t.op.answer(ui::vbAbort);   // the run's report on the closed list: end the run
    lanza("RM", [&](FrmConsComprobantes& f) {
        EXPECT_TRUE(numeros(f).empty());
        EXPECT_EQ(f.ListView1.ColumnHeaders().Count(), 6);
        EXPECT_TRUE(f.CmdBuscar.Enabled());
        f.CmdCancelar_Click();
    }, std::string("NO_EXISTE = 1"));
    ASSERT_EQ(t.op.shown.size(), 3u);
    // The first report names the unknown column, and the second is the run's generic error report.
    EXPECT_NE(t.op.shown[0].prompt.find("NO_EXISTE"), std::string::npos);
    EXPECT_NE(t.op.shown[1].prompt.find("Ha ocurrido el Siguiente Error"), std::string::npos);
}

}  // namespace
