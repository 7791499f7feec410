#include "platform/ui/application.h"

#include <QMetaObject>

#include "platform/runtime/errors.h"
#include "platform/ui/answerer.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/scripted_answerer.h"
#include "platform/ui/status_notice.h"

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // A key climbs from the focused widget to its window within this one
    // call: whatever the controls remembered of it ends with it.
    struct FinDeLaTecla {
        const QEvent* e;
        ~FinDeLaTecla() {
            if (e) keyDelivered(e);
        }
    } fin{event->type() == QEvent::KeyPress ? event : nullptr};
    try {
        return QApplication::notify(receiver, event);
    } catch (const UnansweredPrompt&) {
        throw;  // a test's script ran out: the test must fail with that prompt
    } catch (const std::exception& e) {
        reportEventError(e);
    }
    return true;  // the event was dealt with: the handler ran and failed
}

std::string eventErrorText(const std::exception& e) {
    const vbrt::Error error = vbrt::asError(e);
    const std::string description = error.description.empty() ? vbrt::defaultDescription(error.number)
                                                                : error.description;
    return "Se ha producido el error '" + std::to_string(error.number) + "' en tiempo de ejecución:\n\n" + description;
}

bool runHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const UnansweredPrompt&) {
        throw;
    } catch (const std::exception& e) {
        reportEventError(e);
    }
    return false;
}

void reportEventError(const std::exception& e) { MsgBox(eventErrorText(e), vbOKOnly + vbCritical); }

void postToProgramThread(std::function<void()> run) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [run = std::move(run)]() mutable {
                // A wait that only keeps its notice drawn runs none of it:
                // it comes again after the wait (the toolkit leaves what is
                // posted meanwhile for its next round).
                if (keepingStatusNoticeDrawn()) return postToProgramThread(std::move(run));
                runHandler(run);
            },
            Qt::QueuedConnection);
}

}  // namespace ui
