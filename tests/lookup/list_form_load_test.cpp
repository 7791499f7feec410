// The list lookup form's load: columns and their widths, rows, stock colours
// of article rows, pre-ticks, the widths file's key, sizing and layout.
#include <gtest/gtest.h>

#include <algorithm>

#include "lookup_fixture.h"
#include "platform/ui/system.h"

namespace {

using lookuptest::BaseConsultas;
using lookuptest::columna;
using lookuptest::titulos;

// A list form loaded over a statement, as the lookup object hands it over.
struct FormaCargada {
    // SQL, defaults, check boxes and the returned column are set before Load, which reads them.
    // The destructor unloads the form.
    explicit FormaCargada(const std::string& sql, const std::string& defecto = "", bool marcas = false) {
        f.SQL = sql;
        f.ValoresDefault = defecto;
        f.CheckBoxes = marcas;
        f.CampoDevuelto = "Codigo";
        ui::Load(f);
    }
    ~FormaCargada() { ui::Unload(f); }
    Lib_FrmCons3 f;
};

// This gives the width of a row of X letters in the form's text measure, the unit for the expected
// column widths.
int anchoDe(Lib_FrmCons3& f, int letras) { return f.TextWidth(std::string(size_t(letras), 'X')); }

// varchar(6) gives six letters, but never less than a search box showing four letters plus 50.
// varchar(200) is cut to 60 letters, and money and decimal each take 12. Each column gets a search
// box tagged with its name, and mTabla takes the name after FROM.
TEST(ListForm, ColumnsFollowTheFieldsSizes) {
    BaseConsultas b(R"(
        CREATE TABLE PRUEBA (Codigo varchar(6), Nombre varchar(200), Importe money, Cantidad decimal(18,2))
        INSERT INTO PRUEBA VALUES ('7', 'Uno', 1.5, 2)
    )");
    {
        FormaCargada c("select Codigo, Nombre, Importe, Cantidad from PRUEBA");
        EXPECT_EQ(titulos(c.f), (std::vector<std::string>{"Codigo", "Nombre", "Importe", "Cantidad"}));
        auto& h = c.f.ListView1.ColumnHeaders();
        EXPECT_EQ(h(1).Width(), std::max(anchoDe(c.f, 6), c.f.CmbSearch(0).WidthToShow("XXXX") + 50))
            << "never narrower than a search box that shows four letters";
        EXPECT_EQ(h(2).Width(), anchoDe(c.f, 60)) << "cut to 60 letters";
        EXPECT_EQ(h(3).Width(), anchoDe(c.f, 12)) << "currency";
        EXPECT_EQ(h(4).Width(), anchoDe(c.f, 12)) << "numeric";
        EXPECT_EQ(c.f.CmbSearch.Count(), 4);
        EXPECT_EQ(c.f.CmbSearch(2).Tag(), "Importe");
        EXPECT_EQ(columna(c.f), std::vector<std::string>{"7"});
        EXPECT_EQ(columna(c.f, 2), std::vector<std::string>{" Uno"}) << "codes fitted to four characters";
        EXPECT_EQ(c.f.mTabla, "PRUEBA");
    }
    {
        FormaCargada c("select Codigo from PRUEBA", "@10");
        // The six letters of varchar(6) plus the ten from "@10" give 16.
        EXPECT_EQ(c.f.ListView1.ColumnHeaders()(1).Width(), anchoDe(c.f, 16)) << "@10 widens every column";
    }
}

// This statement sets mEsArticulos. PRECIO1 is titled by NOM_PCLASE1, and the missing second name
// shows as a blank. Stock 5 with no reorder point takes level 1 and bold. Stock equal to the point
// takes the blank level 4 with no bold. Stock below the point (3 under 10) takes level 3 and bold.
// Stock above the point (30) colours subitem 1 with level 2.
TEST(ListForm, ArticleStatementsNamePricesAndColourRowsByStock) {
    BaseConsultas b(R"(
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NOM_PCLASE1', 'Mayorista')
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, PUNTOPEDIDO) VALUES ('                        1', 'SIN PUNTO CON STOCK', 0)
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, PUNTOPEDIDO) VALUES ('                        2', 'JUSTO EN EL PUNTO', 10)
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, PUNTOPEDIDO) VALUES ('                        3', 'BAJO EL PUNTO', 10)
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, PUNTOPEDIDO) VALUES ('                        4', 'SOBRE EL PUNTO', 10)
        INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('AJP', '0001000000001', '                        1', 5)
        INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('AJP', '0001000000001', '                        2', 10)
        INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('AJP', '0001000000001', '                        3', 3)
        INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('AJP', '0001000000001', '                        4', 30)
    )");
    Lib_FrmCons3 f;
    f.SQL = "select IdArticulo, Descripcion, PUNTOPEDIDO, Stock, PRECIO1, PRECIO2 from VT_MA_ARTICULOS order by IdArticulo";
    f.MuestraStock = "si";
    // The levels are given as a number, as digits and as a blank, so each of these forms is read.
    f.StkNivel1 = int32_t(0x0000FF);
    f.StkNivel2 = "65280";
    f.StkNivel3 = int32_t(0);
    f.StkNivel4 = " ";
    ui::Load(f);
    EXPECT_TRUE(f.mEsArticulos);
    EXPECT_EQ(titulos(f), (std::vector<std::string>{"IdArticulo", "Descripcion", "PUNTOPEDIDO", "Stock", "Mayorista", " "}))
        << "the price classes' names; a missing one is a blank";
    auto& filas = f.ListView1.ListItems();
    ASSERT_EQ(filas.Count(), 4);
    EXPECT_EQ(filas(1).ForeColor(), 0x0000FFu);
    EXPECT_TRUE(filas(1).Bold());
    EXPECT_FALSE(filas(2).Bold()) << "stock at the reorder point: the fourth level, a blank, colours nothing";
    EXPECT_EQ(filas(3).ForeColor(), 0u) << "below the point: black";
    EXPECT_TRUE(filas(3).Bold());
    EXPECT_EQ(filas(4).ListSubItems(1).foreColor, 65280u);
    ui::Unload(f);

    f.MuestraStock = "NO";
    // With "NO", the rows are not bolded.
    ui::Load(f);
    EXPECT_FALSE(f.ListView1.ListItems()(1).Bold());
    ui::Unload(f);
}

