// The stock posting of a voucher's article grid. Placeholder until the
// posting is built: it appends nothing to the batch and reports no failure.
#include "vouchergrids/ClsCmnCptes.h"

void ClsCmnCptes::ActualizaStock(ui::MSFlexGrid&, std::string, std::string, std::string, std::string&,
                                 ArgumentosStock&) {}

void ClsCmnCptes::ActualizaStock(ui::MSFlexGrid& MSFlexGrid2, std::string TC, std::string SucNroLetra,
                                 std::string IdComplemento, std::string& Fecha) {
    ArgumentosStock porDefecto;
    ActualizaStock(MSFlexGrid2, std::move(TC), std::move(SucNroLetra), std::move(IdComplemento), Fecha, porDefecto);
}
