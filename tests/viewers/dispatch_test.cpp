// The links of the viewers' pages followed as the operator clicks them: each
// viewer's handler, on headless windows, opens the viewer its table names
// with the pieces of the link, or nothing; a voucher or entry link never
// navigates; any other address goes through.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/runtime/process.h"
#include "viewers/FrmConsCpteVtasDetalle.h"
#include "viewers/despacho.h"
#include "viewers/visores_vinculados.h"
#include "linked_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace viewers;

// The viewers write their pages to "paginas" of the data folder.
class Enlaces : public viewtest::Vinculados {
protected:
    // Saves the caller's RIVE_DATA_DIR so the destructor can put it back. Pages are expected under
    // the database folder until usaDatos moves them.
    Enlaces() {
        if (const char* t = std::getenv("RIVE_DATA_DIR")) datosAnterior = t;
        temporal = db.folder() / "paginas";
    }
    // Releases every window a link may have opened, plus the shared detail form. It then clears
    // the application path that Articulos sets and restores RIVE_DATA_DIR, removing it when none
    // was saved.
    ~Enlaces() override {
        LiberaVentanasVinculadas();
        LiberaFrmPelquinCBTECTABLE();
        LiberaFrmConsCpteVtasDetalle();
        vbrt::setAppPath("");
        if (datosAnterior.empty())
            unsetenv("RIVE_DATA_DIR");
        else
            setenv("RIVE_DATA_DIR", datosAnterior.c_str(), 1);
    }
    // Another data folder from here on (the open database stays where it is).
    void usaDatos(const fs::path& p) {
        // Creates the folder first, so the viewers can write their pages there as soon as the
        // variable points at it.
        fs::create_directories(p);
        setenv("RIVE_DATA_DIR", p.c_str(), 1);
        temporal = p / "paginas";
    }
    // A click on a link of the window's page: true when the browser may go on.
    template <class F>
    static bool navega(F& f, const std::string& enlace) {
        // The page's handler sets cancel to stop the browser. The return value is true only when
        // the handler left it false.
        bool cancel = false;
        f.wbExplorer.BeforeNavigate2(ui::WebBrowser::handlerAddress(enlace, "file://" + f.RutaPagina()), cancel);
        return !cancel;
    }
    // The windows links have opened, each as its form and request.
    static std::vector<std::string> abiertas() {
        std::vector<std::string> out;
        // Describes a window as its form name plus type|branch|number|letter|V or C|account, for
        // example "FrmPelquinCBTEDetalle FC|0001|00000004|A|V|". Entry windows leave the V/C slot
        // empty.
        auto describe = [](const VisorVinculado& v) {
            const Documento& d = v.Pedido();
            return v.Name() + " " + d.tc + "|" + d.sucursal + "|" + d.numero + "|" + d.letra + "|" +
                   (v.Tipo() == Visor::Asiento ? "" : d.esVenta ? "V" : "C") + "|" + d.cuenta;
        };
        // Linked viewer windows come first, then the single entry window if one is open. A correct
        // click therefore yields exactly one element.
        for (auto* v : VentanasVinculadas()) out.push_back(describe(*v));
        if (auto* a = FrmPelquinCBTECTABLEAbierta()) out.push_back(describe(*a));
        return out;
    }
    // Closes every linked window and the entry window, so the next click's result stands alone.
    static void cierraTodas() {
        LiberaVentanasVinculadas();
        LiberaFrmPelquinCBTECTABLE();
    }

    fs::path temporal;  // where the viewers write their pages
    std::string datosAnterior;
};

// The branch, number and letter pieces of the demo invoice, added to a type marker to build links.
const std::string kFC = "_SUCURSAL_0001_NUMERO_00000004_LETRA_A";