// The second row's read fails (its stock is no amount the program can hold):
// the operator is shown one report, answers it "Anular" (leave), and the list
// stops there with the first row only; the rows after it are not read.
TEST(ListForm, ASecondRowThatCannotBeReadAndLeaveStopWithOneReportAndOneRow) {
    BaseConsultas b(R"(
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, PUNTOPEDIDO) VALUES ('                        1', 'PRIMERO', 0)
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, PUNTOPEDIDO) VALUES ('                        2', 'ILEGIBLE', 10)
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, PUNTOPEDIDO) VALUES ('                        3', 'TERCERO', 10)
    )");
    // The answer is queued before Load, because the report appears during loading.
    b.op.answer(ui::vbAbort);
    Lib_FrmCons3 f;
    f.SQL = "select IdArticulo, Descripcion, PUNTOPEDIDO, CASE WHEN Descripcion = 'ILEGIBLE' THEN "
            "'100000000000000000000' ELSE '5' END AS Stock from VT_MA_ARTICULOS order by IdArticulo";
    f.MuestraStock = "si";
    f.StkNivel1 = int32_t(0x0000FF);
    ui::Load(f);
    EXPECT_TRUE(b.op.done());
    ASSERT_EQ(b.op.shown.size(), 1u) << "one report";
    // Masking with 7 keeps only the button set, whatever other style flags are added.
    EXPECT_EQ(b.op.shown[0].buttons & 7, ui::vbAbortRetryIgnore);
    EXPECT_EQ(columna(f, 2), std::vector<std::string>{"PRIMERO"}) << "one row listed";
    ui::Unload(f);
}

