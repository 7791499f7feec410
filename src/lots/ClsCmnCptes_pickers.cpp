// The launchers of the lot and serial picker and the lot and position picker.
// Placeholder until the pickers are built: no picker opens, and the results
// come back empty as after a cancel.
#include "vouchergrids/ClsCmnCptes.h"

void ClsCmnCptes::PideSerieLote(const std::string&, double, const std::string&, const std::string&,
                                std::string& SerieNvo, std::string& LoteNvo, bool, bool, bool) {
    SerieNvo.clear();
    LoteNvo.clear();
}

void ClsCmnCptes::PideSerieLote_Salidas(ui::MSFlexGrid*, const std::string&, const std::string&, double&,
                                        const std::string&, const std::string&, std::string&, std::string&, bool,
                                        bool, bool, std::string*, bool) {}

void ClsCmnCptes::CuentaLotesEnGrilla(ui::MSFlexGrid*, const std::string&, std::string& LotesEnGrid,
                                      std::string& CantidadesEnGrid) {
    LotesEnGrid.clear();
    CantidadesEnGrid.clear();
}

void ClsCmnCptes::PidePosicionLote(const std::string&, const std::string&, double, const std::string&,
                                   const std::string&, const std::string&, std::string& PosicionNVO,
                                   std::string& LoteNvo, bool, bool) {
    PosicionNVO.clear();
    LoteNvo.clear();
}
