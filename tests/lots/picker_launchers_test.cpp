// The launchers of the lot pickers, members of ClsCmnCptes: typing incoming
// serials and lots, picking from stock shown or accepted at once, what the
// caller's article grid already takes, and the position launcher.
#include <gtest/gtest.h>

#include "pickers_fixture.h"
#include "platform/ui/keys.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

using lotstest::Filas;
using pickerstest::filas;
// The two-byte marker that follows each lot code in the lot lists the launchers read and return.
const std::string Y = "\xC3\xBF";

// True when no modal form was shown; plain messages are allowed.
bool sinDialogo(const ui::ScriptedAnswerer& op) {
    for (const auto& s : op.shown)
        if (s.kind == ui::ScriptedAnswerer::Kind::Modal) return false;
    return true;
}

// A caller's article grid: code in column 0, lots in 21, quantities in 22.
struct GrillaArticulos {
    ui::MSFlexGrid g;
    // Row i+1 holds line i, with its article code in column 0, its lot list in 21 and its quantity
    // list in 22.
    explicit GrillaArticulos(const std::vector<std::vector<std::string>>& lineas) {
        g.setCols(23);
        g.setRows(int(lineas.size()) + 1);
        for (size_t i = 0; i < lineas.size(); ++i) {
            g.setTextMatrix(int(i) + 1, 0, lineas[i][0]);
            g.setTextMatrix(int(i) + 1, 21, lineas[i][1]);
            g.setTextMatrix(int(i) + 1, 22, lineas[i][2]);
        }
    }
};

TEST(LanzadoresLotes, EntryModeTypedSerials) {
    pickerstest::Base t;
    ClsCmnCptes cptes;
    std::string series = "x", lotes = "y";
    // With quantity 0, no dialog shows and both outputs are cleared, even though they held "x" and
    // "y".
    cptes.PideSerieLote("A100", 0, "", "", series, lotes, true);
    EXPECT_EQ(series, "");
    EXPECT_EQ(lotes, "");
    EXPECT_TRUE(t.op.shown.empty());

    std::string etiqueta, titulo;
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmCargaLotesySeries&>(form);
        etiqueta = f.lblArticulo.Caption();
        titulo = f.Caption();
        // The serial passed in as "|S1|" preloads row 1, and row 2 is left for typing.
        EXPECT_EQ(filas(f.MSFlexGrid1, 1, 1), (Filas{{"S1"}, {""}}));
        f.MSFlexGrid1.setRow(2);
        f.MSFlexGrid1.setCol(1);
        pickerstest::teclea(f, "S2");
        // 13 is the Return key code.
        pickerstest::tecla(f, 13);
        int f2 = ui::vk::F2;
        // F2 closes the form keeping the typed serials, as the "|S1|S2|" result shows.
        f.Form_KeyDown(f2, 0);
    });
    cptes.PideSerieLote("A100", 2, "|S1|", "", series, lotes, true);
    EXPECT_EQ(etiqueta, "A100");
    // No depot was passed, so the title shows an empty depot.
    EXPECT_EQ(titulo, "Números de Serie (Deposito: )");
    EXPECT_EQ(series, "|S1|S2|");
    EXPECT_EQ(lotes, "");

    // Cancel hands back empty texts.
    t.op.modal([](ui::Form& form) { static_cast<FrmCargaLotesySeries&>(form).CmdCancelar_Click(); });
    cptes.PideSerieLote("A100", 2, "|S1|", "", series, lotes, false, true);
    EXPECT_EQ(series, "");
    EXPECT_EQ(lotes, "");
}

TEST(LanzadoresLotes, PickWithoutShowing) {
    pickerstest::Base t;
    ClsCmnCptes cptes;
    // Nothing requested: the results stay, the depot is still filled in.
    double cantidad = 0;
    std::string deposito, pares = "p", cants = "c";
    // Quantity 0 leaves both lists as they were but still fills in the default depot.
    cptes.PideSerieLote_Salidas(nullptr, "A100", "Tornillo", cantidad, "", "", pares, cants, true, false, false,
                                &deposito, false);
    EXPECT_EQ(deposito, "   1");
    EXPECT_EQ(pares, "p");
    EXPECT_EQ(cants, "c");

    // Enough stock: the proposal, no dialog.
    cantidad = 6;
    cptes.PideSerieLote_Salidas(nullptr, "A100", "Tornillo", cantidad, "", "", pares, cants, true, false, false,
                                &deposito, false);
    EXPECT_TRUE(t.op.shown.empty());
    // L1 holds 5 and L2 holds 3, so 6 takes 5 from L1 and 1 from L2. The blank row gets 0.
    EXPECT_EQ(pares, "|L1" + Y + "|L2" + Y + "|" + Y + "|");
    EXPECT_EQ(cants, "|5|1|0|");
    EXPECT_EQ(cantidad, 6);

    // With what the caller's grid takes deducted.
    GrillaArticulos grilla({{"A100", "|L1" + Y + "|", "|2|"}, {"B200", "|L2" + Y + "|", "|3|"}});
    // The grid's A100 line already takes 2 of L1, which leaves 3 there. Then 6 takes 3 from L1 and
    // 3 from L2. The B200 line is another article and is not counted.
    cptes.PideSerieLote_Salidas(&grilla.g, "A100", "Tornillo", cantidad, "", "", pares, cants, true, false, false,
                                &deposito, false);
    EXPECT_EQ(cants, "|3|3|0|");

    // Too little stock: the message, and the earlier choice comes back.
    cantidad = 10;
    // 10 exceeds the 8 in stock, so only the message shows, and the lists passed in come back as
    // the result.
    t.op.answer(ui::vbOK);
    cptes.PideSerieLote_Salidas(nullptr, "A100", "Tornillo", cantidad, "|L1" + Y + "|", "|4|", pares, cants, true,
                                false, false, &deposito, false);
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_EQ(t.op.shown[0].prompt, "El Stock es Menor a la cantidad solicitada ");
    EXPECT_TRUE(sinDialogo(t.op));
    EXPECT_EQ(pares, "|L1" + Y + "|");
    EXPECT_EQ(cants, "|4|");
    EXPECT_EQ(cantidad, 10);
}