TEST(ListForm, DefaultValuesTickTheirRowsAndEmptyStatementsLoadNothing) {
    BaseConsultas b(R"(
        CREATE TABLE PRUEBA (Codigo varchar(6))
        INSERT INTO PRUEBA VALUES ('A')
        INSERT INTO PRUEBA VALUES ('B')
        INSERT INTO PRUEBA VALUES ('C')
        INSERT INTO PRUEBA VALUES ('|')
    )");
    {
        // "|a|B|" ticks A and B regardless of case, and the row holding "|" is ticked too, while C
        // is not.
        FormaCargada c("select Codigo from PRUEBA order by Codigo", "|a|B|", true);
        std::vector<bool> ticks;
        for (int i = 1; i <= 4; ++i) ticks.push_back(c.f.ListView1.ListItems()(i).Checked());
        EXPECT_EQ(columna(c.f), (std::vector<std::string>{"A", "B", "C", "|"}));
        EXPECT_EQ(ticks, (std::vector<bool>{true, true, false, true}));
    }
    {
        // A statement of blanks loads no columns and no rows, and one search box remains.
        FormaCargada c("   ");
        EXPECT_EQ(c.f.ListView1.ColumnHeaders().Count(), 0);
        EXPECT_EQ(c.f.ListView1.ListItems().Count(), 0);
        EXPECT_EQ(c.f.CmbSearch.Count(), 1);
    }
}

TEST(ListForm, TheTableKeySkipsBlanksAfterFrom) {
    BaseConsultas b;
    // Several blanks after FROM are skipped, and the name keeps its case up to the next blank.
    for (auto [sql, tabla] : {std::pair{"select IdUnidad,Descripcion FROM  V_TA_UNIDAD where 1=1", "V_TA_UNIDAD"},
                              std::pair{"select IdUnidad from v_ta_unidad", "v_ta_unidad"}}) {
        Lib_FrmCons3 f;
        f.SQL = sql;
        ui::Load(f);
        EXPECT_EQ(f.mTabla, tabla) << sql;
        ui::Unload(f);
    }
}

TEST(ListForm, SizingFollowsTheColumns) {
    BaseConsultas b;
    Lib_FrmCons3 f;
    ui::Load(f);
    auto& h = f.ListView1.ColumnHeaders();
    // Three columns of 2000 each.
    for (int i = 0; i < 3; ++i) h.Add("C", 2000);
    f.CalcularAncho();
    EXPECT_EQ(f.HScroll1.Max(), 4104) << "from a panel of 6,360";
    EXPECT_EQ(f.Width(), 6640);
    EXPECT_EQ(f.picFields.Width(), f.ScaleWidth() - 120) << "the layout follows the form's new client width";
    EXPECT_EQ(f.CmbSearch(0).Width(), 1950);
    h.Clear();
    for (int i = 0; i < 8; ++i) h.Add("C", 4500);
    // A total of 40,000 yields a scroll maximum of 32,700 and a form as wide as the screen less
    // 480.
    h.Add("C", 4000);
    f.CalcularAncho();
    EXPECT_EQ(f.HScroll1.Max(), 32700);
    EXPECT_EQ(f.Width(), ui::ScreenWidth() - 480);
    ui::Unload(f);
}

TEST(ListForm, WithoutNewSearchTheButtonsShareANarrowFrame) {
    BaseConsultas b;
    Lib_FrmCons3 f;
    ui::Load(f);
    f.CmdNueva.setVisible(false);
    f.CmdAceptar.setWidth(1200);
    f.CmdCancelar.setWidth(1200);
    // Setting the form's width re-lays the buttons. Each button gets 600 whatever width it had
    // before, with no new-search button shown.
    f.setWidth(2500);
    EXPECT_EQ(f.CmdAceptar.Width(), 600);
    EXPECT_EQ(f.CmdCancelar.Width(), 600);
    ui::Unload(f);
}

}  // namespace
