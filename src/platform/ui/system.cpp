/*
 * Starts the desktop application and runs its event loop, and exposes event pumping, repaint
 * suspension, screen sizes and the locale's currency digits. runApplication installs the doEvents
 * hook and the widget map before the first form loads, so that form can already pump events.
 */
#include "platform/ui/system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <clocale>
#include <langinfo.h>
#include <locale.h>

#include "platform/runtime/process.h"
#include "platform/ui/answerer.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/units.h"
#include "platform/ui/widget_map.h"

namespace ui {

void doEvents() {
    if (!QCoreApplication::instance()) return;
    // processEvents does not run deferred deletions, so they are sent explicitly; this is how the
    // windows of unloaded forms are deleted here.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void installDoEventsHook() { vbrt::setDoEventsHook([] { doEvents(); }); }

int runApplication(int argc, char** argv, const std::function<void()>& start) {
    Application app(argc, argv);
    vbrt::setCommandLine(argc, argv);
    setApplicationTitle(vbrt::appTitle());
    installDoEventsHook();
    startWidgetMap();
    if (start) {
        // The first form's load runs here, before any event: its errors are reported alike.
        try {
            start();
        } catch (const UnansweredPrompt&) {
            // An unanswered prompt propagates out of runApplication; any other error is reported
            // and the event loop still starts.
            throw;
        } catch (const std::exception& e) {
            reportEventError(e);
        }
    }
    return QApplication::exec();
}

void ValidateRect(Control& control) {
    // Disabling updates drops the pending repaint until InvalidateRect enables them again.
    if (QWidget* w = control.existingWidget()) w->setUpdatesEnabled(false);
}

void InvalidateRect(Control& control) {
    if (QWidget* w = control.existingWidget()) {
        w->setUpdatesEnabled(true);
        // update schedules one repaint rather than painting at once.
        w->update();
    }
}

namespace {
QSize screenPixels() {
    // Without a GUI application, or without a primary screen, 1024 by 768 pixels is assumed.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {1024, 768};
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1024, 768);
}
}  // namespace

int ScreenWidth() { return pixelsToTwips(screenPixels().width()); }
int ScreenHeight() { return pixelsToTwips(screenPixels().height()); }

int WorkAreaWidth() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return ScreenWidth();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? pixelsToTwips(s->availableGeometry().width()) : ScreenWidth();
}

int localeCurrencyDigits() {
    // The operator's monetary locale, read without changing the program's own.
    locale_t loc = newlocale(LC_MONETARY_MASK, "", nullptr);
    if (!loc) return 0;
    const char* v = nl_langinfo_l(FRAC_DIGITS, loc);
    // The first byte is read as unsigned char, so CHAR_MAX (127) falls outside 0..10 and yields 0.
    const int digits = v ? static_cast<unsigned char>(v[0]) : 0;
    freelocale(loc);
    // "Not available" is CHAR_MAX in the C locale.
    return digits >= 0 && digits <= 10 ? digits : 0;
}

}  // namespace ui
