// The list's rows as stored and as shown: texts written in any order and
// rewritten longer or shorter, keys and tags, and the shown view following
// removals, sorting, several selected rows and a scroll to a far row.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "platform/ui/form.h"
#include "platform/ui/listview.h"
#include "platform/ui/system.h"

#include "error_number.h"

namespace {

// The constructor wires both events to log column 1's text, with "+" or "-" for the tick on
// ItemCheck; design sets checkboxes, full-row select and four columns, the last right-aligned.
class ListForm : public ui::Form {
public:
    ListForm() : Form("frmRows") {
        List.ItemCheck = [this](ui::ListItem& i) { checks.push_back(i.SubItems(1) + (i.Checked() ? "+" : "-")); };
        List.ItemClick = [this](ui::ListItem& i) { clicks.push_back(i.SubItems(1)); };
    }
    ui::ListView List{this, "List"};
    std::vector<std::string> checks, clicks;

protected:
    void design() override {
        Move(0, 0, 9000, 5000);
        List.Move(120, 120, 8000, 3000);
        List.setCheckboxes(true);
        List.setFullRowSelect(true);
        List.ColumnHeaders().Add("", 300);
        List.ColumnHeaders().Add("Comprobante", 1800);
        List.ColumnHeaders().Add("Cliente", 2400);
        List.ColumnHeaders().Add(-1, {}, "Importe", 1200, ui::lvwColumnRight);
    }
};

// Gives null when the widget is not a QTreeView; the tests use the result without checking.
QTreeView* viewOf(ui::ListView& l) { return qobject_cast<QTreeView*>(l.widget()); }

// What the view shows in a column, top to bottom.
std::vector<std::string> shown(ui::ListView& l, int column) {
    // doEvents first so that pending changes reach the view before its model is read.
    ui::doEvents();
    std::vector<std::string> r;
    QAbstractItemModel* m = viewOf(l)->model();
    for (int i = 0; i < m->rowCount(); ++i) r.push_back(m->index(i, column).data().toString().toStdString());
    return r;
}

TEST(ListViewRows, CellsKeepTheirTextsWhateverOrderTheyAreWrittenIn) {
    ListForm f;
    auto& it = f.List.ListItems().Add(-1, {}, "primera");
    // Writing column 3 first makes columns 1 and 2 exist, empty.
    it.setSubItems(3, "1.234,50");
    EXPECT_EQ(it.SubItems(1), "") << "a cell before the last one written reads empty";
    EXPECT_EQ(it.SubItems(2), "");
    it.setSubItems(1, "FC A 0001-00000001");
    it.setSubItems(2, "Ñandú  Pérez");
    it.setSubItems(1, "X");  // shorter
    it.setText("");
    // Texts are rewritten shorter, emptied and made longer, and each column must keep only its own
    // latest value.
    it.setSubItems(2, std::string(300, 'z'));  // longer
    it.setSubItems(3, "");
    EXPECT_EQ(it.Text(), "");
    EXPECT_EQ(it.SubItems(1), "X");
    EXPECT_EQ(it.SubItems(2), std::string(300, 'z'));
    EXPECT_EQ(it.SubItems(3), "");
    it.setSubItems(2, std::string("a\0b", 3));
    EXPECT_EQ(it.SubItems(2), std::string("a\0b", 3)) << "a text is kept whole, zero bytes too";
    EXPECT_EQ(it.SubItems(1), "X");
    const std::string largo(70000, 'w');  // a row of more than 64 KB of text
    it.setSubItems(3, largo);
    it.setText("otra");
    EXPECT_EQ(it.SubItems(3), largo);
    EXPECT_EQ(it.Text(), "otra");
    EXPECT_EQ(it.SubItems(2), std::string("a\0b", 3));
    it.setSubItems(3, "corto");
    EXPECT_EQ(it.SubItems(3), "corto");
    EXPECT_EQ(it.SubItems(1), "X");
    // The item has columns 1 to 3 beyond its text, so column 4 is refused with 380.
    EXPECT_EQ(uitest::errorOf([&] { it.SubItems(4); }), 380);
}

TEST(ListViewRows, SeveralCellsWrittenTogetherReadAsWrittenOneByOne) {
    ListForm f;
    f.List.setSortKey(2);
    f.List.setSorted(true);
    auto& a = f.List.ListItems().Add(-1, {}, "a");
    // A list of texts fills from the given column on: columns 1, 2 and 3 of "a" get "V-1", "Bravo"
    // and "10".
    a.setSubItems(1, std::vector<std::string>{"V-1", "Bravo", "10"});
    auto& b = f.List.ListItems().Add(-1, {}, "b");
    b.setSubItems(3, "20");
    // Two texts from column 1 replace columns 1 and 2 only, so the "20" already in column 3 stays.
    b.setSubItems(1, std::vector<std::string>{"V-2", std::string(70000, 'w')});  // the others kept, longer than 64 KB
    EXPECT_EQ(b.Text() + "|" + b.SubItems(1) + "|" + b.SubItems(3), "b|V-2|20");
    EXPECT_EQ(b.SubItems(2), std::string(70000, 'w'));
    b.setSubItems(2, std::vector<std::string>{"Alvarez"});
    EXPECT_EQ(a.Text() + "|" + a.SubItems(1) + "|" + a.SubItems(2) + "|" + a.SubItems(3), "a|V-1|Bravo|10");
    f.Show();
    // Sorting by column 2 shows "Alvarez" (item b) before "Bravo" (item a).
    EXPECT_EQ(shown(f.List, 2), (std::vector<std::string>{"Alvarez", "Bravo"})) << "the sort key was among them";
    // Rewriting the sort column re-sorts the shown rows at once.
    a.setSubItems(1, std::vector<std::string>{"V-1", "Aguirre"});
    EXPECT_EQ(shown(f.List, 2), (std::vector<std::string>{"Aguirre", "Alvarez"}));
    // Three texts from column 2 would reach column 4, so the whole write is refused with 380.
    EXPECT_EQ(uitest::errorOf([&] { a.setSubItems(2, std::vector<std::string>{"x", "y", "z"}); }), 380);
    EXPECT_EQ(a.SubItems(2), "Aguirre") << "a refused write changes nothing";
}

TEST(ListViewRows, KeysTagsIconsAndLooksStayWithTheirRow) {
    ListForm f;
    // Arguments: index -1, key "A1", text, then icon 2 and small icon 3.
    auto& a = f.List.ListItems().Add(-1, "A1", "uno", 2, 3);
    auto& b = f.List.ListItems().Add(-1, {}, "dos");
    a.setTag("etiqueta");
    EXPECT_EQ(a.Key(), "A1");
    EXPECT_EQ(a.Tag(), "etiqueta");
    EXPECT_EQ(a.IconIndex(), 2);
    EXPECT_EQ(a.SmallIcon(), 3);
    EXPECT_EQ(b.Key(), "");
    EXPECT_EQ(b.Tag(), "");
    EXPECT_EQ(b.IconIndex(), 0);
    EXPECT_EQ(b.ForeColor(), 0x80000008u) << "the list's own colour";
    EXPECT_FALSE(b.Bold());
    b.setBold(true);
    // Each cell carries its own tag and bold flag apart from the row's: the row is bold, cell 1 is
    // not.
    b.ListSubItems(2).tag = "celda";
    EXPECT_TRUE(b.Bold());
    EXPECT_EQ(b.ListSubItems(2).tag, "celda");
    EXPECT_FALSE(b.ListSubItems(1).bold);
    // Looking up by key returns the very item that Add returned.
    EXPECT_EQ(&f.List.ListItems()("A1"), &a);
    // A key already in use gives 35602; the key "12" is refused with 35603.
    EXPECT_EQ(uitest::errorOf([&] { f.List.ListItems().Add(-1, "A1"); }), 35602);
    EXPECT_EQ(uitest::errorOf([&] { f.List.ListItems().Add(-1, "12"); }), 35603);
}

TEST(ListViewRows, TheViewFollowsRemovalsClearsAndSorting) {
    ListForm f;
    for (const char* c : {"Castro", "alvarez", "Bravo", "Duarte"}) {
        auto& it = f.List.ListItems().Add();
        it.setSubItems(1, std::string("V-") + c);
        it.setSubItems(2, c);
    }
    f.Show();
    EXPECT_EQ(shown(f.List, 2), (std::vector<std::string>{"Castro", "alvarez", "Bravo", "Duarte"}));
    // Indexes start at 1, so item 2 is "alvarez", the one that disappears from the view.
    f.List.ListItems().Remove(2);
    QApplication::processEvents();  // the view may paint before it is rebuilt
    EXPECT_EQ(shown(f.List, 2), (std::vector<std::string>{"Castro", "Bravo", "Duarte"}));
    f.List.setSortKey(2);
    f.List.setSorted(true);
    EXPECT_EQ(shown(f.List, 2), (std::vector<std::string>{"Bravo", "Castro", "Duarte"}));
    // A click on the second row shown is a click on that row.
    QTreeView* tv = viewOf(f.List);
    // Sorting renumbers the items to the shown order (Bravo 1, Castro 2, Duarte 3), so the click
    // on the second shown row gives "V-Castro" and item 2.
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualRect(tv->model()->index(1, 2)).center());
    EXPECT_EQ(f.clicks, std::vector<std::string>{"V-Castro"});
    EXPECT_EQ(f.List.SelectedItem(), &f.List.ListItems()(2));
    // Item 1 is now Bravo; renaming it "Zapata" moves it last, and the selected Castro becomes row
    // 0.
    f.List.ListItems()(1).setSubItems(2, "Zapata");  // its row moves, the view with it
    EXPECT_EQ(shown(f.List, 2), (std::vector<std::string>{"Castro", "Duarte", "Zapata"}));
    EXPECT_EQ(tv->currentIndex().row(), 0) << "the selected row stays current where it went";
    // Clear removes every row from the model at once and leaves no selected item.
    f.List.ListItems().Clear();
    EXPECT_EQ(tv->model()->rowCount(), 0) << "the view lets the rows go at once";
    EXPECT_TRUE(shown(f.List, 2).empty());
    EXPECT_EQ(f.List.SelectedItem(), nullptr);
}

