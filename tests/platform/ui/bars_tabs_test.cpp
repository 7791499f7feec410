// Tab control, status bar, tree view, image list, toolbar and popup menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

#include "platform/runtime/errors.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/menu.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/sstab.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/system.h"
#include "platform/ui/textbox.h"
#include "platform/ui/treeview.h"
#include "platform/ui/units.h"

#include "error_number.h"

namespace {

using uitest::errorOf;

// design() gives the tab control five tabs, places the text box on page 3, and adds three
// status-bar panels by key, the last of kind sbrDate. Click records the tab that was current
// before each change.
class TabForm : public ui::Form {
public:
    TabForm() : Form("frmTabs") {
        SSTab1.Click = [this](int previous) { clicks.push_back(previous); };
    }
    ui::SSTab SSTab1{this, "SSTab1"};
    ui::TextBox TxtOnTab3{this, "TxtOnTab3"};
    ui::StatusBar StatusBar1{this, "StatusBar1"};
    std::vector<int> clicks;

protected:
    void design() override {
        SSTab1.setTabs(5);
        SSTab1.setTabCaption(0, "Comprobantes Pendientes");
        TxtOnTab3.setContainer(&SSTab1, 3);
        StatusBar1.Panels().Add(-1, "MENSAJE");
        StatusBar1.Panels().Add(-1, "SERVER");
        StatusBar1.Panels().Add(-1, "FECHA", {}, ui::sbrDate);
    }
};

// Setting the tab that is already current raises no Click, so two changes record 0 and then 2. Tab
// 5 of five tabs (0 to 4) raises 380.
TEST(SSTab, TabSetByCodeRaisesClickWithThePreviousTab) {
    TabForm f;
    f.SSTab1.setTab(2);
    f.SSTab1.setTab(2);
    f.SSTab1.setTab(0);
    EXPECT_EQ(f.clicks, (std::vector<int>{0, 2}));
    EXPECT_EQ(errorOf([&] { f.SSTab1.setTab(5); }), 380);
}

// Code can still select a tab that is disabled and hidden. The control on that page keeps Visible
// true and its text stays usable, and a caption change reaches the QTabBar.
TEST(SSTab, HiddenAndDisabledTabsCanBeSelectedByCodeAndKeepTheirControlsVisible) {
    TabForm f;
    f.Show();
    for (int i : {1, 3, 2, 4}) f.SSTab1.setTabEnabled(i, false);
    for (int i : {1, 3, 2, 4}) f.SSTab1.setTabVisible(i, false);
    f.SSTab1.setTab(3);
    EXPECT_EQ(f.SSTab1.Tab(), 3);
    EXPECT_TRUE(f.TxtOnTab3.Visible());
    f.TxtOnTab3.setText("still used by code");
    EXPECT_EQ(f.TxtOnTab3.Text(), "still used by code");
    f.SSTab1.setTabCaption(0, "Comprobantes Aplicados");
    EXPECT_EQ(f.SSTab1.widget()->findChild<QTabBar*>()->tabText(0), "Comprobantes Aplicados");
}

// Changing the QTabBar directly, as the operator does, also raises Click with the previous tab 0.
TEST(SSTab, TheOperatorsTabChangeRaisesClick) {
    TabForm f;
    f.Show();
    f.SSTab1.widget()->findChild<QTabBar*>()->setCurrentIndex(1);
    EXPECT_EQ(f.SSTab1.Tab(), 1);
    EXPECT_EQ(f.clicks, std::vector<int>{0});
}

// A control on a page is placed from the tab control's top-left corner, strip
// included, as the forms give it: one placed below the strip shows where it was
// put and whole, down to the tab control's bottom edge.
TEST(SSTab, APageIsMeasuredFromTheTabControlsCorner) {
    // Positions are in twips: the box sits 420 twips down, and its height stops 60 twips short of
    // the tab control's bottom (3000 - 420 - 60).
    TabForm f;
    f.SSTab1.Move(0, 0, 6000, 3000);
    f.SSTab1.setTab(3);
    f.TxtOnTab3.Move(120, 420, 5760, 3000 - 420 - 60);
    f.Show();
    QWidget* tab = f.SSTab1.widget();
    QWidget* caja = f.TxtOnTab3.widget();
    ASSERT_TRUE(caja->isVisible());
    // The box's origin is mapped into the tab control's own coordinates, so the offset is measured
    // from the outer corner, strip included.
    const QRect enTab(caja->mapTo(tab, QPoint(0, 0)), caja->size());
    EXPECT_EQ(enTab.topLeft(), QPoint(ui::twipsToPixels(120), ui::twipsToPixels(420)));
    // Nothing of it is cut: the page shows it whole, below the strip.
    EXPECT_TRUE(caja->parentWidget()->rect().contains(caja->geometry())) << caja->parentWidget()->rect().height();
    EXPECT_GE(enTab.top(), tab->findChild<QTabBar*>()->geometry().bottom());
    // A visible region the size of the whole box means no part of it is clipped.
    EXPECT_EQ(caja->visibleRegion().boundingRect().size(), caja->size());
}

// Panels are reached by a 1-based index or by a key, and keys ignore letter case ("SERVER" and
// "server" are panel 2). An unknown key raises 35601, index 4 of three raises 35600, and a
// repeated key raises 35602. The sbrDate panel fills itself with a 10-character date.
TEST(StatusBar, PanelsByIndexAndKey) {
    TabForm f;
    auto& p = f.StatusBar1.Panels();
    p("SERVER").setText("Srv: local");
    p("server").setToolTipText("Servidor");
    EXPECT_EQ(p(2).Text(), "Srv: local");
    EXPECT_EQ(p.Count(), 3);
    EXPECT_EQ(errorOf([&] { p("CAJA"); }), 35601);
    EXPECT_EQ(errorOf([&] { p(4); }), 35600);
    EXPECT_EQ(errorOf([&] { p.Add(-1, "MENSAJE"); }), 35602);
    f.Show();
    auto labels = f.StatusBar1.widget()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[1]->text(), "Srv: local");
    EXPECT_EQ(labels[1]->toolTip(), "Servidor");
    EXPECT_EQ(labels[2]->text().size(), 10) << "the date panel shows the date";
}

