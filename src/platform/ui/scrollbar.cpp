/*
 * Holds a scroll bar's range, value and steps in s_, whether or not its Qt widget exists. Each
 * setter checks its value, stores it, and calls syncWidget only once the widget exists. Changes
 * made on the widget come back through its valueChanged signal. The syncing_ flag keeps
 * syncWidget's own updates from coming back as events.
 */
#include "platform/ui/scrollbar.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/runtime/errors.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/application.h"

namespace ui {

namespace {
// Each property set through here is checked against the 16-bit range −32768 … 32767.
void check16(int v) {
    if (v < -32768 || v > 32767) vbrt::raise(380, "El valor de la propiedad no es válido");
}
}  // namespace

ScrollBar::ScrollBar(Form* form, std::string name, int index, bool horizontal)
    : ControlWith(form, std::move(name), index), horizontal_(horizontal) {
    c_.width = horizontal ? 2000 : 255;
    c_.height = horizontal ? 255 : 2000;
}

int ScrollBar::Min() const { touch(); return s_.min; }
int ScrollBar::Max() const { touch(); return s_.max; }
void ScrollBar::setMin(int v) {
    touch();
    check16(v);
    s_.min = v;
    if (existingWidget()) syncWidget();
}
void ScrollBar::setMax(int v) {
    touch();
    check16(v);
    s_.max = v;
    if (existingWidget()) syncWidget();
}
int ScrollBar::Value() const { touch(); return s_.value; }
void ScrollBar::setValue(int v) {
    touch();
    // Min may be above Max: with Min 10 and Max 0, setValue(5) is accepted.
    if (v < std::min(s_.min, s_.max) || v > std::max(s_.min, s_.max))
        vbrt::raise(380, "El valor de la propiedad no es válido");
    // Setting the current value again raises no Change.
    if (v == s_.value) return;
    s_.value = v;
    if (existingWidget()) syncWidget();
    if (Change) Change();
}
int ScrollBar::SmallChange() const { touch(); return s_.smallChange; }
int ScrollBar::LargeChange() const { touch(); return s_.largeChange; }
void ScrollBar::setSmallChange(int v) {
    touch();
    check16(v);
    s_.smallChange = v;
    if (existingWidget()) syncWidget();
}
void ScrollBar::setLargeChange(int v) {
    touch();
    check16(v);
    s_.largeChange = v;
    if (existingWidget()) syncWidget();
}

QWidget* ScrollBar::createWidget(QWidget* parent) {
    auto* sb = new QScrollBar(horizontal_ ? Qt::Horizontal : Qt::Vertical, parent);
    QObject::connect(sb, &QScrollBar::valueChanged, filterObject(), [this, sb](int v) {
        // Skips values pushed by syncWidget, and values s_ already holds (those set through
        // setValue, which raises Change itself).
        if (syncing_ || v == s_.value) return;
        s_.value = v;
        runHandler([&] {
            // While the thumb is dragged, each step raises Scroll; the release then raises a
            // single Change.
            if (sb->isSliderDown() && Scroll) Scroll();
            else if (Change) Change();
        });
    });
    QObject::connect(sb, &QScrollBar::sliderReleased, filterObject(), [this] {
        runHandler([this] {
            if (Change) Change();
        });
    });
    return sb;
}

void ScrollBar::syncWidget() {
    Control::syncWidget();
    auto* sb = qobject_cast<QScrollBar*>(existingWidget());
    syncing_ = true;
    // Qt needs min ≤ max, so the range is given in order and inverted when Min > Max. For example,
    // Min 10 and Max 0 becomes the range 0…10, drawn reversed.
    sb->setRange(std::min(s_.min, s_.max), std::max(s_.min, s_.max));
    sb->setInvertedAppearance(s_.min > s_.max);
    sb->setSingleStep(s_.smallChange);
    sb->setPageStep(s_.largeChange);
    sb->setValue(s_.value);
    syncing_ = false;
}

}  // namespace ui
