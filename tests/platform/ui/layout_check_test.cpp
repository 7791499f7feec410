// The layout checker the window tests use (support/layout_check.h), on a
// small form of its own: a control that reaches past its frame, or past the
// bottom of the tab page it is placed on, or under the page's tab strip, is
// reported with the container that cuts it and the side; the same controls
// placed well inside report nothing. A label's caption is measured also with
// each letter set on whole pixels, as some desktops draw it.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/listbox.h"
#include "platform/ui/sstab.h"
#include "platform/ui/textbox.h"
#include "platform/ui/units.h"
#include "support/layout_check.h"

namespace {

// A frame and a tab control on a window, each with one text box on it.
class Recuadros : public ui::Form {
public:
    Recuadros() : Form("frmRecuadros") {}
    ui::Frame Fra{this, "Fra"};
    ui::TextBox TxtMarco{this, "TxtMarco"};
    ui::SSTab Tab{this, "Tab"};
    ui::TextBox TxtPagina{this, "TxtPagina"};

protected:
    void design() override {
        setCaption("Recuadros");
        Move(0, 0, 9000 + FrameWidth, 7000 + FrameHeight);
        Fra.setCaption("Marco");
        Fra.Move(120, 120, 4000, 2000);
        TxtMarco.setContainer(&Fra);
        Tab.setTabs(2);
        Tab.setTabCaption(0, "Uno");
        Tab.setTabCaption(1, "Dos");
        Tab.Move(120, 2400, 6000, 3000);
        TxtPagina.setContainer(&Tab, 0);
    }
};

struct Colocacion {
    const char* nombre;
    int marco[4];   // left, top, width, height of the frame's text box, twips
    int pagina[4];  // the same for the tab page's
    std::vector<std::string> reportes;  // the start of each line expected, in order
};

TEST(LayoutCheck, ReportsAControlPastItsFrameOrItsTabPage) {
    const Colocacion casos[] = {
        {"both well inside", {240, 480, 1800, 300}, {240, 900, 1800, 300}, {}},
        {"past the frame's bottom", {240, 1500, 1800, 1200}, {240, 900, 1800, 300},
         {"frmRecuadros: TxtMarco is cut by Fra (bottom "}},
        {"past the frame's right side", {2400, 480, 3000, 300}, {240, 900, 1800, 300},
         {"frmRecuadros: TxtMarco is cut by Fra (right "}},
        {"past the tab page's bottom", {240, 480, 1800, 300}, {240, 2400, 1800, 1200},
         {"frmRecuadros: TxtPagina is cut by Tab page 0 (bottom "}},
        {"under the tab strip", {240, 480, 1800, 300}, {240, 0, 1800, 300},
         {"frmRecuadros: TxtPagina is cut by Tab page 0 (top "}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Recuadros f;
        ui::Load(f);
        f.TxtMarco.Move(c.marco[0], c.marco[1], c.marco[2], c.marco[3]);
        f.TxtPagina.Move(c.pagina[0], c.pagina[1], c.pagina[2], c.pagina[3]);
        layoutcheck::Problemas p;
        layoutcheck::revisaFormulario("frmRecuadros", f, p);
        ASSERT_EQ(p.lista.size(), c.reportes.size()) << ::testing::PrintToString(p.lista);
        for (size_t i = 0; i < p.lista.size(); ++i)
            EXPECT_EQ(p.lista[i].substr(0, c.reportes[i].size()), c.reportes[i]) << p.lista[i];
        ui::Unload(f);
    }
}

// A window with one label on it.
class Rotulo : public ui::Form {
public:
    Rotulo() : Form("frmRotulo") {}
    ui::Label Lbl{this, "Lbl"};

protected:
    void design() override {
        setCaption("Rotulo");
        Move(0, 0, 9000 + FrameWidth, 3000 + FrameHeight);
        Lbl.Move(120, 120, 1000, 300);
    }
};

// A caption of capitals that fits the label at the face's fractional widths
// but not with each letter rounded to a whole pixel is reported; the label
// made wide enough for the rounded caption is not.
TEST(LayoutCheck, ReportsALabelThatFitsOnlyAtFractionalLetterWidths) {
    Rotulo f;
    ui::Load(f);
    QWidget* w = f.Lbl.widget();
    // A size of the face at which some capital advances well short of the
    // pixel it is rounded up to.
    QString letra;
    double falta = 0;
    for (double puntos = 8; puntos <= 16 && falta < 0.3; puntos += 0.25) {
        f.Lbl.setFontSize(puntos);
        const QFontMetricsF fm(w->font());
        for (char16_t c = u'A'; c <= u'Z'; ++c) {
            const double avance = fm.horizontalAdvance(QChar(c));
            if (std::round(avance) - avance > falta) {
                falta = std::round(avance) - avance;
                letra = QChar(c);
            }
        }
        if (falta >= 0.3) break;
    }
    ASSERT_GE(falta, 0.3) << "no face size has a capital short of its whole pixel";
    const QString caption = letra.repeated(int(std::ceil(15 / falta)));
    f.Lbl.setCaption(caption.toStdString());
    const int fraccion = layoutcheck::anchoTexto(w, caption), enteros = layoutcheck::anchoPixelesEnteros(w, caption);
    ASSERT_GE(enteros - fraccion, 4) << caption.toStdString();
    // The narrowest width (in whole pixels of twips) with room for the caption at
    // its fractional width and the little to spare a form's label keeps.
    auto anchoPara = [&](int pixeles) {
        int twips = 15;
        for (f.Lbl.setWidth(twips); layoutcheck::espacioTexto(w) < pixeles; f.Lbl.setWidth(twips)) twips += 15;
        return twips;
    };
    const int justo = anchoPara((fraccion * 103 + 99) / 100);
    ASSERT_LT(layoutcheck::espacioTexto(w), (enteros * 103 + 99) / 100);
    {
        layoutcheck::Problemas p;
        layoutcheck::revisaFormulario("frmRotulo", f, p);
        ASSERT_EQ(p.lista.size(), 1u) << ::testing::PrintToString(p.lista);
        EXPECT_EQ(p.lista[0].rfind("frmRotulo: Lbl \"" + caption.toStdString() + "\" needs ", 0), 0u) << p.lista[0];
    }
    f.Lbl.setWidth(anchoPara((enteros * 103 + 99) / 100));
    EXPECT_GT(f.Lbl.Width(), justo);
    layoutcheck::Problemas p;
    layoutcheck::revisaFormulario("frmRotulo", f, p);
    EXPECT_TRUE(p.lista.empty()) << ::testing::PrintToString(p.lista);
    ui::Unload(f);
}

// A drop-down list whose entries are cut by its width is reported with the
// entry; wide enough, it reports nothing.
class Lista : public ui::Form {
public:
    Lista() : Form("frmLista") {}
    ui::ComboBox Cbo{this, "Cbo"};

protected:
    void design() override {
        setCaption("Lista");
        Move(0, 0, 6000 + FrameWidth, 3000 + FrameHeight);
        Cbo.setStyle(ui::vbComboDropdownList);
        Cbo.AddItem("Notas de Pedido");
        Cbo.AddItem("Otros Comprobantes");
        Cbo.setListIndex(0);
    }
};

TEST(LayoutCheck, ReportsAComboEntryCutByItsWidth) {
    struct Caso {
        int ancho;  // twips
        std::vector<std::string> reportes;
    };
    const Caso casos[] = {
        {1000, {"frmLista: Cbo entry 0 \"Notas de Pedido\" needs ", "frmLista: Cbo entry 1 \"Otros Comprobantes\" needs "}},
        {3000, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        Lista f;
        ui::Load(f);
        f.Cbo.Move(120, 120, c.ancho, 315);
        layoutcheck::Problemas p;
        layoutcheck::revisaFormulario("frmLista", f, p);
        ASSERT_EQ(p.lista.size(), c.reportes.size()) << ::testing::PrintToString(p.lista);
        for (size_t i = 0; i < p.lista.size(); ++i)
            EXPECT_EQ(p.lista[i].substr(0, c.reportes[i].size()), c.reportes[i]) << p.lista[i];
        ui::Unload(f);
    }
}

}  // namespace
