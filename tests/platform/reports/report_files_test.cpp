// The report files as the operator gets them: a PDF or a spreadsheet that
// finds no room (a file too large, or the system's own full disk) is told as
// a full disk and leaves no file; the spreadsheet's
// figures are the numbers the page prints, its columns as wide as their
// titles; and the page's face is sized for the columns as printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/reports/DLL_Print.h"
#include "platform/reports/reporte.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/disk_full_link.h"
#include "support/file_size_limit.h"
#include "support/pdf_text.h"
#include "support/planilla.h"

namespace {

namespace fs = std::filesystem;
using namespace reportes;

// A list of many lines: its files are larger than the room the tests leave.
Reporte listado(int lineas) {
    Reporte r;
    r.empresa = {"DISTRIBUIDORA SUR", "Calle 1 100", "Rosario", "555-0101"};
    r.titulo = "Consolidado de Articulos";
    r.cabecera = {"Viaje: 0001-00000012-X"};
    r.columnas = {{"Articulo", 10}, {"Descripcion", 24}, {"Cantidad", 10, true}, {"Kilos", 10, true}};
    for (int i = 1; i <= lineas; ++i)
        r.lineas.push_back({TipoLinea::Detalle, {"A" + std::to_string(i * 7919 % 10007), "Articulo " + std::to_string(i * 31),
                                                 std::to_string(i) + ".00", std::to_string(i * 0.558).substr(0, 6)}});
    r.lineas.push_back({TipoLinea::Total, {"Total", "", "", "9917.30"}});
    r.usuario = "DESPACHO";
    return r;
}

// Each file of a report, written where the disk has room for 1 KiB of it: the
// writer raises the full disk's error naming the folder, and no file is left,
// not even the one an earlier print left under that name.
TEST(ReportFiles, AFileThatFindsNoRoomIsToldAndLeavesNoFile) {
    const fs::path carpeta = vbrt::dataDir();
    const Reporte r = listado(100);
    auto porElComponente = [&](bool pdf, const std::string& archivo) {
        DLL_Print::Registra("Prueba_Listado", "mv_viajes", "Idcomprobante", [&r](const DLL_Print::Peticion&) { return r; });
        DLL_Print& rep = gReportes();
        rep.Inicializa(0);
        if (pdf) {
            rep.setDestino(rep.DestinoImpresora());
            rep.setImpresora(DLL_Print::kImpresoraPDF);
            rep.OpcionExportacion("PDFFileName", archivo);
        } else {
            rep.setDestino(rep.DestinoArchivo());
            rep.OpcionExportacion("PrintFileName", archivo);
        }
        rep.ImprimeReporte("Prueba_Listado", {""}, "{mv_viajes.Idcomprobante} = 'x'", "", "", "", "", "");
    };
    const struct {
        const char* nombre;
        const char* archivo;
        std::function<void(const std::string&)> escribe;
    } casos[] = {
        {"the PDF file", "lista.pdf", [&](const std::string& a) { EscribePDF(r, a); }},
        {"the spreadsheet", "lista.xls", [&](const std::string& a) { EscribePlanilla(r, a); }},
        {"the PDF printer of the component", "componente.pdf", [&](const std::string& a) { porElComponente(true, a); }},
        {"the file destination of the component", "componente.xls",
         [&](const std::string& a) { porElComponente(false, a); }},
    };
    for (const auto& c : casos) {
        for (const bool habia : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (habia ? ", over an earlier one" : ""));
            const std::string archivo = (carpeta / c.archivo).string();
            fs::remove(archivo);
            if (habia) c.escribe(archivo);
            ASSERT_EQ(fs::exists(archivo), habia);
            vbrt::Error error;
            {
                testsupport::LimiteDeArchivos lleno(1024);
                try {
                    c.escribe(archivo);
                } catch (const vbrt::Error& e) {
                    error = e;
                }
            }
            EXPECT_EQ(error.number, vbrt::err::DiskFull);
            EXPECT_NE(error.description.find("Disco lleno"), std::string::npos) << error.description;
            EXPECT_NE(error.description.find("carpeta " + carpeta.string()), std::string::npos) << error.description;
            EXPECT_FALSE(fs::exists(archivo)) << "a file cut short is not left";
            // With room again the same file is written whole.
            c.escribe(archivo);
            EXPECT_GT(fs::file_size(archivo), 1024u);
            if (archivo.ends_with(".xls")) {
                EXPECT_EQ(testsupport::celdasDeLaPlanilla(archivo).at("D109").valor, "9917.3") << "the total, last row";
            }
        }
    }
    LiberaGReportes();
}

