// Printing the run from the print options dialog, as the dispatcher does:
// the dialog's choices and their keeping per user, the load guide and the
// consolidated list exported to spreadsheet files (opened afterwards), the
// printer dialog's PDF entry and its cancel, the formula texts, the form's
// report control, a report file that finds no room on the disk, and the
// spreadsheets' figures as the pages print them.
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "support/file_size_limit.h"
#include "support/pdf_text.h"
#include "support/planilla.h"
#include "platform/components/dialogo_formularios.h"
#include "platform/reports/DLL_Print.h"
#include "platform/reports/reporte_salidas.h"
#include "runform/FrmImpresion.h"
#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

namespace fs = std::filesystem;
using testsupport::fueraDelMargen;
using testsupport::sinBlancos;
using testsupport::textoDelPdf;

class ImpresionDelReparto : public FormaReparto {
protected:
    // The demo's saved run in the header, as when its number is typed.
    frmReparto& conReparto() {
        frmReparto& f = arranca(
            "UPDATE TA_CONFIGURACION SET Valor = 'O''Brien Distribuciones' WHERE Clave = 'NOMBRE'\nGO\n"
            "UPDATE TA_CONFIGURACION SET Valor = 'Mitre' WHERE Clave = 'CALLE'\nGO\n"
            "UPDATE TA_CONFIGURACION SET Valor = '100' WHERE Clave = 'NUMERO'\nGO\n"
            "DELETE FROM TA_CONFIGURACION WHERE Clave = 'TELEFONO'\nGO\n",
            true);
        f.Campo("sucursal").setText("1");
        f.Campo("numero").setText("1");
        f.Campo("letra").setText("X");
        return f;
    }

    static std::string carpeta() { return (fs::path(vbrt::dataDir()) / "").string(); }

    DocumentosAbiertos documentos;
    std::vector<std::string>& abiertos = documentos.lista;  // the documents the program opened
};

// The operator's hands on the options dialog.
FrmImpresion& dialogo(ui::Form& f) { return dynamic_cast<FrmImpresion&>(f); }
void pulsa(ui::Form& f, Qt::Key k) {
    QApplication::processEvents();
    QTest::keyClick(dialogo(f).CmdAceptar.widget(), k);
}

// The sheet's cells read back, each as "C12 text" or "C12 =number" on a line.
std::string hoja(const std::string& archivo) {
    std::string out;
    for (const auto& [ref, c] : testsupport::celdasDeLaPlanilla(archivo)) out += ref + (c.numero ? " =" : " ") + c.valor + "\n";
    return out;
}

TEST_F(ImpresionDelReparto, DialogStartsOnTheScreenAndEnablesByTicks) {
    frmReparto& f = conReparto();
    op.modal([](ui::Form& form) {
        FrmImpresion& d = dialogo(form);
        EXPECT_EQ(d.Caption(), "Opciones de Impresion");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d.ChkTipo(i).Value(), ui::vbUnchecked);
        EXPECT_TRUE(d.OptDestino(0).Value());
        EXPECT_TRUE(d.OptDestinoCons(0).Value());
        EXPECT_FALSE(d.OptDestino(1).Enabled()) << "nothing ticked: its destinations are off";
        EXPECT_FALSE(d.ChkFormato.Enabled()) << "the user is no administrator";
        d.ChkTipo(0).setValue(ui::vbChecked);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(d.OptDestino(i).Enabled());
        EXPECT_FALSE(d.OptDestinoCons(0).Enabled());
        d.ChkTipo(0).setValue(ui::vbUnchecked);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(d.OptDestino(i).Enabled());
        d.ChkTipo(1).setValue(ui::vbChecked);
        d.OptDestinoCons(2).setValue(true);
        pulsa(form, Qt::Key_Escape);
    });
    f.OpcionesImpresion();
    EXPECT_TRUE(op.done());
    EXPECT_TRUE(abiertos.empty()) << "a cancel prints nothing";
    EXPECT_FALSE(fs::exists(carpeta() + "Consolidado_000100000001X.xls"));
    // The choices were kept all the same, for this user.
    op.modal([](ui::Form& form) {
        FrmImpresion& d = dialogo(form);
        EXPECT_EQ(d.ChkTipo(1).Value(), ui::vbChecked);
        EXPECT_TRUE(d.OptDestinoCons(2).Value());
        EXPECT_TRUE(d.OptDestinoCons(2).Enabled());
        EXPECT_FALSE(d.OptDestino(0).Enabled());
        pulsa(form, Qt::Key_Escape);
    });
    f.OpcionesImpresion();
    EXPECT_FALSE(db->rows("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = 'FrmImpresion' AND USUARIO = 'DESPACHO'")
                     .empty());
}