// The tables of the five viewers.
TEST_F(Enlaces, EachViewerOpensWhatItsTableNames) {
    // The detail viewer is the shared form and is released by the fixture. The other four are
    // local and are unloaded at the end.
    auto& detalle = FrmConsCpteVtasDetalleForm();
    detalle.Mostrar("FC", "0001", "00000004", "A", true);
    FrmPelquinTCSTOCK stock;
    stock.Mostrar("IR", "0001", "00000001", "X", true);
    FrmPelquinCBTEDetalle cbte;
    cbte.Mostrar("FC", "0001", "00000004", "A", true);
    FrmPelquinRECIBODetalle recibo;
    recibo.Mostrar("CB", "0001", "00000001", "X", true);
    FrmPelquinCBTECTABLE asiento;
    asiento.Mostrar("FC", "0001", "00000004", "A");

    // Form-name prefixes, each with the trailing blank that describe puts before the request.
    const std::string CB = "FrmPelquinCBTEDetalle ", RE = "FrmPelquinRECIBODetalle ", ST = "FrmPelquinTCSTOCK ",
                      AS = "FrmPelquinCBTECTABLE ";
    struct Caso {
        std::string enlace;
        std::string detalle, stock, cbte, recibo, asiento;  // "" nothing; "pasa" let through
    };
    // Each case gives one link and then the expected outcome in the detail, stock, voucher,
    // receipt and entry viewers, in that order.
    const std::vector<Caso> casos = {
        {"_TC_IR_SUCURSAL_0001_NUMERO_00000005_LETRA_X", ST + "IR|0001|00000005|X|V|", "", ST + "IR|0001|00000005|X|V|", "", ""},
        {"_tc_fc_sucursal_0001_numero_00000004_letra_a", CB + "fc|0001|00000004|a|V|", CB + "fc|0001|00000004|a|V|",
         CB + "fc|0001|00000004|a|V|", CB + "fc|0001|00000004|a|V|", CB + "fc|0001|00000004|a|V|"},
        {"_TC_FCC_SUCURSAL_0002_NUMERO_00000077_LETRA_A", CB + "FCC|0002|00000077|A|C|", CB + "FCC|0002|00000077|A|C|",
         CB + "FCC|0002|00000077|A|C|", CB + "FCC|0002|00000077|A|C|", CB + "FCC|0002|00000077|A|C|"},
        {"_TC_NCCP" + kFC, CB + "NCCP|0001|00000004|A|C|", CB + "NCCP|0001|00000004|A|C|", CB + "NCCP|0001|00000004|A|C|",
         CB + "NCCP|0001|00000004|A|C|", CB + "NCCP|0001|00000004|A|C|"},
        {"_TC_CB" + kFC, RE + "CB|0001|00000004|A|V|", RE + "CB|0001|00000004|A|V|", RE + "CB|0001|00000004|A|V|",
         RE + "CB|0001|00000004|A|V|", RE + "CB|0001|00000004|A|V|"},
        {"_TC_PG" + kFC, RE + "PG|0001|00000004|A|V|", RE + "PG|0001|00000004|A|V|", RE + "PG|0001|00000004|A|V|",
         RE + "PG|0001|00000004|A|V|", RE + "PG|0001|00000004|A|V|"},
        {"_TC_NCPE" + kFC, AS + "NCPE|0001|00000004|A||", AS + "NCPE|0001|00000004|A||", AS + "NCPE|0001|00000004|A||",
         "", ""},
        {"_TC_OT" + kFC, CB + "OT|0001|00000004|A|V|", "", "", "", ""},
        {"_TC_VJ" + kFC, "", "", "", "", ""},
        {"_TC_" + kFC, "", "", "", "", ""},
        {"_TC_%20FC" + kFC, "", "", "", "", ""},
        {"_VER_ASIENTOTC_FC" + kFC, AS + "FC|0001|00000004|A||", AS + "FC|0001|00000004|A||",
         AS + "FC|0001|00000004|A||", AS + "FC|0001|00000004|A||", "pasa"},
        {"_VER_ASIENTOTC_RM_TC_FC" + kFC, CB + "FC|0001|00000004|A|V|", CB + "FC|0001|00000004|A|V|",
         CB + "FC|0001|00000004|A|V|", CB + "FC|0001|00000004|A|V|", CB + "FC|0001|00000004|A|V|"},
        // Pieces that fail the checks open nothing.
        {"_TC_FC" + kFC + "B", "", "", CB + "FC|0001|00000004|A|V|", "", ""},
        {"_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_", "", "", "", "", ""},
        {"_TC_FC_SUCURSAL_0001_NUMERO_0000%27004_LETRA_A", "", "", "", "", ""},
        {"_TC_FC_SUCURSAL_0001_NUMERO_0000000X_LETRA_A", "", "", "", "", ""},
        {"_TC_FC_SUCURSAL_01_NUMERO_00000004_LETRA_A", "", "", "", "", ""},
        {"_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_%3E", "", "", "", "", ""},
        // Addresses without markers go through.
        {"http://example.com/", "pasa", "pasa", "pasa", "pasa", "pasa"},
        {"otra.htm", "pasa", "pasa", "pasa", "pasa", "pasa"},
    };
    // Closes everything before the click. An expectation of "" or "pasa" then requires that no
    // window opened; any other expectation must be the only window opened.
    auto prueba = [&](auto& origen, const std::string& esperado, const std::string& enlace, const char* visor) {
        cierraTodas();
        const bool pasa = navega(origen, enlace);
        EXPECT_EQ(pasa, esperado == "pasa") << visor << " " << enlace;
        const auto ab = abiertas();
        if (esperado.empty() || esperado == "pasa")
            EXPECT_TRUE(ab.empty()) << visor << " " << enlace << ": " << (ab.empty() ? "" : ab[0]);
        else
            EXPECT_EQ(ab, std::vector<std::string>{esperado}) << visor << " " << enlace;
    };
    // Every link is tried from each of the five viewers, since each viewer's handler has its own
    // table.
    for (const auto& c : casos) {
        prueba(detalle, c.detalle, c.enlace, "detalle");
        prueba(stock, c.stock, c.enlace, "stock");
        prueba(cbte, c.cbte, c.enlace, "cbte");
        prueba(recibo, c.recibo, c.enlace, "recibo");
        prueba(asiento, c.asiento, c.enlace, "asiento");
    }
    // Each viewer's own page goes through.
    EXPECT_TRUE(navega(detalle, "file://" + detalle.RutaPagina()));
    EXPECT_TRUE(navega(stock, "file://" + stock.RutaPagina()));
    EXPECT_TRUE(navega(asiento, "file://" + asiento.RutaPagina()));
    // The local viewers are unloaded here; the shared detail form is left to the destructor.
    cierraTodas();
    ui::Unload(stock);
    ui::Unload(cbte);
    ui::Unload(recibo);
    ui::Unload(asiento);
}

