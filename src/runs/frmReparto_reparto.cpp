// frmReparto: the run's order notes, moves, removal and finishing.
// Each member exists so the form's events have a target; until its work is
// built it changes nothing.
#include "runform/frmReparto.h"

void frmReparto::InsertarNP() {}
void frmReparto::QuitarNP() {}
void frmReparto::CmdMover_Click() {}
void frmReparto::CmdMoverZona_Click() {}
void frmReparto::CmdPendiente_Click() {}
// "Quitar del reparto" does nothing, whatever is selected.
void frmReparto::CmdQuitar_Click() {}
void frmReparto::cmdFinalizar_Click() {}
