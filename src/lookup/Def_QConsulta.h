#pragma once
// Def_QConsulta: the lookup definitions. For the name of a table or view it
// tells which column describes a row, which is its key and which further
// column goes with them, and on request runs a two-column lookup over that
// table and hands back the chosen key. Names compare without regard to case;
// a derived key keeps the letters of the name as the caller wrote it.
#include <string>

namespace Def_QConsulta {

// Sets CampoDescripcion, CampoClave and CampoExtra from the first rule that
// matches Tabla (a name no rule knows leaves them as they are). With Consultar,
// lists "select " + description + "," + key + " from " + Tabla + " " + Filtro
// and leaves the chosen key (or "" when none was chosen) in CampoClave. Callers
// of names no rule knows seed the three outputs themselves.
void DefineConsulta(const std::string& Tabla, std::string& CampoDescripcion, std::string& CampoClave,
                    std::string& CampoExtra, bool Consultar = false, const std::string& Filtro = "");

}  // namespace Def_QConsulta