// Links that carry an account piece, clicked from the voucher viewer; only some target viewers
// keep the account.
TEST_F(Enlaces, TheVoucherWithAccountsViewerCarriesItsAccounts) {
    FrmPelquinCBTEDetalle cbte;
    cbte.Mostrar("FC", "0001", "00000004", "A", true);
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"_TC_FC" + kFC + "_CUENTA_000108", "FrmPelquinCBTEDetalle FC|0001|00000004|A|V|000108"},
        {"_TC_FCC" + kFC + "B_CUENTA_P001", "FrmPelquinCBTEDetalle FCC|0001|00000004|A|C|P001"},
        {"_TC_RM" + kFC, "FrmPelquinCBTEDetalle RM|0001|00000004|A|V|"},
        {"_TC_CB" + kFC + "_CUENTA_000108", "FrmPelquinRECIBODetalle CB|0001|00000004|A|V|"},
        {"_TC_IR" + kFC + "_CUENTA_000108", "FrmPelquinTCSTOCK IR|0001|00000004|A|V|"},
        {"_TC_NCPE" + kFC + "_CUENTA_000108", "FrmPelquinCBTECTABLE NCPE|0001|00000004|A||"},
        {"_VER_ASIENTOTC_FC" + kFC + "_CABCUENTA_1.1.01", "FrmPelquinCBTECTABLE FC|0001|00000004|A||1.1.01"},
        {"_VER_ASIENTOTC_FC" + kFC + "_CABCUENTA_", "FrmPelquinCBTECTABLE FC|0001|00000004|A||"},
    };
    // Each of these links must be handled without navigating and must open exactly the one window
    // described.
    for (const auto& [enlace, esperado] : casos) {
        cierraTodas();
        EXPECT_FALSE(navega(cbte, enlace)) << enlace;
        EXPECT_EQ(abiertas(), std::vector<std::string>{esperado}) << enlace;
    }
    // An account with a quote or too long opens nothing.
    for (const std::string& enlace : {"_TC_FC" + kFC + "_CUENTA_00%2701", "_TC_FC" + kFC + "_CUENTA_" + std::string(21, '1')}) {
        cierraTodas();
        EXPECT_FALSE(navega(cbte, enlace));
        EXPECT_TRUE(abiertas().empty()) << enlace;
    }
    cierraTodas();
    ui::Unload(cbte);
}

