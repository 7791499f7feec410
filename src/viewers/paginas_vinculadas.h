#pragma once
// The pages of the four linked-document viewers: a stock voucher, a sales or
// purchase voucher with its accounts, a receipt or payment, and the
// accounting entry of a voucher.
//
// Every page only reads the database. Stored texts are escaped and link
// pieces encoded (html_texto.h); the fixed fragments are written as the page
// format has them, unclosed tags included. Each writer goes through the frame
// (marco_pagina.h): prologue first, "</body></html>" last.
#include <string>

#include "viewers/pagina_comprobante.h"

namespace viewers {

class clsPelq_HTM;
class MarcoPagina;

// The document a linked viewer shows: the voucher as its link carried it and
// the account that narrows it ("" for none).
struct Documento : Comprobante {
    std::string cuenta;
};

// Page titles of the prologue.
inline constexpr const char* kTituloRecibo = "BSC001RECIBOdetalle";
inline constexpr const char* kTituloAsiento = "PelquinCBTEctable";

void EscribePaginaStock(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit);
void EscribePaginaCbteCuentas(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit);
void EscribePaginaRecibo(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit);
// The entry page takes no side: EsVenta is not read.
void EscribePaginaAsiento(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit);

// The pages as text (UTF-8, CR LF), for checks.
std::string PaginaStock(const Documento& d);
std::string PaginaCbteCuentas(const Documento& d);
std::string PaginaRecibo(const Documento& d);
std::string PaginaAsiento(const Documento& d);

}  // namespace viewers
