// Searching in the list lookup form: typing in a search box, the server
// search on F5, "Nueva Busqueda" and sorting by a column, driven by keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <QHeaderView>

#include "lookup_fixture.h"

namespace {

using lookuptest::BaseConsultas;
using lookuptest::columna;
using lookuptest::enLista;

// The rows give each search rule a near miss: a Rubro cell with leading blanks and upper case, and
// descriptions with a literal percent, a quote, brackets and an underscore. Each of these sits
// next to a look-alike (500 G, OXBRIEN, M6 BULON, AXB) that a wildcard reading would also match.
// Codes are text, so "10" to "12" sort between "1" and "2" unless a query orders them as numbers.
const char* kFilas = R"(
    CREATE TABLE PRUEBA (Codigo varchar(6), Descripcion varchar(60), Rubro varchar(20))
    INSERT INTO PRUEBA VALUES ('1', 'TORNILLO', '  ABERTURAS')
    INSERT INTO PRUEBA VALUES ('2', 'TUERCA', 'ferreteria')
    INSERT INTO PRUEBA VALUES ('3', 'ARANDELA', 'abrasivos')
    INSERT INTO PRUEBA VALUES ('4', '50% OFF', 'promos')
    INSERT INTO PRUEBA VALUES ('5', '500 G', 'almacen')
    INSERT INTO PRUEBA VALUES ('6', 'O''BRIEN', 'clientes')
    INSERT INTO PRUEBA VALUES ('7', 'OXBRIEN', 'clientes')
    INSERT INTO PRUEBA VALUES ('8', '[M6] BULON', 'bulones')
    INSERT INTO PRUEBA VALUES ('9', 'M6 BULON', 'bulones')
    INSERT INTO PRUEBA VALUES ('10', 'A_B', 'varios')
    INSERT INTO PRUEBA VALUES ('11', 'AXB', 'varios')
    INSERT INTO PRUEBA VALUES ('12', 'TORRE', 'varios')
)";

// Types into search box i as the operator does (the box gets the focus first).
void escribe(Lib_FrmCons3& f, int i, const std::string& texto) {
    f.CmbSearch(i).SetFocus();
    QTest::keyClicks(f.CmbSearch(i).widget(), QString::fromStdString(texto));
}

// Sends a single key, such as F5 for the server search, to box i, giving it the focus first as
// escribe does.
void tecla(Lib_FrmCons3& f, int i, Qt::Key k) {
    f.CmbSearch(i).SetFocus();
    QTest::keyClick(f.CmbSearch(i).widget(), k);
}

// Yields "(ninguna)" when no row is selected, so a missing selection fails the comparison with a
// readable value instead of dereferencing null.
std::string seleccionada(Lib_FrmCons3& f) {
    auto* fila = f.ListView1.SelectedItem();
    return fila ? fila->Text() : "(ninguna)";
}

TEST(ListFormSearch, TypingSelectsTheFirstRowThatBeginsWithTheText) {
    BaseConsultas b(kFilas);
    enLista(b.op, [](Lib_FrmCons3& f) {
        f.widget();
        // Box 2 searches Rubro. Both "  ABERTURAS" (row 1) and "abrasivos" (row 3) begin with "ab"
        // once case and leading blanks are set aside, and the first match in list order wins.
        escribe(f, 2, "ab");
        EXPECT_EQ(seleccionada(f), "1") << "case-blind, leading blanks of the cell ignored";
        // Typing marks the box as mCajaActiva and gives it the 0xFFFF00 back colour; typing in box
        // 1 next turns box 2 back to 0xFFFFFF, so only the box last typed in is marked.
        EXPECT_EQ(f.mCajaActiva, 2);
        EXPECT_EQ(f.CmbSearch(2).BackColor(), 0xFFFF00u);
        escribe(f, 1, "tu");
        EXPECT_EQ(f.CmbSearch(2).BackColor(), 0xFFFFFFu);
        EXPECT_EQ(seleccionada(f), "2");
        // The selection follows the box's text even when it is set directly rather than typed.
        f.CmbSearch(1).setText("");
        EXPECT_EQ(seleccionada(f), "1") << "an empty box selects the first row";
        // Descending by the description: the later "TOR..." row comes first.
        f.ListView1_ColumnClick(f.ListView1.ColumnHeaders()(2));
        EXPECT_EQ(f.ListView1.SortOrder(), ui::lvwDescending);
        f.CmbSearch(1).setText("TOR");
        // The search walks the rows in the list's current order, so the same prefix picks another
        // row once the order changes.
        EXPECT_EQ(seleccionada(f), "12");
        f.CmdCancelar_Click();
    });
    // The queued action runs when this call opens the modal list form, so the assertions above
    // execute during it. "order by 0 + Codigo" makes the starting order numeric.
    gConsulta().ConsultaSearch("select Codigo, Descripcion, Rubro from PRUEBA order by 0 + Codigo");
}