TEST_F(ImpresionDelReparto, GuideAndConsolidatedListToSpreadsheets) {
    frmReparto& f = conReparto();
    op.modal([](ui::Form& form) {
        FrmImpresion& d = dialogo(form);
        d.ChkTipo(0).setValue(ui::vbChecked);
        d.ChkTipo(1).setValue(ui::vbChecked);
        d.OptDestino(2).setValue(true);
        d.OptDestinoCons(2).setValue(true);
        pulsa(form, Qt::Key_F2);
    });
    f.OpcionesImpresion();
    ASSERT_TRUE(op.done());
    const std::string guia = carpeta() + "_000100000001X.xls", cons = carpeta() + "Consolidado_000100000001X.xls";
    ASSERT_TRUE(fs::exists(guia));
    ASSERT_TRUE(fs::exists(cons));
    EXPECT_EQ(abiertos, (std::vector<std::string>{guia, cons})) << "each file is opened after it was written";
    EXPECT_EQ(gReportes().UltimoNombre(), "V_MV_Viaje_consolidado");
    const std::string g = hoja(guia);
    for (const char* t : {"O'Brien Distribuciones", "Guia de Carga", "MINIMERCADO CENTRO", "Total viaje"})
        EXPECT_NE(g.find(t), std::string::npos) << t;
    EXPECT_NE(g.find(" =381.7"), std::string::npos) << "the run's kilos as a number\n" << g;
    EXPECT_NE(hoja(cons).find("AZUCAR 1 KG X 10"), std::string::npos);
}

TEST_F(ImpresionDelReparto, PrinterDialogPdfEntryAndItsCancel) {
    frmReparto& f = conReparto();
    op.modal([](ui::Form& form) {
        FrmImpresion& d = dialogo(form);
        d.ChkTipo(0).setValue(ui::vbChecked);
        d.ChkTipo(2).setValue(ui::vbChecked);
        d.OptDestino(1).setValue(true);
        d.CmdAceptar.setValue(true);
    });
    // The guide: the PDF entry, with the file proposed in the data folder.
    op.modal([](ui::Form& form) {
        auto& p = dynamic_cast<Zentrax2::FrmImpresora&>(form);
        p.LstImpresoras.setListIndex(p.LstImpresoras.ListCount() - 1);
        p.CmdAceptar.setValue(true);
    });
    // The customer-account sheet: the printer dialog cancelled -> the screen.
    op.modal([](ui::Form& form) { dynamic_cast<Zentrax2::FrmImpresora&>(form).CmdCancelar.setValue(true); });
    const int vistas = reportes::VistasPreviasAbiertas();
    f.OpcionesImpresion();
    ASSERT_TRUE(op.done());
    const fs::path pdf = carpeta() + "_000100000001X.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);
    EXPECT_EQ(reportes::VistasPreviasAbiertas(), vistas + 1);
    EXPECT_EQ(gReportes().UltimoNombre(), "V_MV_VIAJE_MODCTACTE");
    EXPECT_EQ(gReportes().UltimoReporte().subtitulo, "") << "the account sheet has no subtitle";
    EXPECT_EQ(abiertos, std::vector<std::string>{pdf.string()}) << "the PDF is opened as the spreadsheets are";
    for (const auto& shown : op.shown)
        EXPECT_NE(shown.kind, ui::ScriptedAnswerer::Kind::Message) << "the file was opened: nothing to say";
}

