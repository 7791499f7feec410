// frmReparto: the button bar's dispatcher. Not yet
// built: the bar's keys reach the form and change nothing.
#include "runform/frmReparto.h"

void frmReparto::UtilVel1_ButtonClick(std::string&) {}
