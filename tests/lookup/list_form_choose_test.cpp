// Choosing and accepting in the list lookup form: single and multiple choice,
// cancel, the quantity keys, keys typed in the list and the F12 shortage report.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeView>

#include "lookup_fixture.h"
#include "platform/runtime/locale.h"

namespace {

using lookuptest::BaseConsultas;
using lookuptest::columna;
using lookuptest::enLista;
using lookuptest::selecciona;
using lookuptest::teclaEnLista;

// Cantidad is text, holding '0.00', '2,5' with a comma, and an empty value, so the quantity keys
// meet each form.
const char* kFilas = R"(
    CREATE TABLE PRUEBA (Codigo varchar(6), Nombre varchar(60), Cantidad varchar(12))
    INSERT INTO PRUEBA VALUES ('A1', 'Uno', '0.00')
    INSERT INTO PRUEBA VALUES ('B2', 'Dos', '2,5')
    INSERT INTO PRUEBA VALUES ('C3', 'Tres', '')
)";
const char* kSql = "select Codigo, Nombre, Cantidad from PRUEBA order by Codigo";

// Only row C3 is both selected and ticked, through Space on the current row. A1 is ticked directly
// after it, yet the values come back in list order, A1 then C3. With Nombre, the short " Uno"
// arrives padded. With an unknown column, each ticked row gives "". A multiple choice leaves
// ValorDevuelto empty.
TEST(ListFormChoose, MultipleChoiceReturnsTheTickedRowsInListOrder) {
    BaseConsultas b(kFilas);
    auto& c = gConsulta();
    struct Caso {
        std::string campo;
        std::vector<std::string> valores;
    };
    for (const Caso& k : {Caso{"", {"A1", "C3"}}, Caso{"Nombre", {" Uno", "Tres"}}, Caso{"NoExiste", {"", ""}}}) {
        c.Checks = true;
        c.CampoDevuelto = k.campo;
        enLista(b.op, [](Lib_FrmCons3& f) {
            f.widget();
            auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
            f.ListView1.ListItems()(3).setSelected(true);
            tw->setCurrentIndex(tw->model()->index(2, 0));
            QTest::keyClick(tw, Qt::Key_Space);  // the operator ticks the row
            f.ListView1.ListItems()(1).setChecked(true);
            QTest::keyClick(tw, Qt::Key_Return);
        });
        // ConsultaSearch opens the form that the queued handler drives.
        c.ConsultaSearch(kSql, c.CmpsDevueltos);
        std::vector<std::string> v;
        for (auto& x : c.Valores) v.push_back(vbrt::cstr(x));
        EXPECT_EQ(v, k.valores) << k.campo;
        EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), "");
    }
}

// The returned columns are named in any case ("codigo", "NOMBRE"), and Valores follows the order
// of that list. A double click accepts and hides the form.
TEST(ListFormChoose, SingleChoiceReturnsTheNamedCellsOfTheSelectedRow) {
    BaseConsultas b(kFilas);
    auto& c = gConsulta();
    c.CmpsDevueltos = {"codigo", "NOMBRE"};
    enLista(b.op, [](Lib_FrmCons3& f) {
        selecciona(f, "B2");
        f.ListView1_DblClick();
        EXPECT_FALSE(f.Visible());
    });
    c.ConsultaSearch(kSql, c.CmpsDevueltos);
    ASSERT_EQ(c.Valores.size(), 2u);
    EXPECT_EQ(vbrt::cstr(c.Valores[0]), "B2");
    EXPECT_EQ(vbrt::cstr(c.Valores[1]), " Dos") << "the text shown: short codes fitted to four";
    EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), " Dos") << "with no returned column: the last value taken";

    // Accepting with no row selected returns nothing, even with a returned column named.
    c.CampoDevuelto = "Codigo";
    enLista(b.op, [](Lib_FrmCons3& f) { f.CmdAceptar_Click(); });  // no row selected
    c.ConsultaSearch(kSql, c.CmpsDevueltos);
    EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), "");
    EXPECT_TRUE(c.Valores.empty());

    c.CampoDevuelto = "Codigo";
    c.Checks = true;
    // A tick exists, but Escape on the accept button cancels, so the tick is ignored.
    enLista(b.op, [](Lib_FrmCons3& f) {
        f.ListView1.ListItems()(1).setChecked(true);
        f.widget();
        QTest::keyClick(f.CmdAceptar.widget(), Qt::Key_Escape);
        EXPECT_FALSE(f.Visible());
    });
    c.ConsultaSearch(kSql, c.CmpsDevueltos);
    EXPECT_TRUE(c.Valores.empty()) << "cancelled: no values";
    EXPECT_EQ(vbrt::cstr(c.ValorDevuelto), "");
}