TEST_F(ImpresionDelReparto, WhereTheFileWentIsToldWhenNoProgramOpensIt) {
    frmReparto& f = conReparto();
    documentos.abre = false;
    op.modal([](ui::Form& form) {
        FrmImpresion& d = dialogo(form);
        d.ChkTipo(0).setValue(ui::vbChecked);
        d.ChkTipo(1).setValue(ui::vbChecked);
        d.OptDestino(1).setValue(true);
        d.OptDestinoCons(2).setValue(true);
        d.CmdAceptar.setValue(true);
    });
    op.modal([](ui::Form& form) {
        auto& p = dynamic_cast<Zentrax2::FrmImpresora&>(form);
        p.LstImpresoras.setListIndex(p.LstImpresoras.ListCount() - 1);
        p.CmdAceptar.setValue(true);
    });
    op.answer(ui::vbOK);
    op.answer(ui::vbOK);
    f.OpcionesImpresion();
    ASSERT_TRUE(op.done());
    const std::string pdf = carpeta() + "_000100000001X.pdf", cons = carpeta() + "Consolidado_000100000001X.xls";
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(fs::exists(cons));
    EXPECT_EQ(abiertos, (std::vector<std::string>{pdf, cons}));
    ASSERT_EQ(op.shown.size(), 4u);
    for (const auto& [shown, file] : {std::pair{op.shown[2], pdf}, std::pair{op.shown[3], cons}}) {
        EXPECT_EQ(shown.kind, ui::ScriptedAnswerer::Kind::Message);
        EXPECT_EQ(shown.prompt,
                  "El archivo se ha guardado en:\r\n" + file + "\r\n\r\nNo hay en este equipo un programa para abrirlo.");
        EXPECT_EQ(shown.title, "Atención");
        EXPECT_EQ(shown.buttons, ui::vbOKOnly + ui::vbInformation);
    }
}

// The run shown as the operator brings it up: its number typed, then Enter.
void muestraViajeUno(frmReparto& f) {
    auto& numero = f.Campo("NUMERO");
    numero.SetFocus();
    numero.setText("1");
    QTest::keyClick(numero.widget(), Qt::Key_Return);
    QApplication::processEvents();
}

// F7 pressed in the run number's box.
void f7(frmReparto& f) {
    QTest::keyClick(f.Campo("NUMERO").widget(), Qt::Key_F7);
    QApplication::processEvents();
}

// The print options as the operator fills them after F7: only sheet `tipo`
// ticked (the guide to the printer), then the printer dialog's PDF entry.
void alPdf(ui::ScriptedAnswerer& op, int tipo) {
    op.modal([tipo](ui::Form& form) {
        FrmImpresion& d = dialogo(form);
        for (int i = 0; i < 3; ++i) d.ChkTipo(i).setValue(i == tipo ? ui::vbChecked : ui::vbUnchecked);
        if (tipo == 0) d.OptDestino(1).setValue(true);
        pulsa(form, Qt::Key_F2);
    });
    op.modal([](ui::Form& form) {
        auto& p = dynamic_cast<Zentrax2::FrmImpresora&>(form);
        p.LstImpresoras.setListIndex(p.LstImpresoras.ListCount() - 1);
        p.CmdAceptar.setValue(true);
    });
}

// The PDF file read back: its title there, each text whole, every word
// within the side margins, no page overflowing.
void leidoEntero(const std::string& pdf, const std::string& titulo, const std::vector<std::string>& enteros) {
    ASSERT_TRUE(fs::exists(pdf));
    const std::string texto = textoDelPdf(pdf);
    ASSERT_NE(texto.find(titulo), std::string::npos) << texto;
    for (const auto& entero : enteros)
        EXPECT_NE(sinBlancos(texto).find(sinBlancos(entero)), std::string::npos)
            << "not whole on its page: " << entero << "\n" << texto;
    EXPECT_EQ(fueraDelMargen(pdf), std::vector<std::string>{}) << "every word within the page's margins";
    EXPECT_EQ(testsupport::desbordes(pdf), std::vector<std::string>{}) << "no page overflows";
}

// A saved run whose header holds long free texts, and those texts.
struct TextoLargo {
    std::string caso;
    std::string filas;                 // what the saved run holds
    std::vector<std::string> enteros;  // the texts the guide must carry whole
};

