/*
 * Writes, every 250 ms, a text map of each visible form window, each visible control on it and
 * each row of any QTreeView-based control. startWidgetMap starts a timer on the application object
 * at most once, and only when the variable names a file. Each tick write rebuilds the whole text
 * and replaces the file through QSaveFile, which writes a temporary file and swaps it in on
 * commit, so a reader never sees a half-written map.
 */
#include "platform/ui/widget_map.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QSaveFile>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

#include "platform/runtime/process.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/qt_detail.h"

namespace ui {
namespace {

QString line(const QStringList& fields) { return fields.join('|') + '\n'; }

// Gives the top-left corner in screen pixels, then the width and height.
QStringList place(const QWidget* w) {
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    return {QString::number(p.x()), QString::number(p.y()), QString::number(w->width()),
            QString::number(w->height())};
}

// The rows of a list or tree as shown (a tree's top-level rows).
QString rowsOf(const QString& form, const QString& name, QTreeView* list) {
    QString out;
    const QAbstractItemModel* model = list->model();
    if (!model) return out;
    const QRect shown = list->viewport()->rect();  // rows outside it lie beyond the list's edges
    // A row spans its columns from the first shown to the last.
    const QHeaderView* h = list->header();
    // -offset and length-offset-1 are the header's first and last pixels in viewport coordinates,
    // so these give the leftmost and rightmost columns.
    const int first = h->logicalIndexAt(-h->offset()), last = h->logicalIndexAt(h->length() - h->offset() - 1);
    for (int i = 0; i < model->rowCount(); ++i) {
        // Joining the two cell rectangles spans the row from its first column to its last.
        const QRect r = list->visualRect(model->index(i, first)) | list->visualRect(model->index(i, last));
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString text = model->index(i, c).data().toString();
            if (!list->isColumnHidden(c) && !text.isEmpty()) cells << text;
        }
        const QPoint p = list->viewport()->mapToGlobal(r.topLeft());
        // Only the width is capped to the viewport; x and y stay where the row lies, even off the
        // list.
        const int width = std::min(r.width(), shown.width());
        out += line({form, name + "#row", QString::number(i + 1), QString::number(p.x()), QString::number(p.y()),
                     QString::number(width), QString::number(r.height()), cells.join(' ')});
    }
    return out;
}

void write(const QString& file) {
    QString text;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<FormWindow*>(top);
        // Skips windows that are not forms, hidden ones and windows with no form.
        if (!window || !window->isVisible() || !window->form()) continue;
        Form* form = window->form();
        const QString formName = qs(form->Name());
        // A form's own line has an empty control name and index -1.
        text += line(QStringList{formName, "", "-1"} + place(window));
        for (Control* c : form->Controls()) {
            QWidget* w = c->existingWidget();
            if (!w || !w->isVisible()) continue;
            const QString name = qs(c->Name());
            text += line(QStringList{formName, name, QString::number(c->Index())} + place(w));
            if (auto* list = qobject_cast<QTreeView*>(w)) text += rowsOf(formName, name, list);
        }
    }
    QSaveFile out(file);
    // If the file cannot be opened, this round is skipped and the next tick tries again.
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(text.toUtf8());
    out.commit();
}

}  // namespace

void startWidgetMap() {
    // The flag is set only when the map actually starts, so a call made before the application
    // object exists can start it later.
    static bool started = false;
    const std::string file = vbrt::environVar("RIVE_WIDGET_MAP");
    if (started || file.empty() || !QCoreApplication::instance()) return;
    started = true;
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [path = qs(file)] { write(path); });
    timer->start(250);
}

}  // namespace ui
