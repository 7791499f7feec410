// The report-view list: sorted order that holds for later rows, ticks by code
// that raise no ItemCheck, the operator's ticks, clicks and right button.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include "platform/runtime/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "platform/ui/listview.h"
#include "platform/ui/system.h"
#include "platform/ui/units.h"

#include "error_number.h"

namespace {

// Holds one ListView whose handlers write into the public fields. ItemCheck appends to checks,
// DblClick and a right-button MouseUp bump the counters, and ColumnClick re-sorts. Each test
// builds its own form, drives the list by code or through the Qt view, then reads these fields.
class RunForm : public ui::Form {
public:
    RunForm() : Form("frmRun") {
        // Records the voucher column plus the state after the change, so a test sees both which
        // row and which way: ticking "FC A 0001-00000001" records "FC A 0001-00000001+", and
        // unticking it records the same text with "-".
        List.ItemCheck = [this](ui::ListItem& i) { checks.push_back(i.SubItems(1) + (i.Checked() ? "+" : "-")); };
        List.ColumnClick = [this](ui::ColumnHeader& c) {
            // Headers count from 1 and sort keys from 0, since setSortKey(2) sorts on the Cliente
            // text. So the clicked header's own column becomes the key: the Comprobante header,
            // Index 2, gives key 1.
            List.setSortKey(c.Index() - 1);
            // Every click flips the order. On a list still in its starting ascending order, the
            // first click sorts descending, as ColumnClickDoubleClickAndRightButton expects.
            List.setSortOrder(List.SortOrder() == ui::lvwAscending ? ui::lvwDescending : ui::lvwAscending);
            List.setSorted(true);
        };
        List.DblClick = [this] { ++doubleClicks; };
        List.MouseUp = [this](int button, int, int, int) {
            // Other buttons leave popups unchanged, so the left clicks in the tests do not count.
            if (button == ui::RightButton) ++popups;
        };
    }
    ui::ListView List{this, "ListView1"};
    std::vector<std::string> checks;
    int doubleClicks = 0, popups = 0;

protected:
    // Widths add up left to right: header 3 starts at 300 + 1800 = 2100, which
    // IndexesKeysAndLimits checks. The width of 0 on the fourth header is what hides that column
    // in the view.
    void design() override {
        Move(0, 0, 9000, 5000);
        List.Move(120, 120, 8000, 4000);
        List.setCheckboxes(true);
        List.setFullRowSelect(true);
        List.ColumnHeaders().Add("", 300);
        List.ColumnHeaders().Add("Comprobante", 1800);
        List.ColumnHeaders().Add("Cliente", 2400);
        List.ColumnHeaders().Add("ID", 0);  // hidden
    }
};

// Appends a row with voucher, customer and the voucher's last two characters in the hidden column:
// "FC A 0001-00000003" gives "03". The voucher needs at least two characters for that substr. The
// tick is set by code, so it raises no ItemCheck.
void addRow(ui::ListView& l, const std::string& voucher, const std::string& customer, bool ticked = false) {
    auto& it = l.ListItems().Add();
    it.setSubItems(1, voucher);
    it.setSubItems(2, customer);
    it.setSubItems(3, voucher.substr(voucher.size() - 2));
    it.setChecked(ticked);
}

// Reads one column's text from every row in the list's current order. ListItems counts from 1 to
// Count, and the default column 1 is the voucher.
std::vector<std::string> order(ui::ListView& l, int column = 1) {
    std::vector<std::string> r;
    for (int i = 1; i <= l.ListItems().Count(); ++i) r.push_back(l.ListItems()(i).SubItems(column));
    return r;
}

using uitest::errorOf;

TEST(ListView, TicksByCodeRaiseNoItemCheck) {
    RunForm f;
    addRow(f.List, "FC A 0001-00000003", "Zapata", true);
    addRow(f.List, "FC A 0001-00000001", "Alvarez");
    f.List.ListItems()(2).setChecked(true);
    EXPECT_TRUE(f.checks.empty());
    EXPECT_TRUE(f.List.ListItems()(1).Checked());
}

TEST(ListView, RowsAddedLaterTakeTheirSortedPlace) {
    RunForm f;
    addRow(f.List, "FC A 0001-00000003", "zapata");
    addRow(f.List, "FC A 0001-00000001", "Alvarez");
    f.List.setSortKey(2);
    f.List.setSorted(true);
    EXPECT_EQ(order(f.List, 2), (std::vector<std::string>{"Alvarez", "zapata"}));
    addRow(f.List, "FC A 0001-00000002", "Medina");
    EXPECT_EQ(order(f.List, 2), (std::vector<std::string>{"Alvarez", "Medina", "zapata"}));
    EXPECT_EQ(f.List.ListItems()(3).Index(), 3);
    f.List.setSortOrder(ui::lvwDescending);
    EXPECT_EQ(order(f.List, 2), (std::vector<std::string>{"zapata", "Medina", "Alvarez"}));
    // In descending order row 1 is zapata; renamed Bravo, it falls between Medina and Alvarez.
    f.List.ListItems()(1).setSubItems(2, "Bravo");  // a changed text moves its row too
    EXPECT_EQ(order(f.List, 2), (std::vector<std::string>{"Medina", "Bravo", "Alvarez"}));
}

TEST(ListView, IndexesKeysAndLimits) {
    RunForm f;
    // Add(-1, key, text) appends. The next Add at position 1 inserts in front, so the first row
    // moves to Index 2 and stays reachable by its key.
    auto& a = f.List.ListItems().Add(-1, "A12", "x");
    f.List.ListItems().Add(1, "A7", "y");
    EXPECT_EQ(a.Index(), 2);
    EXPECT_EQ(&f.List.ListItems()("A12"), &a);
    // The error numbers per case: 35602 for a key already used, 35601 for an unknown key, 35600
    // for a position past Count (two rows here) and 380 for a subitem past the columns. Four
    // headers allow subitems 1 to 3.
    EXPECT_EQ(errorOf([&] { f.List.ListItems().Add(-1, "A12"); }), 35602);
    EXPECT_EQ(errorOf([&] { f.List.ListItems()("B1"); }), 35601);
    EXPECT_EQ(errorOf([&] { f.List.ListItems()(3); }), 35600);
    EXPECT_EQ(errorOf([&] { a.setSubItems(4, "beyond the columns"); }), 380);
    EXPECT_EQ(errorOf([&] { f.List.ColumnHeaders()(5); }), 35600);
    EXPECT_EQ(f.List.ColumnHeaders()(3).Left(), 2100);
    f.List.ListItems().Remove(1);
    EXPECT_EQ(a.Index(), 1);
    f.List.ListItems().Clear();
    EXPECT_EQ(f.List.ListItems().Count(), 0);
}

TEST(ListView, SelectedItemFollowsCodeAndTheOperator) {
    RunForm f;
    addRow(f.List, "FC A 0001-00000001", "Alvarez");
    addRow(f.List, "FC A 0001-00000002", "Bravo");
    EXPECT_EQ(f.List.SelectedItem(), nullptr);
    f.List.ListItems()(2).setSelected(true);
    EXPECT_EQ(f.List.SelectedItem(), &f.List.ListItems()(2));
    f.List.ListItems()(1).setSelected(true);
    EXPECT_FALSE(f.List.ListItems()(2).Selected()) << "one row at a time without MultiSelect";
    f.Show();
    auto* tw = qobject_cast<QTreeView*>(f.List.widget());
    ui::doEvents();
    // Model rows count from 0 and ListItems from 1, so model row 1 is ListItems()(2). The doEvents
    // before this lets the shown view lay out, so visualRect gives the cell's real place.
    const QRect r = tw->visualRect(tw->model()->index(1, 1));
    QTest::mouseClick(tw->viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), r.center().y()));
    EXPECT_EQ(f.List.SelectedItem(), &f.List.ListItems()(2));
    EXPECT_TRUE(f.List.ListItems()(2).Selected());
    EXPECT_FALSE(f.List.ListItems()(1).Selected());
}

