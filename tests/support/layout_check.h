#pragma once
// What a person sees of a window, checked on its widgets: no visible control
// covers a sibling (a container holds its own controls, and two frames drawn
// edge on edge may share their one-pixel border line), every visible control
// lies whole inside what its container shows (a tab page below its tab strip,
// a frame, a picture box, the window's client area), and every caption,
// label, column header, tab, title, combo entry and figure fits its control at the
// control's own font (a label's caption with a little room to spare, over
// its width with every letter on whole pixels). One checker for every window
// of the program: forms, and the desktop's own boxes. Each problem is one
// line of text naming the window, the control and the sizes in pixels. Only
// the page on show of a tab control is seen: a window with tabs is checked
// once per tab, each brought up as the operator brings it up.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/units.h"

namespace layoutcheck {

inline std::string texto(const QString& s) { return s.toStdString(); }

// The caption without its access-key marks ("&Ver" is shown "Ver").
inline QString sinMarcas(QString s) {
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(u'&');
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return s;
}

// The widest line of a text at a widget's font.
inline int anchoTexto(const QWidget* w, const QString& s) {
    const QFontMetrics fm(w->font());
    int ancho = 0;
    for (const QString& linea : s.split(u'\n')) ancho = std::max(ancho, fm.horizontalAdvance(linea));
    return ancho;
}

// The same on a desktop that sets each letter on whole pixels (no fractional
// positions): every letter's advance rounded, so a short caption of wide
// capitals may take a pixel or two more than its measured width.
inline int anchoPixelesEnteros(const QWidget* w, const QString& s) {
    const QFontMetricsF fm(w->font());
    int ancho = 0;
    for (const QString& linea : s.split(u'\n')) {
        int suma = 0;
        for (const QChar c : linea) suma += qRound(fm.horizontalAdvance(c));
        ancho = std::max(ancho, suma);
    }
    return ancho;
}

inline std::string nombre(const QWidget* w, const std::map<const QWidget*, std::string>& nombres) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto it = nombres.find(p); it != nombres.end())
            return p == w ? it->second : it->second + "/" + texto(w->metaObject()->className());
    return texto(w->metaObject()->className());
}

// The room a widget leaves its text, pixels (its width less the style's
// margins for that kind of widget).
inline int espacioTexto(const QWidget* w) {
    const QStyle* st = w->style();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        return b->width() - st->pixelMetric(QStyle::PM_ButtonMargin, &o, b) -
               2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b);
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
        const int indicador = st->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
        const int separa = st->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        return w->width() - indicador - separa;
    }
    if (auto* t = qobject_cast<const QToolButton*>(w)) {
        QStyleOptionToolButton o;
        o.initFrom(t);
        const int margen = st->pixelMetric(QStyle::PM_ButtonMargin, &o, t);
        return t->width() - margen - 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, t);
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        const QMargins m = e->textMargins();
        return e->contentsRect().width() - m.left() - m.right() - 4;  // the editor's own 2-pixel sides
    }
    return w->width();
}

// Whether a line box draws its text cursor: its picture changes once it is
// told, as a window's focus leaving tells it, that it is not the one the
// keys go to (the selection and the text stay as they are). For a box
// without the focus, which must draw none; the box draws none afterwards.
inline bool dibujaCursor(QLineEdit* e) {
    const QImage antes = e->grab().toImage();
    QFocusEvent fuera(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(e, &fuera);
    return e->grab().toImage() != antes;
}

// The picture the toolkit draws for a disabled box or button of the same
// kind, size, font and text as `w`, beside it in its window, on the
// background `fondo` where a disabled box has one of its own. What `w` must
// draw while it is disabled; an empty picture for other kinds of widget.
inline QImage dibujoDeshabilitado(const QWidget* w, const QColor& fondo = QColor()) {
    std::unique_ptr<QWidget> gemelo;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        auto* g = new QLineEdit(w->parentWidget());
        gemelo.reset(g);
        g->setFrame(e->hasFrame());
        g->setEchoMode(e->echoMode());
        g->setAlignment(e->alignment());
        g->setTextMargins(e->textMargins());
        g->setText(e->text());
        g->setCursorPosition(e->cursorPosition());
    } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
        auto* g = new QPushButton(b->text(), w->parentWidget());
        gemelo.reset(g);
        g->setAutoDefault(b->autoDefault());
        g->setDefault(b->isDefault());
        g->setFlat(b->isFlat());
    } else {
        return {};
    }
    gemelo->setFont(w->font());
    gemelo->setGeometry(w->geometry());
    gemelo->setEnabled(false);
    // The desktop's own disabled colours, not those its container passes on;
    // only the surface it stands on is its container's.
    QPalette pal = gemelo->palette();
    const QPalette escritorio = QApplication::palette(gemelo.get());
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto rol = QPalette::ColorRole(r);
        if (rol != QPalette::NoRole && rol != QPalette::Window)
            pal.setBrush(QPalette::Disabled, rol, escritorio.brush(QPalette::Disabled, rol));
    }
    if (fondo.isValid()) pal.setColor(QPalette::Disabled, QPalette::Base, fondo);
    gemelo->setPalette(pal);
    return gemelo->grab().toImage();
}

