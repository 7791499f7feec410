#pragma once
// One line that says why the program does not answer while it waits on
// something outside it (a database another program keeps busy), shown on a
// small window of its own above the others: at start-up no form shows yet.
// The notice stays until it is cleared. Tests (and whoever wants the text
// elsewhere) put a sink of their own in place of the window.
#include <functional>
#include <string>

namespace ui {

void showStatusNotice(const std::string& text);
void clearStatusNotice();
// The text shown now; "" when none.
std::string statusNotice();

// Receives every change of the notice ("" when it is cleared) instead of the
// window; an empty sink puts the window back. Gives the sink before.
using StatusNoticeSink = std::function<void(const std::string& text)>;
StatusNoticeSink setStatusNoticeSink(StatusNoticeSink sink);

}  // namespace ui