TEST(ListView, TheOperatorsTickRaisesItemCheckWithTheNewState) {
    RunForm f;
    addRow(f.List, "FC A 0001-00000001", "Alvarez");
    addRow(f.List, "FC A 0001-00000002", "Bravo", true);
    f.Show();
    auto* tw = qobject_cast<QTreeView*>(f.List.widget());
    f.List.ListItems()(1).setSelected(true);
    f.List.SetFocus();
    // Focus and the current index must be on model row 0 for Space to toggle that row's box.
    tw->setCurrentIndex(tw->model()->index(0, 0));
    QTest::keyClick(tw, Qt::Key_Space);  // the list toggles the tick itself
    ASSERT_EQ(f.checks, std::vector<std::string>{"FC A 0001-00000001+"});
    EXPECT_TRUE(f.List.ListItems()(1).Checked());
    // Setting the check role through the model, as a click in the box does, raises ItemCheck too.
    // Bravo was ticked by addRow, so its new state is "-".
    tw->model()->setData(tw->model()->index(1, 0), int(Qt::Unchecked), Qt::CheckStateRole);  // a click in the box
    EXPECT_EQ(f.checks.back(), "FC A 0001-00000002-");
}

TEST(ListView, SpaceTicksTheSelectedRowAndArrowsMoveTheSelection) {
    RunForm f;
    addRow(f.List, "FC A 0001-00000001", "Alvarez");
    addRow(f.List, "FC A 0001-00000002", "Bravo");
    addRow(f.List, "FC A 0001-00000003", "Castro", true);
    f.Show();
    auto* tw = qobject_cast<QTreeView*>(f.List.widget());
    ui::doEvents();
    // The operator clicks the customer's cell of the first row, away from the box.
    const QRect cell = tw->visualRect(tw->model()->index(0, 2));
    QTest::mouseClick(tw->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(f.List.SelectedItem(), &f.List.ListItems()(1));
    EXPECT_TRUE(f.checks.empty()) << "a click beside the box ticks nothing";
    QTest::keyClick(tw, Qt::Key_Space);
    EXPECT_EQ(f.checks, std::vector<std::string>{"FC A 0001-00000001+"});
    EXPECT_TRUE(f.List.ListItems()(1).Checked());
    EXPECT_EQ(tw->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked) << "the box shows the tick";
    // Two Downs move from row 1 to row 3, where Space unticks Castro, ticked by addRow. On row 2,
    // two Spaces tick and then untick, giving the four records in this order.
    QTest::keyClick(tw, Qt::Key_Down);
    QTest::keyClick(tw, Qt::Key_Down);
    ASSERT_EQ(f.List.SelectedItem(), &f.List.ListItems()(3));
    EXPECT_TRUE(f.List.ListItems()(3).Selected());
    EXPECT_FALSE(f.List.ListItems()(1).Selected());
    QTest::keyClick(tw, Qt::Key_Space);
    QTest::keyClick(tw, Qt::Key_Up);
    EXPECT_EQ(f.List.SelectedItem(), &f.List.ListItems()(2));
    QTest::keyClick(tw, Qt::Key_Space);
    QTest::keyClick(tw, Qt::Key_Space);
    EXPECT_EQ(f.checks, (std::vector<std::string>{"FC A 0001-00000001+", "FC A 0001-00000003-", "FC A 0001-00000002+",
                                                  "FC A 0001-00000002-"}));
}

TEST(ListView, ColumnClickDoubleClickAndRightButton) {
    RunForm f;
    addRow(f.List, "FC A 0001-00000002", "Bravo");
    addRow(f.List, "FC A 0001-00000001", "Alvarez");
    f.Show();
    auto* tw = qobject_cast<QTreeView*>(f.List.widget());
    ui::doEvents();
    EXPECT_TRUE(tw->isColumnHidden(3)) << "a width of 0 hides the column";
    // Emitted straight from the header, the signal reaches ColumnClick without a mouse click. The
    // rows start in insertion order 02, 01, so the first, descending click leaves them as they are
    // and the second reverses them.
    emit tw->header()->sectionClicked(1);
    EXPECT_EQ(order(f.List), (std::vector<std::string>{"FC A 0001-00000002", "FC A 0001-00000001"}));
    emit tw->header()->sectionClicked(1);
    EXPECT_EQ(order(f.List), (std::vector<std::string>{"FC A 0001-00000001", "FC A 0001-00000002"}));
    ui::doEvents();
    EXPECT_EQ(tw->model()->index(0, 1).data().toString(), "FC A 0001-00000001") << "the view follows the model";
    const QPoint p = tw->visualRect(tw->model()->index(0, 1)).center();
    QTest::mouseClick(tw->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(tw->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(f.doubleClicks, 1);
    // A right-button click on the same cell goes through MouseUp and counts one popup.
    QTest::mouseClick(tw->viewport(), Qt::RightButton, {}, p);
    EXPECT_EQ(f.popups, 1);
}

TEST(ListView, SwitchingCheckboxesOffKeepsRowsAndTicks) {
    RunForm f;
    addRow(f.List, "FC A 0001-00000001", "Alvarez", true);
    f.Show();
    // Switching the boxes off after Show drops them from the view, while each item keeps its
    // Checked state.
    f.List.setCheckboxes(false);
    ui::doEvents();
    EXPECT_EQ(f.List.ListItems().Count(), 1);
    EXPECT_TRUE(f.List.ListItems()(1).Checked());
    auto* tw = qobject_cast<QTreeView*>(f.List.widget());
    EXPECT_FALSE(tw->model()->index(0, 0).data(Qt::CheckStateRole).isValid());
}

TEST(ListView, RowColoursAndBoldPerCell) {
    RunForm f;
    addRow(f.List, "FC A 0001-00000001", "Alvarez");
    auto& it = f.List.ListItems()(1);
    // The item's colour shows on column 0, and a subitem's colour or bold only on its own column,
    // so column 1 stays unbold.
    it.setForeColor(ui::Red);
    it.setSubItemForeColor(2, ui::Blue);
    it.setSubItemBold(2, true);
    f.Show();
    ui::doEvents();
    auto* model = qobject_cast<QTreeView*>(f.List.widget())->model();
    auto color = [model](int column) { return model->index(0, column).data(Qt::ForegroundRole).value<QBrush>().color(); };
    auto bold = [model](int column) { return model->index(0, column).data(Qt::FontRole).value<QFont>().bold(); };
    EXPECT_EQ(color(0), QColor(255, 0, 0));
    EXPECT_EQ(color(2), QColor(0, 0, 255));
    EXPECT_TRUE(bold(2));
    EXPECT_FALSE(bold(1));
    // Assigning the cell's field directly, without a setter, still reaches the view once doEvents
    // runs.
    it.ListSubItems(1).foreColor = ui::Green;  // through the cell itself
    ui::doEvents();
    EXPECT_EQ(color(1), QColor(0, 255, 0));
}

TEST(ListView, UnloadEmptiesTheRowsAndKeepsTheDesignedColumns) {
    RunForm f;
    addRow(f.List, "FC A 0001-00000001", "Alvarez");
    f.List.ColumnHeaders().Add("Extra", 100);
    // Unload drops the rows and the header added at run time, so the count is back to the four
    // headers from design().
    ui::Unload(f);
    EXPECT_EQ(f.List.ListItems().Count(), 0);
    EXPECT_EQ(f.List.ColumnHeaders().Count(), 4);
}

}  // namespace
