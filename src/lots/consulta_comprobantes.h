#pragma once
// The statements of the voucher picker: which mode a type code or mode name
// stands for, the search condition of the two boxes and the SELECT for a base
// code. Pure text work, so that every case can be checked without a form.
//
// Type codes are compared as the voucher tables store them: unpadded ('RM').
// Only the accounting entries (MV_ASIENTOS) hold them fitted to 4 ('NCPE'
// and 'NDPR' are 4 long already, so both forms agree there).
#include <string>

namespace consultacptes {

// A mode name ("RM/PENDIENTES" …) turned into its base code and flags; any
// other text comes back unchanged with both flags off. Case-blind.
struct Modo {
    std::string tc;
    bool pendientes = false;
    bool casillas = false;  // check boxes in the list ("OC")
};
Modo resuelveModo(const std::string& TC);

// The prompts the two search boxes start with.
inline constexpr const char* kPromptNombre = "Buscar por nombre...";
inline constexpr const char* kPromptNumero = "Buscar por Numero...";

// "AND NOMBRE LIKE '%…%' " or "AND IDCOMPROBANTE LIKE '%…%' " (the number
// wins when both boxes hold a search), or "" when neither box does. The typed
// text is searched literally: quotes are doubled and the pattern characters
// % _ [ stand for themselves.
std::string condicionBusqueda(const std::string& nombre, const std::string& numero);

// A caller's condition counts as blank when it is empty or only blanks.
bool filtroEnBlanco(const std::string& Filtro);

// For "OC" and "FP": a condition that starts with the keyword WHERE (any
// case, after blanks) loses that keyword; anything else is kept as it is.
std::string quitaWhere(const std::string& Filtro);

// The configuration that chooses between the variants of "RM/PENDIENTES".
struct Ajustes {
    bool usaRemitoContado = false;     // "UsaRemitoContado" is "SI"
    bool entregaParcialRemito = false; // "EntregaParcialRemito" is "SI"
};

// The statement of a run for the base code (as resuelveModo gives it), the
// pending flag, the caller's condition (after quitaWhere where it applies)
// and the search condition.
std::string sentencia(const std::string& tc, bool pendientes, const std::string& Filtro,
                      const std::string& busqueda, const Ajustes& ajustes);

}  // namespace consultacptes
