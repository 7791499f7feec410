#pragma once
// Where a window opens when its code does not place it: centred over the
// program's window in front (the one that opened it), kept whole on its
// screen where it can be. Forms, the desktop's boxes and the report preview
// open so.
#include <QPoint>
#include <QSize>

class QWidget;

namespace ui {

// The window that opens `self`: the program's window in front, else the last
// visible form window; nullptr when there is none.
QWidget* ventanaQueAbre(const QWidget* self);
// The top-left corner of a window of `size` centred over `opener` (over the
// screen's free area when opener is null), moved to lie whole on the screen
// where it fits.
QPoint esquinaCentrada(const QWidget* opener, QSize size);

}  // namespace ui
