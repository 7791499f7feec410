#pragma once
// The layer's own Qt helpers; never included outside src/platform/ui.
#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QMessageBox>
#include <map>
#include <memory>
#include <QObject>
#include <QString>
#include <string>

#include "platform/ui/control.h"

class QKeyEvent;

namespace ui {

class Form;

inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string ss(const QString& s) { return s.toStdString(); }
inline QColor qcolor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
inline uint32_t fromQColor(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}
// A caption with "&" access keys as Qt shows it (same convention).
inline QString caption(const std::string& s) { return qs(s); }

// The width, pixels, a window needs to show its whole title: the title in the
// title bar's face and the room the desktop takes there for the window's icon
// and its buttons.
int titleBarWidthPx(const QString& title);

// The virtual-key code of a Qt key event (0 when it has none) and its shift mask.
int keyCodeOf(const QKeyEvent* e);
int shiftOf(Qt::KeyboardModifiers m);
int mouseButtonOf(Qt::MouseButton b);

// The end of a key event's delivery (the application tells it for every event
// it delivered): the routing of that key is forgotten.
void keyDelivered(const QEvent* e);

// Routes the key, focus and mouse events of a control's widgets to the control
// and its form.
class ControlFilter : public QObject {
public:
    ControlFilter(Control* c, QObject* parent) : QObject(parent), control_(c) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void watch(QWidget* w);
    Control* control() const { return control_; }
    void detach() { control_ = nullptr; }

private:
    bool filter(QObject* watched, QEvent* event);
    Control* control_;
};

// Swallows Esc on a box that has no way out but its buttons (the desktop's own
// box would otherwise take Esc as its No or Cancel).
class NoEscape : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override;
};

// The desktop's message box, never narrower than its title needs, its detail
// button named in the program's language.
class CajaMensaje : public QMessageBox {
public:
    // Gives the box a detail area holding the text, and its button.
    void ponDetalle(const QString& texto);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void anchoDelTitulo();
    // Names the detail button after what it does now (open or close the area).
    void nombraDetalle();
    QAbstractButton* detalle_ = nullptr;
};

// The desktop's message box for a prompt and the legacy flags, ready to show.
// It fits the screen: a prompt too tall for it shows its first lines, and the
// whole prompt (with the detail, when one is given) goes to the box's detail
// area, which the operator opens with its own button.
struct MessageBoxView {
    MessageBoxView(const std::string& prompt, int flags, const std::string& title, const std::string& detail = {});
    ~MessageBoxView();
    // The answer of the button pressed; for Esc or the close box the escape
    // answer; 0 when the box cannot be left that way.
    int answer() const;
    CajaMensaje box;
    std::map<QAbstractButton*, int> codes;
    int escape = 0;

private:
    std::unique_ptr<NoEscape> noEscape_;
};

// The top-level window of a form.
class FormWindow : public QDialog {
public:
    explicit FormWindow(Form* form);
    Form* form() const { return form_; }
    void detach() { form_ = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void reject() override {}

private:
    Form* form_;
};

}  // namespace ui
