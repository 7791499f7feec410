// Every text of the six run reports printed whole: on a run of the demo's 315
// pending vouchers, some of them under the longest customer names the demo
// holds, and on the order-note variant's run, each report is written as a PDF
// file, drawn as its preview draws it (the preview's own drawing, at the
// preview's resolution, into a PDF file) and written as a spreadsheet. The PDF
// files are read back with pdftotext: every label, number and name of the
// report - the company texts, title, header block, column titles, each cell,
// each group, note and closing line - is found whole, as many times as the
// report holds it, broken only at a blank and read on down its column. In the
// spreadsheet every column is as wide as each text it holds.
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>

#include "platform/reports/DLL_Print.h"
#include "platform/reports/reporte_salidas.h"
#include "runform/reports/reportes_reparto.h"
#include "runform/runform_fixture.h"
#include "support/pdf_text.h"
#include "support/planilla.h"

namespace runformtest {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEmpresaDelViaje = {"NombreEmpresa = 'O'Brien Distribuciones'", "Direccion = 'Mitre 100'",
                                           "Localidad = 'Rosario'", "Telefono = '0341-4100000'"};

constexpr const char* kViajeGrande = "000100000021X";  // the 315 pending vouchers
constexpr const char* kViajeNotas = "000100000022X";   // the order notes

class TextosEnteros : public FormaReparto {
protected:
    // The demo day in its order-note variant, with two saved runs: one of
    // every pending sales voucher, one of every order note. The three longest
    // customer names of the demo's customers are put on vouchers of the first.
    void SetUp() override {
        FormaReparto::SetUp();
        arranca(varianteNotasPedido());
        reportesreparto::Registra();
        const std::string pendientes =
            " FROM V_MV_CPTE WHERE IDREPARTO = -1 AND ANULADA = 0 AND TC IN ('RM','FC','ND','FP','TK','TKFC','NC','NCFP') "
            "AND CUENTA IN (SELECT Codigo FROM MA_CUENTASADIC)";
        ASSERT_EQ(db->rows("SELECT COUNT(*)" + pendientes), (Filas{{"315"}}));
        std::vector<std::string> nombres;
        for (const auto& f : db->rows("SELECT Razon_Social FROM MA_CLIENTES")) nombres.push_back(f[0]);
        std::stable_sort(nombres.begin(), nombres.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
        const auto cuentas = db->rows("SELECT DISTINCT CUENTA" + pendientes + " ORDER BY CUENTA");
        for (size_t i = 0; i < 3; ++i) {
            largos.push_back(nombres.at(i));
            db->execute("UPDATE V_MV_CPTE SET NOMBRE = '" + sql(nombres[i]) + "' WHERE CUENTA = '" + cuentas.at(i * 30)[0] + "'");
        }
        for (const auto& [id, desde] : {std::pair{kViajeGrande, pendientes},
                                        std::pair{kViajeNotas, std::string(" FROM V_MV_CPTE WHERE TC = 'NP'")}}) {
            const std::string v(id);
            db->execute("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, fecha, vehiculo, chofer, "
                        "Nombre_chofer, Precinto, Observaciones, Total_kilos, Total_bultos, Total_m3) VALUES ('VJ', '" +
                        v + "', '0001', '" + v.substr(4, 8) + "', 'X', '2026-01-05', 'AC456EF', '   2', "
                        "'ALVAREZ PABLO ESTEBAN', 'PR-004512', 'CENTRO', 0, 0, 0)");
            db->execute("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                        "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) "
                        "SELECT CUENTA, 'VJ', '0001', '" + v.substr(4, 8) + "', 'X', TC, SUCURSAL, NUMERO, LETRA, 0, '" + v +
                        "', IDCOMPROBANTE, 0" + desde);
        }
    }

    static std::string sql(std::string s) {
        for (size_t i = 0; (i = s.find('\'', i)) != std::string::npos; i += 2) s.insert(i, "'");
        return s;
    }

    reportes::Reporte construye(const std::string& nombre, const std::string& viaje) {
        DLL_Print& rep = gReportes();
        rep.Inicializa(0);
        rep.Formulas({"", "parametros= ' '", "", "", "", ""}, 5);
        const std::string tabla = nombre == "V_MV_VIAJE_MODCTACTE" ? "{VT_VIAJESCTA.NRO_VIAJE}" : "{mv_viajes.Idcomprobante}";
        return rep.Construye(nombre, tabla + " = '" + viaje + "'", kEmpresaDelViaje);
    }

