// The stored-voucher loader. Placeholder until the loader is built: it loads
// nothing and says so, so a caller never posts the stock of an empty grid as
// if the voucher had been read.
#include "vouchergrids/ClsCmnCptes.h"

bool ClsCmnCptes::AsignarDatosComprobante(const std::string&, const std::string&, const std::string&,
                                          ui::MSFlexGrid&, ui::MSFlexGrid&, ui::MSFlexGrid&, ArgumentosCarga&) {
    return false;
}

bool ClsCmnCptes::AsignarDatosComprobante(const std::string& TC, const std::string& SucNroLetra,
                                          const std::string& IdComplemento, ui::MSFlexGrid& MSFlexGrid1,
                                          ui::MSFlexGrid& MSFlexGrid2, ui::MSFlexGrid& MSFlexGrid3) {
    ArgumentosCarga porDefecto;
    return AsignarDatosComprobante(TC, SucNroLetra, IdComplemento, MSFlexGrid1, MSFlexGrid2, MSFlexGrid3,
                                   porDefecto);
}
