// The voucher detail viewer driven as the run form drives it: load, Mostrar,
// show modeless; its keys, its size and its navigation handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <fstream>
#include <filesystem>

#include "platform/ui/keys.h"
#include "platform/ui/system.h"
#include "viewers/FrmConsCpteVtasDetalle.h"
#include "viewers/despacho.h"
#include "viewers/visores_vinculados.h"
#include "viewers_fixture.h"

namespace {

namespace fs = std::filesystem;

// Tests open the detail viewer through abre. The destructor frees the linked windows and the entry
// window before the detail form, so no test sees a window left open by another.
class Visor : public viewtest::Base {
protected:
    // The tests expect the viewer's page and style sheet in this folder inside the test database's
    // folder.
    Visor() { temporal = db.folder() / "paginas"; }
    ~Visor() override {
        viewers::LiberaVentanasVinculadas();
        viewers::LiberaFrmPelquinCBTECTABLE();
        LiberaFrmConsCpteVtasDetalle();
    }
    // What the run form does for a selected voucher.
    FrmConsCpteVtasDetalle& abre(const std::string& tc, const std::string& id, bool venta = true) {
        // The same form comes back on every call (see TwoRequestsRefillOneWindow), so a second
        // abre refills it rather than opening a second window.
        auto& f = FrmConsCpteVtasDetalleForm();
        ui::Load(f);
        // The voucher id is split at fixed places: "000100000004A" gives sucursal "0001", numero
        // "00000004" and letra "A". The id must be at least 13 characters long.
        f.Mostrar(tc, id.substr(0, 4), id.substr(4, 8), id.substr(12, 1), venta);
        f.Show();
        return f;
    }
    bool navega(FrmConsCpteVtasDetalle& f, const std::string& direccion) {
        bool cancel = false;
        // Calls the navigation handler directly with the handler's address for the target, built
        // against the page's own file URL. The result is true when the handler leaves cancel false
        // and lets the navigation go through.
        f.wbExplorer.BeforeNavigate2(ui::WebBrowser::handlerAddress(direccion, "file://" + f.RutaPagina()), cancel);
        return !cancel;
    }

    fs::path temporal;  // where the viewer writes its pages
};

TEST_F(Visor, ShowsTheVouchersPageInItsBrowser) {
    auto& f = abre("FC", "000100000004A");
    EXPECT_EQ(f.Caption(), "Detalle del Comprobante FC 000100000004A");
    EXPECT_EQ(f.RutaPagina(), (temporal / "FrmConsCpteVtasDetalle.htm").string());
    EXPECT_TRUE(fs::exists(temporal / "Style_PELQ.css"));
    EXPECT_EQ(f.wbExplorer.LocationURL(), ui::WebBrowser::handlerAddress("file://" + f.RutaPagina()));
    EXPECT_TRUE(f.wbExplorer.pageFound());
    const std::string texto = f.wbExplorer.documentText();
    // The stored name contains <, > and &, and it shows as typed in the rendered text.
    EXPECT_NE(texto.find("Lopez <Hnos> & Cia"), std::string::npos) << texto;
    EXPECT_NE(texto.find("INSUMOS"), std::string::npos);
    EXPECT_NE(texto.find("[VER ASIENTO]"), std::string::npos);
    const std::string archivo = viewtest::bytes(f.RutaPagina());
    // The page file holds the accented letter as a single byte, not a multi-byte sequence.
    EXPECT_NE(archivo.find("Matr\xED" "cula:"), std::string::npos) << "one byte for the accented letter";
    // A normal open shows no message to the operator.
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Visor, AStoredNameWithMarkupShowsAsTyped) {
    // The SQL literal '<b>&''"x' stores <b>&'"x, since the doubled quote stands for one quote.
    db.execute("UPDATE V_MV_CPTE SET NOMBRE = '<b>&''\"x' WHERE TC = 'FC'");
    auto& f = abre("FC", "000100000004A");
    EXPECT_NE(f.wbExplorer.documentText().find("<b>&'\"x"), std::string::npos) << f.wbExplorer.documentText();
    // The markup is not in the raw file as written, yet it shows as typed, so the writer escapes
    // it.
    EXPECT_EQ(viewtest::bytes(f.RutaPagina()).find("<b>&"), std::string::npos);
}

TEST_F(Visor, TwoRequestsRefillOneWindow) {
    auto& f = abre("FC", "000100000004A");
    auto& g = abre("FCC", "000200000077A", false);
    EXPECT_EQ(&f, &g);
    EXPECT_EQ(g.Caption(), "Detalle del Comprobante FCC 000200000077A");
    EXPECT_EQ(g.wbExplorer.documentText().find("Lopez"), std::string::npos) << "the second voucher's page";
    EXPECT_TRUE(g.Visible());
}

TEST_F(Visor, ItsOwnPageGoesThroughAndItsLinksAreCancelled) {
    auto& f = abre("FC", "000100000004A");
    EXPECT_TRUE(navega(f, "file://" + f.RutaPagina()));
    // Both a link to another voucher and the entry link are cancelled here, and the page stays as
    // it was.
    EXPECT_FALSE(navega(f, "_TC_RM_SUCURSAL_0001_NUMERO_00000009_LETRA_R"));
    EXPECT_FALSE(navega(f, "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A"));
    const std::string antes = f.wbExplorer.documentText();
    EXPECT_EQ(f.wbExplorer.LocationURL(), ui::WebBrowser::handlerAddress("file://" + f.RutaPagina()))
        << "a cancelled link leaves the page";
    EXPECT_EQ(f.wbExplorer.documentText(), antes);
}

TEST_F(Visor, EscapeDoesNothingAndCtrlBreakClosesTheWindow) {
    auto& f = abre("FC", "000100000004A");
    // Wait until the window is exposed before sending keys, or the clicks may not reach the
    // browser widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget()));
    QTest::keyClick(f.wbExplorer.widget(), Qt::Key_Escape);
    EXPECT_TRUE(f.Visible());
    // Ctrl+Pause both hides and unloads the form; Escape alone leaves it open.
    QTest::keyClick(f.wbExplorer.widget(), Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(f.Loaded());
    // The next request loads it again.
    auto& g = abre("FC", "000100000004A");
    EXPECT_TRUE(g.Loaded());
    EXPECT_TRUE(g.Visible());
}

TEST_F(Visor, TheBrowserFollowsTheWindowUnlessMinimised) {
    auto& f = abre("FC", "000100000004A");
    f.setWidth(9000);
    f.setHeight(7000);
    // The browser keeps a margin of 130 in width and 410 in height inside the window.
    EXPECT_EQ(f.wbExplorer.Width(), 9000 - 130);
    EXPECT_EQ(f.wbExplorer.Height(), 7000 - 410);
    // State 1 is treated as minimised: the later resize leaves the browser at its last width.
    f.setWindowState(1);
    f.setWidth(8000);
    EXPECT_EQ(f.wbExplorer.Width(), 9000 - 130) << "minimised: nothing changes";
    f.setWindowState(0);
    f.setWidth(100);
    f.setHeight(200);
    // 100 - 130 would be -30, and 200 - 410 would be -210; both are held at 0.
    EXPECT_EQ(f.wbExplorer.Width(), 0) << "never below 0";
    EXPECT_EQ(f.wbExplorer.Height(), 0);
}

TEST_F(Visor, AWorkFolderThatCannotBeWrittenAsksOnceAndTheWindowGoesOn) {
    // The pages folder's name is taken by a plain file: nothing can be written there.
    fs::remove_all(temporal);
    // Creates a plain file with the folder's name, so the viewer cannot write any page there.
    std::ofstream(temporal) << "x";
    // The one question is answered with Abort; the test then checks that the window still shows
    // its caption and stays visible.
    op.answer(ui::vbAbort);
    auto& f = abre("FC", "000100000004A");
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].title.find("Generar"), std::string::npos);
    EXPECT_FALSE(f.wbExplorer.pageFound());
    EXPECT_EQ(f.Caption(), "Detalle del Comprobante FC 000100000004A");
    EXPECT_TRUE(f.Visible());
}