TEST_F(Enlaces, AWorkFolderNamedWithAMarkerStillShowsItsPage) {
    // The data folder's own name holds "_TC_", so the page's file path looks like a link. The page
    // must still be shown, not taken for a voucher link.
    usaDatos(db.folder() / "x_TC_y");
    auto& detalle = FrmConsCpteVtasDetalleForm();
    detalle.Mostrar("FC", "0001", "00000004", "A", true);
    EXPECT_NE(detalle.RutaPagina().find("x_TC_y"), std::string::npos);
    EXPECT_TRUE(detalle.wbExplorer.pageFound());
    EXPECT_NE(detalle.wbExplorer.documentText().find("INSUMOS"), std::string::npos);
    // A real voucher link from that page is still dispatched and opens the receipt viewer.
    EXPECT_FALSE(navega(detalle, "_TC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X"));
    EXPECT_EQ(abiertas(), std::vector<std::string>{"FrmPelquinRECIBODetalle CB|0001|00000001|X|V|"});
}

// A data folder whose name holds a "#", "?", "%" or blanks: the detail
// viewer shows its page, and a link of the page clicked with the mouse opens
// the entry window, which shows its own page from the same folder.
TEST_F(Enlaces, PagesShowFromADataFolderWhoseNameHoldsMarks) {
    // Each folder name holds characters that are special in a URL: "#", "?", "%" or blanks.
    for (const char* nombre : {"x y#1", "a?b", "c%41d", "e f#g?h"}) {
        SCOPED_TRACE(nombre);
        usaDatos(db.folder() / nombre);
        auto& detalle = FrmConsCpteVtasDetalleForm();
        ui::Load(detalle);
        detalle.Mostrar("FC", "0001", "00000004", "A", true);
        detalle.Show();
        // The page's path is the folder name exactly as given, with no escaping.
        EXPECT_EQ(detalle.RutaPagina(), (temporal / "FrmConsCpteVtasDetalle.htm").string());
        EXPECT_TRUE(detalle.wbExplorer.pageFound());
        EXPECT_NE(detalle.wbExplorer.documentText().find("INSUMOS"), std::string::npos)
            << detalle.wbExplorer.documentText();

        // The operator clicks "[VER ASIENTO]".
        auto* vista = qobject_cast<QTextBrowser*>(detalle.wbExplorer.widget());
        ASSERT_NE(vista, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(detalle.widget()));
        // Finds the link text in the rendered document, leaving a selection over it.
        QTextCursor c = vista->document()->find("[VER ASIENTO]");
        ASSERT_FALSE(c.isNull());
        // Moves the cursor two characters into the link text, so the rectangle clicked below falls
        // on the link and not on its edge.
        c.setPosition(c.selectionStart() + 2);
        vista->setTextCursor(c);
        vista->ensureCursorVisible();
        // Clicks the centre of the cursor rectangle, as a mouse would, after ensureCursorVisible
        // has scrolled it into view.
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->cursorRect(c).center());
        FrmPelquinCBTECTABLE* asiento = FrmPelquinCBTECTABLEAbierta();
        ASSERT_NE(asiento, nullptr) << "the link opened nothing";
        EXPECT_EQ(asiento->Caption(), "Detalle del Comprobante Contable FC 000100000004A");
        EXPECT_TRUE(asiento->wbExplorer.pageFound());
        EXPECT_NE(asiento->RutaPagina().find(nombre), std::string::npos);
        // The detail window must still show its own page: the click opened a window instead of
        // navigating.
        EXPECT_TRUE(detalle.wbExplorer.pageFound()) << "the link did not navigate";
        // Releases the entry window and the shared form, so the next folder name starts from a new
        // load.
        cierraTodas();
        LiberaFrmConsCpteVtasDetalle();
    }
}