TEST(ListViewRows, HeadersAlignmentAndTicksAsShown) {
    ListForm f;
    auto& it = f.List.ListItems().Add();
    it.setSubItems(1, "V-1");
    it.setSubItems(3, "12,50");
    it.setChecked(true);
    f.Show();
    ui::doEvents();
    QAbstractItemModel* m = viewOf(f.List)->model();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Comprobante");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Importe");
    // Only the "Importe" column gives an alignment; the others give none and the view uses its
    // default.
    EXPECT_EQ(m->index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(m->index(0, 1).data(Qt::TextAlignmentRole).isValid()) << "left, the view's own";
    EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(m->index(0, 1).data(Qt::CheckStateRole).isValid()) << "one box per row, in its first cell";
    it.setChecked(false);  // by code: shown, no event
    EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(f.checks.empty());
    // setData with the check-state role stands for the operator ticking the box: it raises
    // ItemCheck once, and the same value again raises nothing.
    m->setData(m->index(0, 0), int(Qt::Checked), Qt::CheckStateRole);  // the operator's click in the box
    EXPECT_EQ(f.checks, std::vector<std::string>{"V-1+"});
    EXPECT_TRUE(it.Checked());
    m->setData(m->index(0, 0), int(Qt::Checked), Qt::CheckStateRole);
    EXPECT_EQ(f.checks.size(), 1u) << "no change, no event";
    // With checkboxes off the model refuses the tick and the item keeps its state.
    f.List.setCheckboxes(false);
    ui::doEvents();
    EXPECT_FALSE(m->setData(m->index(0, 0), int(Qt::Unchecked), Qt::CheckStateRole)) << "no boxes to click";
    EXPECT_TRUE(it.Checked());
}

