#pragma once
// The map of the shown windows for a test that drives the program from
// outside with real mouse events: when the environment variable
// RIVE_WIDGET_MAP names a file, the program rewrites it four times a second
// with one line per control shown on screen,
//
//   form|control|index|x|y|width|height
//
// in screen pixels (index -1 outside a control array), and for a list one line
// per row, "form|control#row|n|x|y|width|height|text" (n from 1, the row's
// cells joined by blanks; a row scrolled out of sight lies beyond the list's
// edges). Nothing is written when the variable is unset.
namespace ui {

// Starts the rewriting when the variable is set; idempotent.
void startWidgetMap();

}  // namespace ui
