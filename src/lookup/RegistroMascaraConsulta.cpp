/*
 * Builds the mask record layout: five contiguous fields whose last ends at byte 1,202, exactly
 * kLongitud, so no byte is left outside a field.
 */
#include "lookup/RegistroMascaraConsulta.h"

namespace RegistroMascaraConsulta {

vbrt::FixedRecord nuevo() {
    return vbrt::FixedRecord({{"Titulo", 0, 100},
                              {"Tabla", 100, 100},
                              {"Columnas", 200, 500},
                              {"Condicion", 700, 500},
                              {"FinLinea", 1200, 2}},
                             kLongitud);
}

}  // namespace RegistroMascaraConsulta
