// The list lookups the operator opens from the run form, as he sees them:
// each window as wide as its buttons and its title need, every search box
// wide enough to show what he types, the panel, its scroll bar and the
// buttons inside the window, the scroll bar right under the list, and the
// search boxes of a lookup wider than the screen moving with its panel.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "lookup/Lib_FrmCons3.h"
#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

// Where a control's widget lies in its window, pixels.
QRect enVentana(ui::Control& c, QWidget* ventana) {
    QWidget* w = c.widget();
    return QRect(w->mapTo(ventana, QPoint(0, 0)), w->size());
}

// What the operator sees wrong in a list lookup on show; one line each.
std::vector<std::string> problemas(Lib_FrmCons3& f) {
    std::vector<std::string> p;
    QWidget* ventana = f.widget();
    QApplication::processEvents();
    const QRect cliente = ventana->rect();
    auto dentro = [&](ui::Control& c, const QRect& marco, const std::string& de) {
        const QRect r = enVentana(c, ventana);
        if (!marco.contains(r))
            p.push_back(c.Name() + (c.Index() >= 0 ? "(" + std::to_string(c.Index()) + ")" : "") + " " +
                        std::to_string(r.left()) + ".." + std::to_string(r.right()) + " outside " + de + " " +
                        std::to_string(marco.left()) + ".." + std::to_string(marco.right()));
    };
    dentro(f.Frame1, cliente, "the window");
    dentro(f.HScroll1, cliente, "the window");
    const QRect panel = enVentana(f.picFields, ventana);
    // The panel is inside the window, or as wide as its columns for the scroll bar to move.
    if (!cliente.contains(panel) && f.picFields.widget()->width() <= ventana->width())
        dentro(f.picFields, cliente, "the window");
    dentro(f.ListView1, panel, "the panel");
    for (int i : f.CmbSearch.indexes())
        if (f.CmbSearch(i).Visible()) dentro(f.CmbSearch(i), panel, "the panel");
    // The buttons side by side within their frame, each caption whole.
    std::vector<ui::CommandButton*> botones = {&f.CmdAceptar, &f.CmdCancelar, &f.CmdNueva};
    for (auto* b : botones) {
        dentro(*b, enVentana(f.Frame1, ventana), "the frame");
        auto* qb = qobject_cast<QAbstractButton*>(b->widget());
        const QString texto = qb->text().remove(u'&');
        if (QFontMetrics(qb->font()).horizontalAdvance(texto) + 8 > qb->width())
            p.push_back(b->Name() + " caption cut");
    }
    for (size_t i = 0; i < botones.size(); ++i)
        for (size_t j = i + 1; j < botones.size(); ++j)
            if (enVentana(*botones[i], ventana).intersects(enVentana(*botones[j], ventana)))
                p.push_back(botones[i]->Name() + " and " + botones[j]->Name() + " overlap");
    // The title in full.
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    if (ventana->width() < QFontMetrics(negrita).horizontalAdvance(ventana->windowTitle()) + 100)
        p.push_back("window " + std::to_string(ventana->width()) + " px too narrow for its title");
    // The scroll bar right under the list.
    const int bajoLista = enVentana(f.ListView1, ventana).bottom() + 1;
    const int barra = enVentana(f.HScroll1, ventana).top();
    if (std::abs(barra - bajoLista) > 1)
        p.push_back("the scroll bar at " + std::to_string(barra) + ", the list ends at " + std::to_string(bajoLista));
    // Each search box shows four typed digits whole.
    for (int i : f.CmbSearch.indexes()) {
        if (!f.CmbSearch(i).Visible()) continue;
        auto* caja = qobject_cast<QComboBox*>(f.CmbSearch(i).widget());
        QLineEdit* e = caja->lineEdit();
        const int lugar = e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 4;
        if (lugar < QFontMetrics(e->font()).horizontalAdvance(QStringLiteral("1234")))
            p.push_back("CmbSearch(" + std::to_string(i) + ") shows " + std::to_string(lugar) + " px of text");
    }
    return p;
}

std::string enLineas(const std::vector<std::string>& p) {
    std::string r;
    for (const auto& s : p) r += "\n  " + s;
    return r;
}

