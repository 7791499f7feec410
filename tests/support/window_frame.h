#pragma once
// A window's frame as the operator sees it: the one the desktop drew round
// it; where the desktop has drawn none yet (as a desktop that frames a
// window only some time after it shows), a usual title bar and borders stand
// for it. Tests check with it that a window's title bar lies on the screen.
#include <QRect>
#include <QWidget>

namespace testsupport {

inline QRect marcoVisto(const QWidget* w) {
    const QRect marco = w->frameGeometry();
    if (marco != w->geometry()) return marco;
    return w->geometry().adjusted(-2, -30, 2, 2);
}

}  // namespace testsupport