std::vector<TextoLargo> textosLargos() {
    std::string observacion;
    for (int i = 0;; ++i) {
        const std::string parte = std::string(observacion.empty() ? "" : " ") + "Entregar por el porton " +
                                  std::to_string(i) + ",";
        if (observacion.size() + parte.size() + 5 > 248) break;
        observacion += parte;
    }
    observacion += std::string(248 - observacion.size() - 5, '.') + " fin.";
    const std::string sinCorte(250, 'W');
    const std::string apellido = "DE LA SANTISIMA TRINIDAD ECHEVERRIA GOMEZ RODRIGUEZ PEREZ";
    const std::string nombres = "JUAN CARLOS MARIA FRANCISCO JOSE ANTONIO BARTOLOME IGNACIO";
    const std::string precinto = "PR-0045120045120045120045120045120045120045120045";
    const std::string viaje = " WHERE IDCOMPROBANTE = '000100000001X'\n";
    return {
        {"RemarkOfWords", "UPDATE MV_VIAJES SET Observaciones = '" + observacion + "'" + viaje, {observacion}},
        {"RemarkOfOneWord", "UPDATE MV_VIAJES SET Observaciones = '" + sinCorte + "'" + viaje, {sinCorte}},
        {"DriversNameAndSeal",
         "UPDATE MA_CHOFERES SET APELLIDO = '" + apellido + "', NOMBRES = '" + nombres + "' WHERE CODIGO = '   2'\n"
         "UPDATE MV_VIAJES SET Precinto = '" + precinto + "'" + viaje,
         {apellido + " " + nombres, "Precinto: " + precinto}},
    };
}

class TextosLargosDeLaGuia : public ImpresionDelReparto, public ::testing::WithParamInterface<int> {};

// The header's free texts of the saved run, however long, are printed whole on
// the load guide's page: F7, the guide to the PDF entry, the file read back.
TEST_P(TextosLargosDeLaGuia, ArePrintedWholeWithinThePage) {
    ASSERT_EQ(std::system("command -v pdftotext >/dev/null 2>&1"), 0) << "pdftotext reads the PDF (poppler-utils)";
    const TextoLargo c = textosLargos()[static_cast<size_t>(GetParam())];
    frmReparto& f = arranca(c.filas, true);
    muestraViajeUno(f);
    ASSERT_TRUE(f.UtilVel1.keyEnabled("REPORTE"));
    alPdf(op, 0);
    f7(f);
    ASSERT_TRUE(op.done());
    leidoEntero(carpeta() + "_000100000001X.pdf", "Guia de Carga", c.enteros);
}

// A customer's line on the account sheet ("cuenta nombre - domicilio  Tel.
// ...") longer than the page: F7, the sheet alone to the PDF entry, the file
// read back; the line whole, within the side margins, on a page that holds it.
TEST_F(ImpresionDelReparto, TheAccountSheetPrintsALongCustomerLineWhole) {
    ASSERT_EQ(std::system("command -v pdftotext >/dev/null 2>&1"), 0) << "pdftotext reads the PDF (poppler-utils)";
    const std::string nombre = "SUPERMERCADOS Y AUTOSERVICIOS DEL LITORAL Y LA MESOPOTAMIA ARGENTINA SOCIEDAD ANONIMA";
    const std::string domicilio = "AVENIDA PRESIDENTE BERNARDINO RIVADAVIA 12345 PISO 11 DEPARTAMENTO B ENTRE CALLES";
    const std::string telefono = "0341-4567890 / 0341-4567891";
    frmReparto& f = arranca("UPDATE V_MV_CPTE SET NOMBRE = '" + nombre + "', DOMICILIO = '" + domicilio +
                                "', TELEFONO = '" + telefono + "' WHERE CUENTA = '000109'\n",
                            true);
    muestraViajeUno(f);
    alPdf(op, 2);
    f7(f);
    ASSERT_TRUE(op.done());
    leidoEntero(carpeta() + "CtaCTe_000100000001X.pdf", "Cuenta Corriente de Clientes",
                {"000109 " + nombre + " - " + domicilio + "  Tel. " + telefono});
}

INSTANTIATE_TEST_SUITE_P(Header, TextosLargosDeLaGuia, ::testing::Range(0, 3),
                         [](const auto& info) { return textosLargos()[static_cast<size_t>(info.param)].caso; });

// A report file of the run written where the disk has no room left for it.
struct SinLugar {
    const char* caso;
    bool pdf;             // the guide to the printer's PDF entry, or the consolidated list to a spreadsheet
    const char* archivo;  // in the data folder
};

const SinLugar kSinLugar[] = {
    {"GuideToAPdf", true, "_000100000001X.pdf"},
    {"ConsolidatedListToASpreadsheet", false, "Consolidado_000100000001X.xls"},
};

