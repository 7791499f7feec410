#pragma once
// The two page kits: clsConsCptesVtas, with which the voucher detail viewer
// writes its pages, and clsPelq_HTM, its twin for the linked-document viewers
// (whose style sheet lacks the class TableRow2). Neither keeps any state.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace viewers {

// The account-level operations both kits carry: a code is placed in the chart
// of accounts by its length alone, against the level end positions read from
// the configuration at every call.
struct NivelCuenta {
    std::string color;      // "#f9aba9" ... "#f0cac0"
    int16_t proxima = 0;    // length of a code one level down
    int16_t anterior = 0;   // length of a code one level up (0 above the first)
};
NivelCuenta UbicaCuenta(std::string_view cuenta);

class clsConsCptesVtas {
public:
    // Writes "Style_PELQ.css" (30 lines) into the folder; errors pass on.
    void writeStyleCSS(std::string strDirectorio) const;
    // The sales-voucher listing page (listados.h); Subtitulo and Estados change nothing.
    void writeHTML(const std::string& strNombreArchivo, const std::string& Titulo, const std::string& Subtitulo,
                   const std::string& Fecha_Desde, const std::string& Fecha_Hasta, const std::string& Cuenta_Desde,
                   const std::string& Cuenta_Hasta, const std::string& NombreLike, const std::string& Tc_Origen,
                   const std::string& Suc_Origen, const std::string& Numero_Origen, const std::string& Letra_Origen,
                   const std::vector<std::string>& Estados, const std::string& Usuario = "", bool ConDetalle = false,
                   const std::string& Vendedor = "") const;
    std::string ObtenerColorNivel(const std::string& Cuenta) const;
    int16_t ObtenerProximaCuenta(const std::string& Cuenta) const;
    int16_t ObtenerAnteriorCuenta(const std::string& Cuenta) const;
    std::string getCabeceraHTML(std::string Titulo, bool blnWithFrames = false) const;
};

class clsPelq_HTM {
public:
    // Writes "Style_PELQ.css" (29 lines: no TableRow2) into the folder.
    void writeStyleCSS(std::string strDirectorio) const;
    // The "NCPE" accounting-entry listing page (listados.h); Subtitulo changes nothing.
    void writeHTML(const std::string& strNombreArchivo, const std::string& Titulo, const std::string& Subtitulo,
                   const std::string& Fecha_Desde, const std::string& Fecha_Hasta, const std::string& Cuenta_Desde,
                   const std::string& Cuenta_Hasta, const std::string& NombreLike, const std::string& Tc_Origen,
                   const std::string& Suc_Origen, const std::string& Numero_Origen, const std::string& Letra_Origen,
                   const std::vector<std::string>& Estados) const;
    std::string ObtenerColorNivel(const std::string& Cuenta) const;
    int16_t ObtenerProximaCuenta(const std::string& Cuenta) const;
    int16_t ObtenerAnteriorCuenta(const std::string& Cuenta) const;
    std::string getCabeceraHTML(std::string Titulo, bool blnWithFrames = false) const;
};

}  // namespace viewers
