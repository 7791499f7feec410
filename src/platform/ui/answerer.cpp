/*
 * Routes every operator prompt (message boxes, input boxes, modal forms, popup menus) through one
 * replaceable answerer, which defaults to a desktop one built on Qt dialogs. MsgBox and InputBox
 * run the before-prompt hook, fill in the application title, then call the current answerer. The
 * desktop message box decodes the button, icon and default-button flags into Spanish-captioned
 * buttons. It shortens prompts too tall for the screen and moves the whole text into a detail
 * area. When the button set has no escape answer, it blocks Esc and the close button.
 */
#include "platform/ui/answerer.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <map>

#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/placement.h"
#include "platform/ui/qt_detail.h"

namespace ui {

// Swallows only Escape presses and shortcut overrides; every other event passes through.
bool NoEscape::eventFilter(QObject*, QEvent* e) {
    return (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
           static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
}

namespace {
QtAnswerer desktopAnswerer;
// Starts at the desktop answerer, so answerer() always has an object to return.
Answerer* current = &desktopAnswerer;
std::string& appTitle() {
    static std::string t;
    return t;
}
std::function<void()>& beforePromptHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

// Returns the hook it replaces, so a caller can put it back when done.
std::function<void()> setBeforePrompt(std::function<void()> hook) {
    std::function<void()> before = std::move(beforePromptHook());
    beforePromptHook() = std::move(hook);
    return before;
}

// The running flag stops a prompt raised inside the hook from running it again. Fin clears the
// flag even when the hook throws. The copy keeps the hook alive if it calls setBeforePrompt on
// itself.
void beforePrompt() {
    static bool running = false;
    if (running || !beforePromptHook()) return;
    running = true;
    struct Fin {
        ~Fin() { running = false; }
    } fin;
    const std::function<void()> hook = beforePromptHook();  // the hook may replace itself
    hook();
}

Answerer* setAnswerer(Answerer* a) {
    Answerer* before = current;
    current = a ? a : &desktopAnswerer;
    // Reports the desktop answerer as nullptr, so handing the result back to setAnswerer restores
    // it.
    return before == &desktopAnswerer ? nullptr : before;
}

Answerer& answerer() { return *current; }

const std::string& applicationTitle() {
    // Falls back to Qt's application name only while no title is set and a Qt application exists.
    if (appTitle().empty() && QCoreApplication::instance()) appTitle() = ss(QCoreApplication::applicationName());
    return appTitle();
}
void setApplicationTitle(std::string title) { appTitle() = std::move(title); }

std::vector<int> buttonsOf(int flags) {
    // The low three bits select the set; for example, vbYesNo + vbQuestion = 36, and 36 & 7 = 4
    // gives {vbYes, vbNo}. The values 6 and 7 fall to OK alone.
    switch (flags & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int escapeAnswer(int flags) {
    switch (flags & 7) {
    case vbOKOnly: return vbOK;
    // Abort/Retry/Ignore and Yes/No have no escape answer, so they return 0.
    case vbAbortRetryIgnore:
    case vbYesNo: return 0;
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    default: return vbOK;
    }
}

int defaultAnswer(int flags) {
    const auto b = buttonsOf(flags);
    // Bits 8 and 9 index the set; for example, vbYesNoCancel + vbDefaultButton3 = 515 gives (515
    // >> 8) & 3 = 2, which is Cancel. An index past the set falls back to the first button.
    const size_t i = size_t((flags >> 8) & 3);
    return i < b.size() ? b[i] : b[0];
}

std::string normalizeLineBreaks(const std::string& text) {
    std::string r;
    r.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // CR LF becomes one "\n", a lone CR becomes "\n", and a lone LF is kept, so "a\r\nb\rc"
        // gives "a\nb\nc".
        if (text[i] == '\r') {
            r += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            r += text[i];
        }
    }
    return r;
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    beforePrompt();
    return answerer().msgBox(prompt, buttons, title.empty() ? applicationTitle() : title);
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title, const std::string& detail) {
    beforePrompt();
    return answerer().msgBoxDetail(prompt, buttons, title.empty() ? applicationTitle() : title, detail);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    beforePrompt();
    return answerer().inputBox(prompt, title.empty() ? applicationTitle() : title, defaultText);
}

// --- the desktop's answerer ----------------------------------------------------------

namespace {

// Room a box keeps on the screen beside its text: the title bar, the margins,
// the row of buttons, and the detail area once it is opened.
constexpr int kFueraDelTexto = 320;

QRect pantallaDe(const QWidget& w) {
    const QScreen* s = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    // Without any screen, it assumes 800 by 600.
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

// The prompt cut to the lines that fit a box on the screen, with a last line
// "…" when some were left out; the text as it is when it fits. The box wraps
// long lines at about half the screen's width, so each counts as the lines it
// will take there.
QString textoQueCabe(const QString& texto, const QFont& fuente, const QRect& pantalla, bool& cortado) {
    const QFontMetrics fm(fuente);
    const int renglon = std::max(1, fm.lineSpacing());
    // For example, with a screen 1920 by 1040 and a 20-pixel line spacing, 36 lines fit and the
    // wrap width is min(960, 500) - 100 = 400. A 900-pixel line then takes 3 rows.
    const int caben = std::max(3, (pantalla.height() - kFueraDelTexto) / renglon);
    const int ancho = std::max(100, std::min(pantalla.width() / 2, 500) - 100);
    const QStringList lineas = texto.split(u'\n');
    QStringList quedan;
    int usados = 0;
    cortado = false;
    for (const QString& l : lineas) {
        // Ceiling division of the line's pixel width by the wrap width; an empty line still takes
        // one row.
        const int toma = std::max(1, (fm.horizontalAdvance(l) + ancho - 1) / ancho);
        // One row is held back for the closing "…" line.
        if (usados + toma > caben - 1) {
            cortado = true;
            // A line longer than the whole box shows the part that fits.
            if (quedan.isEmpty()) quedan << fm.elidedText(l, Qt::ElideRight, ancho * (caben - 1));
            break;
        }
        quedan << l;
        usados += toma;
    }
    if (!cortado) return texto;
    quedan << QStringLiteral("…");
    return quedan.join(u'\n');
}

}  // namespace

bool CajaMensaje::event(QEvent* e) {
    const bool r = QMessageBox::event(e);
    // The box sizes itself again on every change of its layout.
    if (e->type() == QEvent::LayoutRequest) anchoDelTitulo();
    return r;
}

void CajaMensaje::showEvent(QShowEvent* e) {
    QMessageBox::showEvent(e);
    // The label is refreshed on showing, as well as on clicks.
    nombraDetalle();
    anchoDelTitulo();
    // Over the window the operator was working in, not the screen's middle.
    if (!e->spontaneous()) colocaVentana(this, esquinaCentrada(this, ventanaQueAbre(this), size()), size());
}

void CajaMensaje::ponDetalle(const QString& texto) {
    setDetailedText(texto);
    // The box's own button is the one button it has so far.
    for (QAbstractButton* b : buttons())
        if (buttonRole(b) == QMessageBox::ActionRole) detalle_ = b;
    if (!detalle_) return;
    // The box names the button itself on every click; the program's name
    // follows once it has.
    QObject::connect(detalle_, &QAbstractButton::clicked, this, [this] { nombraDetalle(); }, Qt::QueuedConnection);
    nombraDetalle();
}

void CajaMensaje::nombraDetalle() {
    if (!detalle_) return;
    const QWidget* area = findChild<QTextEdit*>();
    // The label follows the detail area's visibility, not a stored flag.
    detalle_->setText(area && area->isVisible() ? QStringLiteral("Ocultar detalle") : QStringLiteral("Ver detalle..."));
}

void CajaMensaje::anchoDelTitulo() {
    const int necesita = std::min(titleBarWidthPx(windowTitle()), pantallaDe(*this).width());
    // Only widens, up to the screen's width, and fixes the size so the title bar is not cut off.
    if (width() < necesita) setFixedSize(necesita, height());
}

MessageBoxView::MessageBoxView(const std::string& prompt, int flags, const std::string& title,
                               const std::string& detail) {
    box.setWindowTitle(qs(title));
    bool cortado = false;
    const QString texto = qs(normalizeLineBreaks(prompt));
    box.setText(textoQueCabe(texto, box.font(), pantallaDe(box), cortado));
    box.setTextFormat(Qt::PlainText);
    QString detalle = qs(normalizeLineBreaks(detail));
    // A prompt that was shortened puts its whole text first in the detail, ahead of any detail
    // given, with a blank line between them.
    if (cortado) detalle = detalle.isEmpty() ? texto : texto + QStringLiteral("\n\n") + detalle;
    if (!detalle.isEmpty()) box.ponDetalle(detalle);
    // The icon bits are flags & 0x70; vbExclamation shows as Qt's Warning icon.
    switch (flags & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    static const std::map<int, const char*> captions = {{vbOK, "Aceptar"},     {vbCancel, "Cancelar"},
                                                        {vbAbort, "Anular"},   {vbRetry, "Reintentar"},
                                                        {vbIgnore, "Omitir"},  {vbYes, "Sí"},
                                                        {vbNo, "No"}};
    static const std::map<int, QMessageBox::ButtonRole> roles = {
        {vbOK, QMessageBox::AcceptRole}, {vbCancel, QMessageBox::RejectRole}, {vbAbort, QMessageBox::DestructiveRole},
        {vbRetry, QMessageBox::AcceptRole}, {vbIgnore, QMessageBox::ActionRole}, {vbYes, QMessageBox::YesRole},
        {vbNo, QMessageBox::NoRole}};
    const int def = defaultAnswer(flags);
    escape = escapeAnswer(flags);
    for (int code : buttonsOf(flags)) {
        QPushButton* b = box.addButton(QString::fromUtf8(captions.at(code)), roles.at(code));
        // codes maps each button back to its answer, which answer() reads after exec returns.
        codes[b] = code;
        if (code == def) box.setDefaultButton(b);
        if (code == escape) box.setEscapeButton(b);
    }
    if (!escape) {
        // A box with no way out but its buttons: Esc and the close box do nothing.
        noEscape_ = std::make_unique<NoEscape>();
        // Removing the close button and filtering Esc on the box and on every button leaves the
        // answer buttons as the only way out.
        box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
        box.installEventFilter(noEscape_.get());
        for (QAbstractButton* b : box.buttons()) b->installEventFilter(noEscape_.get());
    }
}

MessageBoxView::~MessageBoxView() = default;

int MessageBoxView::answer() const {
    auto it = codes.find(box.clickedButton());
    // A click on no answer button, or on the detail button, gives the escape answer, which is 0
    // when the set has none.
    return it != codes.end() ? it->second : escape;
}

int QtAnswerer::msgBox(const std::string& prompt, int flags, const std::string& title) {
    return msgBoxDetail(prompt, flags, title, {});
}

int QtAnswerer::msgBoxDetail(const std::string& prompt, int flags, const std::string& title,
                             const std::string& detail) {
    MessageBoxView view(prompt, flags, title, detail);
    // An answer of 0 means the box closed without an answer, so it is shown again.
    for (;;) {
        view.box.exec();
        if (int a = view.answer()) return a;
    }
}

std::string QtAnswerer::inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    bool ok = false;
    const QString t = QInputDialog::getText(nullptr, qs(title), qs(normalizeLineBreaks(prompt)), QLineEdit::Normal,
                                            qs(defaultText), &ok);
    // Cancel gives "", the same as an empty entry confirmed with OK.
    return ok ? ss(t) : std::string();
}

void QtAnswerer::showModal(Form& form) {
    QEventLoop loop;
    // The form sees the loop only while it runs; the loop is skipped when the form is already
    // hidden or unloaded, and the pointer is cleared on return.
    form.modalLoop_ = &loop;
    if (form.Visible() && form.Loaded()) loop.exec(QEventLoop::DialogExec);
    form.modalLoop_ = nullptr;
}

Menu* QtAnswerer::popupMenu(Menu& menu) {
    QMenu popup;
    std::map<QAction*, Menu*> chosen;
    // Builds the menu recursively: hidden items are skipped, items with children become submenus,
    // and only leaf items are recorded in chosen.
    std::function<void(QMenu*, Menu&)> fill = [&](QMenu* into, Menu& m) {
        for (Menu* item : m.items()) {
            if (!item->Visible()) continue;
            if (item->isSeparator()) {
                into->addSeparator();
                continue;
            }
            if (!item->items().empty()) {
                QMenu* sub = into->addMenu(qs(item->Caption()));
                sub->setEnabled(item->Enabled());
                fill(sub, *item);
                continue;
            }
            QAction* a = into->addAction(qs(item->Caption()));
            a->setEnabled(item->Enabled());
            // An item is made checkable only while it is checked.
            a->setCheckable(item->Checked());
            a->setChecked(item->Checked());
            chosen[a] = item;
        }
    };
    fill(&popup, menu);
    QAction* a = popup.exec(QCursor::pos());
    auto it = chosen.find(a);
    // A dismissed popup returns an action not in chosen, or none, so the result is nullptr.
    return it == chosen.end() ? nullptr : it->second;
}

}  // namespace ui
