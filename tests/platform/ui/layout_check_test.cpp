// The layout checker the window tests use (support/layout_check.h), on a
// small form of its own: a control that reaches past its frame, or past the
// bottom of the tab page it is placed on, or under the page's tab strip, is
// reported with the container that cuts it and the side; the same controls
// placed well inside report nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/listbox.h"
#include "platform/ui/sstab.h"
#include "platform/ui/textbox.h"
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
