#pragma once
// The outputs of a report: pages drawn on a printer or a PDF file, a preview
// window, and a spreadsheet file.
#include <string>
#include <vector>

#include "platform/reports/reporte.h"

class QPagedPaintDevice;
class QPageLayout;

namespace reportes {

// The columns as the pages print them: each as wide as its title, and as the
// longest word (up to 40 characters) of a cell that has no room for it - its
// column and, for a text aligned left, the empty cells to its right.
std::vector<Columna> ColumnasImpresas(const Reporte& r);

// The report as its pages print it, for lines of `ancho` characters, each
// printed line one line of the body: its columns those of ColumnasImpresas;
// its free lines (group headers and notes) broken at their blanks, one line
// of the same kind per piece, the pieces of one text kept together; a row
// whose text is longer than its room (its column, and for a text aligned left
// the empty cells to its right) broken at its blanks into lines of the same
// kind kept together, each piece in its column, the other cells on the first;
// then the closing block - a blank line and the closing lines so broken - kept
// together after the last line, with no closing lines left. Paginas then
// counts the lines each page really prints.
Reporte ConLineasPartidas(const Reporte& r, int ancho);

// Draws every page on the device (a printer or a PDF writer already set up);
// returns the number of pages. Raises a run-time error when the device does
// not start or does not take the pages (its painter's end fails).
int Dibuja(const Reporte& r, QPagedPaintDevice& dispositivo);

// The page every report is laid out on: the PDF file's, and the preview's.
QPageLayout PaginaDelReporte();

// Writes the report as a PDF file; returns the number of pages. The file is
// written whole or not at all: when it cannot be (61 "Disco lleno" for want of
// room, naming the folder; 75 for any other failure) nothing is left of it.
int EscribePDF(const Reporte& r, const std::string& archivo);

// Prints on the named print queue of the system. Raises a run-time error when
// the queue does not exist.
void EnviaAImpresora(const Reporte& r, const std::string& impresora);

// Opens a preview window (paging, zoom, printing from it) and returns at once;
// the window lives until the operator closes it.
void MuestraVistaPrevia(const Reporte& r);
// The preview windows open now (tests).
int VistasPreviasAbiertas();
void CierraVistasPrevias();

// Writes the report as a spreadsheet (XLSX content): the company texts, title,
// subtitle and header block as the first rows, then the column titles and one
// row per body line; figures of right-aligned columns as the numbers their
// texts show, with the decimals they print. The file is written whole or not
// at all, as the PDF file is.
void EscribePlanilla(const Reporte& r, const std::string& archivo);

}  // namespace reportes
