#pragma once
// One line that says why the program does not answer while it waits on
// something outside it (a database another program keeps busy), shown on a
// small window of its own above the others: at start-up no form shows yet.
// The notice stays until it is cleared. Tests (and whoever wants the text
// elsewhere) put a sink of their own in place of the window.
//
// The program's thread is held by the wait the notice tells, so nothing
// draws the window unless the wait lets it: a window system maps and exposes
// a new window some moments after it is shown, and only then can it be
// painted. The waiter calls keepStatusNoticeDrawn every few moments while it
// waits; every few hundredths of a second that handles the window system's
// events (the notice's exposure, and any other window's that the notice or
// the wait uncovered) and paints the notice once it is exposed, so it is
// drawn within moments of showing and stays drawn while the wait lasts.
// What it handles is kept as narrow as the toolkit allows, since whatever it
// handles runs in the middle of the wait (inside a database statement):
// - the window system's own events are handled: exposures (the windows
//   paint), and windows moved or resized by the window manager (a form's
//   resize handler only places its controls);
// - the operator's keys and clicks, and a window manager's request to close
//   a window, are not: they stay queued for when the wait ends, as they
//   would without the notice;
// - timers do not fire;
// - work posted to the program's thread (ui::postToProgramThread: the file
//   checks' verdicts, what waited for them) is posted again, untouched, and
//   runs once the wait is over;
// - the toolkit's own posted events (layouts, repaints, a list's rows
//   rebuilt) are handled: they change what is drawn; deferred deletions wait
//   for the loop that asked for them.
// Showing the notice handles the same events once, at once. Its window is no
// splash screen: the toolkit handles every pending event, the operator's
// included, when one shows before its loop runs, as at start-up.
#include <functional>
#include <string>

namespace ui {

void showStatusNotice(const std::string& text);
void clearStatusNotice();
// The text shown now; "" when none.
std::string statusNotice();

// Called over and over while a wait the notice tells goes on, on the
// program's own thread: keeps the window drawn, as above. Does nothing on
// another thread, without a window shown, or when called again within a few
// hundredths of a second.
void keepStatusNoticeDrawn();
// True while the notice handles events inside a wait: work posted to the
// program's thread that comes then waits for the wait to end.
bool keepingStatusNoticeDrawn();

// Receives every change of the notice ("" when it is cleared) instead of the
// window; an empty sink puts the window back. Gives the sink before.
using StatusNoticeSink = std::function<void(const std::string& text)>;
StatusNoticeSink setStatusNoticeSink(StatusNoticeSink sink);

}  // namespace ui
