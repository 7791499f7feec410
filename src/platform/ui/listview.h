#pragma once
// List view in report view: columns, rows with sub-items, check boxes, per-row
// and per-cell colour and bold, sorting by a column.
//
// Rows (ListItems) and columns (ColumnHeaders) are 1-based; sub-item k is
// column k+1 (the row's Text is column 1). ListItems(i) always follows the
// displayed order: while Sorted is on, rows added or changed later take their
// sorted place. Ticking a row from code never raises ItemCheck; the operator's
// tick does (a click in the row's box, or Space on the selected row).
//
// Rows live in the object and are kept small, as a list may hold hundreds of
// thousands: a row's texts share one block, and colours, bold, key and tag
// take room only in rows that set them. The shown view reads the rows through
// a table model (listview_view.h) and keeps no copy of their texts.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

class ListView;
class ListModel;

constexpr int lvwReport = 3;
constexpr int lvwAscending = 0, lvwDescending = 1;
constexpr int lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2;

class ColumnHeader {
public:
    int Index() const { return index_; }
    int Position() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void setText(std::string v);
    // Twips; 0 hides the column.
    int Width() const { return width_; }
    void setWidth(int twips);
    // Twips from the list's left edge to the column.
    int Left() const;
    // The width the column is shown at: its own, or its header's when wider.
    int ShownWidth() const;
    int Alignment() const { return alignment_; }
    void setAlignment(int v);
    const std::string& Tag() const { return tag_; }
    void setTag(std::string v) { tag_ = std::move(v); }

private:
    friend class ListView;
    friend class ColumnHeaders;
    ListView* owner_ = nullptr;
    int index_ = 0, width_ = 1440, alignment_ = lvwColumnLeft;
    std::string key_, text_, tag_;
};

class ColumnHeaders {
public:
    friend class ColumnHeader;
    void Clear();
    // Adds a column at the end (index -1) or before the 1-based index.
    ColumnHeader& Add(int index = -1, std::string key = {}, std::string text = {}, int width = 1440,
                      int alignment = lvwColumnLeft);
    // The common form: a column with its text and width.
    ColumnHeader& Add(std::string text, int width = 1440) { return Add(-1, {}, std::move(text), width); }
    int Count() const;
    ColumnHeader& operator()(int index);  // error 35600 outside 1..Count
    ColumnHeader& operator()(const std::string& key);
    void Remove(int index);

private:
    friend class ListView;
    explicit ColumnHeaders(ListView* owner) : owner_(owner) {}
    ListView* owner_;
    std::vector<std::unique_ptr<ColumnHeader>> columns_;
};

// The look and tag of one cell; its text is the row's SubItems(k).
struct ListSubItem {
    uint32_t foreColor = 0x80000008u;  // the list's fore colour
    bool bold = false;
    std::string tag;
};

// The texts of a row's cells in one block: the number of cells, where each
// cell ends, then the characters. Cells past the last one set read empty.
// Up to 32,767 cells.
class ListCellTexts {
public:
    size_t count() const;
    std::string_view get(size_t k) const;
    void set(size_t k, std::string_view v);
    // Cells first, first + 1, ... at once (one block made, not one per cell).
    void set(size_t first, std::span<const std::string> v);

private:
    uint32_t endOf(size_t i) const;  // where cell i ends
    // Makes the block again at its exact size for m cells of `total`
    // characters, cell i's text given by textOf(i).
    template <class TextOf>
    void rebuild(size_t m, size_t total, TextOf textOf);
    std::unique_ptr<char[]> block_;
};

class ListItem {
public:
    // 1-based place in the displayed order.
    int Index() const;
    const std::string& Key() const;
    const std::string& Tag() const;
    void setTag(std::string v);
    std::string Text() const { return std::string(texts_.get(0)); }
    void setText(const std::string& v);
    // Sub-item k (1 … columns-1); error 380 beyond the columns.
    std::string SubItems(int k) const;
    void setSubItems(int k, const std::string& v);
    // Sub-items first, first + 1, ... at once, as many as given (the same range).
    void setSubItems(int first, std::span<const std::string> v);
    // Colour and bold of sub-item k (the same range).
    ListSubItem& ListSubItems(int k);
    int ListSubItemsCount() const;
    void setSubItemForeColor(int k, uint32_t c);
    void setSubItemBold(int k, bool v);
    // No ItemCheck event when code ticks.
    bool Checked() const { return checked_; }
    void setChecked(bool v);
    bool Selected() const { return selected_; }
    void setSelected(bool v);
    uint32_t ForeColor() const { return look(0).foreColor; }
    void setForeColor(uint32_t c);
    bool Bold() const { return look(0).bold; }
    void setBold(bool v);
    int SmallIcon() const { return extra_ ? extra_->smallIcon : 0; }
    void setSmallIcon(int i);
    int IconIndex() const { return extra_ ? extra_->icon : 0; }
    void setIcon(int i);
    void EnsureVisible();

private:
    friend class ListView;
    friend class ListItems;
    friend class ListModel;
    // What few rows carry: a key, a tag, icons, cells' looks ([0] = the row's own).
    struct Extra {
        std::string key, tag;
        int icon = 0, smallIcon = 0;
        std::vector<ListSubItem> looks;
    };
    void checkSub(int k) const;
    Extra& extra();
    const ListSubItem& look(size_t k) const;
    ListSubItem& lookToChange(size_t k);
    ListView* owner_ = nullptr;
    ListCellTexts texts_;
    std::unique_ptr<Extra> extra_;
    mutable int index_ = 0;
    int viewRow_ = -1;  // its row in the shown view; -1 when not shown
    bool checked_ = false, selected_ = false;
};