// Panes keep their widths side by side, however narrow the bar: the ones past
// its right end are cut by it, none is squeezed into its neighbour.
TEST(StatusBar, PanesKeepTheirWidthsAndNeverOverlap) {
    // Widths are set in twips and checked in pixels. processEvents lets each Move reach the layout
    // before labels are measured, at a bar wider and a bar narrower than the panes' 6000-twip
    // total.
    TabForm f;
    auto& p = f.StatusBar1.Panels();
    p("MENSAJE").setWidth(2400);
    p("SERVER").setWidth(2400);
    p("FECHA").setWidth(1200);
    p("SERVER").setText("Srv: (embedded)");
    p("MENSAJE").setText("Db: RIVEDEMO");
    f.Show();
    for (int ancho : {9000, 4000}) {
        f.StatusBar1.Move(0, 1000, ancho, 255);
        QApplication::processEvents();
        auto labels = f.StatusBar1.widget()->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(labels[i]->width(), ui::twipsToPixels(i == 2 ? 1200 : 2400)) << ancho << " pane " << i;
            if (i > 0) {
                // Each pane must start right of the previous pane's right edge, so no two overlap.
                EXPECT_GT(labels[i]->x(), labels[i - 1]->geometry().right()) << ancho << " pane " << i;
            }
        }
    }
}

// Checkboxes are turned on in design, and NodeCheck records the key of each node the operator
// ticks.
class TreeForm : public ui::Form {
public:
    TreeForm() : Form("frmTree") {
        Tree.NodeCheck = [this](ui::Node& n) { checks.push_back(n.Key()); };
    }
    ui::TreeView Tree{this, "TreeView1"};
    std::vector<std::string> checks;

protected:
    void design() override { Tree.setCheckboxes(true); }
};

// Add takes the relative's key, the relationship, the new key and the text, and "" as relative
// makes a root. tvwPrevious inserts before the relative as its sibling, so A015 lands between A01
// and A02 under A. A repeated key raises 35602 and an unknown relative raises 35601. EnsureVisible
// expands the ancestors. Remove takes the descendants too, so the count drops from 5 to 3.
TEST(TreeView, NodesByKeyWithRelativesAndErrors) {
    TreeForm f;
    auto& n = f.Tree.Nodes();
    n.Add("", ui::tvwLast, "A", "Todos");
    n.Add("A", ui::tvwChild, "A01", "Rubro 1");
    n.Add("A", ui::tvwChild, "A02", "Rubro 2");
    n.Add("A01", ui::tvwChild, "A0101", "Sub 1");
    n.Add("A02", ui::tvwPrevious, "A015", "Rubro 1.5");
    EXPECT_EQ(errorOf([&] { n.Add("A", ui::tvwChild, "A01", "again"); }), 35602);
    EXPECT_EQ(errorOf([&] { n.Add("B", ui::tvwChild, "B1", "orphan"); }), 35601);
    EXPECT_EQ(n.Count(), 5);
    EXPECT_EQ(n(2).Key(), "A01") << "1-based in the order added";
    ui::Node& root = n("A");
    EXPECT_EQ(root.Children(), 3);
    EXPECT_EQ(root.Child()->Key(), "A01");
    EXPECT_EQ(root.Child()->Next()->Key(), "A015");
    EXPECT_EQ(n("A0101").Root(), &root);
    n("A0101").EnsureVisible();
    EXPECT_TRUE(n("A01").Expanded());
    n.Remove("A01");
    EXPECT_EQ(n.Count(), 3);
    EXPECT_FALSE(n.exists("A0101"));
}

