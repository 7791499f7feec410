// The library's dialogs, driven through the scripted answerer: the error
// report, the date picker, the file-open and printer dialogs.
#include <gtest/gtest.h>

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <string>

#include "platform/components/dialogo.h"
#include "platform/components/dialogo_formularios.h"
#include "platform/components/fecha_dialogo.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "platform/ui/scripted_answerer.h"

namespace {

using namespace Zentrax2;

// Gives empty text when the file cannot be opened, so a missing log fails the searches below; the
// bytes pass through vbrt::fromAnsi before they are compared.
std::string readAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return vbrt::fromAnsi(f.readAll().toStdString());
}

TEST(DialogoError, ShowsTheReportLogsItAndReturnsTheAnswer) {
    const std::string log = vbrt::dataFile("VLERR.LOG");
    // Removing the log first means every line found below was written by these three calls.
    QFile::remove(QString::fromStdString(log));
    ui::ScriptedAnswerer op;
    // Answers are handed out in call order: the first DialogoError gets vbRetry, the second
    // vbIgnore, the third vbAbort, and each call returns the answer it got.
    op.answer(ui::vbRetry).answer(ui::vbIgnore).answer(ui::vbAbort);
    ClsUtilidades u;
    vbrt::Error e(3021, " Sin registro actual ", "Rive");
    EXPECT_EQ(u.DialogoError(e, 18, "Generar"), ui::vbRetry);
    EXPECT_EQ(u.DialogoError(e), ui::vbIgnore);
    EXPECT_EQ(u.DialogoError(e, "Generar"), ui::vbAbort);
    ASSERT_EQ(op.shown.size(), 3u);
    // The description's surrounding spaces are trimmed, so " Sin registro actual " appears as "Sin
    // registro actual".
    EXPECT_EQ(op.shown[0].prompt, "Ha ocurrido el Siguiente Error (3021) Sin registro actual");
    EXPECT_EQ(op.shown[0].title, "Rive - Generar Aviso al operador!!! ");
    EXPECT_EQ(op.shown[0].buttons, 18);
    EXPECT_EQ(op.shown[1].title, "Rive Aviso al operador!!! ");
    // The overload that takes only the routine name shows the same title and the same buttons
    // value, 18, as the explicit call.
    EXPECT_EQ(op.shown[2].title, "Rive - Generar Aviso al operador!!! ");
    EXPECT_EQ(op.shown[2].buttons, 18);
    const std::string text = readAll(log);
    // Each answer is logged by its word (vbRetry as "Reintentar"), and the line ends in CRLF.
    EXPECT_NE(text.find("Rutina: - Generar Mensaje Ha ocurrido el Siguiente Error (3021) Sin registro actual "
                        "Respondió : Reintentar\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Rutina:  Mensaje Ha ocurrido"), std::string::npos);
}

TEST(DialogoError, NoErrorShowsNothing) {
    ui::ScriptedAnswerer op;
    ClsUtilidades u;
    // Error number 0 counts as no error: the call returns 0 and no box is shown.
    EXPECT_EQ(u.DialogoError(vbrt::Error(0, "")), 0);
    EXPECT_TRUE(op.shown.empty());
}

// The two scripts run in order, one per SeleccionaFecha call: the first accepts a changed date,
// the second cancels.
TEST(SeleccionaFecha, ChosenDateComesBackCancelLeavesTheText) {
    ui::ScriptedAnswerer op;
    op.modal([](ui::Form& f) {
        auto& picker = dynamic_cast<FrmFecha&>(f);
        EXPECT_EQ(vbrt::day(picker.CalFecha.Fecha()), 15);  // opens on the given date
        picker.CalFecha.setFecha(vbrt::makeDate(2024, 2, 29));
        picker.CmdAceptar.setValue(true);
    });
    op.modal([](ui::Form& f) { dynamic_cast<FrmFecha&>(f).CmdCancelar.setValue(true); });
    ClsUtilidades u;
    std::string fecha = "15/03/2013";
    EXPECT_TRUE(u.SeleccionaFecha(fecha));
    EXPECT_EQ(fecha, "29/02/2024");
    // Cancel returns false and leaves the text as the first call wrote it.
    EXPECT_FALSE(u.SeleccionaFecha(fecha));
    EXPECT_EQ(fecha, "29/02/2024");
    EXPECT_TRUE(op.done());
}

TEST(SeleccionaFecha, TextWithoutADateOpensOnToday) {
    ui::ScriptedAnswerer op;
    op.modal([](ui::Form& f) {
        auto& picker = dynamic_cast<FrmFecha&>(f);
        EXPECT_EQ(picker.CalFecha.Fecha().serial, vbrt::today().serial);
        picker.CalFecha.DblClick();  // a double click on a day accepts it
    });
    ClsUtilidades u;
    // Blank text holds no date, so the picker falls back to today, and the accepted date comes
    // back as dd/mm/yyyy.
    std::string fecha = "  ";
    EXPECT_TRUE(u.SeleccionaFecha(fecha));
    EXPECT_EQ(fecha, vbrt::format(vbrt::today(), "dd/mm/yyyy"));
}