// A style sheet or page path taken by a folder: the page's failure is asked
// through the frame's report, and nothing escapes the window's request.
TEST_F(Visor, AStyleSheetOrPageTakenByAFolderIsReportedNotThrown) {
    const struct {
        const char* nombre;
        const char* carpeta;
        bool pregunta;  // the page writer's report is shown
    } casos[] = {
        {"style sheet", "Style_PELQ.css", false},
        {"page", "FrmConsCpteVtasDetalle.htm", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        fs::remove_all(temporal);
        // A directory takes the name of the style sheet or the page, so writing that file fails.
        fs::create_directories(temporal / c.carpeta);
        if (c.pregunta) op.answer(ui::vbAbort);
        FrmConsCpteVtasDetalle* f = nullptr;
        // The failure must be reported to the operator or skipped, never thrown out of the open
        // request.
        EXPECT_NO_THROW(f = &abre("FC", "000100000004A"));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), "Detalle del Comprobante FC 000100000004A");
        EXPECT_TRUE(f->Visible());
        ASSERT_EQ(op.shown.size(), c.pregunta ? 1u : 0u);
        if (c.pregunta) {
            EXPECT_NE(op.shown[0].title.find("Generar"), std::string::npos);
        } else {
            EXPECT_TRUE(f->wbExplorer.pageFound()) << "the page is shown without its style sheet";
        }
        op.shown.clear();
        fs::remove_all(temporal / c.carpeta);
        // Releasing the form makes the next case load it afresh rather than refill the one already
        // shown.
        LiberaFrmConsCpteVtasDetalle();
    }
}

}  // namespace

TEST_F(Visor, OpensAtItsPagesWidthUpToTheScreensWorkArea) {
    // A voucher page is wider than the window's design: the window opens as
    // wide as the page, or as the work area when the page is wider still.
    auto& f = abre("FC", "000100000004A");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget()));
    // Pending events are processed so the layout and the scroll bar's range are settled before
    // they are read.
    QApplication::processEvents();
    auto* v = qobject_cast<QTextBrowser*>(f.wbExplorer.widget());
    ASSERT_NE(v, nullptr);
    EXPECT_LE(f.Width(), ui::WorkAreaWidth());
    // If the window is narrower than the work area, the page's width decided its size, so no
    // horizontal scrolling is needed. Otherwise the window is capped at the work area.
    if (f.Width() < ui::WorkAreaWidth()) {
        EXPECT_EQ(v->horizontalScrollBar()->maximum(), 0) << "the page's whole width shows";
        EXPECT_GT(f.Width(), 11400) << "wider than the design, as its page";
    } else {
        EXPECT_EQ(f.Width(), ui::WorkAreaWidth());
    }
    EXPECT_TRUE(op.shown.empty());
}