// The darkest pixel of a control's inside (its frame left out), as its
// lightness from 0 (black) to 255: how dark its text is drawn.
inline int tinta(const QImage& img, int borde = 4) {
    int menor = 255;
    for (int y = borde; y < img.height() - borde; ++y)
        for (int x = borde; x < img.width() - borde; ++x) menor = std::min(menor, QColor(img.pixel(x, y)).lightness());
    return menor;
}

struct Problemas {
    std::vector<std::string> lista;
    void agrega(const std::string& ventana, const std::string& que) { lista.push_back(ventana + ": " + que); }
};

// The texts of one widget that must fit (caption, title, header sections, tabs).
inline void revisaTextos(const std::string& ventana, const QWidget* w, const std::string& quien, Problemas& p,
                         bool deFormulario = false) {
    auto mide = [&](const QString& s, int espacio, const std::string& que) {
        const QString t = sinMarcas(s);
        if (t.trimmed().isEmpty()) return;
        const int ancho = anchoTexto(w, t);
        if (ancho > espacio)
            p.agrega(ventana, quien + " " + que + "\"" + texto(t) + "\" needs " + std::to_string(ancho) + " px, has " +
                                  std::to_string(espacio));
    };
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap()) {
            const int alto = l->heightForWidth(l->width());
            if (alto > l->height())
                p.agrega(ventana, quien + " \"" + texto(l->text()) + "\" needs " + std::to_string(alto) +
                                      " px of height, has " + std::to_string(l->height()));
            return;
        }
        if (!deFormulario) {  // laid out by the desktop to its text
            mide(l->text(), espacioTexto(w), "");
            return;
        }
        // A caption that just fits this face is cut by a face a little wider
        // (another desktop's default), or by this one set on whole pixels: a
        // form's label leaves its caption some room over the wider of the two.
        // Blanks after a left-aligned caption show nothing: they need no room.
        QString t = sinMarcas(l->text());
        if (!(l->alignment() & (Qt::AlignRight | Qt::AlignHCenter)))
            while (t.endsWith(u' ')) t.chop(1);
        const int holgado = (std::max(anchoTexto(w, t), anchoPixelesEnteros(w, t)) * 103 + 99) / 100;
        if (!t.trimmed().isEmpty() && holgado > espacioTexto(w))
            p.agrega(ventana, quien + " \"" + texto(t) + "\" needs " + std::to_string(holgado) +
                                  " px with room for a wider face, has " + std::to_string(espacioTexto(w)));
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        mide(b->text(), espacioTexto(w), "");
        // A caption broken onto several lines must fit the button's height too.
        const int lineas = int(b->text().count(u'\n')) + 1;
        if (lineas > 1 && lineas * QFontMetrics(b->font()).height() > b->height())
            p.agrega(ventana, quien + " \"" + texto(b->text()) + "\" needs " +
                                  std::to_string(lineas * QFontMetrics(b->font()).height()) + " px of height, has " +
                                  std::to_string(b->height()));
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        mide(g->title(), g->width() - 2 * g->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, g) - 8, "title ");
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        mide(e->text(), espacioTexto(w), "text ");
    } else if (auto* cb = qobject_cast<const QComboBox*>(w)) {
        // Each entry as the box shows it once chosen, beside the arrow.
        QStyleOptionComboBox o;
        o.initFrom(cb);
        o.editable = cb->isEditable();
        o.frame = cb->hasFrame();
        const QRect campo = cb->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, cb);
        for (int i = 0; i < cb->count(); ++i)
            mide(cb->itemText(i), campo.width() - 2, "entry " + std::to_string(i) + " ");
    } else if (auto* h = qobject_cast<const QHeaderView*>(w)) {
        const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        auto* modelo = h->model();
        if (!modelo) return;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
            const QString t = modelo->headerData(i, h->orientation()).toString();
            mide(t, h->sectionSize(i) - margen, "column " + std::to_string(i) + " ");
        }
    } else if (auto* tb = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < tb->count(); ++i) {
            if (!tb->isTabVisible(i)) continue;
            const int margen = 2 * tb->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tb) / 2;
            mide(tb->tabText(i), tb->tabRect(i).width() - margen, "tab " + std::to_string(i) + " ");
        }
        if (tb->count() && tb->tabRect(tb->count() - 1).right() >= tb->width() && !tb->usesScrollButtons())
            p.agrega(ventana, quien + " tabs run past the bar");
    }
}

// The part of a container a control placed on it can be seen in, in the
// container's own pixels: the whole container, less a tab strip laid over it
// (a tab page covers its tab control, strip included).
inline QRect areaVisible(const QWidget* contenedor) {
    QRect area = contenedor->rect();
    const QWidget* arriba = contenedor->parentWidget();
    if (!arriba) return area;
    for (const QTabBar* barra : arriba->findChildren<const QTabBar*>(Qt::FindDirectChildrenOnly)) {
        if (!barra->isVisible() && !barra->isVisibleTo(arriba)) continue;
        const QRect r(contenedor->mapFrom(arriba, barra->geometry().topLeft()), barra->size());
        if (r.intersects(area) && r.top() <= area.top()) area.setTop(std::max(area.top(), r.bottom() + 1));
    }
    return area;
}