class ArchivoSinLugar : public ImpresionDelReparto, public ::testing::WithParamInterface<int> {};

// F7, the report to its file with the disk full once the options are taken:
// the full disk is told through the error box, the file written before under
// that name is gone with the one cut short, and nothing is opened.
TEST_P(ArchivoSinLugar, IsToldLeavesNoFileAndOpensNothing) {
    const SinLugar& c = kSinLugar[GetParam()];
    frmReparto& f = arranca({}, true);
    muestraViajeUno(f);
    const std::string archivo = carpeta() + c.archivo;
    std::ofstream(archivo) << "una impresion anterior";
    std::optional<testsupport::LimiteDeArchivos> lleno;
    op.modal([&](ui::Form& form) {
        FrmImpresion& d = dialogo(form);
        for (int i = 0; i < 3; ++i) d.ChkTipo(i).setValue(i == (c.pdf ? 0 : 1) ? ui::vbChecked : ui::vbUnchecked);
        if (c.pdf) d.OptDestino(1).setValue(true);
        else d.OptDestinoCons(2).setValue(true);
        pulsa(form, Qt::Key_F2);
        if (!c.pdf) lleno.emplace(1024);
    });
    if (c.pdf)
        op.modal([&](ui::Form& form) {
            auto& p = dynamic_cast<Zentrax2::FrmImpresora&>(form);
            p.LstImpresoras.setListIndex(p.LstImpresoras.ListCount() - 1);
            p.CmdAceptar.setValue(true);
            lleno.emplace(1024);
        });
    op.answer(ui::vbIgnore);
    f7(f);
    lleno.reset();
    ASSERT_TRUE(op.done());
    std::vector<std::string> mensajes;
    for (const auto& shown : op.shown)
        if (shown.kind == ui::ScriptedAnswerer::Kind::Message) mensajes.push_back(shown.prompt);
    ASSERT_EQ(mensajes.size(), 1u) << "told once";
    EXPECT_NE(mensajes[0].find("Disco lleno"), std::string::npos) << mensajes[0];
    EXPECT_NE(mensajes[0].find(vbrt::dataDir()), std::string::npos) << "the folder named: " << mensajes[0];
    EXPECT_FALSE(fs::exists(archivo)) << "no file cut short is left";
    EXPECT_TRUE(abiertos.empty()) << "nothing is opened";
}

INSTANTIATE_TEST_SUITE_P(DiscoLleno, ArchivoSinLugar, ::testing::Range(0, 2),
                         [](const auto& info) { return std::string(kSinLugar[info.param].caso); });

// The run's load guide and consolidated list exported, a voucher's kilos and
// volume figures whose binary value is not their decimal one: each figure of
// the sheets is the number the page prints in its cell (9917.30 is 9917.3,
// 0.558 is 0.558), so a sum in the sheet is the printed total.
TEST_F(ImpresionDelReparto, TheSpreadsheetsHoldTheFiguresThePagesPrint) {
    frmReparto& f = arranca("UPDATE V_MV_CPTE SET KG = 9917.3, M3 = 0.558 WHERE CUENTA = '000109'\n", true);
    muestraViajeUno(f);
    for (const auto& [tipo, archivo] : {std::pair{0, "_000100000001X.xls"}, std::pair{1, "Consolidado_000100000001X.xls"}}) {
        SCOPED_TRACE(archivo);
        op.modal([tipo = tipo](ui::Form& form) {
            FrmImpresion& d = dialogo(form);
            for (int i = 0; i < 3; ++i) d.ChkTipo(i).setValue(i == tipo ? ui::vbChecked : ui::vbUnchecked);
            if (tipo == 0) d.OptDestino(2).setValue(true);
            else d.OptDestinoCons(2).setValue(true);
            pulsa(form, Qt::Key_F2);
        });
        f7(f);
        ASSERT_TRUE(op.done());
        EXPECT_EQ(testsupport::figurasDistintas(gReportes().UltimoReporte(), carpeta() + archivo),
                  std::vector<std::string>{});
    }
}

