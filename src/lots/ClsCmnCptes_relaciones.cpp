// Voucher relations, real charges and the action log of a voucher.
// Placeholder until they are built: nothing is written or shown, and no
// voucher counts as related.
#include "vouchergrids/ClsCmnCptes.h"

void ClsCmnCptes::ActualizaBuchon(const std::string&, const std::string&, const std::string&, bool, bool, bool,
                                  std::string*, const std::string&) {}

vbrt::Currency ClsCmnCptes::ImporteCargosReales(const std::string&) { return {}; }

void ClsCmnCptes::ControlDeCargosReales(FormularioCargosReales&, const std::string&, const std::string&) {}

bool ClsCmnCptes::EstaRelacionadoAOtroComprobante(const std::string&, const std::string&, const std::string&, bool) {
    return false;
}

vbrt::Currency ClsCmnCptes::ObtieneImporteCptesAsociados(const std::string&, const std::string&) { return {}; }
