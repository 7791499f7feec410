#pragma once
// The Qt side of ListView: a table model over the rows the list last showed,
// read from the rows themselves when the view paints (no copy of their texts,
// colours or ticks), under a tree view without branches. Internal to the
// desktop layer.
//
// The model holds the shown order as row pointers, refilled when the list
// rebuilds its view; a row removed since is shown blank until then, and a
// cleared list shows no rows at once.
#include <QAbstractTableModel>
#include <vector>

#include "platform/ui/listview.h"

namespace ui {

inline QString textOf(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

class ListModel : public QAbstractTableModel {
public:
    ListModel(ListView* list, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The operator's tick of a row's box (the view's only change).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Shows the list's rows in their present order, and its columns.
    void refill();
    // A shown row's texts, look or tick changed.
    void rowChanged(int row);
    ListItem* rowAt(int row) const;
    // A row removed, or every row.
    void forget(int row);
    void forgetAll();
    // The list goes: the view shows nothing from here on.
    void detach();

private:
    ListView* list_;
    std::vector<ListItem*> rows_;
    int columns_ = 1;
};

}  // namespace ui
