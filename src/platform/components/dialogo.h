#pragma once
// ClsDialogo: the file-open and printer dialogs of the library. Both are
// modal forms shown through the desktop layer, so tests script the operator.
// Public variables are the dialog's settings and results.
#include <string>
#include <utility>
#include <vector>

namespace Zentrax2 {

class ClsDialogo {
public:
    // The printer entry that prints to a PDF file instead of a printer.
    static constexpr const char* kImpresoraPDF = "Archivo PDF";

    // ---- file-open dialog
    std::string Titulo;          // window title
    std::string Filtro;          // "description|pattern|description|pattern…"
    std::string NombreArchivo;   // the chosen file (also the starting one)
    bool Cancelado = false;      // true when the operator gave up
    void MuestraAbrir();

    // ---- printer dialog
    std::string Impresora;       // the chosen printer (also the proposed one)
    std::string ArchivoPDF;      // the PDF file when Impresora is kImpresoraPDF
    bool Aceptado = false;       // true when the operator accepted
    void MuestraImpresora();

    // The printers the system knows, the default one first.
    static std::vector<std::string> ImpresorasDelSistema();
    // A "description|pattern|…" filter as name filters ("description (pattern)").
    static std::vector<std::string> FiltrosDeNombre(const std::string& filtro);
};

}  // namespace Zentrax2
