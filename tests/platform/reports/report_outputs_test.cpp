// The report model and its outputs: the record selection accepted, the
// company texts' values, paging, the PDF file and the spreadsheet file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "support/command_output.h"
#include "support/pdf_text.h"
#include "support/planilla.h"
#include "platform/reports/DLL_Print.h"
#include "platform/reports/reporte.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/window_frame.h"

namespace {

namespace fs = std::filesystem;
using namespace reportes;

TEST(ReportSelection, OnlyOneFieldEqualToOneQuotedValue) {
    struct Caso {
        const char* formula;
        bool aceptada;
        const char* tabla;
        const char* campo;
        const char* valor;
    } casos[] = {
        {"{mv_viajes.Idcomprobante} ='000100000012X'", true, "mv_viajes", "Idcomprobante", "000100000012X"},
        {"{VT_VIAJESCTA.NRO_VIAJE} = '000100000012X'", true, "VT_VIAJESCTA", "NRO_VIAJE", "000100000012X"},
        {"  {a.b}='O''Hara'  ", true, "a", "b", "O'Hara"},
        {"{a.b}=''", true, "a", "b", ""},
        {"{a.b} = 'x' or {a.c} = 'y'", false, "", "", ""},
        {"{a.b} = 'x' or 1=1 --'", false, "", "", ""},
        {"{a.b} = x", false, "", "", ""},
        {"{a.b} = 'x", false, "", "", ""},
        {"{ab} = 'x'", false, "", "", ""},
        {"{a.b;drop} = 'x'", false, "", "", ""},
        {"a.b = 'x'", false, "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        Seleccion s;
        ASSERT_EQ(LeeSeleccion(c.formula, s), c.aceptada);
        if (!c.aceptada) continue;
        EXPECT_EQ(s.tabla, c.tabla);
        EXPECT_EQ(s.campo, c.campo);
        EXPECT_EQ(s.valor, c.valor);
    }
}

TEST(ReportSelection, CompanyTextsKeepAnApostropheInside) {
    EXPECT_EQ(ValorFormula("NombreEmpresa = 'O'Brien Hnos'"), "O'Brien Hnos");
    EXPECT_EQ(ValorFormula("Telefono = ' '"), " ");
    EXPECT_EQ(ValorFormula("Localidad = ''"), "");
    EXPECT_EQ(ValorFormula("sin comillas "), "sin comillas");
}

Reporte ejemplo(int detalles) {
    Reporte r;
    r.empresa = {"DISTRIBUIDORA SUR", "Calle 1 100", "Rosario", "555-0101"};
    r.titulo = "Guia de Carga";
    r.subtitulo = "Consolidado ";
    r.cabecera = {"Viaje: 0001-00000012-X"};
    r.columnas = {{"Articulo", 10}, {"Descripcion", 20}, {"Cantidad", 10, true}};
    r.lineas.push_back({TipoLinea::Grupo, {"Deposito 1"}});
    for (int i = 1; i <= detalles; ++i)
        r.lineas.push_back({TipoLinea::Detalle, {"A" + std::to_string(i), "Articulo " + std::to_string(i), std::to_string(i) + ".50"}});
    r.lineas.push_back({TipoLinea::Subtotal, {"", "2 lineas", "4.00"}});
    r.lineas.push_back({TipoLinea::Total, {"Total viaje", "", "4.00"}});
    r.pie = {"Chofer: ______"};
    r.usuario = "DESPACHO";
    return r;
}

TEST(ReportModel, TheDumpShowsHeaderLinesAndTotals) {
    EXPECT_EQ(Volcado(ejemplo(2)),
              "DISTRIBUIDORA SUR\nCalle 1 100\nRosario\n555-0101\n== Guia de Carga ==\nConsolidado \n"
              "Viaje: 0001-00000012-X\nArticulo | Descripcion | Cantidad\n[Deposito 1]\nA1 | Articulo 1 | 1.50\n"
              "A2 | Articulo 2 | 2.50\n  =  | 2 lineas | 4.00\n== Total viaje |  | 4.00\nChofer: ______\n");
    Reporte anulado = ejemplo(0);
    anulado.anulado = true;
    EXPECT_NE(Volcado(anulado).find("*** ANULADO ***"), std::string::npos);
}

TEST(ReportModel, PagesHoldTheirLinesAndNeverEndOnAGroupHeader) {
    const Reporte r = ejemplo(7);  // 10 lines
    const auto p = Paginas(r, 4);
    ASSERT_EQ(p.size(), 3u);
    size_t n = 0;
    for (const auto& pagina : p) {
        EXPECT_LE(pagina.size(), 4u);
        EXPECT_NE(pagina.back()->tipo, TipoLinea::Grupo);
        n += pagina.size();
    }
    EXPECT_EQ(n, r.lineas.size());
    EXPECT_EQ(Paginas(Reporte{}, 4).size(), 1u) << "an empty report still has its page";
}

// Lines printed together (the pieces of one text, the closing block) start a
// page when the one they would begin on has no room for all of them; a group
// header goes with the block after it; a block longer than a page starts on
// its own page and runs on.
TEST(ReportModel, LinesPrintedTogetherStartAPageThatHoldsThem) {
    auto linea = [](TipoLinea t, bool junta = false) { return Linea{t, {"x"}, junta}; };
    const auto D = linea(TipoLinea::Detalle), T = linea(TipoLinea::Texto, true), Tf = linea(TipoLinea::Texto);
    const auto G = linea(TipoLinea::Grupo);
    struct Caso {
        const char* nombre;
        std::vector<Linea> lineas;
        std::vector<size_t> porPagina;  // lines on each page, 4 a page
    } casos[] = {
        {"a block of three after three lines", {D, D, D, T, T, Tf}, {3, 3}},
        {"a block of three after one line", {D, T, T, Tf}, {4}},
        {"a group header before a block of two", {D, D, G, T, Tf}, {2, 3}},
        {"a group header before a block too long to join it", {D, D, G, T, T, T, Tf}, {2, 4, 1}},
        {"a block longer than a page", {D, T, T, T, T, T, Tf}, {1, 4, 2}},
        {"a block longer than a page at the top of the first", {T, T, T, T, T, Tf}, {4, 2}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reporte r;
        r.lineas = c.lineas;
        std::vector<size_t> tamanos;
        for (const auto& p : Paginas(r, 4)) tamanos.push_back(p.size());
        EXPECT_EQ(tamanos, c.porPagina);
    }
}

// The closing block - a blank line, then the closing lines, each broken at
// its blanks to the page's width - is printed after the last line and on one
// page: it starts the next page where the page it would begin on has no room
// for it all, its blank line with it.
TEST(ReportModel, TheClosingBlockIsPrintedTogether) {
    struct Caso {
        const char* nombre;
        size_t detalles;
        std::vector<std::string> pie;
        std::vector<std::string> paginas;  // each page's lines, "|" between them, 4 a page
    } casos[] = {
        {"room for it all", 1, {"Recibi", "Chofer"}, {"D||Recibi|Chofer"}},
        {"room for all but the last closing line", 2, {"Recibi", "Chofer"}, {"D|D", "|Recibi|Chofer"}},
        {"room for the blank line only", 3, {"Recibi", "Chofer"}, {"D|D|D", "|Recibi|Chofer"}},
        {"a closing line broken in two", 1, {"Recibi conforme la carga", "Chofer"},
         {"D", "|Recibi conforme la|carga|Chofer"}},
        {"no closing lines", 4, {}, {"D|D|D|D"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reporte r;
        r.lineas.assign(c.detalles, Linea{TipoLinea::Detalle, {"D"}});
        r.pie = c.pie;
        const Reporte impreso = ConLineasPartidas(r, 20);
        EXPECT_TRUE(impreso.pie.empty()) << "the closing lines are lines of the body";
        std::vector<std::string> paginas;
        for (const auto& pagina : Paginas(impreso, 4)) {
            std::string texto;
            for (size_t k = 0; k < pagina.size(); ++k) texto += (k ? "|" : "") + pagina[k]->celdas.at(0);
            paginas.push_back(texto);
        }
        EXPECT_EQ(paginas, c.paginas);
    }
}

// Rows whose texts are longer than their columns, as the pages print them: a
// text aligned left runs on over the empty cells to its right; one longer
// than that room is broken at its blanks onto lines of its row kept together,
// the other cells on the first; a column is as wide as its title and as the
// longest word of a cell that has no room for it (a figure is never broken).
TEST(ReportModel, NoCellIsCutARowTakesTheLinesItsTextsNeed) {
    const std::vector<Columna> cols = {
        {"Fecha", 10}, {"Comprobante", 20}, {"Importe", 12, true}, {"Aplicado", 12, true}, {"Saldo", 12, true}};
    struct Caso {
        const char* nombre;
        std::vector<Columna> columnas;
        std::vector<std::string> celdas;
        std::vector<int> anchos;          // the columns as printed
        std::vector<std::string> lineas;  // each printed line's cells, "|" between them
    } casos[] = {
        {"a label running on over the empty cells", cols, {"", "Total a cobrar del viaje", "", "", "1995402.50"},
         {10, 20, 12, 12, 12}, {"|Total a cobrar del viaje|||1995402.50"}},
        {"a name broken at its blanks", cols,
         {"01/02/2026", "PROVEEDURIA LAS HERAS (0001-00000004-X)", "15.00", "0.00", "15.00"}, {10, 20, 12, 12, 12},
         {"01/02/2026|PROVEEDURIA LAS|15.00|0.00|15.00", "|HERAS|||", "|(0001-00000004-X)|||"}},
        {"a figure wider than its column", cols, {"", "Saldo", "-12345678901.90", "", ""}, {10, 20, 15, 12, 12},
         {"|Saldo|-12345678901.90||"}},
        {"a word wider than its room", cols, {"01/02/2026", "X-0001-00000011-R-0000000001", "1.00", "2.00", "3.00"},
         {10, 28, 12, 12, 12}, {"01/02/2026|X-0001-00000011-R-0000000001|1.00|2.00|3.00"}},
        {"a title wider than its column", {{"Fecha", 10}, {"Vend.", 3}, {"Kilos", 4, true}}, {"x", "1", "2.50"},
         {10, 5, 5}, {"x|1|2.50"}},
        {"texts that fit", cols, {"01/02/2026", "FC 0001-00000001-A", "1.00", "2.00", "3.00"}, {10, 20, 12, 12, 12},
         {"01/02/2026|FC 0001-00000001-A|1.00|2.00|3.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reporte r;
        r.columnas = c.columnas;
        r.lineas.push_back({TipoLinea::Subtotal, c.celdas});
        r.lineas.push_back({TipoLinea::Detalle, std::vector<std::string>(c.celdas.size(), "x")});
        const Reporte impreso = ConLineasPartidas(r, 80);
        std::vector<int> anchos;
        for (const auto& col : impreso.columnas) anchos.push_back(col.ancho);
        EXPECT_EQ(anchos, c.anchos);
        ASSERT_EQ(impreso.lineas.size(), c.lineas.size() + 1);
        for (size_t k = 0; k < c.lineas.size(); ++k) {
            const Linea& l = impreso.lineas[k];
            std::string texto;
            for (size_t i = 0; i < l.celdas.size(); ++i) texto += (i ? "|" : "") + l.celdas[i];
            EXPECT_EQ(texto, c.lineas[k]);
            EXPECT_EQ(l.tipo, TipoLinea::Subtotal);
            EXPECT_EQ(l.conLaSiguiente, k + 1 < c.lineas.size()) << "the lines of one row on one page";
        }
    }
}

std::string lee(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReportOutputs, PdfFileHasEveryPage) {
    const fs::path archivo = fs::path(vbrt::dataDir()) / "guia.pdf";
    const int paginas = EscribePDF(ejemplo(200), archivo.string());
    EXPECT_GE(paginas, 3);
    const std::string pdf = lee(archivo);
    ASSERT_GT(pdf.size(), 1000u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // Each page object says "/Type /Page" (the page tree says "/Pages").
    const std::regex pagina(R"(/Type\s*/Page(?![A-Za-z]))");
    const auto n = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pagina), std::sregex_iterator());
    EXPECT_EQ(static_cast<int>(n), paginas);
    // A reader draws its first page (scripts/deps.sh installs one).
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils): no reader drew the file's first page";
    const fs::path png = fs::path(vbrt::dataDir()) / "guia";
    ASSERT_EQ(std::system(("pdftoppm -png -r 30 -f 1 -l 1 '" + archivo.string() + "' '" + png.string() + "'").c_str()), 0);
}

// A text of words longer than a page's line, as a customer's line of the
// account sheet is with a long name and address.
std::string textoLargo(const std::string& inicio) {
    std::string t = inicio;
    for (int i = 1; t.size() < 300; ++i) t += " palabra" + std::to_string(i);
    return t + " fin";
}

// The body lines a page of the example holds: as many detail lines as still
// print on one page.
int lineasDeUnaPagina() {
    const std::string archivo = (fs::path(vbrt::dataDir()) / "medida.pdf").string();
    auto paginas = [&](int detalles) {
        Reporte r = ejemplo(detalles);
        r.lineas.resize(static_cast<size_t>(detalles));
        std::fill(r.lineas.begin(), r.lineas.end(), Linea{TipoLinea::Detalle, {"A", "Articulo", "1.50"}});
        r.pie.clear();
        return EscribePDF(r, archivo);
    };
    int uno = 1, dos = 200;  // one page, two pages
    while (dos - uno > 1) {
        const int medio = (uno + dos) / 2;
        (paginas(medio) == 1 ? uno : dos) = medio;
    }
    return uno;
}

// Free texts longer than a page's line where a page has little or no room
// left: closing lines after a full page, a group header's and a note's line
// at the foot of a page. Each is printed whole, broken at its blanks inside
// the side margins, its lines on one page, and no page runs past its bottom
// margin or draws one line over another.
TEST(ReportOutputs, LongFreeTextsArePrintedWholeOnPagesThatHoldThem) {
    ASSERT_EQ(std::system("command -v pdftotext >/dev/null 2>&1"), 0) << "pdftotext reads the PDF (poppler-utils)";
    const int porPagina = lineasDeUnaPagina();
    ASSERT_GT(porPagina, 20);
    const Linea detalle{TipoLinea::Detalle, {"A1", "Articulo 1", "1.50"}};
    struct Caso {
        const char* nombre;
        int antes;                    // detail lines before the long text
        TipoLinea tipo;               // the long text's kind of line (none: closing lines)
        std::vector<std::string> largos;
    };
    const std::string cliente = "000123 DISTRIBUIDORA DEL LITORAL SOCIEDAD ANONIMA - Avenida";
    const Caso casos[] = {
        {"closing lines after a full page", porPagina, TipoLinea::Detalle,
         {textoLargo("Recibi conforme"), textoLargo("Chofer")}},
        {"closing lines where the page has a little room", porPagina - 4, TipoLinea::Detalle,
         {textoLargo("Recibi conforme"), textoLargo("Chofer")}},
        {"a group header at the foot of a page", porPagina - 3, TipoLinea::Grupo, {textoLargo(cliente)}},
        {"a note at the foot of a page", porPagina - 2, TipoLinea::Texto, {textoLargo("Transporte:")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reporte r = ejemplo(0);
        r.lineas.assign(static_cast<size_t>(c.antes), detalle);
        r.pie.clear();
        if (c.tipo == TipoLinea::Detalle) {
            r.pie = c.largos;
        } else {
            r.lineas.push_back({c.tipo, {c.largos[0]}});
            r.lineas.insert(r.lineas.end(), 3, detalle);
        }
        const std::string archivo = (fs::path(vbrt::dataDir()) / "largos.pdf").string();
        const int paginas = EscribePDF(r, archivo);
        EXPECT_EQ(paginas, 2);
        const std::string texto = testsupport::textoDelPdf(archivo);
        for (const auto& largo : c.largos)
            EXPECT_NE(testsupport::sinBlancos(texto).find(testsupport::sinBlancos(largo)), std::string::npos)
                << "not whole on its page: " << largo << "\n" << texto;
        EXPECT_EQ(testsupport::fueraDelMargen(archivo), std::vector<std::string>{}) << "within the side margins";
        EXPECT_EQ(testsupport::desbordes(archivo), std::vector<std::string>{}) << "no page overflows";
    }
}

TEST(ReportOutputs, AnUnwritableFileIsAnError) {
    EXPECT_THROW(EscribePlanilla(ejemplo(1), "/nonexistent/dir/x.xls"), vbrt::Error);
}

// The head's texts one to a row, a blank row, the titles, then one row per
// line: a figure as a number with the decimals the page prints, bold on the
// lines the page stresses.
TEST(ReportOutputs, SpreadsheetHoldsHeaderRowsAndNumbers) {
    const fs::path archivo = fs::path(vbrt::dataDir()) / "_000100000012X.xls";
    EscribePlanilla(ejemplo(2), archivo.string());
    const auto celdas = testsupport::celdasDeLaPlanilla(archivo.string());
    const struct {
        const char* ref;
        bool numero;
        const char* valor;
        const char* formato;
        bool negrita;
    } casos[] = {
        {"A1", false, "DISTRIBUIDORA SUR", "General", false}, {"A5", false, "Guia de Carga", "General", true},
        {"A6", false, "Consolidado ", "General", false},      {"A7", false, "Viaje: 0001-00000012-X", "General", false},
        {"C9", false, "Cantidad", "General", true},           {"A10", false, "Deposito 1", "General", true},
        {"B12", false, "Articulo 2", "General", false},       {"C12", true, "2.5", "0.00", false},
        {"C13", true, "4", "0.00", true},                     {"A14", false, "Total viaje", "General", true},
        {"C14", true, "4", "0.00", true},                     {"A16", false, "Chofer: ______", "General", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ref);
        const auto it = celdas.find(c.ref);
        ASSERT_NE(it, celdas.end());
        EXPECT_EQ(it->second.numero, c.numero);
        EXPECT_EQ(it->second.valor, c.valor);
        EXPECT_EQ(it->second.formato, c.formato);
        EXPECT_EQ(it->second.negrita, c.negrita);
    }
    for (const auto& [ref, c] : celdas) EXPECT_NE(c.valor, "ANULADO") << ref;
}

// A definition registered for the tests: its rows tell what it was given.
TEST(ReportComponent, SendsTheChosenDefinitionToItsDestination) {
    DLL_Print::Registra("Prueba_Eco", "mv_viajes", "Idcomprobante", [](const DLL_Print::Peticion& p) {
        Reporte r;
        r.titulo = "Eco";
        r.lineas.push_back({TipoLinea::Texto, {"valor " + p.valor}});
        return r;
    });
    DLL_Print& rep = gReportes();
    rep.Inicializa(0);
    rep.setDestino(rep.DestinoArchivo());
    const fs::path archivo = fs::path(vbrt::dataDir()) / "eco.xls";
    rep.OpcionExportacion("PrintFileName", archivo.string());
    rep.Formulas({"", "parametros= ' Anulado'", "", "", "", ""}, 5);
    rep.ImprimeReporte("PRUEBA_ECO", {""}, "{MV_VIAJES.IDCOMPROBANTE} = 'O''X'", "DSN=x; UID=u; PWD=secreto",
                       "NombreEmpresa = 'O'Brien'", "Direccion = ' '", "Localidad = 'Rosario'", "Telefono = ' '");
    EXPECT_TRUE(fs::exists(archivo));
    const Reporte& r = rep.UltimoReporte();
    EXPECT_EQ(r.lineas.at(0).celdas.at(0), "valor O'X");
    EXPECT_EQ(r.empresa.at(0), "O'Brien");
    EXPECT_EQ(r.subtitulo, " Anulado");
    EXPECT_TRUE(r.anulado);
    EXPECT_EQ(Volcado(r).find("secreto"), std::string::npos);

    rep.setDestino(rep.DestinoPantalla());
    EXPECT_THROW(rep.ImprimeReporte("No_Existe", {""}, "{mv_viajes.Idcomprobante} = 'x'", "", "", "", "", ""),
                 vbrt::Error);
    EXPECT_THROW(rep.ImprimeReporte("Prueba_Eco", {""}, "{VT_VIAJESCTA.NRO_VIAJE} = 'x'", "", "", "", "", ""),
                 vbrt::Error) << "a selection on another table";
    EXPECT_THROW(rep.ImprimeReporte("Prueba_Eco", {""}, "{mv_viajes.Idcomprobante} = 'x' OR 1=1", "", "", "", "", ""),
                 vbrt::Error);
    const int antes = VistasPreviasAbiertas();
    rep.ImprimeReporte("Prueba_Eco", {""}, "{mv_viajes.Idcomprobante} = 'x'", "", "", "", "", "");
    EXPECT_EQ(VistasPreviasAbiertas(), antes + 1) << "the screen is a preview window";
    CierraVistasPrevias();
    LiberaGReportes();
}

}  // namespace

namespace {

// A load guide as wide as the run's: its amounts in the last column, at the
// right margin of the page.
Reporte guiaAncha() {
    Reporte r = ejemplo(0);
    r.columnas = {{"Cliente", 36}, {"Domicilio", 30}, {"Localidad", 20}, {"Kilos", 10, true}, {"Importe", 14, true}};
    r.lineas.clear();
    for (int i = 1; i <= 30; ++i)
        r.lineas.push_back({TipoLinea::Detalle, {"Cliente numero " + std::to_string(i), "Calle Larga " + std::to_string(i * 100),
                                                 "Rosario", std::to_string(i * 10) + ".00", "-138174.70"}});
    r.lineas.push_back({TipoLinea::Total, {"Total", "", "", "4650.00", "-4145241.00"}});
    return r;
}

}  // namespace

// The preview shows the page the PDF file holds: the same paper and margins,
// and every line inside the page, the amounts of the last column whole and
// clear of the page's right edge by the margin.
TEST(ReportOutputs, ThePreviewShowsTheWholePageThePdfShows) {
    CierraVistasPrevias();
    MuestraVistaPrevia(guiaAncha());
    QPrintPreviewDialog* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w)) dlg = d;
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->printer()->pageLayout().isEquivalentTo(PaginaDelReporte()));
    auto* vista = dlg->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(vista, nullptr);
    dlg->resize(900, 1100);
    vista->setZoomMode(QPrintPreviewWidget::FitToWidth);
    QApplication::processEvents();
    vista->updatePreview();
    QApplication::processEvents();
    const QImage imagen = vista->grab().toImage().convertToFormat(QImage::Format_RGB32);
    imagen.save(QString::fromStdString(vbrt::dataDir() + "/vista_previa.png"));
    // The page: the widest run of white on the picture's rows.
    int izquierda = imagen.width(), derecha = -1;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) == qRgb(255, 255, 255)) {
                izquierda = std::min(izquierda, x);
                derecha = std::max(derecha, x);
            }
    ASSERT_GT(derecha - izquierda, 200) << "no page in the preview";
    // The ink on the page: its rightmost dark pixel.
    int tinta = -1;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = izquierda; x <= derecha; ++x)
            if (qGray(imagen.pixel(x, y)) < 128) tinta = std::max(tinta, x);
    const double ancho = derecha - izquierda + 1;
    const double margen = ancho * 12 / 210;
    EXPECT_GT(tinta, izquierda + ancho * 0.8) << "the last column reaches across the page";
    EXPECT_LE(tinta, derecha - margen * 0.6) << "the ink stops at the right margin, as on the PDF's page";
    CierraVistasPrevias();
}

