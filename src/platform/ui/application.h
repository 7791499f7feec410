#pragma once
// The program's desktop application. Every window event passes through it, so
// it is the one place where an exception that leaves an event's handler (a
// click, a key, a timer) is stopped: the operator sees it as a run-time error
// report and the program goes on, as it does after any other reported error.
#include <QApplication>
#include <exception>
#include <functional>
#include <string>

namespace ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The report's text: "Se ha producido el error '75' en tiempo de ejecución:",
// a blank line and the error's description.
std::string eventErrorText(const std::exception& e);
// Shows that report (a message box with the critical icon and OK).
void reportEventError(const std::exception& e);

// Runs one handler of an operator's event where the layer raises it, so that
// a failure is reported before it could unwind through the toolkit's own
// frames. False when the handler failed (and was reported).
bool runHandler(const std::function<void()>& handler);

// Runs `run` later on the program's own thread, from any thread, as one more
// event of its queue; nothing when the program has no application. Never in
// the middle of a wait that keeps its notice drawn (status_notice.h): then
// after it.
void postToProgramThread(std::function<void()> run);

}  // namespace ui