// Insert adds one and ticks; Delete takes one away. At zero the cell returns to the text "0.00"
// and the tick is removed. Starting from A1's "0.00", three Inserts give "3" followed by the
// separator and "0", and three Deletes step back through 2 and 1.
TEST(ListFormChoose, QuantityKeysChangeTheQuantityAndTheTick) {
    BaseConsultas b(kFilas);
    Lib_FrmCons3 f;
    f.SQL = kSql;
    f.CheckBoxes = true;
    f.UsaCantidades = true;
    ui::Load(f);
    selecciona(f, "A1");
    auto& fila = *f.ListView1.SelectedItem();
    std::vector<std::string> vistos;
    const std::string sep = vbrt::currentLocale().decimalText();  // the operator's decimal separator
    for (int i = 0; i < 3; ++i) teclaEnLista(f, ui::vk::Insert);
    EXPECT_EQ(fila.SubItems(2), "3" + sep + "0");
    EXPECT_TRUE(fila.Checked());
    for (int i = 0; i < 3; ++i) {
        teclaEnLista(f, ui::vk::Delete);
        vistos.push_back(fila.SubItems(2));
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"2" + sep + "0", "1" + sep + "0", "0.00"}));
    EXPECT_FALSE(fila.Checked());

    // This assumes the fixture installed a ScriptedAnswerer, because the cast result is used
    // without a check.
    ui::ScriptedAnswerer& op = *dynamic_cast<ui::ScriptedAnswerer*>(&ui::answerer());
    op.input("3");
    // Shift+Insert asks for the quantity. The answer "3" is written with two decimals, unlike the
    // one decimal of the key steps.
    teclaEnLista(f, ui::vk::Insert, ui::ShiftMask);
    EXPECT_EQ(op.shown.back().prompt, "Ingrese la Cantidad del Articulo...");
    EXPECT_EQ(op.shown.back().title, "Carga de Datos");
    EXPECT_EQ(fila.SubItems(2), "3" + sep + "00");
    EXPECT_TRUE(fila.Checked());
    op.cancelInput();
    teclaEnLista(f, ui::vk::Insert, ui::ShiftMask);
    EXPECT_EQ(fila.SubItems(2), "0.00") << "a zero answer leaves no quantity chosen";
    EXPECT_FALSE(fila.Checked());

    selecciona(f, "B2");
    teclaEnLista(f, ui::vk::Insert);
    // From B2's "2,5", one Insert gives 3.
    EXPECT_EQ(f.ListView1.SelectedItem()->SubItems(2), "3" + sep + "0") << "2,5 reads as 2";
    ui::Unload(f);
}

// "do" typed into the list lands upper-cased in the search box focused last (box 1). Keypad 3 and
// Multiply then add "3*", while F3 and Backspace add nothing.
TEST(ListFormChoose, KeysTypedInTheListGoToTheLastSearchBox) {
    BaseConsultas b(kFilas);
    enLista(b.op, [](Lib_FrmCons3& f) {
        f.widget();
        f.CmbSearch(1).SetFocus();
        f.ListView1.SetFocus();
        auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
        QTest::keyClicks(tw, "do");
        EXPECT_EQ(f.CmbSearch(1).Text(), "DO");
        f.ListView1.SetFocus();
        for (int k : {int(ui::vk::Numpad0) + 3, int(ui::vk::F3), int(ui::vk::Back), int(ui::vk::Multiply)})
            teclaEnLista(f, k);
        EXPECT_EQ(f.CmbSearch(1).Text(), "DO3*") << "keypad digits as digits; F-keys and Backspace add nothing";
        f.CmdCancelar_Click();
    });
    // With no returned columns named, the call only opens the form for the queued handler.
    gConsulta().ConsultaSearch(kSql);
}

// The insert's doubled quote stores a single quote, and the prompt shows the trimmed key 123
// before the description. Answering yes writes one shortage row with the padded key and the user
// name ana.
TEST(ListFormChoose, F12ReportsTheSelectedArticleAsAShortage) {
    BaseConsultas b(R"(
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('                      123', 'CAÑO 1/2'' X 3 M')
        INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  UN', 'Unidad')
    )");
    enLista(b.op, [&](Lib_FrmCons3& f) {
        f.widget();
        b.op.answer(ui::vbYes);
        selecciona(f, "123");
        // F12 is pressed in the search box, which stays empty.
        QTest::keyClick(f.CmbSearch(0).widget(), Qt::Key_F12);
        EXPECT_EQ(b.op.shown.back().prompt, "Desea informar el articulo 123 CAÑO 1/2' X 3 M\r\ncomo un faltante de stock?");
        EXPECT_EQ(b.op.shown.back().title, "Atención!");
        EXPECT_EQ(f.CmbSearch(0).Text(), "") << "the key is swallowed";
        f.CmdCancelar_Click();
    });
    gConsulta().ConsultaSearch("select IdArticulo, Descripcion from V_MA_ARTICULOS");
    const auto filas = b.db.rows("SELECT IdArticulo, Descripcion, Usuario FROM V_MV_FALTANTES WHERE FechaHora IS NOT NULL");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0], (std::vector<std::string>{"                      123", "CAÑO 1/2' X 3 M", "ana"}));

    // No row selected, or a lookup of something else: nothing asked.
    enLista(b.op, [&](Lib_FrmCons3& f) {
        // With no row selected, F12 asks nothing. The final count of 1 and done() confirm that no
        // shortage row was added and no question was asked.
        int k = ui::vk::F12;
        f.Form_KeyDown(k, 0);
        f.CmdCancelar_Click();
    });
    gConsulta().ConsultaSearch("select IdArticulo, Descripcion from V_MA_ARTICULOS");
    enLista(b.op, [&](Lib_FrmCons3& f) {
        selecciona(f, "UN");
        // In a units lookup, F12 asks nothing and k keeps its value, so the key is passed on.
        int k = ui::vk::F12;
        f.Form_KeyDown(k, 0);
        EXPECT_EQ(k, ui::vk::F12) << "the key goes on";
        f.CmdCancelar_Click();
    });
    gConsulta().ConsultaSearch("select IdUnidad, Descripcion from V_TA_UNIDAD");
    EXPECT_EQ(b.db.rows("SELECT COUNT(*) FROM V_MV_FALTANTES")[0][0], "1");
    EXPECT_TRUE(b.op.done());
}

}  // namespace
