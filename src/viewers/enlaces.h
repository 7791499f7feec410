#pragma once
// The links of the viewers' pages and how a handler reads them.
//
// A page writes three kinds of link, each an unquoted HREF that the browser
// resolves against the page's folder:
//   voucher  "_TC_" type "_SUCURSAL_" branch "_NUMERO_" number "_LETRA_" letter
//            (on the voucher-with-accounts page followed by "_CUENTA_" account)
//   entry    "_VER_ASIENTOTC_" type and the same pieces
//            (on the voucher-with-accounts page followed by "_CABCUENTA_" account)
//   article  "ARTICULO_" code (written by no page of this program)
// Markers are found without regard to case, and only in the text after the
// viewers' work folder, so a folder named with a marker never turns the
// viewer's own page into a link. Each piece runs from the end of its marker
// to the next marker; a missing marker gives an empty piece.
//
// Pieces are checked before anything opens or any statement is built: type
// 1 to 4 letters or digits, branch 4 digits, number 8 digits, letter one
// letter, account up to 20 letters, digits, "." or "-", article code 1 to 25
// of the same characters.
#include <string>
#include <string_view>

namespace viewers {

// The viewer a link was clicked in: each reads links in its own way.
enum class Visor { Detalle, Stock, CbteCuentas, Recibo, Asiento };

enum class TipoEnlace { Ninguno, Comprobante, Asiento, Articulo };

struct Enlace {
    TipoEnlace tipo = TipoEnlace::Ninguno;
    std::string tc, sucursal, numero, letra, cuenta, articulo;
};

// Position (from 1) of the first occurrence of a marker, without regard to case; 0 when absent.
long PosMarca(std::string_view texto, std::string_view marca);

// The part of a handler address the markers are searched in: what follows
// the work folder, with the separator before it, when the address lies in
// the folder; the whole address otherwise.
std::string ParteEnlace(std::string_view direccion, std::string_view carpeta);

// The link an address holds, read as the given viewer reads it (the order of
// its tests, its letter and account cut). Ninguno: let the address through.
Enlace LeeEnlace(Visor visor, std::string_view texto);

// Whether the pieces of a voucher or entry link (or an article link's code) pass the checks.
bool EnlaceValido(const Enlace& e);

}  // namespace viewers