// F7 opens the print options as last accepted, but for the customer-account
// sheet, which is unticked each time: a reprint sends it only when asked for.
TEST_F(ImpresionDelReparto, F7OpensTheOptionsWithTheAccountSheetUnticked) {
    frmReparto& f = arranca({}, true);
    muestraViajeUno(f);
    op.modal([](ui::Form& form) {
        FrmImpresion& d = dialogo(form);
        EXPECT_EQ(d.ChkTipo(2).Value(), ui::vbUnchecked);
        d.ChkTipo(1).setValue(ui::vbChecked);
        d.OptDestinoCons(2).setValue(true);
        d.ChkTipo(2).setValue(ui::vbChecked);
        pulsa(form, Qt::Key_F2);
    });
    // The consolidated list to its file; the account sheet: the printer dialog
    // cancelled, the screen.
    op.modal([](ui::Form& form) { dynamic_cast<Zentrax2::FrmImpresora&>(form).CmdCancelar.setValue(true); });
    f7(f);
    ASSERT_TRUE(op.done());
    EXPECT_EQ(gReportes().UltimoNombre(), "V_MV_VIAJE_MODCTACTE") << "ticked this time: the sheet was printed";
    reportes::CierraVistasPrevias();
    std::vector<int> vistos;
    op.modal([&vistos](ui::Form& form) {
        FrmImpresion& d = dialogo(form);
        for (int i = 0; i < 3; ++i) vistos.push_back(d.ChkTipo(i).Value());
        vistos.push_back(d.OptDestinoCons(2).Value());
        pulsa(form, Qt::Key_F2);
    });
    f7(f);
    ASSERT_TRUE(op.done());
    EXPECT_EQ(vistos, (std::vector<int>{ui::vbUnchecked, ui::vbChecked, ui::vbUnchecked, 1}))
        << "the accepted settings back, the account sheet unticked";
    EXPECT_EQ(gReportes().UltimoNombre(), "V_MV_Viaje_consolidado") << "the reprint sent no account sheet";
}

TEST_F(ImpresionDelReparto, FormulaAndCompanyTexts) {
    frmReparto& f = conReparto();
    f.LblAnulado.setCaption("Anulado");
    f.mNombreReporte = "V_MV_Viaje";
    std::string tipo;
    int16_t destino = gReportes().DestinoPantalla();
    f.ImprimirReparto(tipo, destino);
    const auto& r = gReportes().UltimoReporte();
    EXPECT_EQ(r.subtitulo, " Anulado");
    EXPECT_TRUE(r.anulado);
    EXPECT_EQ(r.empresa, (std::vector<std::string>{"O'Brien Distribuciones", "Mitre 100 ", "Cordoba", " "}))
        << "an apostrophe survives; a missing key is one blank";
    f.LblAnulado.setCaption("");
    f.mNombreReporte = "V_MV_Viaje_consolidado";
    tipo = "Consolidado";
    f.ImprimirReparto(tipo, destino);
    EXPECT_EQ(gReportes().UltimoReporte().subtitulo, "Consolidado ");
    EXPECT_FALSE(gReportes().UltimoReporte().anulado);
    // A header number that is no number still makes a safe file name.
    f.Campo("numero").setText("../x");
    tipo = "";
    f.mNombreReporte = "V_MV_Viaje";
    destino = gReportes().DestinoArchivo();
    f.ImprimirReparto(tipo, destino);
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(fs::path(abiertos[0]).parent_path(), fs::path(carpeta()).parent_path());
    EXPECT_EQ(abiertos[0].find(".."), std::string::npos);
}

TEST_F(ImpresionDelReparto, AlternativeFormatOnlyForAdministrators) {
    for (bool admin : {false, true}) {
        SCOPED_TRACE(admin);
        frmReparto& f = conReparto();
        gDB().gEsAdmin = admin;
        op.modal([admin](ui::Form& form) {
            FrmImpresion& d = dialogo(form);
            EXPECT_EQ(d.ChkFormato.Enabled(), admin);
            d.ChkFormato.setValue(ui::vbChecked);  // as a saved setting would restore it
            d.ChkTipo(0).setValue(ui::vbChecked);
            d.ChkTipo(1).setValue(ui::vbChecked);
            d.OptDestino(0).setValue(true);
            d.OptDestinoCons(0).setValue(true);
            d.CmdAceptar.setValue(true);
        });
        std::vector<std::string> nombres;
        f.OpcionesImpresion();
        EXPECT_EQ(gReportes().UltimoNombre(), admin ? "V_MV_Viaje_consolidado_Mod1" : "V_MV_Viaje_consolidado");
        reportes::CierraVistasPrevias();
    }
}

