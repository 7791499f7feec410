#pragma once
// What every page writer does to a value before it goes into a page: its
// plain text, its escaped form for element text, its encoded form for a piece
// of a link, and the two forms a voucher type takes in the statements.
//
// Pages are written in Windows-1252: a character that code page lacks is
// written as a numeric reference, so nothing stored is lost on the way.
// Link pieces are percent-encoded (their UTF-8 bytes outside A-Z a-z 0-9 .
// _ -), so a stored blank, quote or ">" stays inside its link; the browser
// decodes them before the navigation handler sees the address.
#include <string>
#include <string_view>

#include "platform/runtime/variant.h"

namespace viewers {

// The value's plain text under the regional settings; Null and Empty give "".
std::string TextoValor(const vbrt::Variant& valor);

// "&", "<", ">" and '"' as entities; CR, LF and characters outside Windows-1252
// as "&#N;".
std::string HtmlTexto(std::string_view texto);
// Escaped plain text of a value.
std::string Html(const vbrt::Variant& valor);
// The same, appended to a line being built.
void AgregaHtml(std::string& linea, std::string_view texto);
void AgregaValorHtml(std::string& linea, const vbrt::Variant& valor);

// A piece of a link address, percent-encoded.
std::string EnlaceParte(std::string_view texto);

// A voucher link "_TC_..._SUCURSAL_..._NUMERO_..._LETRA_...", pieces encoded.
std::string EnlaceComprobante(std::string_view tc, std::string_view sucursal, std::string_view numero,
                              std::string_view letra);

// The voucher type as the type catalogues, the action log and the accounting
// entries store it (fitted to 4: "  FC"), and as the voucher, line,
// application and stock tables store it (without blanks: "FC").
std::string TcCatalogo(std::string_view tc);
std::string TcMovimiento(std::string_view tc);

// A value quoted for SQL text (embedded quotes doubled).
std::string Sql(std::string_view texto);

}  // namespace viewers
