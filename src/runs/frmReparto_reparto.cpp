// frmReparto: the run's save. Until it is built it changes nothing.
#include "runform/frmReparto.h"

void frmReparto::GrabarReparto() {}
