// The page kits' operations (see clsConsCptesVtas.h).
#include "viewers/clsConsCptesVtas.h"

#include "numbering/ast.h"
#include "platform/runtime/text.h"
#include "viewers/kit_paginas.h"

namespace viewers {

NivelCuenta UbicaCuenta(std::string_view cuenta) {
    ast::CargaDigitosPlanCuentas();
    ast::CargaPosicionesPlanCuentas();
    const long L = vbrt::len(cuenta);
    using namespace ast;
    if (L == 0) return {"#f9aba9", gPosCapitulo, 0};
    if (L == gPosCapitulo) return {"#f9aba9", gPosSubCapitulo, 0};
    if (L <= gPosSubCapitulo) return {"#f0aaa8", gPosRubro, gPosCapitulo};
    if (L <= gPosRubro) return {"#f0bab7", gPosSubRubro, gPosSubCapitulo};
    if (L <= gPosSubRubro) return {"#f0cac6", gPosCuenta, gPosRubro};
    if (L <= gPosCuenta) return {"#ffcac4", gPosSubCuenta, gPosSubRubro};
    if (L <= gPosSubCuenta) return {"#ffcac3", gPosSubCuenta, gPosCuenta};
    return {"#f0cac0", gPosSubCuenta, gPosSubCuenta};
}

void clsConsCptesVtas::writeStyleCSS(std::string strDirectorio) const { EscribeHojaEstilo(strDirectorio, true); }
std::string clsConsCptesVtas::ObtenerColorNivel(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).color; }
int16_t clsConsCptesVtas::ObtenerProximaCuenta(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).proxima; }
int16_t clsConsCptesVtas::ObtenerAnteriorCuenta(const std::string& Cuenta) const {
    return UbicaCuenta(Cuenta).anterior;
}
std::string clsConsCptesVtas::getCabeceraHTML(std::string Titulo, bool blnWithFrames) const {
    return CabeceraHTML(Titulo, blnWithFrames);
}

void clsPelq_HTM::writeStyleCSS(std::string strDirectorio) const { EscribeHojaEstilo(strDirectorio, false); }
std::string clsPelq_HTM::ObtenerColorNivel(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).color; }
int16_t clsPelq_HTM::ObtenerProximaCuenta(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).proxima; }
int16_t clsPelq_HTM::ObtenerAnteriorCuenta(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).anterior; }
std::string clsPelq_HTM::getCabeceraHTML(std::string Titulo, bool blnWithFrames) const {
    return CabeceraHTML(Titulo, blnWithFrames);
}

}  // namespace viewers
