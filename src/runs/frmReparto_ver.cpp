// frmReparto: "Ver" opens the selected voucher of the first list in the
// voucher detail viewer, as the list's double-click does.
#include "runform/frmReparto.h"

void frmReparto::CmdVer_Click() { VerComprobanteSeleccionado(); }