TEST(ListFormSearch, ColumnClicksFlipOneOrderForTheWholeList) {
    BaseConsultas b(kFilas);
    enLista(b.op, [](Lib_FrmCons3& f) {
        f.widget();
        auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
        emit tw->header()->sectionClicked(0);
        // Compared as text, "9" is greater than "12" and "10", so it heads the descending list.
        EXPECT_EQ(columna(f).front(), "9") << "by the first column, descending (as text)";
        // A second click on the same column flips the order to ascending.
        emit tw->header()->sectionClicked(0);
        EXPECT_EQ(columna(f).front(), "1");
        emit tw->header()->sectionClicked(0);
        // The third click on column 0 leaves the order descending, and a click on another column
        // flips that one shared order to ascending rather than starting that column afresh.
        emit tw->header()->sectionClicked(2);
        EXPECT_EQ(f.ListView1.SortKey(), 2);
        EXPECT_EQ(f.ListView1.SortOrder(), ui::lvwAscending);
        f.CmdCancelar_Click();
    });
    gConsulta().ConsultaSearch("select Codigo, Descripcion, Rubro from PRUEBA");
}

TEST(ListFormSearch, F5AddsAConditionBeforeTheOrderAndNewSearchGoesBack) {
    BaseConsultas b(kFilas);
    // In like mode F5 wraps the text in wildcards on both sides, so "tor" becomes '%tor%'.
    gConsulta().UsaConsultaLike = true;
    enLista(b.op, [](Lib_FrmCons3& f) {
        f.widget();
        escribe(f, 1, "tor");
        // F5 joins the condition to the statement's existing where with "and", puts it before
        // "order by", and then empties the box for the next term.
        tecla(f, 1, Qt::Key_F5);
        EXPECT_EQ(f.SQL, "select Codigo, Descripcion from PRUEBA where Codigo <> '0'  and Descripcion like '%tor%' "
                         "order by Codigo  ");
        // Only TORNILLO and TORRE contain "tor".
        EXPECT_EQ(columna(f), (std::vector<std::string>{"1", "12"}));
        EXPECT_EQ(f.CmbSearch(1).Text(), "");
        escribe(f, 1, "RE");
        // The second F5 adds its condition to the already filtered statement, so only TORRE, which
        // contains both "tor" and "re", is left.
        tecla(f, 1, Qt::Key_F5);
        EXPECT_EQ(columna(f), std::vector<std::string>{"12"}) << "conditions accumulate";
        // Setting CmdNueva's value acts as a press: the statement goes back to what the caller
        // passed, giving all 12 rows, and the two columns stay.
        f.CmdNueva.setValue(true);
        EXPECT_EQ(columna(f).size(), 12u);
        EXPECT_EQ(f.ListView1.ColumnHeaders().Count(), 2);
        f.CmdCancelar_Click();
    });
    gConsulta().ConsultaSearch("select Codigo, Descripcion from PRUEBA where Codigo <> '0' order by Codigo");
}

