#include "platform/ui/status_notice.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <chrono>

#include "platform/ui/qt_detail.h"

namespace ui {

namespace {

using Clock = std::chrono::steady_clock;

std::string gText;
StatusNoticeSink gSink;
QPointer<QLabel> gWindow;
bool gPainted = false;      // painted since the window system exposed it
bool gRefreshing = false;   // handling events inside a wait
Clock::time_point gLastRefresh;

// How often a wait lets the window system's events through: often enough that
// the notice shows at once, seldom enough to cost the wait nothing.
constexpr auto kRefreshEvery = std::chrono::milliseconds(40);

bool onProgramThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

// The window system's events, and nothing of the operator's or the
// program's own (see the header); then the notice painted once it is exposed.
void refresh() {
    if (!onProgramThread() || gRefreshing || !gWindow) return;
    gRefreshing = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
    gRefreshing = false;
    gLastRefresh = Clock::now();
    if (!gWindow || gPainted) return;
    if (const QWindow* w = gWindow->windowHandle(); w && w->isExposed()) {
        gWindow->repaint();
        gPainted = true;
    }
}

void showWindow(const std::string& text) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!gWindow) {
        gWindow = new QLabel;
        // A tool window without a frame, above the others, that never takes
        // the keyboard (not a splash screen: see the header).
        gWindow->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                Qt::WindowDoesNotAcceptFocus);
        gWindow->setAttribute(Qt::WA_ShowWithoutActivating);
        gWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
        gWindow->setMargin(12);
        gWindow->setWordWrap(true);
        gPainted = false;
    }
    gWindow->setText(qs(text));
    // The window system lists the notice by its words.
    gWindow->setWindowTitle(qs(text));
    gWindow->adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        gWindow->move(s->availableGeometry().center() - gWindow->rect().center());
    gWindow->show();
    gWindow->raise();
    // A window already exposed paints its new words now; a new one once the
    // window system exposes it, as the wait goes on.
    gWindow->repaint();
    refresh();
}

void hideWindow() {
    if (gWindow) {
        gWindow->hide();
        gWindow->deleteLater();
        gWindow = nullptr;
    }
}

}  // namespace

void showStatusNotice(const std::string& text) {
    gText = text;
    if (gSink) gSink(text);
    else showWindow(text);
}

void clearStatusNotice() {
    if (gText.empty()) return;
    gText.clear();
    if (gSink) gSink({});
    else hideWindow();
}

std::string statusNotice() { return gText; }

void keepStatusNoticeDrawn() {
    if (!onProgramThread() || !gWindow || Clock::now() - gLastRefresh < kRefreshEvery) return;
    refresh();
}

bool keepingStatusNoticeDrawn() { return gRefreshing; }

StatusNoticeSink setStatusNoticeSink(StatusNoticeSink sink) {
    StatusNoticeSink before = std::move(gSink);
    gSink = std::move(sink);
    return before;
}

}  // namespace ui
