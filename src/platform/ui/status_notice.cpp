#include "platform/ui/status_notice.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include "platform/ui/qt_detail.h"

namespace ui {

namespace {

std::string gText;
StatusNoticeSink gSink;
QPointer<QLabel> gWindow;

void showWindow(const std::string& text) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!gWindow) {
        gWindow = new QLabel;
        gWindow->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        gWindow->setAttribute(Qt::WA_ShowWithoutActivating);
        gWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
        gWindow->setMargin(12);
        gWindow->setWordWrap(true);
    }
    gWindow->setText(qs(text));
    gWindow->adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        gWindow->move(s->availableGeometry().center() - gWindow->rect().center());
    gWindow->show();
    gWindow->raise();
    // The program is busy waiting: the window paints now, and no click or key
    // is handled meanwhile.
    gWindow->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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

StatusNoticeSink setStatusNoticeSink(StatusNoticeSink sink) {
    StatusNoticeSink before = std::move(gSink);
    gSink = std::move(sink);
    return before;
}

}  // namespace ui
