/*
 * Shows a frameless, stay-on-top notice window, built on first use by Impl and painted at once.
 * Muestra and Actualiza store the title, text and progress strings and call Impl::show. show
 * creates the window when needed, hides the empty labels, centres the window on the primary screen
 * when it becomes visible, and repaints. Each window goes into a shared set, and a post routine
 * deletes whatever windows remain when the application ends. The destructor takes its own window
 * out of that set before deleting it.
 */
#include "platform/components/cartel.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <set>

namespace Zentrax2 {
namespace {

// Notices still alive when the application ends (the shared one lives until
// the program's very end) lose their window while the application can still
// delete it.
std::set<QFrame*>& liveWindows() {
    static std::set<QFrame*> windows;
    return windows;
}

void deleteLiveWindows() {
    // The set is moved out and emptied before any deletion, so the loop works on its own copy.
    auto windows = std::move(liveWindows());
    liveWindows().clear();
    // Deleting a window clears that notice's QPointer, so a ClsCartel destroyed later finds no
    // window and deletes nothing a second time.
    for (QFrame* w : windows) delete w;
}

}  // namespace

struct ClsCartel::Impl {
    QPointer<QFrame> window;
    QLabel* title = nullptr;
    QLabel* text = nullptr;
    QLabel* progress = nullptr;
    std::string titleText, bodyText, progressText;

    void ensureWindow() {
        if (window) return;
        window = new QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // A function-local static registers the post routine only once, when the first window is
        // made.
        static const bool registered = (qAddPostRoutine(deleteLiveWindows), true);
        (void)registered;
        liveWindows().insert(window);
        // The notice is shown without being activated, so the focus stays where the operator left
        // it.
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setFrameShape(QFrame::Box);
        window->setLineWidth(2);
        window->setMinimumWidth(360);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(16, 12, 16, 12);
        title = new QLabel(window);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        text = new QLabel(window);
        progress = new QLabel(window);
        for (QLabel* l : {title, text, progress}) {
            l->setAlignment(Qt::AlignCenter);
            layout->addWidget(l);
        }
    }

    void show() {
        ensureWindow();
        title->setText(QString::fromStdString(titleText));
        text->setText(QString::fromStdString(bodyText));
        progress->setText(QString::fromStdString(progressText));
        title->setVisible(!titleText.empty());
        text->setVisible(!bodyText.empty());
        progress->setVisible(!progressText.empty());
        // The size follows the labels left visible, so a notice with only a title shrinks to fit
        // it.
        window->adjustSize();
        // Centring happens only when the notice turns visible, so later refreshes keep it where it
        // is.
        if (!window->isVisible()) {
            if (QScreen* s = QGuiApplication::primaryScreen())
                window->move(s->availableGeometry().center() - window->rect().center());
            window->show();
        }
        // Paint now: the caller is busy and lets no events run until it is done.
        window->repaint();
    }
};

ClsCartel::ClsCartel() : d_(std::make_unique<Impl>()) {}

ClsCartel::~ClsCartel() {
    // The pointer is null when the post routine has already deleted the window.
    if (QFrame* w = d_->window.data()) {
        liveWindows().erase(w);
        delete w;
    }
}

// Muestra clears the body and progress texts, so nothing left over from an earlier Actualiza stays
// on screen.
void ClsCartel::Muestra(std::string_view mensaje, int /*modo*/) {
    d_->titleText = std::string(mensaje);
    d_->bodyText.clear();
    d_->progressText.clear();
    d_->show();
}

void ClsCartel::Actualiza(int /*modo*/, std::string_view titulo, std::string_view texto,
                          std::string_view progreso) {
    d_->titleText = std::string(titulo);
    d_->bodyText = std::string(texto);
    d_->progressText = std::string(progreso);
    d_->show();
}

void ClsCartel::Cierra() {
    // Cierra only hides the window; the next Muestra or Actualiza shows the same window again.
    if (d_->window) d_->window->hide();
}

bool ClsCartel::Visible() const { return d_->window && d_->window->isVisible(); }
std::string ClsCartel::Titulo() const { return d_->titleText; }
std::string ClsCartel::Texto() const { return d_->bodyText; }
std::string ClsCartel::Progreso() const { return d_->progressText; }
QWidget* ClsCartel::ventana() const { return d_->window; }

}  // namespace Zentrax2