TEST_F(Enlaces, EveryVoucherLinkOpensANewWindowAndEntryLinksShareOne) {
    FrmPelquinCBTEDetalle cbte;
    cbte.Mostrar("FC", "0001", "00000004", "A", true);
    // Two different reception reports: each voucher link must open its own window.
    ASSERT_FALSE(navega(cbte, "_TC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_X"));
    ASSERT_FALSE(navega(cbte, "_TC_IR_SUCURSAL_0001_NUMERO_00000002_LETRA_X"));
    auto v = VentanasVinculadas();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NE(v[0], v[1]);
    // Both windows write to the same file, named after the viewer kind.
    EXPECT_EQ(v[0]->RutaPagina(), v[1]->RutaPagina()) << "one page file per viewer kind";
    EXPECT_EQ(v[0]->RutaPagina(), (temporal / "FrmPelquinTCSTOCK.htm").string());
    EXPECT_TRUE(v[0]->Visible());
    EXPECT_TRUE(v[1]->Visible());
    EXPECT_EQ(v[1]->Caption(), "Detalle del Comprobante IR 000100000002X");
    // The shared file holds the page of the second voucher opened, the last one written.
    EXPECT_NE(viewtest::bytes(v[1]->RutaPagina()).find("000100000002 X"), std::string::npos)
        << "the file holds the second voucher's page";

    ASSERT_FALSE(navega(cbte, "_VER_ASIENTOTC_FC" + kFC));
    FrmPelquinCBTECTABLE* a = FrmPelquinCBTECTABLEAbierta();
    ASSERT_NE(a, nullptr);
    // The operator clicks the entry link of another page, the entry window
    // behind it: the entry window, refilled, comes forward.
    v[0]->widget()->activateWindow();
    // Lets the activation request take effect before the active window is checked.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), v[0]->widget());
    // The click comes from a voucher window, not from the window that opened the entry window; the
    // same entry window must still be reused.
    ASSERT_FALSE(navega(*v[0], "_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X"));
    QApplication::processEvents();
    // The refilled entry window must become the active window, not stay behind.
    EXPECT_EQ(QApplication::activeWindow(), a->widget()) << "the entry window shown again is not the active one";
    EXPECT_EQ(FrmPelquinCBTECTABLEAbierta(), a) << "the same window, refilled";
    EXPECT_EQ(a->Caption(), "Detalle del Comprobante Contable CB 000100000001X");
    EXPECT_NE(a->wbExplorer.documentText().find("03-00000012"), std::string::npos) << a->wbExplorer.documentText();
    EXPECT_EQ(VentanasVinculadas().size(), 2u) << "entry links open no new window";

    // Ctrl+Break closes a window; Escape does nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a->widget()));
    // Escape is sent to the browser widget and leaves the window shown.
    QTest::keyClick(a->wbExplorer.widget(), Qt::Key_Escape);
    EXPECT_TRUE(a->Visible());
    // Ctrl+Pause closes the window, and the open-entry pointer becomes null.
    QTest::keyClick(a->wbExplorer.widget(), Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(FrmPelquinCBTECTABLEAbierta(), nullptr);
    ASSERT_FALSE(navega(cbte, "_VER_ASIENTOTC_FC" + kFC));
    ASSERT_NE(FrmPelquinCBTECTABLEAbierta(), nullptr) << "after a close the next entry link opens one again";
    EXPECT_TRUE(FrmPelquinCBTECTABLEAbierta()->Visible());

    // Closing a linked voucher window removes it from the list of open windows.
    QTest::keyClick(v[0]->wbExplorer.widget(), Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_EQ(VentanasVinculadas().size(), 1u) << "a closed window is let go";
    ui::Unload(cbte);
}

TEST_F(Enlaces, TheReceiptViewerIsCaptionedAfterItsRequest) {
    FrmPelquinRECIBODetalle r;
    r.Mostrar("PG", "0001", "00000025", "X", true);
    // The caption is built from the request: type, then branch, number and letter joined, as in
    // "PG 000100000025X".
    EXPECT_EQ(r.Caption(), "Detalle de PG 000100000025X");
    EXPECT_EQ(r.RutaPagina(), (temporal / "FrmPelquinRECIBODetalle.htm").string());
    EXPECT_TRUE(fs::exists(temporal / "Style_PELQ.css"));
    // Loading the page also writes the stylesheet beside it, 29 lines long.
    EXPECT_EQ(viewtest::lineas(viewtest::bytes(temporal / "Style_PELQ.css")).size(), 29u);
    EXPECT_TRUE(r.wbExplorer.pageFound());
    FrmPelquinCBTEDetalle c;
    // Before Mostrar the caption is the bare title, without a voucher.
    EXPECT_EQ(c.Caption(), "Detalle del Comprobante");
    c.Mostrar("FC", "0001", "00000004", "A", true);
    EXPECT_EQ(c.Caption(), "Detalle del Comprobante FC 000100000004A");
    ui::Unload(r);
    ui::Unload(c);
}

// An article program that records its command line.
class Articulos : public Enlaces {
protected:
    // Points the application path at an empty programs folder; the article program is looked for
    // there.
    Articulos() {
        programas = db.folder() / "programas";
        fs::create_directories(programas);
        vbrt::setAppPath(programas.string());
        registro = db.folder() / "registro.txt";
    }
    void instala(const std::string& nombre) {
        const fs::path p = programas / nombre;
        // The script writes its arguments one per line to a .tmp file and then moves it into
        // place. registrado therefore never reads a half-written record.
        std::ofstream(p) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << registro.string() << ".tmp'\nmv '"
                         << registro.string() << ".tmp' '" << registro.string() << "'\n";
        // owner_all includes execute, so the script can be started.
        fs::permissions(p, fs::perms::owner_all);
    }
    std::string registrado() {
        // Polls up to 100 times at 50 ms, about 5 seconds, for the record. It returns an empty
        // string if none appears.
        for (int i = 0; i < 100 && !fs::exists(registro); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(registro) ? viewtest::bytes(registro) : std::string();
    }
    fs::path programas, registro;
};

TEST_F(Articulos, AnArticleLinkStartsTheArticleProgramWhenItIsThere) {
    instala("Articulos");
    FrmPelquinRECIBODetalle r;
    r.Mostrar("CB", "0001", "00000001", "X", true);
    // With the article marker first, the rest of the link is taken as part of the article code, so
    // no voucher window opens.
    EXPECT_FALSE(navega(r, "ARTICULO_123_TC_FC" + kFC)) << "an article link wins over the voucher link";
    EXPECT_TRUE(abiertas().empty()) << "and its code, holding the rest, starts nothing";
    EXPECT_FALSE(navega(r, "ARTICULO_123"));
    const std::string args = registrado();
    // rfind with position 0 only matches at the start, so this checks that the record begins with
    // the two expected argument lines.
    EXPECT_EQ(args.rfind("@idarticulo=\n123\n", 0), 0u) << args << " (the code fitted to 25)";
    EXPECT_TRUE(op.shown.empty());
    ui::Unload(r);
}

TEST_F(Articulos, WithoutTheProgramOrWithABadCodeNothingStarts) {
    FrmPelquinCBTECTABLE a;
    a.Mostrar("FC", "0001", "00000004", "A");
    // No program is installed yet, so nothing can start.
    EXPECT_FALSE(navega(a, "ARTICULO_123"));
    instala("ARTICULOS.EXE");
    EXPECT_TRUE(ProgramaPresente("articulos")) << "names are found without regard to case, .exe optional";
    EXPECT_FALSE(navega(a, "ARTICULO_1%3B%40server%3Dotro"));
    EXPECT_FALSE(navega(a, "ARTICULO_"));
    // Waits long enough for any started program to have written its record, then checks that none
    // did.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(registro));
    EXPECT_TRUE(op.shown.empty());
    // The stock and voucher viewers take no article links.
    FrmPelquinTCSTOCK s;
    s.Mostrar("IR", "0001", "00000001", "X", true);
    // The stock viewer does not handle article links, so the address goes through.
    EXPECT_TRUE(navega(s, "ARTICULO_123"));
    ui::Unload(a);
    ui::Unload(s);
}

}  // namespace

namespace {

// The frame of the four windows: the start-up at load, the browser's size,
// and a page that cannot be written.
TEST_F(Enlaces, EachWindowLoadsWithTheStartUpAndFitsItsBrowser) {
    // Reads the access-log count as text; it is compared as a number after the window loads.
    const auto filas = [&] { return db.rows("SELECT COUNT(*) FROM CONTROL_ACCESO").at(0).at(0); };
    const std::string antes = filas();
    FrmPelquinTCSTOCK s;
    s.Mostrar("IR", "0001", "00000001", "X", true);
    s.Show();
    EXPECT_EQ(std::stoi(filas()), std::stoi(antes) + 1) << "each window's load writes an access-log row";
    s.setWidth(9000);
    s.setHeight(7000);
    // The browser is the window less 130 across and 410 down: 9000 gives 8870 and 7000 gives 6590.
    EXPECT_EQ(s.wbExplorer.Width(), 9000 - 130);
    EXPECT_EQ(s.wbExplorer.Height(), 7000 - 410);
    // State 1 is checked as minimised: the width change that follows leaves the browser as it was.
    s.setWindowState(1);
    s.setWidth(8000);
    EXPECT_EQ(s.wbExplorer.Width(), 9000 - 130) << "minimised: nothing changes";
    s.setWindowState(0);
    // 100 − 130 and 200 − 410 are negative, so both sizes are clamped to 0.
    s.setWidth(100);
    s.setHeight(200);
    EXPECT_EQ(s.wbExplorer.Width(), 0) << "never below 0";
    EXPECT_EQ(s.wbExplorer.Height(), 0);
    ui::Unload(s);
}

// The forms' resize code reads the client area: on the stock viewer that is
// the browser's designed size, inside the outer size, shown or not.
TEST_F(Enlaces, TheScaleSizesAreTheClientAreaTheBrowserFills) {
    FrmPelquinTCSTOCK s;
    ui::Load(s);
    // Before the window is shown, the client area already has the browser's designed size.
    EXPECT_EQ(s.ScaleWidth(), 8895);
    EXPECT_EQ(s.ScaleHeight(), 6750);
    EXPECT_GT(s.Width(), s.ScaleWidth());
    EXPECT_GT(s.Height(), s.ScaleHeight());
    s.Show();
    QApplication::processEvents();
    EXPECT_EQ(s.ScaleWidth(), 8895);
    EXPECT_EQ(s.ScaleHeight(), 6750);
    // Once shown, the browser's geometry equals the window's whole client rectangle.
    EXPECT_EQ(s.wbExplorer.widget()->geometry(), s.widget()->rect()) << "the browser fills the window's client area";
    // Resized, the browser still fills it.
    s.setWidth(9500);
    s.setHeight(7500);
    QApplication::processEvents();
    // After a resize the client width follows the outer width less 130: 9500 gives 9370.
    EXPECT_EQ(s.ScaleWidth(), 9500 - 130);
    EXPECT_EQ(s.wbExplorer.Width(), s.ScaleWidth());
    EXPECT_EQ(s.wbExplorer.Height(), s.ScaleHeight());
    ui::Unload(s);
}

TEST_F(Enlaces, APageThatCannotBeWrittenAsksOnceAndTheWindowGoesOn) {
    // The pages folder's name is taken by a plain file: nothing can be written there.
    fs::remove_all(temporal);
    std::ofstream(temporal) << "x";
    // Scripts the single answer expected to the write-failure prompt.
    op.answer(ui::vbAbort);
    FrmPelquinCBTEDetalle c;
    // The source window never showed a page, yet its handler still dispatches the link.
    EXPECT_FALSE(navega(c, "_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A")) << "from a window without a page yet";
    auto v = VentanasVinculadas();
    ASSERT_EQ(v.size(), 1u);
    ASSERT_EQ(op.shown.size(), 1u);
    // Only one prompt is expected, and its title names page generation.
    EXPECT_NE(op.shown[0].title.find("Generar"), std::string::npos);
    EXPECT_EQ(v[0]->Caption(), "Detalle del Comprobante FC 000100000004A");
    EXPECT_FALSE(v[0]->wbExplorer.pageFound());
    // The new window keeps its caption and stays shown, with no page loaded.
    EXPECT_TRUE(v[0]->Visible());
}

}  // namespace

namespace {

// The article program named in the INI file's [Suite] section.
TEST_F(Articulos, TheSettingNamesTheArticleProgram) {
    // The INI file must not exist yet, so the test neither reads nor overwrites an earlier one.
    const fs::path ini = fs::path(vbrt::dataDir()) / "KR552ts.INI";
    ASSERT_FALSE(fs::exists(ini));
    // The setting lists two names; the first one, "MaArt", is the one used.
    std::ofstream(ini) << "[Suite]\r\nProgramaArticulos=MaArt, Articulos\r\n";
    EXPECT_EQ(ProgramaArticulos(), "MaArt");
    // Installed in lower case, the program is still found from the mixed-case setting.
    instala("maart");
    FrmPelquinRECIBODetalle r;
    r.Mostrar("CB", "0001", "00000001", "X", true);
    EXPECT_FALSE(navega(r, "ARTICULO_A-1"));
    // The article code "A-1" is passed through unchanged after the "@idarticulo=" argument.
    EXPECT_EQ(registrado().rfind("@idarticulo=\nA-1\n", 0), 0u);
    // A role set to no program: the operator is told.
    std::ofstream(ini) << "[Suite]\r\nProgramaArticulos=\r\n";
    // Scripts the OK for the "not implemented" message the empty setting brings.
    op.answer(ui::vbOK);
    EXPECT_FALSE(navega(r, "ARTICULO_A-1"));
    // Removes the INI file before the ASSERT below, so a failure does not leave it for later
    // tests.
    fs::remove(ini);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].prompt.find("Opcion no Implementada!"), std::string::npos);
    ui::Unload(r);
}

TEST_F(Articulos, TheProgramIsFoundAndStartedCaseBlindWithOrWithoutExe) {
    const fs::path ini = fs::path(vbrt::dataDir()) / "KR552ts.INI";
    // Each case pairs a setting and an installed file name that differ in case or in the .exe
    // suffix.
    const struct {
        const char* ajuste;
        const char* archivo;
    } casos[] = {
        {"MaArt", "maart.EXE"},
        {"MaArt.exe", "maart"},
        {"MAART.EXE", "MaArt.exe"},
        {"maart", "MAART"},
    };
    FrmPelquinRECIBODetalle r;
    r.Mostrar("CB", "0001", "00000001", "X", true);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ajuste) + " / " + c.archivo);
        std::ofstream(ini) << "[Suite]\r\nProgramaArticulos=" << c.ajuste << "\r\n";
        instala(c.archivo);
        EXPECT_TRUE(ProgramaPresente(c.ajuste));
        EXPECT_FALSE(navega(r, "ARTICULO_A-1"));
        EXPECT_EQ(registrado().rfind("@idarticulo=\nA-1\n", 0), 0u);
        // Removes the record and the program, so the next case starts with neither.
        fs::remove(registro);
        fs::remove(programas / c.archivo);
    }
    // Removes the settings file so that later tests start without it.
    fs::remove(ini);
    EXPECT_TRUE(op.shown.empty());
    ui::Unload(r);
}

}  // namespace
