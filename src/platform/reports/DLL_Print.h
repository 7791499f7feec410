#pragma once
// DLL_Print: the report component. The program keeps one shared object,
// gReportes(), made on first use. Start-up tells it the program's folder.
//
// A report is asked for by the name of a definition (found without regard to
// case), a record selection "{table.field} = 'value'", free formulas (the
// first one is the subtitle) and the company texts. The definitions belong to
// the program and are registered here by name; each reads the database through
// the program's own layer and builds the report's rows. The component then
// sends them to the destination: a preview window, a print queue (or a PDF
// file) or a spreadsheet file.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/reports/reporte.h"
#include "platform/runtime/variant.h"

class DLL_Print {
public:
    // What a definition gets to build its report.
    struct Peticion {
        std::string valor;                   // the selected value (a run's identity)
        std::vector<std::string> formulas;   // formulas 1 to 5
        std::vector<std::string> empresa;    // company name, address, town, telephone (values)
        std::vector<std::string> orden;      // extra sort fields (may be empty)
    };
    using Constructor = std::function<reportes::Reporte(const Peticion&)>;
    // Registers a definition: its name, the table and field its selection must
    // name, and the function that builds it.
    static void Registra(const std::string& nombre, const std::string& tabla, const std::string& campo,
                         Constructor construir);
    static bool Existe(const std::string& nombre);

    // The print queue name that means "write a PDF file" (the printer
    // dialog's entry); the file comes from the option "PDFFileName".
    static constexpr const char* kImpresoraPDF = "Archivo PDF";

    // The folder start-up gives, ending in a separator.
    const std::string& pPathSistema() const { return pathSistema_; }
    void setPPathSistema(std::string carpeta) { pathSistema_ = std::move(carpeta); }

    // Destination codes; any other code shows the report on the screen.
    int16_t DestinoPantalla() const { return 1; }
    int16_t DestinoImpresora() const { return 2; }
    int16_t DestinoArchivo() const { return 3; }

    // Forgets the destination, printer, export options and formulas of the
    // last report.
    void Inicializa(int16_t modo);
    int16_t Destino() const { return destino_; }
    void setDestino(int16_t d) { destino_ = d; }
    const std::string& Impresora() const { return impresora_; }
    void setImpresora(std::string nombre) { impresora_ = std::move(nombre); }
    // "PrintFileName" (the spreadsheet file), "PrintFileType", "PDFFileName".
    void OpcionExportacion(const std::string& nombre, const std::string& valor);
    std::string Opcion(const std::string& nombre) const;
    // Formulas 1 to `cantidad` from a list indexed from 1 (element 0 unused).
    void Formulas(const std::vector<std::string>& formulas, int cantidad);

    // Builds the named report for the selection and sends it to the
    // destination; returns once it was shown, printed or written. The
    // connection text is not used (the definitions read through the program's
    // open connection) and is never shown or written anywhere. Errors are
    // run-time errors: an unknown definition, a selection not of the accepted
    // form or naming another table, a file or printer that fails.
    void ImprimeReporte(const std::string& nombre, const std::vector<std::string>& orden, const std::string& seleccion,
                        const std::string& conexion, const std::string& nombreEmpresa, const std::string& direccion,
                        const std::string& localidad, const std::string& telefono,
                        const vbrt::Variant& omitido = vbrt::Variant(), const std::string& sr2 = {},
                        const std::string& sr3 = {}, const std::string& sr4 = {});

    // Builds the named report without sending it anywhere.
    reportes::Reporte Construye(const std::string& nombre, const std::string& seleccion,
                                const std::vector<std::string>& empresa, const std::vector<std::string>& orden = {});

    // The last report built and where it went (for those who check it).
    const reportes::Reporte& UltimoReporte() const { return ultimo_; }
    const std::string& UltimoNombre() const { return ultimoNombre_; }
    // The user named in the page footer.
    std::string Usuario;

private:
    std::string pathSistema_;
    int16_t destino_ = 1;
    std::string impresora_;
    std::map<std::string, std::string> opciones_;
    std::vector<std::string> formulas_ = std::vector<std::string>(5);
    reportes::Reporte ultimo_;
    std::string ultimoNombre_;
};

// The shared report object, made on first use.
DLL_Print& gReportes();
// Releases the shared object; the next use makes a fresh one.
void LiberaGReportes();