class ConsultasDelReparto : public FormaReparto {
protected:
    // The next list lookup is checked while on show, then cancelled.
    void revisaAlAbrir(const std::string& cual) {
        op.modal([this, cual](ui::Form& form) {
            auto& f = dynamic_cast<Lib_FrmCons3&>(form);
            vistos.push_back(cual);
            EXPECT_TRUE(problemas(f).empty()) << cual << enLineas(problemas(f));
            f.CmdCancelar_Click();
        });
    }

    // The operator presses F5 in a header field.
    void f5En(frmReparto& f, const char* campo) {
        f.DetalleOn(true);
        f.Campo(campo).SetFocus();
        tecla(f.Campo(campo), Qt::Key_F5);
    }

    std::vector<std::string> vistos;
};

TEST_F(ConsultasDelReparto, EachLookupOfTheRunFormShowsItsControlsWholeInsideIt) {
    frmReparto& f = arranca({}, true);
    revisaAlAbrir("runs (F5 on the run number)");
    f5En(f, "NUMERO");
    revisaAlAbrir("zones (F5 on Zona)");
    f5En(f, "Zona_Desde");
    revisaAlAbrir("drivers (F5 on Chofer)");
    f5En(f, "CHOFER");
    revisaAlAbrir("vehicles (F5 on Vehiculo)");
    f5En(f, "VEHICULO");
    // "Mover a Zona" on a ticked voucher of the list.
    f.CargarList1(comprobante("RM", "000100000001R"), true);
    f.ListView1.setCheckboxes(true);
    f.ListView1.ListItems()(1).setChecked(true);
    revisaAlAbrir("zones (Mover a Zona)");
    f.CmdMoverZona.Click();
    EXPECT_EQ(vistos.size(), 5u);
    EXPECT_TRUE(op.done());
}

TEST_F(ConsultasDelReparto, TheDriverCodeTypedInItsSearchBoxShowsWhole) {
    frmReparto& f = arranca({}, true);
    op.modal([](ui::Form& form) {
        auto& c = dynamic_cast<Lib_FrmCons3&>(form);
        QApplication::processEvents();
        auto* caja = qobject_cast<QComboBox*>(c.CmbSearch(0).widget());
        ASSERT_EQ(c.CmbSearch(0).Tag(), "CODIGO");
        QTest::keyClicks(caja->lineEdit(), "4");
        QLineEdit* e = caja->lineEdit();
        EXPECT_GE(e->contentsRect().width() - 4, QFontMetrics(e->font()).horizontalAdvance(QStringLiteral("4444")))
            << "a typed code shows whole";
        c.CmdCancelar_Click();
    });
    f5En(f, "CHOFER");
    EXPECT_TRUE(op.done());
}

TEST_F(ConsultasDelReparto, AnArticleLookupWiderThanTheScreenMovesItsSearchBoxesWithItsPanel) {
    arranca({}, true);
    auto& c = gConsulta();
    c.gUsarMascarasConsultas = false;
    op.modal([](ui::Form& form) {
        auto& f = dynamic_cast<Lib_FrmCons3&>(form);
        QWidget* ventana = f.widget();
        QApplication::processEvents();
        ASSERT_GE(f.ListView1.ColumnHeaders().Count(), 6);
        EXPECT_GT(f.picFields.widget()->width(), ventana->width()) << "more columns than the window shows";
        EXPECT_TRUE(problemas(f).empty()) << enLineas(problemas(f));
        // The operator drags the scroll bar to its end: the panel and its
        // search boxes move left together, the boxes staying over their columns.
        const int antes = enVentana(f.CmbSearch(5), ventana).left();
        auto* barra = qobject_cast<QScrollBar*>(f.HScroll1.widget());
        barra->setValue(barra->maximum());
        QApplication::processEvents();
        const int corrido = enVentana(f.CmbSearch(5), ventana).left();
        EXPECT_LT(corrido, antes);
        EXPECT_EQ(enVentana(f.CmbSearch(5), ventana).left() - enVentana(f.picFields, ventana).left(),
                  f.CmbSearch(5).widget()->x())
            << "the box is the panel's";
        EXPECT_TRUE(problemas(f).empty()) << enLineas(problemas(f));
        f.CmdCancelar_Click();
    });
    c.ConsultaSearch("VT_MA_ARTICULOS");
    EXPECT_TRUE(op.done());
}

}  // namespace
}  // namespace runformtest
