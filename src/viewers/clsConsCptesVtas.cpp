// The page kits' operations (see clsConsCptesVtas.h).
#include "viewers/clsConsCptesVtas.h"

#include "numbering/ast.h"
#include "platform/runtime/text.h"
#include "viewers/kit_paginas.h"
#include "viewers/listados.h"

namespace viewers {

// The level is chosen by length alone. For example, with end positions 1, 2, 4, 6, 8 and 12 for
// chapter through subaccount, a 5-character code fails the tests for 0, 1, ≤2 and ≤4, passes ≤6,
// and gets "#f0cac6", next 8 and previous 4.
NivelCuenta UbicaCuenta(std::string_view cuenta) {
    // The digits and positions are reloaded on every call, before the length is compared, so each
    // lookup uses the current configuration.
    ast::CargaDigitosPlanCuentas();
    ast::CargaPosicionesPlanCuentas();
    const long L = vbrt::len(cuenta);
    using namespace ast;
    if (L == 0) return {"#f9aba9", gPosCapitulo, 0};
    // This test is for equality only: a nonzero length shorter than gPosCapitulo falls through to
    // the ≤ gPosSubCapitulo case.
    if (L == gPosCapitulo) return {"#f9aba9", gPosSubCapitulo, 0};
    if (L <= gPosSubCapitulo) return {"#f0aaa8", gPosRubro, gPosCapitulo};
    if (L <= gPosRubro) return {"#f0bab7", gPosSubRubro, gPosSubCapitulo};
    if (L <= gPosSubRubro) return {"#f0cac6", gPosCuenta, gPosRubro};
    if (L <= gPosCuenta) return {"#ffcac4", gPosSubCuenta, gPosSubRubro};
    // At the last level, the next length points back to the subaccount length itself.
    if (L <= gPosSubCuenta) return {"#ffcac3", gPosSubCuenta, gPosCuenta};
    // Codes longer than a subaccount get the subaccount length for both next and previous.
    return {"#f0cac0", gPosSubCuenta, gPosSubCuenta};
}

// The flag is the only difference between the two kits' style sheets; this kit passes true.
void clsConsCptesVtas::writeStyleCSS(std::string strDirectorio) const { EscribeHojaEstilo(strDirectorio, true); }
void clsConsCptesVtas::writeHTML(const std::string& strNombreArchivo, const std::string& Titulo,
                                 const std::string& /*Subtitulo*/, const std::string& Fecha_Desde,
                                 const std::string& Fecha_Hasta, const std::string& Cuenta_Desde,
                                 const std::string& Cuenta_Hasta, const std::string& NombreLike,
                                 const std::string& Tc_Origen, const std::string& Suc_Origen,
                                 const std::string& Numero_Origen, const std::string& Letra_Origen,
                                 const std::vector<std::string>& /*Estados*/, const std::string& Usuario,
                                 bool ConDetalle, const std::string& Vendedor) const {
    // The braced list is positional, so its order must follow the listing's parameters.
    EscribeListadoComprobantes(strNombreArchivo, Titulo,
                               {Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, NombreLike, Tc_Origen,
                                Suc_Origen, Numero_Origen, Letra_Origen, Usuario, Vendedor, ConDetalle});
}
// Each of the three level queries runs UbicaCuenta again, reloading the configuration every time.
std::string clsConsCptesVtas::ObtenerColorNivel(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).color; }
int16_t clsConsCptesVtas::ObtenerProximaCuenta(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).proxima; }
int16_t clsConsCptesVtas::ObtenerAnteriorCuenta(const std::string& Cuenta) const {
    return UbicaCuenta(Cuenta).anterior;
}
std::string clsConsCptesVtas::getCabeceraHTML(std::string Titulo, bool blnWithFrames) const {
    return CabeceraHTML(Titulo, blnWithFrames);
}

void clsPelq_HTM::writeStyleCSS(std::string strDirectorio) const { EscribeHojaEstilo(strDirectorio, false); }
void clsPelq_HTM::writeHTML(const std::string& strNombreArchivo, const std::string& Titulo,
                            const std::string& /*Subtitulo*/, const std::string& Fecha_Desde,
                            const std::string& Fecha_Hasta, const std::string& Cuenta_Desde,
                            const std::string& Cuenta_Hasta, const std::string& NombreLike,
                            const std::string& Tc_Origen, const std::string& Suc_Origen,
                            const std::string& Numero_Origen, const std::string& Letra_Origen,
                            const std::vector<std::string>& Estados) const {
    // Unlike the sales kit, this kit passes Estados on to the listing.
    EscribeListadoAsientos(strNombreArchivo, Titulo,
                           {Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, NombreLike, Tc_Origen, Suc_Origen,
                            Numero_Origen, Letra_Origen, Estados});
}
std::string clsPelq_HTM::ObtenerColorNivel(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).color; }
int16_t clsPelq_HTM::ObtenerProximaCuenta(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).proxima; }
int16_t clsPelq_HTM::ObtenerAnteriorCuenta(const std::string& Cuenta) const { return UbicaCuenta(Cuenta).anterior; }
std::string clsPelq_HTM::getCabeceraHTML(std::string Titulo, bool blnWithFrames) const {
    return CabeceraHTML(Titulo, blnWithFrames);
}

}  // namespace viewers