// The name of the container a control is placed on, as the form names it.
inline std::string nombreContenedor(const ui::Control* c, const std::string& ventana) {
    const ui::Control* caja = c->Container();
    if (!caja) return ventana + " client area";
    std::string n = caja->Index() >= 0 ? caja->Name() + "(" + std::to_string(caja->Index()) + ")" : caja->Name();
    if (caja->TypeName() == std::string("SSTab")) n += " page " + std::to_string(std::max(0, c->ContainerPage()));
    return n;
}

// Checks a window: its form's controls for overlaps and for parts their
// container does not show, and every widget in it for texts that do not fit.
// The window must be shown. A scrolling panel (named in desplazables: a panel
// wider or taller than its place, moved by a scroll bar) may reach past its
// container; the controls on it are checked against the panel itself.
inline void revisaVentana(const std::string& ventana, QWidget* window, const std::vector<ui::Control*>& controles,
                          Problemas& p, const std::vector<std::string>& desplazables = {}) {
    std::map<const QWidget*, std::string> nombres;
    for (ui::Control* c : controles)
        if (QWidget* w = c->existingWidget())
            nombres[w] = c->Index() >= 0 ? c->Name() + "(" + std::to_string(c->Index()) + ")" : c->Name();

    // Overlaps, among the controls laid on one surface.
    std::map<const QWidget*, std::vector<std::pair<std::string, QRect>>> porSuperficie;
    for (ui::Control* c : controles) {
        QWidget* w = c->existingWidget();
        if (!w || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0) continue;
        porSuperficie[w->parentWidget()].emplace_back(nombres[w], w->geometry());
    }
    // A border line two frames share: the design's one pixel, as the font's
    // pixels draw it, each edge rounded on its own.
    const int borde = ui::twipsToPixels(ui::DesignTwipsPerPixel) + 1;
    for (auto& [superficie, lista] : porSuperficie)
        for (size_t i = 0; i < lista.size(); ++i)
            for (size_t j = i + 1; j < lista.size(); ++j) {
                const QRect r = lista[i].second.intersected(lista[j].second);
                if (r.isEmpty() || std::min(r.width(), r.height()) <= borde) continue;
                p.agrega(ventana, lista[i].first + " and " + lista[j].first + " overlap by " +
                                      std::to_string(r.width()) + "x" + std::to_string(r.height()) + " px");
            }

    // Parts a container does not show. The design's coordinates are whole
    // pixels of its own grid: an edge that lands one pixel out in rounding is
    // not a cut.
    const int redondeo = 1;
    for (ui::Control* c : controles) {
        QWidget* w = c->existingWidget();
        if (!w || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0 || w == window) continue;
        QWidget* contenedor = w->parentWidget();
        if (!contenedor) continue;
        const std::string& quien = nombres[w];
        if (std::find(desplazables.begin(), desplazables.end(), quien) != desplazables.end()) continue;
        const QRect area = areaVisible(contenedor);
        const QRect g = w->geometry();
        std::string lados;
        auto lado = [&](int fuera, const char* que) {
            if (fuera > redondeo) lados += std::string(lados.empty() ? "" : ", ") + que + " " + std::to_string(fuera) + " px";
        };
        lado(area.left() - g.left(), "left");
        lado(area.top() - g.top(), "top");
        lado(g.right() - area.right(), "right");
        lado(g.bottom() - area.bottom(), "bottom");
        if (!lados.empty())
            p.agrega(ventana, quien + " is cut by " + nombreContenedor(c, ventana) + " (" + lados + "): at " +
                                  std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) +
                                  "x" + std::to_string(g.height()) + ", shown area " + std::to_string(area.x()) + "," +
                                  std::to_string(area.y()) + " " + std::to_string(area.width()) + "x" +
                                  std::to_string(area.height()));
    }

    // Texts.
    QList<QWidget*> todos = window->findChildren<QWidget*>();
    todos.prepend(window);
    for (QWidget* w : todos) {
        if (!w->isVisibleTo(window) && w != window) continue;
        revisaTextos(ventana, w, nombre(w, nombres), p, nombres.count(w) > 0);
    }

    // One text cursor: only the box the keys go to (or will, its window
    // active) draws one.
    for (QWidget* w : todos) {
        auto* e = qobject_cast<QLineEdit*>(w);
        if (!e || !e->isVisibleTo(window) || e->hasFocus() || e->window()->focusWidget() == e) continue;
        if (dibujaCursor(e)) p.agrega(ventana, nombre(w, nombres) + " draws a text cursor without the focus");
    }
}

// A form shown at its design size (modeless, offscreen) and checked.
inline void revisaFormulario(const std::string& ventana, ui::Form& f, Problemas& p,
                             const std::vector<std::string>& desplazables = {}) {
    QWidget* window = f.widget();
    window->show();
    QApplication::processEvents();
    revisaVentana(ventana, window, f.Controls(), p, desplazables);
}

}  // namespace layoutcheck