TEST(ListFormSearch, WithoutLikeTheTextIsTheStartAndStarIsTheWildcard) {
    BaseConsultas b(kFilas);
    enLista(b.op, [](Lib_FrmCons3& f) {
        f.widget();
        f.CmbSearch(1).setText("t*r");
        std::string mostrado;
        // Only the first Change is kept. F5 rewrites "*" to "%" in the box before building the
        // condition, and later changes, such as the box being emptied, must not overwrite what was
        // captured.
        f.CmbSearch(1).Change = [&] {
            if (mostrado.empty()) mostrado = f.CmbSearch(1).Text();
        };
        tecla(f, 1, Qt::Key_F5);
        EXPECT_EQ(mostrado, "t%r");
        // Outside like mode the text is a prefix: "t%r" plus a trailing "%". The statement had no
        // where, so one is added.
        EXPECT_EQ(f.SQL, "select Codigo, Descripcion from PRUEBA  where Descripcion like 't%r%'  ");
        // TORNILLO, TORRE and TUERCA match. The statement has no order by, so the rows come in the
        // list's text sort.
        EXPECT_EQ(columna(f), (std::vector<std::string>{"1", "12", "2"})) << "sorted by the list itself";
        // CmdNueva_Click between the searches drops the previous condition, so each search starts
        // from the full list.
        f.CmdNueva_Click();
        f.CmbSearch(1).setText("x' or '1'='1");
        tecla(f, 1, Qt::Key_F5);
        EXPECT_TRUE(columna(f).empty()) << "a typed quote is searched for, not run";
        f.CmdNueva_Click();
        f.CmbSearch(1).setText("50%");
        tecla(f, 1, Qt::Key_F5);
        // The percent is matched literally, so "500 G" is left out although a wildcard "%" would
        // match it.
        EXPECT_EQ(columna(f), std::vector<std::string>{"4"});
        f.CmdCancelar_Click();
    });
    gConsulta().ConsultaSearch("select Codigo, Descripcion from PRUEBA");
}

TEST(ListFormSearch, TheConditionGoesBeforeGroupByAndArticleColumnsKeepTheirPrefix) {
    // The article codes are padded with leading blanks.
    BaseConsultas b(kFilas + std::string(R"(
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('                        1', 'TORNILLO')
        INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion) VALUES ('                        2', 'CLAVO')
    )"));
    enLista(b.op, [](Lib_FrmCons3& f) {
        f.widget();
        escribe(f, 0, "var");
        // Box 0 searches Rubro. The condition lands before "group by", because a where must
        // precede it in a grouped statement.
        tecla(f, 0, Qt::Key_F5);
        EXPECT_EQ(f.SQL, "select Rubro, count(*) as n from PRUEBA  where Rubro like 'var%' group by Rubro order by Rubro  ");
        // "varios" covers rows 10, 11 and 12, so the count column reads "   3".
        EXPECT_EQ(columna(f, 2), std::vector<std::string>{"   3"});
        f.CmdCancelar_Click();
    });
    gConsulta().ConsultaSearch("select Rubro, count(*) as n from PRUEBA group by Rubro order by Rubro");
    // The list form itself, over a statement that names its article columns.
    Lib_FrmCons3 f;
    f.SQL = "select v_ma_articulos.IdArticulo, v_ma_articulos.Descripcion from v_ma_articulos";
    ui::Load(f);
    f.CmbSearch(1).setText("CL");
    int k = ui::vk::F5;
    // The form is loaded directly and given the key as its handler receives it. The condition uses
    // the qualified column name from the select list.
    f.CmbSearch_KeyDown(1, k, 0);
    EXPECT_NE(f.SQL.find("where v_ma_articulos.Descripcion like 'CL%'"), std::string::npos) << f.SQL;
    EXPECT_EQ(columna(f, 2), std::vector<std::string>{"CLAVO"});
    ui::Unload(f);
}

TEST(ListFormSearch, TypedQuotesAndWildcardsFindWhatTheySay) {
    BaseConsultas b(kFilas);
    gConsulta().UsaConsultaLike = true;
    struct Caso {
        std::string texto;
        std::vector<std::string> codigos;
    };
    // Each text must match itself literally. The quote in "O'B" rules out OXBRIEN, the brackets
    // rule out "M6 BULON", and the underscore rules out AXB. A lone "%" finds only "50% OFF", and
    // the text with a quote and a comment marker finds no description.
    const Caso casos[] = {
        {"50%", {"4"}},          {"O'B", {"6"}},     {"[M6]", {"8"}}, {"A_B", {"10"}},
        {"' OR 1=1 --", {}},     {"%", {"4"}},
    };
    for (const Caso& c : casos) {
        enLista(b.op, [&](Lib_FrmCons3& f) {
            f.widget();
            escribe(f, 1, c.texto);
            tecla(f, 1, Qt::Key_F5);
            EXPECT_EQ(columna(f), c.codigos) << c.texto;
            f.CmdCancelar_Click();
        });
        gConsulta().ConsultaSearch("select Codigo, Descripcion from PRUEBA order by 0 + Codigo");
    }
    // After all six cases, each of which opened one list form, the scripted answerer is expected
    // to report done.
    EXPECT_TRUE(b.op.done());
}

}  // namespace
