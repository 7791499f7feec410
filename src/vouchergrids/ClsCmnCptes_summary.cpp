// The summary grid and the status-bar detail of the voucher forms.
// Placeholder until they are built: nothing in this program calls them yet,
// and they change nothing.
#include "vouchergrids/ClsCmnCptes.h"

void ClsCmnCptes::MuestraDetalleTareas(ui::MSFlexGrid&, ui::StatusBar&) {}

void ClsCmnCptes::MuestraDetalleArticulos(ui::MSFlexGrid&, ui::StatusBar&, int32_t) {}

void ClsCmnCptes::MuestraDetalleOtrosConceptos(ui::MSFlexGrid&, ui::StatusBar&) {}

void ClsCmnCptes::MuestraDetalle(const std::string&, ui::StatusBar&, int32_t) {}

void ClsCmnCptes::TotalizadorControl(ui::MSFlexGrid&, ui::MSFlexGrid&, ui::MSFlexGrid&, ui::MSFlexGrid&, ui::SSTab&,
                                     bool, bool) {}