class ListItems {
public:
    void Clear();
    // Adds a row at the end (index -1) or before the 1-based index. A key must be
    // unique (error 35602) and not a number (error 35603).
    ListItem& Add(int index = -1, std::string key = {}, std::string text = {}, int icon = 0, int smallIcon = 0);
    int Count() const;
    ListItem& operator()(int index);              // error 35600 outside 1..Count
    ListItem& operator()(const std::string& key); // error 35601 when missing
    void Remove(int index);

private:
    friend class ListView;
    explicit ListItems(ListView* owner) : owner_(owner) {}
    ListView* owner_;
};

struct ListViewState {
    int view = lvwReport;
    bool checkboxes = false, multiSelect = false, sorted = false, hideColumnHeaders = false, fullRowSelect = false,
         gridLines = false;
    int sortKey = 0, sortOrder = lvwAscending;
    int labelEdit = 1;
};

class ListView : public ControlWith<ListView, ListViewState> {
public:
    ListView(Form* form, std::string name, int index = -1);
    ~ListView() override;
    const char* TypeName() const override { return "ListView"; }

    ::ui::ColumnHeaders& ColumnHeaders();
    ::ui::ListItems& ListItems();

    int View() const;
    void setView(int v);
    bool Checkboxes() const;
    void setCheckboxes(bool v);  // rows and their ticks stay
    bool MultiSelect() const;
    void setMultiSelect(bool v);
    bool Sorted() const;
    void setSorted(bool v);
    // 0 = the row's text, k = sub-item k.
    int SortKey() const;
    void setSortKey(int v);
    int SortOrder() const;
    void setSortOrder(int v);
    bool HideColumnHeaders() const;
    void setHideColumnHeaders(bool v);
    bool FullRowSelect() const;
    void setFullRowSelect(bool v);
    bool GridLines() const;
    void setGridLines(bool v);
    int LabelEdit() const;
    void setLabelEdit(int v);

    // The selected row; nullptr when none.
    ListItem* SelectedItem();
    void setSelectedItem(ListItem* item);

    // The operator ticked or unticked a row (its new state is already set).
    std::function<void(ListItem& item)> ItemCheck;
    std::function<void(ColumnHeader& column)> ColumnClick;
    std::function<void(ListItem& item)> ItemClick;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(bool& cancel)> BeforeLabelEdit;
    std::function<void(bool& cancel, std::string& newString)> AfterLabelEdit;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    QWidget* mouseWidget() const override;
    void saveDesign() override;
    void restoreDesign() override;
    void copyStateFrom(const Control& other) override;
    void widgetDestroyed() override;
    void beforeInput() override;
    bool handleKey(int keyCode, int shift, int keyAscii) override;

private:
    friend class ::ui::ListItem;
    friend class ::ui::ListItems;
    friend class ::ui::ColumnHeaders;
    friend class ::ui::ColumnHeader;
    friend class ::ui::ListModel;

    void ensureOrder() const;
    void renumber() const;
    void rowsChanged();                      // rows added, removed, reordered
    void rowChanged(ListItem& item, int column) { rowChanged(item, column, column); }
    void rowChanged(ListItem& item, int first, int last);  // columns first … last changed
    void columnsChanged();
    void rebuildView();
    void updateRow(ListItem& item);
    void scheduleRebuild();
    int columnCount() const;
    // The row the view shows at a place; nullptr when none (or removed since).
    ListItem* shownRow(int row) const;
    // The operator's tick or untick of a row: through its box when shown.
    void toggleByOperator(ListItem& item);
    // The operator ticked or unticked a row (its new state set): ItemCheck.
    void tickedInView(ListItem& item);
    // The rows removed are no longer shown.
    void forgetShown(ListItem& item);
    void forgetAllShown();

    ::ui::ColumnHeaders columns_;
    ::ui::ListItems itemsApi_;
    mutable std::vector<std::unique_ptr<ListItem>> rows_;
    mutable bool sortDirty_ = false, indexDirty_ = false;
    bool viewDirty_ = false, syncing_ = false;
    ListItem* selected_ = nullptr;
    struct ColumnDesign {
        std::string key, text;
        int width, alignment;
    };
    std::vector<ColumnDesign> columnDesign_;
    ListModel* model_ = nullptr;  // the shown view's model, while there is one
    RebuildLater rebuildLater_;
};

}  // namespace ui