TEST(ListViewRows, SeveralSelectedRowsShowAndFollowTheOperator) {
    ListForm f;
    f.List.setMultiSelect(true);
    for (int i = 1; i <= 5; ++i) f.List.ListItems().Add().setSubItems(1, "V-" + std::to_string(i));
    // Rows selected by code before Show must appear selected once shown; shownSelected counts from
    // 1 to match item indexes.
    f.List.ListItems()(2).setSelected(true);
    f.List.ListItems()(4).setSelected(true);
    f.Show();
    ui::doEvents();
    QTreeView* tv = viewOf(f.List);
    auto shownSelected = [tv] {
        std::vector<int> r;
        for (int i = 0; i < tv->model()->rowCount(); ++i)
            if (tv->selectionModel()->isRowSelected(i, {})) r.push_back(i + 1);
        return r;
    };
    EXPECT_EQ(shownSelected(), (std::vector<int>{2, 4}));
    // A Ctrl-click on model row 4, item 5, adds it to the selection and makes it the SelectedItem.
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tv->visualRect(tv->model()->index(4, 1)).center());
    EXPECT_EQ(shownSelected(), (std::vector<int>{2, 4, 5}));
    std::vector<int> selected;
    for (int i = 1; i <= 5; ++i)
        if (f.List.ListItems()(i).Selected()) selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(f.List.SelectedItem(), &f.List.ListItems()(5));
    // Deselecting by code updates the view too.
    f.List.ListItems()(4).setSelected(false);
    EXPECT_EQ(shownSelected(), (std::vector<int>{2, 5}));
}

TEST(ListViewRows, EnsureVisibleScrollsToAFarRow) {
    ListForm f;
    for (int i = 1; i <= 500; ++i) f.List.ListItems().Add().setSubItems(1, "V-" + std::to_string(i));
    f.Show();
    ui::doEvents();
    QTreeView* tv = viewOf(f.List);
    EXPECT_EQ(tv->verticalScrollBar()->value(), 0);
    // Item 450 is model row 449; it sits far below the first screen, which starts with the scroll
    // bar at 0.
    f.List.ListItems()(450).EnsureVisible();
    const QRect row = tv->visualRect(tv->model()->index(449, 1));
    EXPECT_TRUE(tv->viewport()->rect().contains(row.center())) << "row 450 is in sight";
}

}  // namespace