    std::vector<std::string> largos;  // the demo's longest customer names, on the big run
};

// Every text the report holds, once for each time it holds it.
std::vector<std::string> textosDe(const reportes::Reporte& r) {
    std::vector<std::string> out = r.empresa;
    out.push_back(r.titulo);
    out.insert(out.end(), r.cabecera.begin(), r.cabecera.end());
    for (const auto& c : r.columnas) out.push_back(c.titulo);
    for (const auto& l : r.lineas)
        for (const auto& c : l.celdas) out.push_back(c);
    out.insert(out.end(), r.pie.begin(), r.pie.end());
    std::vector<std::string> llenos;
    for (auto& t : out)
        if (t.find_first_not_of(' ') != std::string::npos) llenos.push_back(std::move(t));
    return llenos;
}

// Whether one of the texts holds `t`.
bool contiene(const std::vector<std::string>& textos, const std::string& t) {
    return std::any_of(textos.begin(), textos.end(), [&](const std::string& x) { return x.find(t) != std::string::npos; });
}

// The report drawn by its preview window's own drawing into a PDF file, at the
// resolution of the preview's printer.
void comoLaVistaPrevia(const reportes::Reporte& r, const std::string& archivo) {
    reportes::CierraVistasPrevias();
    reportes::MuestraVistaPrevia(r);
    QPrintPreviewDialog* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w)) dlg = d;
    ASSERT_NE(dlg, nullptr);
    QPrinter impresora(QPrinter::ScreenResolution);
    impresora.setResolution(dlg->printer()->resolution());
    impresora.setPageLayout(dlg->printer()->pageLayout());
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(QString::fromStdString(archivo));
    emit dlg->paintRequested(&impresora);
    reportes::CierraVistasPrevias();
}

// A cell of the sheet: its column (from 0) and its text or number.
struct CeldaHoja {
    int fila = 0, columna = 0;
    std::string texto;
};

// The cells of the sheet and the widths of its columns.
void leeHoja(const std::string& archivo, std::vector<CeldaHoja>& celdas, std::map<int, double>& anchos) {
    const testsupport::Planilla hoja = testsupport::leePlanilla(archivo);
    for (const auto& [c, ancho] : hoja.anchos) anchos[c - 1] = ancho;
    for (const auto& [ref, leida] : hoja.celdas) {
        CeldaHoja c;
        size_t i = 0;
        for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) c.columna = c.columna * 26 + (ref[i] - 'A' + 1);
        c.columna -= 1;
        c.fila = std::stoi(ref.substr(i));
        if (!leida.numero) {
            c.texto = leida.valor;
        } else {
            // A number as the sheet shows it: the file holds it to 17 digits.
            char numero[32];
            std::snprintf(numero, sizeof numero, "%.15g", std::stod(leida.valor));
            c.texto = numero;
        }
        celdas.push_back(std::move(c));
    }
}

