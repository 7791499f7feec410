#pragma once
// The Qt side of MSFlexGrid: a table view over the grid's model.  Internal to
// the desktop layer; the grid makes it with its form's window.  The control's
// key and focus events come through the form (control.h); the view adds the
// grid's own: cell moves by mouse and arrow keys, Click and DblClick.
//
// Fixed rows become the view's column header (their texts one per line);
// fixed columns stay ordinary cells painted in the fixed colour that the
// operator cannot make current.
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include "platform/ui/grid.h"

namespace ui {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(MSFlexGrid* grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void detach() { grid_ = nullptr; }
    void cellChanged(int row, int col);
    void resetAll();

private:
    MSFlexGrid* grid_;
};

class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(MSFlexGrid* grid, QWidget* parent);

    // Called by the model object.
    void detach();
    void cellChanged(int row, int col);
    void refill();
    void relayout();
    void syncCurrent();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int toPixelsX(int twips) const;
    int toPixelsY(int twips) const;
    void moveBy(int dRow, int dCol, int key);
    // A grid that is not on screen (a hidden tab page) only notes that it
    // changed and catches up when it shows, so filling it costs no view work.
    bool deferred();

    MSFlexGrid* grid_;
    GridModel* model_;
    bool syncing_ = false;
    bool stale_ = false;
};

struct MSFlexGrid::ViewHolder {
    QPointer<GridView> view;
};

}  // namespace ui