TEST(LanzadoresLotes, PickShownWithHeading) {
    pickerstest::Base t;
    ClsCmnCptes cptes;
    std::string etiqueta;
    Filas grilla;
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmCargaLotesySeries&>(form);
        etiqueta = f.lblArticulo.Caption();
        grilla = filas(f.MSFlexGrid1, 0, 3);
        f.CmdAceptar_Click();
    });
    double cantidad = 2;
    std::string deposito = "1", pares, cants;
    cptes.PideSerieLote_Salidas(nullptr, "A100", "Tornillo", cantidad, "", "", pares, cants, true, false, false,
                                &deposito);
    EXPECT_EQ(etiqueta, "A100 - Tornillo");
    // These are columns 0 to 3 of each data row: lot, serial, stock and proposal.
    EXPECT_EQ(grilla, (Filas{{"L1", "", "5", "2"}, {"L2", "", "3", "0"}, {"", "", "", "0"}}));
    EXPECT_EQ(cants, "|2|0|0|");
    EXPECT_EQ(deposito, "1");
}

TEST(LanzadoresLotes, WhatTheGridTakes) {
    pickerstest::Base t;
    ClsCmnCptes cptes;
    GrillaArticulos grilla({{"A100", "|L1" + Y + "|", "|2|"},
                            {"B200", "|L9" + Y + "|", "|9|"},
                            {"a100", "|L2" + Y + "|", "|3|"},
                            {"A100", "", "|4|"},
                            {" A100", "|L3" + Y + "|", "|5|"}});
    std::string lotes, cants;
    // The match ignores case, so a100 counts, but not leading spaces, so " A100" is skipped. A
    // line without a lot adds its quantity, so the quantity list can run longer than the lot list.
    cptes.CuentaLotesEnGrilla(&grilla.g, "A100", lotes, cants);
    EXPECT_EQ(lotes, "|L1" + Y + "|L2" + Y + "|");
    EXPECT_EQ(cants, "|2|3|4|");
}

TEST(LanzadoresLotes, PositionLauncher) {
    pickerstest::Base t;
    ClsCmnCptes cptes;
    std::string pos = "x", lot = "y";
    // Zero and negative quantities return empty lists without showing the form.
    for (double cantidad : {0.0, -3.0}) {
        cptes.PidePosicionLote("P300", "UN", cantidad, "1", "", "", pos, lot, true, true);
        EXPECT_EQ(pos, "");
        EXPECT_EQ(lot, "");
    }
    EXPECT_TRUE(t.op.shown.empty());

    // Position mode: no lot list comes back.
    t.op.modal([](ui::Form& form) { static_cast<FrmLoteyPosicion&>(form).CmdAceptar_Click(); });
    // In position mode, 5 is split as A*4 and B*1.
    cptes.PidePosicionLote("P300", "UN", 5, "1", "", "", pos, lot);
    EXPECT_EQ(pos, "|A*4|B*1|");
    EXPECT_EQ(lot, "");

    // Cancel after an earlier choice: empty texts, not the earlier lists.
    std::string etiqueta;
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmLoteyPosicion&>(form);
        etiqueta = f.lblArticulo.Caption();
        // The earlier choice "|A*2|" preloads 2 into row 1's quantity.
        EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 4), "2");
        f.CmdCancelar_Click();
    });
    cptes.PidePosicionLote("P300", "UN", 2, "1", "|A*2|", "|L1|", pos, lot, true, true);
    EXPECT_EQ(etiqueta, "P300");
    EXPECT_EQ(pos, "");
    EXPECT_EQ(lot, "");
}

}  // namespace