size_t caracteresDe(const std::string& t) {
    size_t n = 0;
    for (char c : t) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

struct CasoDeTexto {
    const char* nombre;
    const char* viaje;
    const char* archivo;
    std::vector<std::string> seguros;  // texts the report must carry whole, whatever else it holds
};

const CasoDeTexto kCasosDeTexto[] = {
    {"V_MV_Viaje", kViajeGrande, "guia", {"315 comprobantes", "DISTRIBUIDORA LOS HERMANOS", "Monsenor Pablo Cabrera 1927"}},
    {"V_MV_Viaje_Mod1", kViajeGrande, "entrega", {"Total viaje: 315 comprobantes"}},
    {"V_MV_Viaje_consolidado", kViajeGrande, "consolidado", {"Total viaje"}},
    {"V_MV_Viaje_consolidado_Mod1", kViajeGrande, "destinos", {"DISTRIBUIDORA LOS HERMANOS"}},
    {"V_MV_VIAJE_MODCTACTE", kViajeGrande, "ctacte", {"Total a cobrar del viaje"}},
    {"V_MV_Viaje_consolidadoNP", kViajeNotas, "notas",
     {"PROVEEDURIA LAS HERAS (0001-00000004-X)", "ESTACION DE SERVICIO EL CRUCE (0004-00000001-X)",
      "Descripcion / Cliente"}},
    {"V_MV_Viaje", kViajeNotas, "guia_notas", {"ESTACION DE SERVICIO EL CRUCE"}},
    {"V_MV_VIAJE_MODCTACTE", kViajeNotas, "ctacte_notas", {"Total a cobrar del viaje"}},
};

class TextosEnterosDe : public TextosEnteros, public ::testing::WithParamInterface<size_t> {};

TEST_P(TextosEnterosDe, EveryTextIsPrintedWholeInThePdfThePreviewAndTheSpreadsheet) {
    ASSERT_EQ(std::system("command -v pdftotext >/dev/null 2>&1"), 0) << "pdftotext reads the PDF (poppler-utils)";
    const CasoDeTexto& c = kCasosDeTexto[GetParam()];
    SCOPED_TRACE(std::string(c.nombre) + " on " + c.viaje);
    const reportes::Reporte r = construye(c.nombre, c.viaje);
    const std::vector<std::string> textos = textosDe(r);
    for (const auto& s : c.seguros) {
        EXPECT_TRUE(contiene(textos, s)) << "the report holds " << s;
    }
    if (std::string(c.viaje) == kViajeGrande && std::string(c.nombre) != "V_MV_Viaje_consolidado") {
        for (const auto& n : largos) EXPECT_NE(reportes::Volcado(r).find(n), std::string::npos) << n;
    }
    const std::string base = (fs::path(vbrt::dataDir()) / c.archivo).string();

    reportes::EscribePDF(r, base + ".pdf");
    comoLaVistaPrevia(r, base + "_vista.pdf");
    for (const std::string& pdf : {base + ".pdf", base + "_vista.pdf"}) {
        SCOPED_TRACE(pdf);
        EXPECT_EQ(testsupport::noEnteros(pdf, textos), std::vector<std::string>{});
        EXPECT_EQ(testsupport::fueraDelMargen(pdf), std::vector<std::string>{}) << "within the side margins";
        EXPECT_EQ(testsupport::desbordes(pdf), std::vector<std::string>{}) << "no page overflows";
    }

    reportes::EscribePlanilla(r, base + ".xls");
    std::vector<CeldaHoja> celdas;
    std::map<int, double> anchos;
    leeHoja(base + ".xls", celdas, anchos);
    std::map<int, int> porFila;
    for (const auto& k : celdas) ++porFila[k.fila];
    std::vector<std::string> enLaHoja;
    for (const auto& k : celdas) {
        enLaHoja.push_back(k.texto);
        // A text alone on its row (a company text, a group, a note) runs on over the empty cells.
        if (porFila[k.fila] == 1 && k.columna == 0) continue;
        EXPECT_GE(anchos[k.columna], static_cast<double>(caracteresDe(k.texto)))
            << "column " << k.columna << " narrower than \"" << k.texto << "\"";
    }
    for (const auto& s : c.seguros) {
        EXPECT_TRUE(contiene(enLaHoja, s)) << s << " whole in a cell of the sheet";
    }
}

INSTANTIATE_TEST_SUITE_P(Reportes, TextosEnterosDe, ::testing::Range<size_t>(0, std::size(kCasosDeTexto)),
                         [](const auto& info) { return std::string(kCasosDeTexto[info.param].archivo); });

// The check reads what a person reads: a cell broken at its blanks is read on
// down its column, a cut text is another text, a text printed once is not
// found twice.
TEST(TextosEnterosDelPdf, ABrokenCellIsReadDownItsColumnACutTextIsNotFound) {
    ASSERT_EQ(std::system("command -v pdftotext >/dev/null 2>&1"), 0) << "pdftotext reads the PDF (poppler-utils)";
    reportes::Reporte r;
    r.titulo = "Prueba";
    r.columnas = {{"Cliente", 12}, {"Importe", 10, true}};
    r.lineas.push_back({reportes::TipoLinea::Detalle, {"ALMACEN LA ESQUINA", "100.00"}});
    r.lineas.push_back({reportes::TipoLinea::Texto, {"Total a cobrar del v"}});
    const std::string pdf = (fs::path(vbrt::dataDir()) / "prueba_cortes.pdf").string();
    reportes::EscribePDF(r, pdf);
    EXPECT_EQ(testsupport::noEnteros(pdf, {"ALMACEN LA ESQUINA", "100.00", "Total a cobrar del v"}),
              std::vector<std::string>{});
    EXPECT_EQ(testsupport::noEnteros(pdf, {"Total a cobrar del viaje", "100.00", "100.00"}),
              (std::vector<std::string>{"\"100.00\" found 1 of 2 times", "\"Total a cobrar del viaje\" found 0 of 1 times"}));
}

}  // namespace
}  // namespace runformtest
