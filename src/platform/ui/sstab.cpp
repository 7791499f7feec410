/*
 * Presents a tab control as a bar of tabs over one page per tab. Each page covers the whole
 * control, so controls placed on a page keep coordinates measured from the control's corner. SSTab
 * keeps captions, flags and the selected tab in s_. syncWidget grows or shrinks TabSurface's pages
 * to match, copies the tab texts and flags onto the bar, and shows only the selected page. A tab
 * chosen on the bar comes back through currentChanged and raises Click with the previous tab. The
 * syncing_ flag keeps syncWidget's own setCurrentIndex from raising it.
 */
#include "platform/ui/sstab.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <algorithm>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"
#include "platform/ui/application.h"

namespace ui {

namespace {

// The tab control's window: a strip of tabs over pages that each cover the
// whole control, strip included, so a control placed on a page is measured
// from the tab control's top-left corner as the forms give it, and the strip
// is drawn over the page's top. Only the selected page is shown.
class TabSurface : public QWidget {
public:
    // The bar draws no base line because paintEvent draws the page frame itself; focus passes on
    // to the bar.
    explicit TabSurface(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)) {
        bar_->setDrawBase(false);
        setFocusPolicy(Qt::TabFocus);
        setFocusProxy(bar_);
        QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int i) { showPage(i); });
    }

    QTabBar* bar() const { return bar_; }
    int count() const { return int(pages_.size()); }
    QWidget* page(int i) const { return pages_[size_t(i)]; }

    // A new page starts hidden and sized to the whole control; showPage then shows whichever tab
    // is current.
    void addPage() {
        auto* page = new QWidget(this);
        page->setGeometry(rect());
        page->hide();
        pages_.push_back(page);
        bar_->addTab(QString());
        showPage(bar_->currentIndex());
    }
    void removeLastPage() {
        QWidget* page = pages_.back();
        pages_.pop_back();
        // After pop_back, pages_.size() is the index of the removed last tab.
        bar_->removeTab(int(pages_.size()));
        page->hide();
        page->deleteLater();
        showPage(bar_->currentIndex());
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        // Pages follow the control's size, since each must cover it whole.
        for (QWidget* page : pages_) page->setGeometry(rect());
        placeBar();
    }
    bool event(QEvent* e) override {
        const bool done = QWidget::event(e);
        // These events can change the bar's size hint, so the bar is placed again.
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange ||
            e->type() == QEvent::Show)
            placeBar();
        return done;
    }
    // The page's frame below the strip, as the desktop draws a tab widget's.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionTabWidgetFrame o;
        o.initFrom(this);
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        // The frame starts where the bar overlaps it, never above the control's top.
        const int top = std::max(0, bar_->height() - overlap);
        o.rect = QRect(0, top, width(), height() - top);
        o.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        o.shape = bar_->shape();
        o.tabBarSize = bar_->size();
        o.tabBarRect = bar_->geometry();
        o.selectedTabRect = bar_->tabRect(bar_->currentIndex()).translated(bar_->pos());
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, o);
    }

private:
    void placeBar() {
        const QSize hint = bar_->sizeHint();
        // The bar takes its preferred width, but never more than the control's width.
        bar_->setGeometry(0, 0, std::min(hint.width(), width()), hint.height());
        // The pages cover the bar's area, so the bar is raised to stay on top.
        bar_->raise();
        update();
    }
    void showPage(int current) {
        for (int i = 0; i < count(); ++i) pages_[size_t(i)]->setVisible(i == current);
        bar_->raise();
        update();
    }

    QTabBar* bar_;
    std::vector<QWidget*> pages_;
};

}  // namespace

SSTab::SSTab(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.width = 4800;
    c_.height = 3000;
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
    // Default captions are numbered from 0: "Tab 0", "Tab 1", "Tab 2".
    for (size_t i = 0; i < s_.tabs.size(); ++i) s_.tabs[i].caption = "Tab " + std::to_string(i);
}

