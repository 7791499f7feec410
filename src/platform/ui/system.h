#pragma once
// What the desktop offers besides forms: letting waiting window events run,
// suspending the repaint of a list while it is filled, the screen's size and
// the locale's currency digits.
#include <functional>
#include <string>

namespace ui {

class Control;

// Whether the program can open windows: a display server (X11 or Wayland)
// answers where the environment says, or a platform without one (offscreen)
// was chosen. displayProblem says what is wrong ("" when nothing is), as
// "cannot open the display \":99\": no display server answers there". A
// QT_QPA_PLATFORM that names no installed platform is a problem too (the
// toolkit would abort on it).
bool displayAvailable();
std::string displayProblem();
// Whether a platform plugin answers to that name ("xcb", "offscreen").
bool platformExists(const std::string& name);

// Makes the desktop application (the program's command line is recorded for the
// runtime and the boxes take the program's title), runs start once, then the
// window events until the last window closes. Returns the exit code.
int runApplication(int argc, char** argv, const std::function<void()>& start);

// Lets the window events that are waiting run (the operator's clicks and keys
// included, as the program expects), and deletes the windows of unloaded forms.
void doEvents();
// Makes vbrt::doEvents run the desktop's events. Idempotent.
void installDoEventsHook();

// Stops repainting the control until InvalidateRect: the pending repaint is
// dropped. Used after each row while a list is filled.
void ValidateRect(Control& control);
// Repaints the control (once), and lets it repaint again from now on.
void InvalidateRect(Control& control);

// The screen's size in twips.
int ScreenWidth();
int ScreenHeight();
// The width, in twips, of the part of the screen windows may take (the
// desktop's panels left out).
int WorkAreaWidth();

// The number of currency decimals of the operator's locale; 0 when the locale
// does not tell.
int localeCurrencyDigits();

}  // namespace ui
