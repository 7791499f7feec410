/*
 * Builds a status bar's view as a row of sunken labels docked along the bottom of its parent
 * window: one label per panel, or a single label for the simple text. Setters on Panel, Panels and
 * StatusBar all end in StatusBar::panelsChanged, which rebuilds every label through syncWidget,
 * but only once a widget exists; before that, changes only update state. PaneRow lays the labels
 * out, and BottomDock moves the bar when its parent resizes. saveDesign copies the panels into
 * plain records, and restoreDesign rebuilds them from those records.
 */
#include "platform/ui/statusbar.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QTime>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"

namespace ui {

namespace {
// Keeps the bar along the bottom of its parent.
class BottomDock : public QObject {
public:
    // The dock is a child of the bar, so it is deleted with it; without a parent widget at this
    // moment no filter is installed and place does nothing.
    explicit BottomDock(QWidget* bar) : QObject(bar), bar_(bar) {
        setObjectName(QStringLiteral("bottomDock"));
        if (bar->parentWidget()) bar->parentWidget()->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // Only the parent's resizes move the bar; returning false lets the parent still handle
        // every event.
        if (e->type() == QEvent::Resize) place();
        return false;
    }
    void place() {
        // The bar keeps its own height and spans the parent's full width at its bottom edge: a 400
        // by 300 parent with a 21-pixel bar gives geometry (0, 279, 400, 21).
        if (QWidget* p = bar_->parentWidget()) bar_->setGeometry(0, p->height() - bar_->height(), p->width(), bar_->height());
    }

private:
    QWidget* bar_;
};

// The panes side by side from the left, each at its own width; a pane with
// no width shares what the others leave. Panes never squeeze into one
// another: those past the bar's right end are cut by it.
class PaneRow : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<std::pair<QLabel*, int>> panes;  // label, width in pixels (0: shares the rest)
    void place() {
        constexpr int margin = 2, gap = 2;
        int fixed = 0, shared = 0;
        for (auto& [l, w] : panes) {
            if (w > 0) fixed += w;
            else ++shared;
        }
        // Example: width 300, panes of 100, 0 and 0 pixels: fixed 100, shared 2, two gaps of 2, so
        // rest = 300 - 4 - 100 - 4 = 192 and each sharing pane gets 96.
        const int rest = width() - 2 * margin - fixed - gap * std::max(0, int(panes.size()) - 1);
        int x = margin;
        for (auto& [l, w] : panes) {
            // A negative rest clamps to zero width; max(1, shared) only avoids dividing by zero
            // when every pane has its own width.
            const int ancho = w > 0 ? w : std::max(0, rest / std::max(1, shared));
            // One pixel is left above and below each label.
            l->setGeometry(x, 1, ancho, std::max(0, height() - 2));
            x += ancho + gap;
        }
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        place();
    }
};
}  // namespace

void Panel::setText(std::string v) {
    text_ = std::move(v);
    if (owner_) owner_->panelsChanged();
}
void Panel::setToolTipText(std::string v) {
    toolTip_ = std::move(v);
    if (owner_) owner_->panelsChanged();
}
void Panel::setWidth(int twips) {
    if (twips < 0) vbrt::raise(380, "El valor de la propiedad no es válido");
    width_ = twips;
    if (owner_) owner_->panelsChanged();
}
void Panel::setStyle(int v) {
    style_ = v;
    if (owner_) owner_->panelsChanged();
}