TEST_F(ImpresionDelReparto, HiddenAccountButtonShowsTheSheet) {
    frmReparto& f = conReparto();
    const int vistas = reportes::VistasPreviasAbiertas();
    f.CmdCtaCTe_Click();
    EXPECT_TRUE(op.shown.empty()) << "no printer dialog";
    EXPECT_EQ(reportes::VistasPreviasAbiertas(), vistas + 1);
    EXPECT_EQ(f.mNombreReporte, "V_MV_VIAJE_MODCTACTE");
}

TEST_F(ImpresionDelReparto, ReportControl) {
    frmReparto& f = conReparto();
    std::vector<std::string> orden{"{V_MV_CPTE.NOMBRE}"};
    vbrt::Variant nombre("V_MV_Viaje"), formula("{mv_viajes.Idcomprobante} ='000100000001X'"),
        conexion("DSN=RIVETEST; UID=despacho; PWD=clave"), t0("parametros= 'x '"), t1, t2, t3, t4("x"), sr1(""),
        sr2(""), sr3("  "), sr4("Detalle|{a.b} = '1'");
    gReportes().setPPathSistema("");
    op.answer(ui::vbOK);
    f.Reporte(nombre, orden, formula, conexion, t0, t1, t2, t3, t4, sr1, sr2, sr3, sr4);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, "Se debe informar la Variable pPathSistema$ del Control DLL_Print");
    EXPECT_EQ(op.shown[0].title, "Aviso al operador");
    EXPECT_EQ(f.CrystalReport1.Reportes, 0);

    gReportes().setPPathSistema("C:\\Reportes");
    f.CrystalReport1.Formulas[2] = "sin tocar";
    f.Reporte(nombre, orden, formula, conexion, t0, t1, t2, t3, t4, sr1, sr2, sr3, sr4);
    auto& cr = f.CrystalReport1;
    EXPECT_EQ(cr.ReportFileName, "C:\\Reportes\\V_MV_Viaje.rpt");
    EXPECT_EQ(cr.DataSource, "RIVETEST");
    EXPECT_EQ(cr.UserName, "despacho");
    EXPECT_EQ(cr.Password, "clave");
    EXPECT_EQ(cr.Formulas[0], "parametros= 'x '");
    EXPECT_EQ(cr.Formulas[2], "sin tocar") << "a missing title leaves its formula alone";
    EXPECT_EQ(cr.Formulas[4], "x");
    EXPECT_EQ(cr.SortFields, orden);
    EXPECT_EQ(cr.SeleccionSubreporte["Detalle"], "{a.b} = '1'");
    EXPECT_EQ(cr.SubreportToChange, "");
    EXPECT_EQ(cr.Reportes, 1);
    EXPECT_EQ(gReportes().UltimoReporte().titulo, "Guia de Carga");

    // A name with a backslash is used as it stands; a text without "; uid="
    // fails its cut: Ignore goes on, and the report still runs.
    vbrt::Variant ruta("D:\\otros\\V_MV_Viaje_consolidado.rpt"), malo("DSN=RIVETEST");
    op.answer(ui::vbIgnore);
    f.Reporte(ruta, orden, formula, malo, t0, t1, t2, t3, t4, sr1, sr2, sr3, sr1);
    EXPECT_EQ(cr.ReportFileName, "D:\\otros\\V_MV_Viaje_consolidado.rpt");
    ASSERT_EQ(op.shown.size(), 2u);
    EXPECT_EQ(op.shown[1].prompt.rfind("Ha ocurrido el siguiente error: 5 ", 0), 0u) << op.shown[1].prompt;
    EXPECT_EQ(op.shown[1].buttons, ui::vbAbortRetryIgnore + ui::vbCritical);
    EXPECT_EQ(cr.Reportes, 2);
    EXPECT_EQ(gReportes().UltimoNombre(), "V_MV_Viaje_consolidado");

    // A report the component does not know: Abort ends the method.
    vbrt::Variant otro("No_Existe");
    op.answer(ui::vbAbort);
    f.Reporte(otro, orden, formula, conexion, t0, t1, t2, t3, t4, sr1, sr2, sr3, sr1);
    EXPECT_EQ(cr.Reportes, 2);
    EXPECT_TRUE(op.done());
}

}  // namespace
}  // namespace runformtest