// The same on a disk that has no room as the system itself tells it (no
// space left, where the limit above makes the file too large): the full disk
// told naming the folder, and no name left in it.
TEST(ReportFiles, AFileOnADiskTheSystemFindsFullIsToldAndLeavesNoName) {
    const fs::path carpeta = vbrt::dataDir();
    const Reporte r = listado(100);
    const struct {
        const char* nombre;
        const char* archivo;
        std::function<void(const std::string&)> escribe;
    } casos[] = {
        {"the PDF file", "lista.pdf", [&](const std::string& a) { EscribePDF(r, a); }},
        {"the spreadsheet", "lista.xls", [&](const std::string& a) { EscribePlanilla(r, a); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const fs::path archivo = carpeta / c.archivo;
        fs::remove(archivo);
        ASSERT_TRUE(testsupport::enlazaAlDiscoLleno(archivo)) << "no /dev/full";
        vbrt::Error error;
        try {
            c.escribe(archivo.string());
        } catch (const vbrt::Error& e) {
            error = e;
        }
        EXPECT_EQ(error.number, vbrt::err::DiskFull) << error.description;
        EXPECT_NE(error.description.find("Disco lleno"), std::string::npos) << error.description;
        EXPECT_NE(error.description.find("carpeta " + carpeta.string()), std::string::npos) << error.description;
        EXPECT_FALSE(fs::exists(fs::symlink_status(archivo))) << "a name is left";
    }
}

// Each figure of a right-aligned column is written as the number its text
// shows: the fewest digits that read back as it, never the binary rounding
// (9917.299999999999), shown with the decimals the page prints; a text that
// is no plain figure, or a figure past the largest number, stays the text the
// page prints.
TEST(ReportFiles, SpreadsheetFiguresAreTheNumbersThePagePrints) {
    const std::string nueves(310, '9');
    const struct {
        std::string texto;
        const char* celda;    // the sheet's value; "" when written as a text
        const char* formato;  // the number format the cell's style names
    } casos[] = {
        {"9917.30", "9917.3", "0.00"},
        {"0.558", "0.558", "0.000"},
        {"12,50", "12.5", "0.00"},
        {"-0.10", "-0.1", "0.00"},
        {"0.1", "0.1", "0.0"},
        {"1995402.50", "1995402.5", "0.00"},
        {"4", "4", "0"},
        {"000123", "123", "0"},
        {"-4145241.00", "-4145241", "0.00"},
        {"12-3", "", "General"},
        {"inf", "", "General"},
        {"1e5", "", "General"},
        {"0x10", "", "General"},
        {"1.2.3", "", "General"},
        {"-", "", "General"},
        {nueves, "", "General"},
        {"-" + nueves + ".50", "", "General"},
    };
    Reporte r;
    r.titulo = "Cifras";
    r.columnas = {{"Texto", 12}, {"Cifra", 12, true}};
    for (const auto& c : casos) r.lineas.push_back({TipoLinea::Detalle, {c.texto, c.texto}});
    const std::string archivo = (fs::path(vbrt::dataDir()) / "cifras.xls").string();
    EscribePlanilla(r, archivo);
    const auto celdas = testsupport::celdasDeLaPlanilla(archivo);
    size_t fila = 4;  // the title, a blank row, the titles
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto it = celdas.find("B" + std::to_string(fila++));
        ASSERT_NE(it, celdas.end());
        EXPECT_EQ(it->second.numero, *c.celda != '\0');
        EXPECT_EQ(it->second.valor, *c.celda ? c.celda : c.texto);
        EXPECT_EQ(it->second.formato, c.formato);
        EXPECT_FALSE(it->second.negrita) << "a detail line";
    }
    // A sum of the sheet is the printed total: each line's figure as printed,
    // the total's in bold as the page prints it.
    const Reporte lista = listado(300);
    const std::string otra = (fs::path(vbrt::dataDir()) / "lista_cifras.xls").string();
    EscribePlanilla(lista, otra);
    EXPECT_EQ(testsupport::figurasDistintas(lista, otra), std::vector<std::string>{});
}

// A column is at least as wide as its title where the title is wider than
// every cell, and as its widest cell where a cell is wider than the title.
TEST(ReportFiles, SpreadsheetColumnsAreAsWideAsTheirTitlesAndCells) {
    const struct {
        const char* nombre;
        Columna columna;
        const char* celda;
        size_t caracteres;  // the widest text of the column
    } casos[] = {
        {"a title wider than every cell", {"Importe total cobrado al cliente", 4, true}, "1.00", 32},
        {"a cell wider than the title", {"Kg", 2, true}, "1234567.890", 11},
        {"the designed width wider than both", {"Vend.", 12}, "1", 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reporte r;
        r.titulo = "Anchos";
        r.columnas = {c.columna};
        r.lineas.push_back({TipoLinea::Detalle, {c.celda}});
        const std::string archivo = (fs::path(vbrt::dataDir()) / "anchos.xls").string();
        EscribePlanilla(r, archivo);
        const double ancho = testsupport::anchoDeColumna(archivo, 1);
        EXPECT_GE(ancho, static_cast<double>(c.caracteres));
        EXPECT_LT(ancho, c.caracteres * 1.1 + 3) << "no wider than its text needs";
    }
}

// The page's face is sized for the columns as printed, widened for the words
// they hold: a report whose widened columns pass its designed width by far
// keeps every word inside the page's margins, and every text whole.
TEST(ReportFiles, ColumnsWidenedPastTheDesignKeepEveryWordWithinThePage) {
    ASSERT_EQ(std::system("command -v pdftotext >/dev/null 2>&1"), 0) << "pdftotext reads the PDF (poppler-utils)";
    Reporte r;
    r.titulo = "Guia de Carga";
    r.columnas = {{"Comprobante", 12}, {"Cliente", 12}, {"Remito", 8}, {"Kilos", 6, true}, {"Importe", 8, true}};
    std::vector<std::string> textos;
    for (int i = 1; i <= 6; ++i) {
        const std::vector<std::string> celdas = {"FC-0001-0000000" + std::to_string(i) + "-A-CUENTA-00" + std::to_string(i),
                                                 "DISTRIBUIDORAMAYORISTADELLITORAL" + std::to_string(i),
                                                 "RM-0001-000000" + std::to_string(i) + "-R", "12345.678",
                                                 "-1234567890.25"};
        r.lineas.push_back({TipoLinea::Detalle, celdas});
        textos.insert(textos.end(), celdas.begin(), celdas.end());
    }
    int diseno = 0, impreso = 0;
    for (const auto& c : r.columnas) diseno += c.ancho + 1;
    for (const auto& c : ColumnasImpresas(r)) impreso += c.ancho + 1;
    ASSERT_GT(impreso, diseno * 2) << "the widened columns pass the designed width";
    const std::string archivo = (fs::path(vbrt::dataDir()) / "ensanchada.pdf").string();
    EscribePDF(r, archivo);
    EXPECT_EQ(testsupport::fueraDelMargen(archivo), std::vector<std::string>{}) << "within the side margins";
    EXPECT_EQ(testsupport::noEnteros(archivo, textos), std::vector<std::string>{});
}

}  // namespace
