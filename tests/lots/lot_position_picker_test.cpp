// The lot and position picker: balance rows per position and lot, the
// DEPOSITO row, the proposal, earlier choices, acceptance and the splitter
// of earlier position lists.
#include <gtest/gtest.h>

#include "pickers_fixture.h"
#include "platform/runtime/locale.h"

namespace {

using lotstest::Filas;
using pickerstest::filas;

// Fills in the picker's inputs and then runs CargaDatos, which builds the grid. The form counts as
// a lookup of earlier choices only when earlier positions or lots are passed.
FrmLoteyPosicion& abre(const std::string& articulo, double cantidad, bool lote = true,
                       const std::string& posAnt = "", const std::string& lotAnt = "") {
    auto& f = FrmLoteyPosicionForm();
    f.Cantidad1 = cantidad;
    f.EsConsultaDePosicionLote = !posAnt.empty() || !lotAnt.empty();
    f.EsPosicion = true;
    f.EsLote = lote;
    f.IUNIDAD = "UN";
    f.Articulo = articulo;
    f.Deposito = "1";
    f.PosicionesAnteriores = posAnt;
    f.LotesAnteriores = lotAnt;
    f.CargaDatos();
    return f;
}

TEST(SelectorPosiciones, CombinedProposalOverPositionsAndDepot) {
    pickerstest::Base t;
    auto& f = abre("P300", 10);
    EXPECT_EQ(f.Caption(), "Posiciones y Lotes (Deposito: 1)");
    // The columns are position, lot, unit, balance and proposal. The request of 10 is filled from
    // the top down: A gives 4, B gives 3 and C gives 3 of its 8. That reaches 10, so the depot
    // row's balance of 5 gets 0.
    EXPECT_EQ(filas(f.MSFlexGrid1, 0, 4), (Filas{{"A", "L1", "UN", "4", "4"},
                                                 {"B", "L1", "UN", "3", "3"},
                                                 {"C", "L2", "UN", "8", "3"},
                                                 {"DEPOSITO 1", "", "", "5", "0"}}));
    EXPECT_EQ(f.MSFlexGrid1.Row(), 4);
    EXPECT_EQ(f.MSFlexGrid1.Col(), 4);
    f.CmdAceptar_Click();
    EXPECT_TRUE(t.op.shown.empty());
    // The result is "|position*quantity|" per row, with the lots in the same order. The depot
    // row's 0 is left out.
    EXPECT_EQ(f.Posiciones, "|A*4|B*3|C*3|");
    EXPECT_EQ(f.Lotes, "|L1|L1|L2|");
}

TEST(SelectorPosiciones, PositionModeHidesTheLot) {
    pickerstest::Base t;
    auto& f = abre("P300", 5, false);
    EXPECT_EQ(f.Caption(), "Posiciones (Deposito: 1)");
    EXPECT_EQ(f.MSFlexGrid1.ColWidth(1), 0);
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(0, 1), "");
    // The lot column is hidden. With a request of 5, A gives 4 and B gives 1, and C's proposal
    // cell stays blank while the depot row shows "0".
    EXPECT_EQ(filas(f.MSFlexGrid1, 0, 4), (Filas{{"A", "", "UN", "4", "4"},
                                                 {"B", "", "UN", "3", "1"},
                                                 {"C", "", "UN", "8", ""},
                                                 {"DEPOSITO 1", "", "", "5", "0"}}));
    f.CmdAceptar_Click();
    EXPECT_EQ(f.Posiciones, "|A*4|B*1|");
    EXPECT_EQ(f.Lotes, "");
}

TEST(SelectorPosiciones, EarlierChoicesAreShownNotProposed) {
    pickerstest::Base t;
    auto& f = abre("P300", 3, true, "|a*2|*1|Z*9|", "|l1||L1|");
    // "a*2" lands on A because matching ignores case. "*1" has no position, so it goes to the
    // depot row. Z matches no row and is dropped. The other rows get 0 instead of a proposal.
    EXPECT_EQ(filas(f.MSFlexGrid1, 0, 4), (Filas{{"A", "L1", "UN", "4", "2"},
                                                 {"B", "L1", "UN", "3", "0"},
                                                 {"C", "L2", "UN", "8", "0"},
                                                 {"DEPOSITO 1", "", "", "5", "1"}}));
    f.CmdAceptar_Click();
    // The depot row is written back with an empty position, as "*1", and its lot is empty.
    EXPECT_EQ(f.Posiciones, "|A*2|*1|");
    EXPECT_EQ(f.Lotes, "|L1||");
    LiberaFrmLoteyPosicion();
    // A lone bar still counts as an earlier choice: nothing is proposed.
    auto& g = abre("P300", 3, true, "|");
    // Column 4 of all four rows is 0.
    EXPECT_EQ(filas(g.MSFlexGrid1, 4, 4), (Filas{{"0"}, {"0"}, {"0"}, {"0"}}));
}

