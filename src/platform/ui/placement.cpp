// Where the program's windows open, and the frame the desktop draws round
// them (see placement.h).
#include "platform/ui/placement.h"

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/ui/qt_detail.h"

namespace ui {

namespace {
// A usual frame where the desktop has told none yet: a title bar as tall as
// the tallest desktops draw theirs, a thin border. Too much only puts the
// window a little lower; too little would put its title bar off the screen.
constexpr int kTituloUsual = 32, kBordeUsual = 4;

// The frame the desktop drew round a window, when it has told it.
bool marcoConocido(const QWidget* w, QMargins& m) {
    if (!w || !w->isWindow() || !w->testAttribute(Qt::WA_WState_Created)) return false;
    const QRect marco = w->frameGeometry(), cliente = w->geometry();
    if (marco == cliente) return false;
    m = QMargins(cliente.left() - marco.left(), cliente.top() - marco.top(), marco.right() - cliente.right(),
                 marco.bottom() - cliente.bottom());
    return true;
}
}  // namespace

QWidget* ventanaQueAbre(const QWidget* self) {
    QWidget* opener = QApplication::activeWindow();
    if (opener == self || (opener && !opener->isVisible())) opener = nullptr;
    if (!opener)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != self && w->isVisible() && dynamic_cast<FormWindow*>(w)) opener = w;
    return opener;
}

QMargins marcoDe(const QWidget* ventana) {
    QMargins m;
    if (marcoConocido(ventana, m)) return m;
    if (marcoConocido(ventanaQueAbre(ventana), m)) return m;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != ventana && w->isVisible() && marcoConocido(w, m)) return m;
    return {kBordeUsual, kTituloUsual, kBordeUsual, kBordeUsual};
}

QPoint esquinaCentrada(const QWidget* ventana, const QWidget* opener, QSize cliente) {
    QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect pantalla = screen->availableGeometry();
    const QMargins m = marcoDe(ventana);
    QRect r(QPoint(0, 0), cliente.grownBy(m));
    r.moveCenter(opener ? opener->geometry().marginsAdded(marcoDe(opener)).center() : pantalla.center());
    // Whole in the work area where it can be: its top-left corner first.
    r.moveLeft(std::max(pantalla.left(), std::min(r.left(), pantalla.right() + 1 - r.width())));
    r.moveTop(std::max(pantalla.top(), std::min(r.top(), pantalla.bottom() + 1 - r.height())));
    return r.topLeft();
}

void colocaVentana(QWidget* ventana, QPoint esquina, QSize cliente) {
    // The client area is placed, shown or not: the desktop keeps it where it is
    // put and draws the frame round it.
    const QMargins m = marcoDe(ventana);
    ventana->setGeometry(QRect(esquina + QPoint(m.left(), m.top()), cliente));
}

}  // namespace ui
