#pragma once
// The common look of the forms (icon, button-bar style, status bar, progress
// bar) and the per-user form settings kept in TA_CONFIG_FORM. They read the
// start-up values gUsuarioLogeado, gCaja and gFlatToolbars.
#include <cstdint>
#include <string>

namespace ui {
class Form;
class StatusBar;
class PictureBox;
}  // namespace ui

namespace ModGlobal {

// The form's icon, then (except for the main MDI form) the style of its
// button bars "UtilVel1", "TBarRep1" and "Util0011". Errors are passed over.
void DecoraForm(ui::Form& form);

// Sets the panel "MENSAJE"; on the first call also fills the panels "SERVER",
// "USUARIO", "BASEDEDATOS", "CAJA" and "VERSION" from the business connection,
// the till and the program's version. An empty till becomes "1". A till
// missing from V_TA_CAJAS is added by an administrator's connection only.
// Errors are passed over.
void ActualizaBarraEstado(ui::StatusBar& barra, const std::string& mensaje);

// A progress bar in a picture box: its caption (EtiquetaProgreso) centred,
// with the bar drawn in the colour up to the percentage (inverting the label
// under it). A percentage not known (negative, or not a number) draws the
// text alone and no bar.
void DibujaProgreso(ui::PictureBox& caja, double porcentaje, int32_t color, const std::string& texto);
// The caption of a progress bar: the text (trailing blanks dropped), a blank
// and the whole percentage reached ("0%" below one, 99.6 reads "99%", never
// more than "100%"); the text alone while no percentage is known.
std::string EtiquetaProgreso(double porcentaje, const std::string& texto);
// What the box's progress bar reads: the caption DibujaProgreso last drew
// there, while nothing else has drawn on the box since; "" otherwise.
std::string ProgresoMostrado(const ui::PictureBox& caja);

// Writes the values of the form's controls (all, or only the named one) to
// TA_CONFIG_FORM for the logged-in user, or for every user when the suffix
// holds "@". The old rows go and the new ones come in one transaction; when
// the database refuses a statement or the COMMIT, the rows stay as they were
// and one box says so, naming the window by its caption (the title the
// operator sees): "<reason>\r\rLa configuración de la ventana <caption> no
// se modificó."
void GuardaConfigForm(ui::Form& form, const std::string& sufijo = "", const std::string& control = "");
// Puts the stored values back into the form's controls.
void CargaConfigForm(ui::Form& form, const std::string& sufijo = "", const std::string& control = "");
// Has no effect.
void ProcedimientoVacio(ui::Form& form, const std::string& sufijo);

}  // namespace ModGlobal
