#pragma once
// The voucher page of the voucher detail viewer: company line, title,
// customer block, items, tasks, remarks, totals, linked documents, action
// history, business unit and the link to the accounting entry.
//
// The page only reads the database. Every stored text is escaped and every
// link piece encoded (html_texto.h); the fixed fragments are written as the
// page format has them, unclosed tags included.
#include <string>

namespace viewers {

class clsConsCptesVtas;
class MarcoPagina;

struct Comprobante {
    std::string tc;        // type code without blanks ("FC")
    std::string sucursal;  // 4 characters
    std::string numero;    // 8 characters
    std::string letra;     // 1 character
    bool esVenta = true;   // false: a purchase voucher

    std::string idComprobante() const { return sucursal + numero + letra; }
};

// The page's title text.
inline constexpr const char* kTituloComprobante = "BSC001CBTEdetalle";

// Writes the whole page through the frame (prologue first, "</body></html>" last).
void EscribePaginaComprobante(MarcoPagina& marco, const Comprobante& c, const clsConsCptesVtas& kit);
// The page as text (UTF-8, CR LF), for checks.
std::string PaginaComprobante(const Comprobante& c);

}  // namespace viewers
