// The operator's road through the lot pickers: a voucher line picks its lots
// from stock, raises one above the request and takes the total, reopens the
// line with that choice, is run without the window on a request the stock
// cannot cover, then spreads a line over the warehouse positions.
#include <gtest/gtest.h>

#include "pickers_fixture.h"
#include "platform/ui/keys.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

using lotstest::Filas;
using pickerstest::filas;
using pickerstest::tecla;
using pickerstest::teclea;
const std::string Y = "\xC3\xBF";

TEST(CaminoLotes, PickRaiseReopenUnshownThenPositions) {
    pickerstest::Base t;
    ClsCmnCptes cptes;
    std::string deposito;
    std::string pares, cants;
    double cantidad = 6;

    // The line asks for 6: L1 5 and L2 1 are proposed; the operator raises L2 to 4.
    Filas propuesta;
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmCargaLotesySeries&>(form);
        propuesta = filas(f.MSFlexGrid1, 0, 3);
        f.MSFlexGrid1.SetFocus();
        f.MSFlexGrid1.setRow(2);
        f.MSFlexGrid1.setCol(3);
        teclea(f, "3");
        tecla(f, ui::vk::Return);  // stock 3: refused? no, 3 is within it
        f.MSFlexGrid1.setRow(2);
        teclea(f, "4");
        tecla(f, ui::vk::Return);  // above the stock of L2
        tecla(f, ui::vk::Escape);
        // The row without lot takes the extra unit instead.
        f.MSFlexGrid1.setRow(3);
        teclea(f, "1");
        tecla(f, ui::vk::Return);
        int f2 = ui::vk::F2;
        f.Form_KeyDown(f2, 0);
    }).answer(ui::vbOK).answer(ui::vbYes);
    cptes.PideSerieLote_Salidas(nullptr, "A100", "Tornillo", cantidad, "", "", pares, cants, true, false, false,
                                &deposito);
    EXPECT_EQ(propuesta, (Filas{{"L1", "", "5", "5"}, {"L2", "", "3", "1"}, {"", "", "", "0"}}));
    ASSERT_EQ(t.op.shown.size(), 3u);
    EXPECT_EQ(t.op.shown[1].prompt, "La Cantidad supera a la cantidad disponible en Stock");
    EXPECT_TRUE(t.op.shown[2].prompt.starts_with("La suma de las cantidades Informadas, supera a la solicitada"));
    EXPECT_EQ(deposito, "   1");
    EXPECT_EQ(cantidad, 9);
    EXPECT_EQ(pares, "|L1" + Y + "|L2" + Y + "|" + Y + "|");
    EXPECT_EQ(cants, "|5|3|1|");

    // The caller keeps the lists in its article grid and reopens the line.
    ui::MSFlexGrid grilla;
    grilla.setCols(23);
    grilla.setRows(2);
    grilla.setTextMatrix(1, 0, "A100");
    grilla.setTextMatrix(1, 21, pares);
    grilla.setTextMatrix(1, 22, cants);
    Filas reabierta;
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmCargaLotesySeries&>(form);
        reabierta = filas(f.MSFlexGrid1, 0, 3);
        f.CmdAceptar_Click();
    });
    cptes.PideSerieLote_Salidas(&grilla, "A100", "Tornillo", cantidad, pares, cants, pares, cants, true, false,
                                false, &deposito);
    EXPECT_EQ(reabierta, (Filas{{"L1", "", "0", "5"}, {"L2", "", "0", "3"}, {"", "", "-1", "1"}}));
    EXPECT_EQ(cants, "|5|3|1|");

    // Run without the window on a request of 10: the stock does not cover it.
    double diez = 10;
    t.op.answer(ui::vbOK);
    std::string p2, c2;
    cptes.PideSerieLote_Salidas(nullptr, "A100", "Tornillo", diez, "", "", p2, c2, true, false, false, &deposito,
                                false);
    EXPECT_EQ(t.op.shown.back().prompt, "El Stock es Menor a la cantidad solicitada ");
    EXPECT_EQ(p2, "");

    // The lot and position picker: 10 spread as A 4, B 3, C 3; the operator
    // blanks the rows, asks for the proposal again and accepts.
    Filas posiciones;
    t.op.modal([&](ui::Form& form) {
        auto& f = static_cast<FrmLoteyPosicion&>(form);
        f.MSFlexGrid1.setRow(1);
        f.MSFlexGrid1.setCol(4);
        f.Toolbar1_ButtonClick(f.Toolbar1.Buttons()(2));
        f.Toolbar1_ButtonClick(f.Toolbar1.Buttons()(3));
        posiciones = filas(f.MSFlexGrid1, 0, 4);
        f.CmdAceptar_Click();
    });
    std::string pos, lot;
    cptes.PidePosicionLote("P300", "UN", 10, "1", "", "", pos, lot, true, true);
    EXPECT_EQ(posiciones, (Filas{{"A", "L1", "UN", "4", "4"},
                                 {"B", "L1", "UN", "3", "3"},
                                 {"C", "L2", "UN", "8", "3"},
                                 {"DEPOSITO 1", "", "", "5", "0"}}));
    EXPECT_EQ(pos, "|A*4|B*3|C*3|");
    EXPECT_EQ(lot, "|L1|L1|L2|");
    EXPECT_TRUE(t.op.done());
}

}  // namespace
