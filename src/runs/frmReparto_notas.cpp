#include "runform/frmReparto.h"
void frmReparto::InsertarNP() {}
void frmReparto::QuitarNP() {}