Panel& Panels::Add(int index, std::string key, std::string text, int style) {
    // -1 or 0 appends; otherwise index is the 1-based position the new panel takes, so Count()+1
    // also appends.
    if (index == -1 || index == 0) index = Count() + 1;
    if (index < 1 || index > Count() + 1) vbrt::raise(35600, "Índice fuera de los límites");
    // Keys are compared ignoring case; empty keys are never checked, so any number of panels may
    // have none.
    if (!key.empty())
        for (auto& p : panels_)
            if (equalsNoCase(p->key_, key)) vbrt::raise(35602, "La clave no es única en la colección");
    auto p = std::make_unique<Panel>();
    p->owner_ = owner_;
    p->key_ = std::move(key);
    p->text_ = std::move(text);
    p->style_ = style;
    Panel& r = *p;
    panels_.insert(panels_.begin() + (index - 1), std::move(p));
    // Indexes are renumbered after each insert so a Panel's Index always equals its 1-based
    // position.
    for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->index_ = int(i) + 1;
    owner_->panelsChanged();
    return r;
}
int Panels::Count() const { return int(panels_.size()); }
Panel& Panels::operator()(int index) {
    if (index < 1 || index > Count()) vbrt::raise(35600, "Índice fuera de los límites");
    return *panels_[size_t(index - 1)];
}
Panel& Panels::operator()(const std::string& key) {
    for (auto& p : panels_)
        if (equalsNoCase(p->key_, key)) return *p;
    vbrt::raise(35601, "No se encontró el elemento");
}
void Panels::Remove(int index) {
    (*this)(index);
    panels_.erase(panels_.begin() + (index - 1));
    for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->index_ = int(i) + 1;
    owner_->panelsChanged();
}
void Panels::Clear() {
    panels_.clear();
    owner_->panelsChanged();
}

StatusBar::StatusBar(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index), panels_(this) {
    // The height is in twips, like the panels' widths.
    c_.height = 315;
    c_.tabStop = false;
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
}

Panels& StatusBar::Panels() {
    touch();
    return panels_;
}
const std::string& StatusBar::SimpleText() const { touch(); return s_.simpleText; }
void StatusBar::setSimpleText(std::string v) {
    touch();
    s_.simpleText = std::move(v);
    panelsChanged();
}
int StatusBar::Style() const { touch(); return s_.style; }
void StatusBar::setStyle(int v) {
    touch();
    s_.style = v;
    panelsChanged();
}

void StatusBar::panelsChanged() {
    // With no widget yet nothing is drawn; the later syncWidget builds the labels from the stored
    // state.
    if (existingWidget()) syncWidget();
}

QWidget* StatusBar::createWidget(QWidget* parent) {
    return new PaneRow(parent);
}

void StatusBar::syncWidget() {
    Control::syncWidget();
    auto* bar = static_cast<PaneRow*>(existingWidget());
    applyColors(bar, true);
    // Every change deletes all labels and builds new ones; there is no per-panel update.
    for (auto& pane : bar->panes) delete pane.first;
    bar->panes.clear();
    auto addLabel = [&](const QString& text, const QString& tip, int width) {
        auto* l = new QLabel(text, bar);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setToolTip(tip);
        l->show();
        // A panel width of 0 twips maps to 0, which PaneRow treats as sharing the leftover space.
        bar->panes.emplace_back(l, width > 0 ? twipsToPixels(width) : 0);
    };
    // Style 1 shows only the simple text; the panels are kept and come back with style 0.
    if (s_.style == 1) {
        addLabel(qs(s_.simpleText), {}, 0);
    } else {
        for (auto& p : panels_.panels_) {
            QString text = qs(p->text_);
            // Date and time are read when the bar is synced; nothing in this file refreshes them
            // later.
            if (p->style_ == sbrDate) text = QDate::currentDate().toString("dd/MM/yyyy");
            if (p->style_ == sbrTime) text = QTime::currentTime().toString("HH:mm");
            addLabel(text, qs(p->toolTip_), p->width_);
        }
    }
    bar->place();
    // The dock is found by its object name among direct children, so repeated syncs reuse one dock
    // instead of stacking filters.
    if (auto* dock = bar->findChild<QObject*>(QStringLiteral("bottomDock"), Qt::FindDirectChildrenOnly))
        static_cast<BottomDock*>(dock)->place();
    else
        new BottomDock(bar);
}

void StatusBar::saveDesign() {
    ControlWith::saveDesign();
    design_panels_.clear();
    for (auto& p : panels_.panels_) design_panels_.push_back({p->key_, p->text_, p->toolTip_, p->width_, p->style_});
}

void StatusBar::restoreDesign() {
    ControlWith::restoreDesign();
    // Re-adding through Add renumbers the panels and triggers a rebuild after each one.
    panels_.panels_.clear();
    for (auto& d : design_panels_) {
        Panel& p = panels_.Add(-1, d.key, d.text, d.style);
        p.toolTip_ = d.toolTip;
        p.width_ = d.width;
    }
}

}  // namespace ui
