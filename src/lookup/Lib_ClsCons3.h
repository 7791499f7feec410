#pragma once
// Lib_ClsCons3: the lookup object. The program keeps one shared instance,
// gConsulta(), made on first use. Start-up hands it the business connection
// text and the path of the lookup masks file; the lookup forms read them.
//
// Making the object reads its configuration keys on the business connection,
// so that connection must be open before the object is first used.
#include <string>
#include <vector>

#include "platform/runtime/variant.h"

class Lib_ClsCons3 {
public:
    Lib_ClsCons3();

    // ---- public variables
    // The connection text the lookup forms open (the business connection's).
    std::string gConnString;
    // A bare table name given to a lookup is resolved through the masks file.
    bool gUsarMascarasConsultas = false;
    // Full path of the lookup masks file.
    std::string gRutaMascaraConsultas;

    // Fields returned by the last lookup, and the values a lookup is filtered on.
    std::vector<std::string> CmpsDevueltos;
    std::vector<vbrt::Variant> Valores;

    // Configuration read when the object is made.
    std::string MuestraStock;   // "MostrarStockenConsultas"
    vbrt::Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;  // "Stk_Nivel1".."Stk_Nivel4"; "" -> 0
    bool UsaConsultaLike = false;  // "UsaConsultaLike" = "SI"
};

// The shared lookup object, made on first use.
Lib_ClsCons3& gConsulta();
// Releases the shared object; the next use makes a fresh one.
void LiberaGConsulta();
