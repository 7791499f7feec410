// The lot and serial picker: pick-mode loading and proposal, what the
// caller's grid already takes, earlier choices, acceptance and its questions,
// size mode, entry mode and the row sums.
#include <gtest/gtest.h>

#include "pickers_fixture.h"
#include "platform/runtime/locale.h"

namespace {

using lotstest::Filas;
using pickerstest::filas;
const std::string Y = "\xC3\xBF";  // the pair mark, U+00FF

// Opens the lot picker in pick mode. The deposit is padded, "   1", and the caption shows it as it
// is. LotesExistentes and SeriesExistentes hold what the caller's grid already takes: lot pairs
// and their quantities.
FrmCargaLotesySeries& abre(const std::string& articulo, double cantidad, const std::string& lotes = "",
                           const std::string& series = "", const std::string& existentes = "",
                           const std::string& cantExistentes = "") {
    auto& f = FrmCargaLotesySeriesForm();
    f.EsConsultaDeSerieLote = true;
    f.EsLote = true;
    f.Articulo = articulo;
    f.Deposito = "   1";
    f.Cantidad = cantidad;
    f.Lotes = lotes;
    f.Series = series;
    f.LotesExistentes = existentes;
    f.SeriesExistentes = cantExistentes;
    f.CargaDatos();
    return f;
}

TEST(SelectorLotes, ProposalFromStockLessWhatTheGridTakes) {
    struct Caso {
        const char* nombre;
        double pedido;
        std::string existentes, cantExistentes;
        Filas grilla;
        std::string lotes, series;
    };
    // The columns are lot, serial, available and proposed, with A100 holding L1 5 and L2 3. In the
    // first case the request of 6 takes 5 + 1. In the second, the grid takes 2 of L1, leaving 3,
    // so 3 + 3 are proposed. In the third, L1 and l1 are summed without regard to case: 5 - 6 = -1
    // is available, so L1 gets 0 and L2 gets 2.
    const std::vector<Caso> casos = {
        {"nothing taken", 6, "", "", {{"L1", "", "5", "5"}, {"L2", "", "3", "1"}, {"", "", "", "0"}},
         "|L1" + Y + "|L2" + Y + "|" + Y + "|", "|5|1|0|"},
        {"grid takes 2 of L1", 6, "|L1" + Y + "|", "|2|", {{"L1", "", "3", "3"}, {"L2", "", "3", "3"}, {"", "", "", "0"}},
         "|L1" + Y + "|L2" + Y + "|" + Y + "|", "|3|3|0|"},
        {"grid takes all of L1 and more", 2, "|L1" + Y + "|l1" + Y + "|", "|5|1|",
         {{"L1", "", "-1", "0"}, {"L2", "", "3", "2"}, {"", "", "", "0"}}, "|L1" + Y + "|L2" + Y + "|" + Y + "|",
         "|0|2|0|"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        pickerstest::Base t;
        auto& f = abre("A100", c.pedido, "", "", c.existentes, c.cantExistentes);
        EXPECT_EQ(f.Caption(), "Números de Lote (Deposito:    1)");
        EXPECT_EQ(filas(f.MSFlexGrid1, 0, 3), c.grilla);
        EXPECT_EQ(f.MSFlexGrid1.ColWidth(1), 0);  // no serials
        f.CmdAceptar_Click();
        // Every row is written back, including the ones at 0 and the row with no lot.
        EXPECT_EQ(f.Lotes, c.lotes);
        EXPECT_EQ(f.Series, c.series);
        EXPECT_TRUE(t.op.shown.empty());
        LiberaFrmCargaLotesySeries();
    }
}

TEST(SelectorLotes, StockBelowTheRequest) {
    pickerstest::Base t;
    // Not shown: the information message, nothing written.
    auto& f = abre("A100", 10);
    // The stock of 8 is below the request of 10, so the proposal is 5, 3 and 0.
    EXPECT_EQ(filas(f.MSFlexGrid1, 2, 3), (Filas{{"5", "5"}, {"3", "3"}, {"", "0"}}));
    t.op.answer(ui::vbOK);
    f.CmdAceptar_Click();
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_EQ(t.op.shown[0].prompt, "El Stock es Menor a la cantidad solicitada ");
    EXPECT_EQ(t.op.shown[0].title, "Aviso al Operador!!!");
    EXPECT_EQ(f.Lotes, "");
    // With MostrarForm off, only the information message is shown, and neither Lotes nor Cantidad
    // changes.
    EXPECT_EQ(f.Cantidad, 10);
    // Shown: the question; Yes takes the total as the request.
    f.MostrarForm = true;
    t.op.answer(ui::vbYes);
    f.CmdAceptar_Click();
    EXPECT_EQ(t.op.shown[1].prompt,
              "La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario de Carga de Datos\r\n"
              "¿Desea Ajustar la Cantidad Solicitada en el Formulario?");
    // Answering Yes makes the total of 5 + 3 = 8 the new request.
    EXPECT_EQ(f.Cantidad, 8);
    EXPECT_EQ(f.Series, "|5|3|0|");
}

TEST(SelectorLotes, AboveTheRequestAnsweredNo) {
    pickerstest::Base t;
    auto& f = abre("A100", 6);
    // Raising row 2 to 3 makes 5 + 3 = 8, which is over the request of 6.
    f.MSFlexGrid1.setTextMatrix(2, 3, "3");
    f.MostrarForm = true;
    t.op.answer(ui::vbNo).answer(ui::vbOK);
    f.CmdAceptar_Click();
    ASSERT_EQ(t.op.shown.size(), 2u);
    EXPECT_TRUE(t.op.shown[0].prompt.starts_with("La suma de las cantidades Informadas, supera a la solicitada"));
    EXPECT_EQ(t.op.shown[1].prompt, "Debe Ajustar la suma de las cantidades a :6");
    // After No, the demand to adjust is shown as a critical message and nothing is written.
    EXPECT_EQ(t.op.shown[1].buttons, ui::vbCritical);
    EXPECT_EQ(f.Lotes, "");
    EXPECT_EQ(f.Cantidad, 6);
}

TEST(SelectorLotes, EarlierChoiceIsShownNotProposed) {
    pickerstest::Base t;
    auto& f = abre("A100", 3, "|L1" + Y + "|L7" + Y + "|" + Y + "|", "|2|1|-|");
    // L7 is not in stock but was chosen before, so it gets a row with 0 available and its earlier
    // 1. The "-" on the row with no lot reads as 0. Earlier choices are shown instead of a
    // proposal, so L2 gets 0.
    EXPECT_EQ(filas(f.MSFlexGrid1, 0, 3), (Filas{{"L1", "", "5", "2"},
                                                 {"L2", "", "3", "0"},
                                                 {"L7", "", "0", "1"},
                                                 {"", "", "", "0"}}));
    LiberaFrmCargaLotesySeries();
    // Without any stock record the earlier pair stays with "0" and no no-lot row.
    auto& g = abre("Z999", 3, "|L7" + Y + "|", "|2|");
    // With no stock at all, the earlier pair shows 0, not its 2, and no row without a lot is
    // added.
    EXPECT_EQ(filas(g.MSFlexGrid1, 0, 3), (Filas{{"L7", "", "0", "0"}}));
    t.op.answer(ui::vbOK);
    g.CmdAceptar_Click();
    EXPECT_EQ(t.op.shown.at(0).prompt, "El Stock es Menor a la cantidad solicitada ");
}

TEST(SelectorLotes, AcceptanceRechecksEveryRow) {
    pickerstest::Base t;
    // The grid already takes L1 whole: 2 typed on it is more than is left.
    auto& f = abre("A100", 3, "", "", "|L1" + Y + "|", "|5|");
    f.MSFlexGrid1.setTextMatrix(1, 3, "2");
    f.MSFlexGrid1.setTextMatrix(2, 3, "1");
    t.op.answer(ui::vbOK).answer(ui::vbOK);
    f.CmdAceptar_Click();
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_EQ(t.op.shown[0].prompt, "La Cantidad supera a la cantidad disponible en Stock");
    // The check stops at the first bad row, moves the cursor there and shows one message. The
    // second OK is left for the next acceptance.
    EXPECT_EQ(f.MSFlexGrid1.Row(), 1);
    EXPECT_EQ(f.Lotes, "");
    // A negative quantity is refused too, also on the row without lot.
    f.MSFlexGrid1.setTextMatrix(1, 3, "0");
    f.MSFlexGrid1.setTextMatrix(2, 3, "3");
    f.MSFlexGrid1.setTextMatrix(3, 3, "-1");
    f.CmdAceptar_Click();
    EXPECT_EQ(t.op.shown.at(1).prompt, "La Cantidad no puede ser Menor a Cero");
    // The line's own earlier quantity counts back in: reopened, it is accepted.
    LiberaFrmCargaLotesySeries();
    // Available is shown as 5 - 5 = 0. Acceptance adds the line's own earlier 5 back in, so the
    // same 5 passes.
    auto& g = abre("A100", 5, "|L1" + Y + "|", "|5|", "|L1" + Y + "|", "|5|");
    EXPECT_EQ(g.MSFlexGrid1.TextMatrix(1, 2), "0");
    g.CmdAceptar_Click();
    EXPECT_EQ(g.Series, "|5|0|0|");
}

TEST(SelectorLotes, SizeModeAndSerials) {
    pickerstest::Base t;
    auto& f = FrmCargaLotesySeriesForm();
    f.EsConsultaDeSerieLote = true;
    f.EsTalle = f.EsSerie = f.EsLote = true;
    f.Articulo = "S200";
    f.Deposito = "   1";
    f.Cantidad = 2;
    f.ArticuloDescripcion = "CAMISA de VESTIR";
    f.CargaDatos();
    EXPECT_EQ(f.Caption(), "Talles, Colores, Sexo (Deposito:    1)");
    // Size mode turns off the lot flag and the serial-and-lot flag during loading.
    EXPECT_FALSE(f.EsLote);
    EXPECT_FALSE(f.EsSerieYLote);
    // The article description is shown with each word capitalised.
    EXPECT_EQ(f.lblArticulo.Caption(), "Camisa De Vestir");
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(0, 0), "TALLE-COLOR-SEXO");
    EXPECT_EQ(f.MSFlexGrid1.ColWidth(0), 0);
    EXPECT_GT(f.MSFlexGrid1.ColWidth(1), 0);
    f.CmdAceptar_Click();
    // Each entry is empty before the pair mark and holds the size code after it. The row with no
    // size comes last with 0.
    EXPECT_EQ(f.Lotes, "|" + Y + "X1|" + Y + "X2|" + Y + "|");
    EXPECT_EQ(f.Series, "|1|1|0|");
}

TEST(SelectorLotes, EntryModeKinds) {
    pickerstest::Base t;
    struct Caso {
        bool serie, lote;
        double pedido;
        std::string anteriores;
        std::vector<std::string> tecleado;
        const char* cabecera;
        std::string series, lotes;
    };
    // In entry mode the header depends on the flags. Untyped serials become "-". A blank row after
    // typed ones comes back as the first one typed, A1. A lot goes to Lotes. With neither flag, or
    // with both, the values go to Series. Earlier serials beyond the request of 2 are dropped. A
    // request of 0.4 writes nothing.
    const std::vector<Caso> casos = {
        {true, false, 3, "", {}, "Número de Serie", "|-|-|-|", ""},
        {true, false, 3, "", {"A1", "A2", ""}, "Número de Serie", "|A1|A2|A1|", ""},
        {false, true, 2, "", {"LOTE7", ""}, "Número de Lote", "", "|LOTE7|LOTE7|"},
        {false, false, 2, "", {"N1", "N2"}, "Número de Lote", "|N1|N2|", ""},
        {true, true, 2, "", {"S1", "S2"}, "Número de Serie", "|S1|S2|", ""},
        {true, false, 2, "|E1|E2|E3|", {}, "Número de Serie", "|E1|E2|", ""},
        {true, false, 0.4, "", {}, "Número de Serie", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.series + c.lotes);
        auto& f = FrmCargaLotesySeriesForm();
        f.EsSerie = c.serie;
        f.EsLote = c.lote;
        f.Cantidad = c.pedido;
        f.SeriesAnteriores = c.anteriores;
        f.CargaDatos();
        EXPECT_EQ(f.MSFlexGrid1.TextMatrix(0, 1), c.cabecera);
        for (size_t i = 0; i < c.tecleado.size(); ++i) f.MSFlexGrid1.setTextMatrix(int(i) + 1, 1, c.tecleado[i]);
        f.CmdAceptar_Click();
        EXPECT_EQ(f.Series, c.series);
        EXPECT_EQ(f.Lotes, c.lotes);
        LiberaFrmCargaLotesySeries();
    }
}

TEST(SelectorLotes, AsteriskFormatAsksForTheQuantity) {
    // Setting this configuration key to 'si' turns on FormatoAsterisco, and then every serial must
    // carry "*quantity".
    pickerstest::Base t("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('ART_FormatoSerieAsterisco', 'si')\n");
    auto& f = FrmCargaLotesySeriesForm();
    f.EsSerie = true;
    f.Cantidad = 2;
    f.CargaDatos();
    EXPECT_TRUE(f.FormatoAsterisco());
    f.MSFlexGrid1.setTextMatrix(1, 1, "S100*2");
    f.MSFlexGrid1.setTextMatrix(2, 1, "S101");
    t.op.answer(ui::vbOK);
    f.CmdAceptar_Click();
    ASSERT_EQ(t.op.shown.size(), 1u);
    EXPECT_EQ(t.op.shown[0].prompt,
              "Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD \r\n"
              "Verifique la configuracion del sistema - Stock / Otros");
    // S101 has no star, so one message is shown and nothing is written.
    EXPECT_EQ(f.Series, "");
    f.MSFlexGrid1.setTextMatrix(2, 1, "S101*1");
    f.CmdAceptar_Click();
    EXPECT_EQ(f.Series, "|S100*2|S101*1|");
}

TEST(SelectorLotes, RowSumAndExactTotal) {
    pickerstest::Base t;
    vbrt::ScopedLocale coma(vbrt::Locale::comma());
    auto& f = abre("Z999", 10);
    auto& g = f.MSFlexGrid1;
    g.setRows(4);
    const auto pone = [&](const char* a, const char* b, const char* c) {
        g.setTextMatrix(1, 3, a);
        g.setTextMatrix(2, 3, b);
        g.setTextMatrix(3, 3, c);
    };
    pone("3", "4", "5");
    // With 2, only the first two rows are summed: 3 + 4 = 8. With no argument, all three are
    // summed: 12.
    EXPECT_EQ(f.SumaFilas(2), 8);
    EXPECT_EQ(f.SumaFilas(), 12);
    pone("3,3", "3,3", "3,4");
    // The comma decimals 3,3 + 3,3 + 3,4 add up to the request of 10.
    EXPECT_TRUE(f.ValidaCantidadCantidadPedida());
    f.Cantidad = 0.3;
    pone("0,1", "0,2", "");
    // With the request set to 0.3, the rows 0,1, 0,2 and a blank are expected to fail the check.
    EXPECT_FALSE(f.ValidaCantidadCantidadPedida());
}

TEST(SelectorLotes, QuotedCodesStayInsideTheQuery) {
    // Both the article and the deposit contain a quote. L1 holds 2, so the request of 1 is
    // proposed on it and no message appears.
    pickerstest::Base t(pickerstest::stock("O'X", "'L1'", "NULL", "NULL", "2", "O'1"));
    auto& f = FrmCargaLotesySeriesForm();
    f.EsConsultaDeSerieLote = f.EsLote = true;
    f.Articulo = "O'X";
    f.Deposito = "O'1";
    f.Cantidad = 1;
    f.CargaDatos();
    EXPECT_EQ(filas(f.MSFlexGrid1, 0, 3), (Filas{{"L1", "", "2", "1"}, {"", "", "", "0"}}));
    EXPECT_TRUE(t.op.shown.empty());
}

TEST(SelectorLotes, CancelKeepsTheEarlierChoice) {
    pickerstest::Base t;
    auto& f = abre("A100", 3, "|L1" + Y + "|", "|3|");
    f.MSFlexGrid1.setTextMatrix(1, 3, "1");
    // Cancelling discards the edited 1 and leaves Lotes and Series as they were passed in.
    f.CmdCancelar_Click();
    EXPECT_EQ(f.Lotes, "|L1" + Y + "|");
    EXPECT_EQ(f.Series, "|3|");
}

}  // namespace