void SSTab::check(int i) const {
    if (i < 0 || i >= int(s_.tabs.size())) vbrt::raise(380, "El valor de la propiedad no es válido");
}

int SSTab::Tabs() const { touch(); return int(s_.tabs.size()); }
// Growing from 3 to 5 tabs adds "Tab 3" and "Tab 4". Shrinking to 2 while tab 4 is selected
// selects tab 1, without raising Click.
void SSTab::setTabs(int count) {
    touch();
    if (count < 1) vbrt::raise(380, "El valor de la propiedad no es válido");
    const size_t before = s_.tabs.size();
    s_.tabs.resize(size_t(count));
    for (size_t i = before; i < s_.tabs.size(); ++i) s_.tabs[i].caption = "Tab " + std::to_string(i);
    if (s_.tab >= count) s_.tab = count - 1;
    if (existingWidget()) syncWidget();
}

int SSTab::Tab() const { touch(); return s_.tab; }
void SSTab::setTab(int i) {
    touch();
    check(i);
    // Selecting the current tab again raises no Click.
    if (i == s_.tab) return;
    const int previous = s_.tab;
    s_.tab = i;
    if (existingWidget()) syncWidget();
    if (Click) Click(previous);
}

std::string SSTab::TabCaption(int i) const { touch(); check(i); return s_.tabs[size_t(i)].caption; }
void SSTab::setTabCaption(int i, std::string v) {
    touch();
    check(i);
    s_.tabs[size_t(i)].caption = std::move(v);
    if (existingWidget()) syncWidget();
}
bool SSTab::TabEnabled(int i) const { touch(); check(i); return s_.tabs[size_t(i)].enabled; }
void SSTab::setTabEnabled(int i, bool v) {
    touch();
    check(i);
    s_.tabs[size_t(i)].enabled = v;
    if (existingWidget()) syncWidget();
}
bool SSTab::TabVisible(int i) const { touch(); check(i); return s_.tabs[size_t(i)].visible; }
void SSTab::setTabVisible(int i, bool v) {
    touch();
    check(i);
    s_.tabs[size_t(i)].visible = v;
    if (existingWidget()) syncWidget();
}

QWidget* SSTab::createWidget(QWidget* parent) {
    auto* tw = new TabSurface(parent);
    QObject::connect(tw->bar(), &QTabBar::currentChanged, filterObject(), [this](int i) {
        // A negative index means the bar has no current tab; such changes are ignored, as are
        // those made during syncWidget.
        if (syncing_ || i < 0 || i == s_.tab) return;
        const int previous = s_.tab;
        s_.tab = i;
        runHandler([&] {
            if (Click) Click(previous);
        });
    });
    return tw;
}

QWidget* SSTab::containerWidget(int page) {
    auto* tw = static_cast<TabSurface*>(widget());
    // An out-of-range page number falls back to the first page.
    if (page < 0 || page >= tw->count()) page = 0;
    return tw->page(page);
}

void SSTab::syncWidget() {
    Control::syncWidget();
    auto* tw = static_cast<TabSurface*>(existingWidget());
    applyColors(tw, true);
    syncing_ = true;
    while (tw->count() < int(s_.tabs.size())) tw->addPage();
    while (tw->count() > int(s_.tabs.size())) tw->removeLastPage();
    QTabBar* bar = tw->bar();
    for (int i = 0; i < tw->count(); ++i) {
        const auto& t = s_.tabs[size_t(i)];
        bar->setTabText(i, qs(t.caption));
        bar->setTabEnabled(i, t.enabled);
        bar->setTabVisible(i, t.visible);
    }
    bar->setCurrentIndex(s_.tab);
    // A hidden or disabled tab selected by code: the bar keeps another
    // current, the page shown is still the selected one.
    for (int i = 0; i < tw->count(); ++i) tw->page(i)->setVisible(i == s_.tab);
    syncing_ = false;
}

}  // namespace ui