// setChecked from code raises no NodeCheck. After Show, doEvents lets the widget settle, and
// ticking the QTreeWidget item raises NodeCheck for A and updates Checked.
TEST(TreeView, TheOperatorsTickRaisesNodeCheckButCodeDoesNot) {
    TreeForm f;
    f.Tree.Nodes().Add("", ui::tvwLast, "A", "Todos");
    f.Tree.Nodes().Add("A", ui::tvwChild, "A1", "Uno");
    f.Tree.Nodes()("A1").setChecked(true);
    EXPECT_TRUE(f.checks.empty());
    f.Show();
    ui::doEvents();
    auto* tw = qobject_cast<QTreeWidget*>(f.Tree.widget());
    tw->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f.checks, std::vector<std::string>{"A"});
    EXPECT_TRUE(f.Tree.Nodes()("A").Checked());
}

// Four images are added with tags, and the two buttons use images 1 and 2. ButtonClick records the
// button's 1-based Index.
class ToolForm : public ui::Form {
public:
    ToolForm() : Form("frmTools") {
        Toolbar1.ButtonClick = [this](ui::ToolButton& b) { pressed.push_back(b.Index()); };
    }
    ui::ImageList ImageList1{this, "ImageList1"};
    ui::Toolbar Toolbar1{this, "Toolbar1"};
    std::vector<int> pressed;

protected:
    void design() override {
        for (const char* tag : {"PR", "Anulado", "Generico", "T3"}) ImageList1.ListImages().Add().setTag(tag);
        Toolbar1.setImageList(&ImageList1);
        Toolbar1.Buttons().Add(-1, "fill", "", ui::tbrDefault, 1).setToolTipText("Llenar las demas celdas");
        Toolbar1.Buttons().Add(-1, "blank", "", ui::tbrDefault, 2);
    }
};

// indexOfTag trims the tag and ignores letter case, returns the 1-based position, and returns 0
// when no image carries the tag; picture 5 of four raises 35600.
TEST(ImageList, PicturesByIndexKeyAndTrimmedTag) {
    ToolForm f;
    EXPECT_EQ(f.ImageList1.ListImages().Count(), 4);
    EXPECT_EQ(f.ImageList1.indexOfTag(" generico "), 3);
    EXPECT_EQ(f.ImageList1.indexOfTag("OC"), 0);
    EXPECT_EQ(errorOf([&] { f.ImageList1.ListImages()(5); }), 35600);
}

// The second QAction triggers ButtonClick with Index 2, and disabling button 2 disables that same
// action.
TEST(Toolbar, ButtonClickCarriesTheButton) {
    ToolForm f;
    f.Show();
    auto actions = qobject_cast<QToolBar*>(f.Toolbar1.widget())->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->toolTip(), "Llenar las demas celdas");
    actions[1]->trigger();
    EXPECT_EQ(f.pressed, std::vector<int>{2});
    f.Toolbar1.Buttons()(2).setEnabled(false);
    EXPECT_FALSE(qobject_cast<QToolBar*>(f.Toolbar1.widget())->actions()[1]->isEnabled());
}

// A holder of popup menus that is never shown, used from another form.
class Menus : public ui::Form {
public:
    // In design, the three items are put under men; the & in a caption marks its access key. Each
    // item's Click writes answer, so the test can tell which one ran.
    Menus() : Form("FrmMenus") {
        SelectALL.Click = [this] { answer = "all"; };
        UnSelectAll.Click = [this] { answer = "none"; };
    }
    ui::Menu men{this, "men"};
    ui::Menu SelectALL{this, "SelectALL"};
    ui::Menu Sep{this, "Sep"};
    ui::Menu UnSelectAll{this, "UnSelectAll"};
    std::string answer;

protected:
    void design() override {
        for (ui::Menu* m : {&SelectALL, &Sep, &UnSelectAll}) m->setContainer(&men);
        SelectALL.setCaption("&Marcar todos");
        Sep.setCaption("-");
        UnSelectAll.setCaption("&Desmarcar todos");
    }
};

// The first scripted choice names the caption without its &, and the second ("") dismisses the
// menu. PopupMenu returns only after the chosen item's Click has run. The log records the item's
// name, UnSelectAll, and the holder form stays hidden throughout.
TEST(PopupMenu, ReturnsAfterTheChosenItemsClickRan) {
    Menus menus;
    TabForm f;
    ui::ScriptedAnswerer op;
    op.menu("Desmarcar todos").menu("");
    f.PopupMenu(menus.men);
    EXPECT_EQ(menus.answer, "none");
    menus.answer.clear();
    f.PopupMenu(menus.men);  // dismissed
    EXPECT_EQ(menus.answer, "");
    EXPECT_FALSE(menus.Visible());
    EXPECT_EQ(menus.men.items().size(), 3u);
    EXPECT_EQ(op.shown[0].answer, "UnSelectAll");
}

// A disabled item cannot take the scripted choice: PopupMenu throws and SelectALL's Click never
// runs.
TEST(PopupMenu, ADisabledItemCannotBeChosen) {
    Menus menus;
    TabForm f;
    menus.SelectALL.setEnabled(false);
    ui::ScriptedAnswerer op;
    op.menu("SelectALL");
    EXPECT_THROW(f.PopupMenu(menus.men), ui::UnansweredPrompt);
    EXPECT_EQ(menus.answer, "");
}

}  // namespace
