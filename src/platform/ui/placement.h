#pragma once
// Where a window opens when its code does not place it: centred over the
// program's window in front (the one that opened it), its frame (title bar
// and borders included) kept whole in its screen's work area where it fits.
// Forms, the desktop's boxes and the report preview open so. A form's Left
// and Top are its frame's corner, as its Width and Height are its outer size.
//
// The desktop tells a window's frame only once it has framed it; before (a
// window not yet shown, or just shown), the frame of another window of the
// program stands for it (the same desktop frames them all), and with none a
// usual title bar and border.
#include <QMargins>
#include <QPoint>
#include <QSize>

class QWidget;

namespace ui {

// The window that opens `self`: the program's window in front, else the last
// visible form window; nullptr when there is none.
QWidget* ventanaQueAbre(const QWidget* self);
// The frame round `ventana`'s client area, pixels: its own once known, else
// as estimated above.
QMargins marcoDe(const QWidget* ventana);
// The top-left corner of the frame of `ventana`, whose client area is
// `cliente`, centred over `opener` (over the screen's work area when opener
// is null) and moved to lie whole in the work area where it fits (its
// top-left corner first).
QPoint esquinaCentrada(const QWidget* ventana, const QWidget* opener, QSize cliente);
// Puts `ventana`'s frame corner at `esquina`, its client area `cliente` in
// size; shown or not yet.
void colocaVentana(QWidget* ventana, QPoint esquina, QSize cliente);

}  // namespace ui
