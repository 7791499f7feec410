#pragma once
// A report as data: page header (company texts, title, subtitle, header
// block), columns, the lines of the body (group headers, details, subtotals,
// totals, free text) and the closing lines. Definitions build it from the
// database; drawing it on pages, writing it as a spreadsheet and the text dump
// tests compare are separate steps that know nothing of where it came from.
#include <string>
#include <vector>

namespace reportes {

struct Columna {
    std::string titulo;
    int ancho = 10;           // in characters
    bool derecha = false;     // numbers are right-aligned
};

enum class TipoLinea { Grupo, Detalle, Subtotal, Total, Texto };

struct Linea {
    TipoLinea tipo = TipoLinea::Detalle;
    // Detail, subtotal and total lines: one text per column. Group headers and
    // free text: one text over the whole width.
    std::vector<std::string> celdas;
    // Printed on the same page as the line after it where a page holds both
    // (the lines one text is broken into, the closing block).
    bool conLaSiguiente = false;
};

struct Reporte {
    std::vector<std::string> empresa;   // name, address, town, telephone
    std::string titulo;
    std::string subtitulo;              // the free subtitle the caller passes
    bool anulado = false;               // "ANULADO" stamped on every page
    std::vector<std::string> cabecera;  // the header block, one text per line
    std::vector<Columna> columnas;
    std::vector<Linea> lineas;
    std::vector<std::string> pie;       // closing lines (signatures)
    std::string usuario;                // who printed it, for the page footer
};

// The report as text: company texts, title, subtitle, stamp, header block,
// column titles, the lines (cells joined by " | ", group headers in brackets,
// subtotals and totals marked) and the closing lines. No dates of printing, so
// that two dumps of the same data are equal.
std::string Volcado(const Reporte& r);

// A record selection of the form {table.field} = 'value' (blanks optional,
// '' standing for one quote inside the value). False for anything else.
struct Seleccion {
    std::string tabla, campo, valor;
};
bool LeeSeleccion(const std::string& formula, Seleccion& out);

// The value of a formula text "Name = 'value'": what stands between its first
// and its last quote (so a quote inside the value survives); the whole text
// trimmed when it holds fewer than two quotes.
std::string ValorFormula(const std::string& formula);

// The lines of the body each page shows, for pages of `lineasPorPagina` body
// lines; a report with no lines still has one page. Lines joined by
// conLaSiguiente go on one page where a page holds them all: a page without
// room for them breaks before them. A group header never ends a page: it goes
// with the block after it, the two run on as one block where no page holds both.
std::vector<std::vector<const Linea*>> Paginas(const Reporte& r, int lineasPorPagina);

}  // namespace reportes
