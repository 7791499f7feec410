#pragma once
// Combo box and list box. Entries are 0-based; ListIndex -1 means none.
#include <vector>

#include "platform/ui/control.h"

namespace ui {

// Combo box styles.
constexpr int vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2;
// List box selection modes.
constexpr int vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2;

struct ListEntry {
    std::string text;
    int32_t itemData = 0;
    bool selected = false;
};

struct ComboBoxState {
    std::vector<ListEntry> items;
    int listIndex = -1, style = vbComboDropdown;
    std::string text;
    bool locked = false;
};

class ComboBox : public ControlWith<ComboBox, ComboBoxState> {
public:
    ComboBox(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "ComboBox"; }

    // Adds an entry at the end or before `index` (error 5 beyond the end).
    void AddItem(std::string item, int index = -1);
    void RemoveItem(int index);  // error 5 outside the entries
    void Clear();
    int ListCount() const;
    // The entry's text; "" outside the entries.
    std::string List(int index) const;
    void setList(int index, std::string text);
    int32_t ItemData(int index) const;  // error 381 outside the entries
    void setItemData(int index, int32_t v);
    int NewIndex() const { return newIndex_; }

    int ListIndex() const;
    // -1 … ListCount-1, else error 380; raises Click when it changes.
    void setListIndex(int v);
    std::string Text() const;
    // Editable styles: raises Change when it differs. Drop-down list: picks the
    // entry with that text (error 383 when there is none).
    void setText(std::string v);
    int Style() const;
    void setStyle(int v);  // design time
    bool Locked() const;
    void setLocked(bool v);
    // The width, twips, at which the box shows `text` whole in its own font,
    // beside its drop-down button and inside its frame.
    int WidthToShow(const std::string& text) const;

    std::function<void()> Click;
    std::function<void()> Change;
    std::function<void()> DropDown;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    void fromWidgetIndex(int i);
    void fromWidgetText(const std::string& t);
    int newIndex_ = -1;
    bool syncing_ = false;
};

struct ListBoxState {
    std::vector<ListEntry> items;
    int listIndex = -1, multiSelect = vbMultiSelectNone;
    bool sorted = false;
};

class ListBox : public ControlWith<ListBox, ListBoxState> {
public:
    ListBox(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "ListBox"; }

    void AddItem(std::string item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    std::string List(int index) const;
    void setList(int index, std::string text);
    int32_t ItemData(int index) const;
    void setItemData(int index, int32_t v);
    int NewIndex() const { return newIndex_; }
    // Error 381 outside the entries; setting raises Click when it changes.
    bool Selected(int index) const;
    void setSelected(int index, bool v);
    int SelCount() const;
    int ListIndex() const;
    void setListIndex(int v);
    std::string Text() const;  // the entry at ListIndex
    int MultiSelect() const;
    void setMultiSelect(int v);  // design time
    bool Sorted() const;
    void setSorted(bool v);      // design time

    std::function<void()> Click;
    std::function<void()> DblClick;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    QWidget* mouseWidget() const override;

private:
    void checkIndex(int index, int error) const;
    bool syncing_ = false;
    int newIndex_ = -1;
};

}  // namespace ui
