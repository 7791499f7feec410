#include "platform/ui/sstab.h"

#include <QTabBar>
#include <QTabWidget>

#include "platform/runtime/errors.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"
#include "platform/ui/application.h"

namespace ui {

SSTab::SSTab(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.width = 4800;
    c_.height = 3000;
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
    for (size_t i = 0; i < s_.tabs.size(); ++i) s_.tabs[i].caption = "Tab " + std::to_string(i);
}

void SSTab::check(int i) const {
    if (i < 0 || i >= int(s_.tabs.size())) vbrt::raise(380, "El valor de la propiedad no es válido");
}

int SSTab::Tabs() const { touch(); return int(s_.tabs.size()); }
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
    auto* tw = new QTabWidget(parent);
    QObject::connect(tw, &QTabWidget::currentChanged, filterObject(), [this](int i) {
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
    auto* tw = qobject_cast<QTabWidget*>(widget());
    if (page < 0 || page >= tw->count()) page = 0;
    return tw->widget(page);
}

void SSTab::syncWidget() {
    Control::syncWidget();
    auto* tw = qobject_cast<QTabWidget*>(existingWidget());
    applyColors(tw, true);
    syncing_ = true;
    while (tw->count() < int(s_.tabs.size())) tw->addTab(new QWidget(), QString());
    while (tw->count() > int(s_.tabs.size())) {
        QWidget* page = tw->widget(tw->count() - 1);
        tw->removeTab(tw->count() - 1);
        page->deleteLater();
    }
    for (int i = 0; i < tw->count(); ++i) {
        const auto& t = s_.tabs[size_t(i)];
        tw->setTabText(i, qs(t.caption));
        tw->setTabEnabled(i, t.enabled);
        tw->setTabVisible(i, t.visible);
    }
    tw->setCurrentIndex(s_.tab);
    syncing_ = false;
}

}  // namespace ui