namespace {

// The run's load guide: thirteen columns, the amounts last.
Reporte guiaDeCarga() {
    Reporte r = ejemplo(0);
    r.columnas = {{"Comprobante", 18}, {"Fecha", 10},    {"Cuenta", 8}, {"Cliente", 22}, {"Domicilio", 22},
                  {"Localidad", 14},   {"Telefono", 12}, {"Vend.", 5},  {"Entrega", 10}, {"Kilos", 10, true},
                  {"Bultos", 8, true}, {"M3", 8, true},  {"Importe", 12, true}};
    r.lineas.clear();
    for (int i = 1; i <= 20; ++i)
        r.lineas.push_back({TipoLinea::Detalle,
                            {"RM 000100000001R", "12/12/2026", "000101", "ALMACEN LA ESQUINA", "Av. Belgrano 1250",
                             "Centro", "0351-4100000", "1", "14/12/2026", "256.80", "20.00", "0.372", "165010.00"}});
    return r;
}

}  // namespace

// As it opens, the preview shows the whole page, and no cell runs into the
// page's margin (which the preview washes out): the amounts of the last
// column are as dark as the rest.
// The preview opens centred over the window the operator printed from, kept
// on the screen.
TEST(ReportOutputs, ThePreviewOpensCentredOverTheWindowInFront) {
    CierraVistasPrevias();
    QWidget principal;
    const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
    principal.setGeometry(libre.left() + libre.width() / 2 - 20, libre.top() + 40, libre.width() / 3, 200);
    principal.show();
    principal.activateWindow();
    QApplication::processEvents();
    MuestraVistaPrevia(guiaDeCarga());
    QPrintPreviewDialog* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w)) dlg = d;
    ASSERT_NE(dlg, nullptr);
    QApplication::processEvents();
    const QRect r = testsupport::marcoVisto(dlg);
    EXPECT_TRUE(libre.contains(r)) << "its frame whole on the screen";
    // Centred over the window where the screen leaves room, else as near as it can.
    const int quiere = principal.frameGeometry().center().x() - r.width() / 2;
    const int puede = std::max(libre.left(), std::min(quiere, libre.right() + 1 - r.width()));
    EXPECT_LE(std::abs(r.left() - puede), 2) << r.left() << " vs " << puede;
    EXPECT_NE(r.center().x(), libre.center().x()) << "not the screen's middle";
    CierraVistasPrevias();
}