// Each "description|patterns" pair becomes one name filter. The description is trimmed, patterns
// split on ';' are joined by spaces, and a pattern with letters is followed by its other-case
// copy, so "*.MDB" gives "*.MDB *.mdb"; "*.*" has no letters and stays single.
TEST(ClsDialogo, FilterTextsBecomeNameFilters) {
    const auto f = ClsDialogo::FiltrosDeNombre("Base de Datos de Microsoft Access |*.MDB");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0], "Base de Datos de Microsoft Access (*.MDB *.mdb)");
    const auto g = ClsDialogo::FiltrosDeNombre("Textos|*.txt;*.csv|Todos|*.*");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0], "Textos (*.txt *.TXT *.csv *.CSV)");
    EXPECT_EQ(g[1], "Todos (*.*)");
}

TEST(ClsDialogo, OpenDialogChosenOrCancelled) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("datos.mdb").toStdString();
    ui::ScriptedAnswerer op;
    op.modal([&](ui::Form& f) {
        auto& form = dynamic_cast<FrmAbrirArchivo&>(f);
        EXPECT_EQ(form.Caption(), "Buscar Base de Datos");
        form.Selector.setArchivo(path);
        form.Selector.Aceptar();
    });
    op.modal([](ui::Form& f) { dynamic_cast<FrmAbrirArchivo&>(f).Selector.Cancelar(); });
    ClsDialogo d;
    d.Titulo = "Buscar Base de Datos";
    d.Filtro = "Base de Datos de Microsoft Access |*.MDB";
    d.MuestraAbrir();
    EXPECT_FALSE(d.Cancelado);
    EXPECT_EQ(d.NombreArchivo, path);
    // A cancelled dialog sets Cancelado but keeps NombreArchivo from the earlier accepted choice.
    d.MuestraAbrir();
    EXPECT_TRUE(d.Cancelado);
    EXPECT_EQ(d.NombreArchivo, path);
}

TEST(ClsDialogo, PrinterDialogOffersThePdfFile) {
    ui::ScriptedAnswerer op;
    op.modal([](ui::Form& f) {
        auto& form = dynamic_cast<FrmImpresora&>(f);
        const int n = form.LstImpresoras.ListCount();
        ASSERT_GE(n, 1);
        // The PDF entry is the list's last item, so this holds whatever printers the machine lists
        // before it.
        EXPECT_EQ(form.LstImpresoras.List(n - 1), ClsDialogo::kImpresoraPDF);
        form.LstImpresoras.setListIndex(n - 1);
        EXPECT_TRUE(form.TxtArchivoPDF.Enabled());
        form.TxtArchivoPDF.setText("");
        // Accepting with an empty file name shows the "Indique el archivo PDF" box and keeps the
        // form open.
        form.CmdAceptar.setValue(true);  // refused: no file
        EXPECT_TRUE(form.Visible());
        form.TxtArchivoPDF.setText("/tmp/guia.pdf");
        form.CmdAceptar.setValue(true);
    });
    // Queued in the order of use: the first script, the box its refused accept raises, then the
    // second dialog's script.
    op.answer(ui::vbOK);
    op.modal([](ui::Form& f) { dynamic_cast<FrmImpresora&>(f).CmdCancelar.setValue(true); });

    ClsDialogo d;
    d.MuestraImpresora();
    EXPECT_TRUE(d.Aceptado);
    EXPECT_EQ(d.Impresora, ClsDialogo::kImpresoraPDF);
    EXPECT_EQ(d.ArchivoPDF, "/tmp/guia.pdf");
    ASSERT_GE(op.shown.size(), 2u);
    EXPECT_EQ(op.shown[1].prompt, "Indique el archivo PDF");

    ClsDialogo again;
    again.MuestraImpresora();
    EXPECT_FALSE(again.Aceptado);
    EXPECT_TRUE(again.Impresora.empty());
}

}  // namespace

namespace {

class FrmArreglo : public ui::Form {
public:
    FrmArreglo() : Form("FrmArreglo") {}
    ui::ControlArray<ui::CheckBox> ChkTipo{this, "ChkTipo"};
    ui::CheckBox ChkSolo{this, "ChkSolo"};

protected:
    void design() override {
        // Indexes need not be consecutive: the array holds 0 and 2 with no 1.
        ChkTipo.add(0);
        ChkTipo.add(2);
    }
};

TEST(ClsUtilidades, ControlArrays) {
    FrmArreglo f;
    Zentrax2::ClsUtilidades u;
    EXPECT_TRUE(u.EsArregloDeControles(f.ChkTipo(0)));
    EXPECT_TRUE(u.EsArregloDeControles(f.ChkTipo(2)));
    EXPECT_FALSE(u.EsArregloDeControles(f.ChkSolo));
}

// Calls are not counted: two EstadoEspera(1) are undone by one EstadoEspera(0), which leaves no
// override cursor at all.
TEST(ClsUtilidades, WaitStateEndsWithModeZero) {
    Zentrax2::ClsUtilidades u;
    u.EstadoEspera(1);
    u.EstadoEspera(1);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    u.EstadoEspera(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    u.EstadoEspera(0);  // harmless when not waiting
}

}  // namespace
