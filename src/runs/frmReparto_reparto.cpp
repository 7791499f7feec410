// frmReparto: the run's header checks, the saved run, order notes, moves and
// the save. Each member exists so the form's events have a target; until its
// work is built it changes nothing (the header check accepts every value).
#include "runform/frmReparto.h"

void frmReparto::CampoValida(ui::TextBox&) { mError = false; }
void frmReparto::MostrarReparto() {}
void frmReparto::InsertarNP() {}
void frmReparto::QuitarNP() {}
void frmReparto::GrabarReparto() {}
void frmReparto::CargarCPTE() {}
void frmReparto::CmdCargarCptes_Click() {}
void frmReparto::CmdBuscar_Click() {}
void frmReparto::CmdMover_Click() {}
void frmReparto::CmdMoverZona_Click() {}
void frmReparto::CmdPendiente_Click() {}
// "Quitar del reparto" does nothing, whatever is selected.
void frmReparto::CmdQuitar_Click() {}
void frmReparto::cmdFinalizar_Click() {}
void frmReparto::LstZonaPendiente_DblClick() {}