TEST(ReportOutputs, ThePreviewOpensOnTheWholePageWithTheLastColumnWhole) {
    CierraVistasPrevias();
    MuestraVistaPrevia(guiaDeCarga());
    QPrintPreviewDialog* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w)) dlg = d;
    ASSERT_NE(dlg, nullptr);
    auto* vista = dlg->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(vista, nullptr);
    QApplication::processEvents();
    const QImage imagen = vista->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The page: the white on the picture.
    int izquierda = imagen.width(), derecha = -1, arriba = imagen.height(), abajo = -1;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) == qRgb(255, 255, 255)) {
                izquierda = std::min(izquierda, x), derecha = std::max(derecha, x);
                arriba = std::min(arriba, y), abajo = std::max(abajo, y);
            }
    ASSERT_GT(derecha - izquierda, 300) << "a page large enough to read";
    EXPECT_GT(izquierda, 0);
    EXPECT_LT(derecha, imagen.width() - 1);
    EXPECT_GT(arriba, 0) << "the top of the page shows";
    EXPECT_LT(abajo, imagen.height() - 1) << "the foot of the page shows";
    const double ancho = derecha - izquierda + 1;
    const int margen = static_cast<int>(ancho * 12 / 210);
    // Any ink in the right margin (washed-out text included) is a cell that ran off its page.
    int enMargen = 0, tinta = -1;
    for (int y = arriba; y <= abajo; ++y)
        for (int x = izquierda; x <= derecha; ++x) {
            const int gris = qGray(imagen.pixel(x, y));
            if (gris < 128) tinta = std::max(tinta, x);
            if (gris < 235 && x > derecha - margen + 1) ++enMargen;
        }
    EXPECT_EQ(enMargen, 0);
    EXPECT_GT(tinta, izquierda + ancho * 0.8) << "the last column reaches across the page";
    CierraVistasPrevias();
}
