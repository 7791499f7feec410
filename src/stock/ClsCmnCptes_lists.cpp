// The list texts of lots, serials and positions. Placeholder until they are
// built: every list reads as a list without items.
#include "vouchergrids/ClsCmnCptes.h"

std::string ClsCmnCptes::StrSerieLote(const std::string&) { return ""; }

void ClsCmnCptes::DescomponeSerieLote(const std::string&, std::vector<std::string>& arreglo) {
    arreglo.assign(1, std::string());
}

void ClsCmnCptes::DescomponePosicionCantidadLote(const std::string&, const std::string&,
                                                 std::vector<std::string>& ArrPosiciones,
                                                 std::vector<std::string>& ArrCantidades,
                                                 std::vector<std::string>& ArrLote) {
    ArrPosiciones.assign(1, std::string());
    ArrCantidades.assign(1, std::string());
    ArrLote.assign(1, std::string());
}

int32_t ClsCmnCptes::Cuenta_Series_Lotes(const std::string&, const std::string&, bool) { return 0; }

std::string ClsCmnCptes::ExtraeSerieLote(const std::string&, int32_t) { return ""; }

int32_t ClsCmnCptes::Cantidad_Series_Lotes(const std::string&) { return 0; }

std::string ClsCmnCptes::InsertaCHR255(const std::string&) { return ""; }

int32_t ClsCmnCptes::Busca_Lotes_Series(const std::string&, const std::string&) { return 0; }