TEST(SelectorPosiciones, DepotRowWithNothingLeftAndSingleRow) {
    // P400 has 2 on position A. Its unpositioned rows, 3 and -3, cancel out, so the depot balance
    // is 0. P500 has a single row, B with 2.
    pickerstest::Base t(pickerstest::stock("P400", "NULL", "NULL", "'A'", "2") +
                        pickerstest::stock("P400", "NULL", "NULL", "NULL", "3") +
                        pickerstest::stock("P400", "NULL", "NULL", "NULL", "-3") +
                        pickerstest::stock("P500", "NULL", "NULL", "'B'", "2"));
    auto& f = abre("P400", 3, false);
    // The depot's row is listed with its balance of 0 and is passed by.
    EXPECT_EQ(filas(f.MSFlexGrid1, 0, 4), (Filas{{"A", "", "UN", "2", "2"}, {"DEPOSITO 1", "", "", "0", "0"}}));
    // Two OKs are queued: one for each message shown in this test.
    t.op.answer(ui::vbOK).answer(ui::vbOK);
    f.CmdAceptar_Click();
    EXPECT_EQ(t.op.shown.at(0).prompt, "La suma de cantidades informadas es Menor a la cantidad solicitada ");
    EXPECT_EQ(f.Posiciones, "");
    LiberaFrmLoteyPosicion();
    // One data row gets the whole request; acceptance refuses what it lacks.
    auto& g = abre("P500", 5, false);
    // The single row gets the whole request of 5 even though its balance is only 2.
    EXPECT_EQ(filas(g.MSFlexGrid1, 0, 4), (Filas{{"B", "", "UN", "2", "5"}}));
    g.CmdAceptar_Click();
    EXPECT_EQ(t.op.shown.at(1).prompt, "No hay disponible para esa posicion");
    EXPECT_EQ(g.Posiciones, "");
}

TEST(SelectorPosiciones, AboveTheRequest) {
    pickerstest::Base t;
    auto& f = abre("P300", 10);
    f.MSFlexGrid1.setTextMatrix(3, 4, "5");
    // The three answers are used in order. No and OK go to the first acceptance, where the sum of
    // 12 is over 10 and nothing is written. Yes goes to the second acceptance, which raises
    // Cantidad1 to 12.
    t.op.answer(ui::vbNo).answer(ui::vbOK).answer(ui::vbYes);
    f.CmdAceptar_Click();
    EXPECT_EQ(t.op.shown.at(1).prompt, "Debe Ajustar la suma de las cantidades a :10");
    EXPECT_EQ(f.Posiciones, "");
    f.CmdAceptar_Click();
    EXPECT_EQ(f.Cantidad1, 12);
    EXPECT_EQ(f.Posiciones, "|A*4|B*3|C*5|");
}

TEST(SelectorPosiciones, BalancesReadInTheFormatTheyWereWritten) {
    pickerstest::Base t(pickerstest::stock("P600", "NULL", "NULL", "'A'", "2.5") +
                        pickerstest::stock("P600", "NULL", "NULL", "'B'", "4"));
    vbrt::ScopedLocale coma(vbrt::Locale::comma());
    auto& f = abre("P600", 4, false);
    // With a comma locale, the balance 2.5 is shown as "2,5". The request of 4 takes 2,5 from A
    // and the remaining 1,5 from B.
    EXPECT_EQ(filas(f.MSFlexGrid1, 3, 4), (Filas{{"2,5", "2,5"}, {"4", "1,5"}}));
    f.CmdAceptar_Click();
    EXPECT_EQ(f.Posiciones, "|A*2,5|B*1,5|");
}

TEST(SelectorPosiciones, QuotedCodesStayInsideTheQuery) {
    pickerstest::Base t;
    // The quote inside the article code gives a grid with only its header and no message, so the
    // query runs without failing.
    auto& f = abre("O'X", 1);
    EXPECT_EQ(f.MSFlexGrid1.Rows(), 1);
    EXPECT_TRUE(t.op.shown.empty());
}

TEST(SelectorPosiciones, LotModeOffersNothing) {
    pickerstest::Base t;
    auto& f = FrmLoteyPosicionForm();
    f.EsLote = true;
    f.Cantidad1 = 3;
    f.Deposito = "1";
    f.Articulo = "P300";
    // EsPosicion is left unset here. In this lot-only mode the grid holds only its header, and
    // accepting writes nothing and hides the form.
    f.CargaDatos();
    EXPECT_EQ(f.Caption(), "Números de Lote (Deposito: 1)");
    EXPECT_EQ(f.MSFlexGrid1.Rows(), 1);
    f.CmdAceptar_Click();
    EXPECT_EQ(f.Posiciones, "");
    EXPECT_FALSE(f.Visible());
}

TEST(SelectorPosiciones, SplittingEarlierLists) {
    pickerstest::Base t;
    struct Caso {
        std::string posiciones, lotes;
        std::vector<std::string> pos, cant, lot;
    };
    // Each list is split on bars and ends with one extra empty element. A position item splits at
    // its star into position and quantity. An empty list or a lone bar gives a single empty
    // element.
    const std::vector<Caso> casos = {
        {"|A-01*4|B-02*6|", "|L1|L2|", {"A-01", "B-02", ""}, {"4", "6", ""}, {"L1", "L2", ""}},
        {"|*6|", "", {"", ""}, {"6", ""}, {""}},
        {"", "|L1|", {""}, {""}, {"L1", ""}},
        {"|", "", {""}, {""}, {""}},
    };
    auto& f = FrmLoteyPosicionForm();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.posiciones);
        std::vector<std::string> pos, cant, lot;
        f.Cuenta_Series_Y_Lotes(c.posiciones, c.lotes, pos, cant, lot);
        EXPECT_EQ(pos, c.pos);
        EXPECT_EQ(cant, c.cant);
        EXPECT_EQ(lot, c.lot);
    }
    // An item without its star is reported; what was split stays.
    t.op.answer(ui::vbAbort);
    std::vector<std::string> pos, cant, lot;
    f.Cuenta_Series_Y_Lotes("|A-01|", "", pos, cant, lot);
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_NE(t.op.shown[0].title.find("Cuenta_Series_Y_Lotes%"), std::string::npos);
    // The position split before the message stays, followed by the trailing empty element.
    EXPECT_EQ(pos, (std::vector<std::string>{"A-01", ""}));
}

}  // namespace
