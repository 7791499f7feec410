// The embedded browser: every navigation reaches the form's handler first,
// with the address text the link cutting rules expect; pages written in the
// 8-bit code page with their style sheet show legibly.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>

#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/text.h"
#include "platform/ui/browser.h"
#include "platform/ui/form.h"
#include "platform/ui/units.h"

using ui::WebBrowser;

namespace {

// A file written the way the page writers write: code page bytes, CR LF.
void writeAnsi(const std::string& path, const std::vector<std::string>& lines) {
    // Binary mode keeps "\r\n" exactly as written, and trunc lets a test rewrite a page in place.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) out << vbrt::toAnsi(l) << "\r\n";
}

// A sheet in loose older syntax: upper-case property names, unitless font sizes, "bolder", and one
// rule holding attribute-style text instead of declarations. The OldStyleSheet test checks which
// of these the viewer applies.
const std::vector<std::string> kStyleSheet = {
    "/* Define colores, fuentes y atributos de estilo  */",
    "/* Background de página */",
    "body { background-color: #FFFFFF }",
    "A:link { COLOR: black; text-decoration: none }",
    "A {COLOR: black; text-decoration: none }",
    ".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}",
    ".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }",
    ".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}",
    ".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
};

// The handler sees backslash paths, so expected addresses are built from the slash paths through
// this.
std::string slashToBack(std::string s) {
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// Each test gets a fresh temporary folder holding the sheet and a detail page with accented text,
// tables and three links. The default handler records every address and cancels those containing
// "_TC_" while cancelLinks is true.
struct Pages : ::testing::Test {
    QTemporaryDir dir;
    std::string folder;  // ends in "/"
    WebBrowser browser;
    std::vector<std::string> seen;
    bool cancelLinks = true;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The trailing "/" lets file names be appended directly.
        folder = dir.path().toStdString() + "/";
        writeAnsi(folder + "Style_PELQ.css", kStyleSheet);
        writeAnsi(folder + "Detalle.htm",
                  {"<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\"; CONTENT = \"; Text / html; Charset = iso - 8859 - 1; \" > "
                   "<TITLE> Detalle</TITLE><LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style_PELQ.css\" TITLE=\"Style\"></HEAD><BODY>",
                   "<TABLE WIDTH=100% class=tabledetalles><TR><TD class=HEADER>Factura Nº 0001-00001234 — Año 2013",
                   "<TR><TD class=TableCabeceraCaption>Señor: José Muñoz & Cía <b>Dirección:</b> Avda. Pública 12",
                   "</TABLE><TABLE BGCOLOR=E0EFE0 WIDTH=100%><TR><TD CLASS=tabletitulo>Código<TD CLASS=TableTitulo>Descripción",
                   "<TR class=TableRow><TD>A-01<TD>Caño de cobre ½\"",
                   "<TR class=tablerow><TD>A-02<TD>Válvula esférica",
                   "</TABLE>",
                   "<A HREF=_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A>[VER FACTURA]</A> ",
                   "<A HREF=_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A>[VER ASIENTO]</A> ",
                   "<A HREF=ARTICULO_A-01>[ARTICULO]</A>",
                   "</body></html>"});
        // The handler is installed only after the files exist; tests may replace it or clear
        // cancelLinks.
        browser.BeforeNavigate2 = [&](const std::string& url, bool& cancel) {
            seen.push_back(url);
            cancel = cancelLinks && url.find("_TC_") != std::string::npos;
        };
    }

    std::string pagePath() const { return folder + "Detalle.htm"; }

    QTextBrowser* view() { return qobject_cast<QTextBrowser*>(browser.widget()); }

    // Clicks the link whose text is given, as the operator would.
    void clickLink(const QString& text) {
        QTextBrowser* v = view();
        QTextCursor c = v->document()->find(text);
        ASSERT_FALSE(c.isNull()) << text.toStdString();
        c.setPosition(c.selectionStart() + 2);
        const QPoint p = v->cursorRect(c).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
    }
};

}  // namespace

TEST(BrowserAddress, TextSeenByTheHandlerIsTheDecodedPathWithBackslashes) {
    const std::string page = "file:///tmp/viewer/Detalle.htm";
    struct Case {
        std::string address, page, seen;
    };
    const std::vector<Case> cases = {
        // The viewer's own page, however the form spells it.
        {"file:///tmp/viewer/Detalle.htm", "", "\\tmp\\viewer\\Detalle.htm"},
        {"file://" + std::string("/tmp/viewer/Detalle.htm"), "", "\\tmp\\viewer\\Detalle.htm"},
        {"file://\\tmp\\viewer\\Detalle.htm", "", "\\tmp\\viewer\\Detalle.htm"},
        {"/tmp/viewer/Detalle.htm", "", "\\tmp\\viewer\\Detalle.htm"},
        {"FILE:///tmp/Mi%20Carpeta/Detalle.htm", "", "\\tmp\\Mi Carpeta\\Detalle.htm"},
        {"file:///tmp/a%C3%B1o/x.htm", "", "\\tmp\\año\\x.htm"},
        // A page file's address keeps every mark of its path in the path.
        {WebBrowser::FileAddress("/tmp/x y#1/a?b%41/Detalle.htm"), "", "\\tmp\\x y#1\\a?b%41\\Detalle.htm"},
        {WebBrowser::FileAddress("\\tmp\\año\\x.htm"), "", "\\tmp\\año\\x.htm"},
        // Links resolved against the page's folder.
        {"_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A", page,
         "\\tmp\\viewer\\_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A"},
        {"_tc_fc_sucursal_0001_numero_00001234_letra_a", page,
         "\\tmp\\viewer\\_tc_fc_sucursal_0001_numero_00001234_letra_a"},
        {"_VER_ASIENTOTC_NC_SUCURSAL_0002_NUMERO_00000007_LETRA_B_CABCUENTA_1.1.01", page,
         "\\tmp\\viewer\\_VER_ASIENTOTC_NC_SUCURSAL_0002_NUMERO_00000007_LETRA_B_CABCUENTA_1.1.01"},
        {"_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A_CUENTA_4.1.01", page,
         "\\tmp\\viewer\\_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A_CUENTA_4.1.01"},
        {"ARTICULO_A-01", page, "\\tmp\\viewer\\ARTICULO_A-01"},
        {"ARTICULO_Caño%201", page, "\\tmp\\viewer\\ARTICULO_Caño 1"},
        {"_TC_FC_SUCURSAL_0001_NUMERO_5%_LETRA_A", page, "\\tmp\\viewer\\_TC_FC_SUCURSAL_0001_NUMERO_5%_LETRA_A"},
        {"_TC_X_LETRA_#1", page, "\\tmp\\viewer\\_TC_X_LETRA_#1"},
        {"sub/otra.htm", page, "\\tmp\\viewer\\sub\\otra.htm"},
        {"../arriba.htm", page, "\\tmp\\arriba.htm"},
        {"_TC_X?a=1#f", WebBrowser::FileAddress("/tmp/x y#1/Detalle.htm"), "\\tmp\\x y#1\\_TC_X?a=1#f"},
        // Other addresses go to the handler as they are.
        {"about:blank", page, "about:blank"},
        {"http://www.example.com/a%20b?q=1", page, "http://www.example.com/a%20b?q=1"},
        {"mailto:ventas@example.com", "", "mailto:ventas@example.com"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebBrowser::handlerAddress(c.address, c.page), c.seen) << c.address;
}

// A single Navigate calls the handler once, with the page's own path, and then raises
// DocumentComplete once; the text shows the code-page bytes decoded.
TEST_F(Pages, NavigateHandsTheOwnPageToTheHandlerAndShowsIt) {
    int completed = 0;
    browser.DocumentComplete = [&](const std::string&) { ++completed; };
    browser.Navigate("file://" + pagePath());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], slashToBack(pagePath()));
    EXPECT_TRUE(browser.pageFound());
    EXPECT_EQ(completed, 1);
    const std::string text = browser.documentText();
    EXPECT_NE(text.find("Señor: José Muñoz & Cía"), std::string::npos) << text;
    EXPECT_NE(text.find("Caño de cobre ½\""), std::string::npos);
    EXPECT_NE(text.find("Factura Nº 0001-00001234 — Año 2013"), std::string::npos);
}

// Once the replaced handler cancels, neither the shown text nor LocationURL moves to the new page.
TEST_F(Pages, ACancelledNavigationLeavesThePageShown) {
    browser.Navigate("file://" + pagePath());
    const std::string before = browser.documentText();
    browser.BeforeNavigate2 = [&](const std::string& url, bool& cancel) {
        seen.push_back(url);
        cancel = true;
    };
    writeAnsi(folder + "Otra.htm", {"<html><body>otra página</body></html>"});
    browser.Navigate("file://" + folder + "Otra.htm");
    EXPECT_EQ(browser.documentText(), before);
    EXPECT_EQ(browser.LocationURL(), slashToBack(pagePath()));
}

// The first click is cancelled by the "_TC_" rule. The second goes through to a missing file, and
// the not-found page names that link.
TEST_F(Pages, ClickedLinksReachTheHandlerResolvedAgainstThePageFolder) {
    browser.widget()->resize(700, 400);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    browser.Navigate("file://" + pagePath());
    seen.clear();
    clickLink("[VER FACTURA]");
    clickLink("[ARTICULO]");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], slashToBack(folder) + "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A");
    EXPECT_EQ(seen[1], slashToBack(folder) + "ARTICULO_A-01");
    // The voucher link was cancelled: the page stays; the article link was let
    // through to a file that does not exist: the browser says so.
    EXPECT_FALSE(browser.pageFound());
    EXPECT_NE(browser.documentText().find("No se encuentra la página"), std::string::npos);
    EXPECT_NE(browser.documentText().find("ARTICULO_A-01"), std::string::npos);
}

// Navigating the same path again reads the rewritten file anew, and the handler is called both
// times.
TEST_F(Pages, TheSamePathNavigatedAgainShowsTheRewrittenFile) {
    browser.Navigate("file://" + pagePath());
    writeAnsi(pagePath(), {"<html><body>Comprobante nuevo: Nº 2</body></html>"});
    browser.Navigate("file://" + pagePath());
    EXPECT_NE(browser.documentText().find("Comprobante nuevo: Nº 2"), std::string::npos);
    EXPECT_EQ(seen.size(), 2u);
}

// The handler may navigate a second browser from inside its own event; the first browser cancels
// its own navigation, so its page stays.
TEST_F(Pages, AHandlerMayOpenAnotherViewerFromInsideTheEvent) {
    WebBrowser other;
    std::vector<std::string> otherSeen;
    other.BeforeNavigate2 = [&](const std::string& url, bool& cancel) {
        otherSeen.push_back(url);
        cancel = false;
    };
    browser.BeforeNavigate2 = [&](const std::string& url, bool& cancel) {
        seen.push_back(url);
        cancel = url.find("_TC_") != std::string::npos;
        if (cancel) {
            writeAnsi(folder + "Otro.htm", {"<html><body>Comprobante abierto</body></html>"});
            other.Navigate("file://" + folder + "Otro.htm");
        }
    };
    browser.widget()->resize(700, 400);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    browser.Navigate("file://" + pagePath());
    clickLink("[VER FACTURA]");
    EXPECT_EQ(otherSeen, std::vector<std::string>{slashToBack(folder) + "Otro.htm"});
    EXPECT_NE(other.documentText().find("Comprobante abierto"), std::string::npos);
    EXPECT_NE(browser.documentText().find("José Muñoz"), std::string::npos) << "the first page stays";
}

// File names match in any letter case. An http address is not fetched and shows the cannot-display
// page. about:blank counts as found, with empty text.
TEST_F(Pages, FileNamesAreFoundWithoutRegardToCaseAndOtherAddressesAreNotFetched) {
    browser.Navigate("file://" + folder + "DETALLE.HTM");
    EXPECT_TRUE(browser.pageFound());
    EXPECT_NE(browser.documentText().find("Válvula esférica"), std::string::npos);
    browser.Navigate("http://www.example.com/");
    EXPECT_FALSE(browser.pageFound());
    EXPECT_NE(browser.documentText().find("No se puede mostrar la página"), std::string::npos);
    browser.Navigate("about:blank");
    EXPECT_TRUE(browser.pageFound());
    EXPECT_EQ(browser.documentText(), "");
}

// Sheet classes match in any letter case (tabletitulo and TableTitulo). A unitless 17 means 17
// pixels, "bolder" means bold, and a BGCOLOR written without "#" is still read as hex.
TEST_F(Pages, OldStyleSheetAndAttributesApplyAsTheWriterMeant) {
    browser.Navigate("file://" + pagePath());
    QTextDocument* doc = view()->document();
    // The title cell's class is written in two letter cases; both take the sheet's
    // dark blue background and white text.
    int titled = 0;
    for (const QString& word : {QString("Código"), QString("Descripción")}) {
        QTextCursor c = doc->find(word);
        ASSERT_FALSE(c.isNull());
        EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::white)) << word.toStdString();
        const QTextTableCell cell = c.currentTable() ? c.currentTable()->cellAt(c) : QTextTableCell();
        ASSERT_TRUE(cell.isValid());
        EXPECT_EQ(cell.format().background().color(), QColor(0x00, 0x00, 0x66));
        ++titled;
    }
    EXPECT_EQ(titled, 2);
    // Unitless sizes are pixels, "bolder" is bold.
    QTextCursor header = doc->find("Factura Nº");
    EXPECT_EQ(header.charFormat().font().pixelSize(), 17);
    EXPECT_TRUE(header.charFormat().font().bold());
    // A colour written without "#".
    QTextCursor row = doc->find("A-02");
    ASSERT_NE(row.currentTable(), nullptr);
    EXPECT_EQ(row.currentTable()->format().background().color(), QColor(0xE0, 0xEF, 0xE0));
}

// Saves a picture of the rendered page to the temporary folder for inspection; only the save
// itself is checked.
TEST_F(Pages, RendersLegibly) {
    browser.widget()->resize(640, 300);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    browser.Navigate("file://" + pagePath());
    const QImage image = browser.widget()->grab().toImage();
    EXPECT_TRUE(image.save(QDir::temp().filePath("rive-browser.png")));
}

namespace {

// A viewer window built like the system's: the page is written and navigated
// before the window shows; Ctrl+Break hides it, Escape does nothing.
class ViewerForm : public ui::Form {
public:
    // keyCode 3 is how the Ctrl+Pause press sent in the test below reaches KeyDown.
    ViewerForm() : Form("FrmViewer") {
        KeyDown = [this](int& keyCode, int) {
            if (keyCode == 3) Hide();
        };
        // The browser is kept 130 twips narrower and 410 twips shorter than the form, never below
        // 0, and resizing is skipped while WindowState is 1.
        Resize = [this] {
            if (WindowState() == 1) return;
            wbExplorer.Move(0, wbExplorer.Top(), std::max(0, Width() - 130), std::max(0, Height() - 410));
        };
        wbExplorer.BeforeNavigate2 = [this](const std::string& url, bool& cancel) {
            seen.push_back(url);
            cancel = false;
        };
    }
    ui::WebBrowser wbExplorer{this, "wbExplorer"};
    std::vector<std::string> seen;

    // The page is navigated before the form is shown, which is why it must load without a window.
    void Mostrar(const std::string& page) {
        setCaption("Detalle del Comprobante FC 000100001234A");
        wbExplorer.FullScreen = true;
        wbExplorer.Navigate("file://" + page);
        wbExplorer.TheaterMode = false;
    }

protected:
    void design() override {
        // KeyPreview lets the form's KeyDown see keys pressed inside the browser.
        setKeyPreview(true);
        Move(0, 0, 9000, 7000);
    }
};

}  // namespace

// After setWidth(8000), the Resize handler makes the browser 7870 twips wide. Escape leaves the
// form shown; Ctrl+Pause hides it.
TEST_F(Pages, AViewerFormShowsItsPageAndHidesOnCtrlBreak) {
    ViewerForm f;
    f.Mostrar(pagePath());
    EXPECT_EQ(f.seen, std::vector<std::string>{slashToBack(pagePath())});
    EXPECT_EQ(f.wbExplorer.existingWidget(), nullptr) << "no window was needed to load the page";
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget()));
    auto* v = qobject_cast<QTextBrowser*>(f.wbExplorer.widget());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->toPlainText().contains(QString::fromUtf8("José Muñoz")));
    f.setWidth(8000);
    EXPECT_EQ(f.wbExplorer.Width(), 8000 - 130);
    QTest::keyClick(v, Qt::Key_Escape);
    EXPECT_TRUE(f.Visible());
    QTest::keyClick(v, Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_FALSE(f.Visible());
}

// An unquoted href ends at the first blank. A "<" or ">" followed by a blank, and a bare "&", show
// literally in cell text.
TEST_F(Pages, UnquotedLinksEndAtABlankAndRawSignsInDataShowAsWritten) {
    writeAnsi(folder + "Datos.htm",
              {"<html><body><table><tr><td>Precio < 100 & > 50 <td>a<b</table>",
               "<A HREF=_TC_FC_SUCURSAL_0001_NUMERO_0000 1234_LETRA_A>[LINK]</A>", "</body></html>"});
    browser.Navigate("file://" + folder + "Datos.htm");
    const std::string text = browser.documentText();
    EXPECT_NE(text.find("Precio < 100 & > 50"), std::string::npos) << text;
    QTextCursor c = view()->document()->find("[LINK]");
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c.charFormat().anchorHref().toStdString(), "_TC_FC_SUCURSAL_0001_NUMERO_0000");
}

// In text, a known name without a semicolon is still read: &nbsp0 gives a no-break space then 0,
// &copy2026 gives ©2026, and &notit gives ¬it. Upper-case &AMP reads as &, and &unknown stays as
// written. The file's bytes are left unchanged, so the conversion happens only on reading.
TEST_F(Pages, NamedReferencesWithoutSemicolonReadAsABrowserReadsThem) {
    writeAnsi(folder + "Recibo.htm",
              {"<html><body><p>Efectivo:&nbsp0 Cheques:&nbsp0,00 Total &amp; saldo &lt 5 &copy2026 &notit &nbsp;1",
               "&AMP &nbspx &unknown &#160;2</p>",
               "<a href=\"x?a=1&copy=2&notx\">[ENLACE]</a></body></html>"});
    browser.Navigate("file://" + folder + "Recibo.htm");
    const QString raw = view()->document()->toRawText();
    const QString nbsp(QChar(0xA0));
    for (const QString& shown : {"Efectivo:" + nbsp + "0 Cheques:" + nbsp + "0,00", QString("Total & saldo < 5"),
                                 QString::fromUtf8("©2026 ¬it"), nbsp + "1", "& " + nbsp + "x &unknown " + nbsp + "2"})
        EXPECT_TRUE(raw.contains(shown)) << shown.toStdString() << " in " << raw.toStdString();
    EXPECT_FALSE(raw.contains("&nbsp")) << raw.toStdString();
    // In an attribute, a name followed by "=" or a letter stays as written.
    QTextCursor c = view()->document()->find("[ENLACE]");
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c.charFormat().anchorHref().toStdString(), "x?a=1&copy=2&notx");
    // The page file keeps its bytes.
    std::ifstream in(folder + "Recibo.htm", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("Efectivo:&nbsp0 "), std::string::npos);
}

// A link with an href gets an underline and the palette's link colour, while a named anchor gets
// neither. The system page's sheet then turns its links black and removes the underline.
TEST_F(Pages, LinksLookLikeLinksUnlessThePagesSheetSaysOtherwise) {
    writeAnsi(folder + "Simple.htm", {"<html><body><p>Ver <a href=_TC_FC_X>[VER FACTURA]</a> y "
                                      "<a name=ancla>texto</a></p></body></html>"});
    browser.Navigate("file://" + folder + "Simple.htm");
    QTextCursor link = view()->document()->find("[VER FACTURA]");
    ASSERT_FALSE(link.isNull());
    EXPECT_TRUE(link.charFormat().fontUnderline());
    EXPECT_EQ(link.charFormat().foreground().color(), QGuiApplication::palette().color(QPalette::Link));
    QTextCursor anchor = view()->document()->find("texto");
    EXPECT_FALSE(anchor.charFormat().fontUnderline()) << "a named anchor is no link";
    // The system's pages say black and no underline in their sheet.
    browser.Navigate("file://" + pagePath());
    link = view()->document()->find("[VER ASIENTO]");
    ASSERT_FALSE(link.isNull());
    EXPECT_FALSE(link.charFormat().fontUnderline());
    EXPECT_EQ(link.charFormat().foreground().color(), QColor(Qt::black));
}

TEST_F(Pages, LinksOpenOnlyThePagesFoldersFiles) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const std::string secret = outside.path().toStdString() + "/secreto.htm";
    writeAnsi(secret, {"<html><body>clave secreta</body></html>"});
    QDir(dir.path()).mkdir("sub");
    writeAnsi(folder + "sub/Otra.htm", {"<html><body>otra página</body></html>"});
    writeAnsi(folder + "Enlaces.htm",
              {"<html><body><a href=\"" + secret + "\">[ABS]</a> <a href=\"file://" + secret + "\">[FILE]</a> "
               "<a href=\"../../../../../../../../.." + secret + "\">[UP]</a> <a href=/etc/passwd>[PASSWD]</a> "
               "<a href=sub/Otra.htm>[SUB]</a> <a href=sub/../Detalle.htm>[BACK]</a></body></html>"});
    cancelLinks = false;
    browser.widget()->resize(900, 300);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    for (const char* refused : {"[ABS]", "[FILE]", "[UP]", "[PASSWD]"}) {
        SCOPED_TRACE(refused);
        browser.Navigate("file://" + folder + "Enlaces.htm");
        ASSERT_TRUE(browser.pageFound());
        clickLink(refused);
        EXPECT_FALSE(browser.pageFound());
        const std::string text = browser.documentText();
        EXPECT_NE(text.find("Dirección desconocida"), std::string::npos) << text;
        EXPECT_EQ(text.find("clave secreta"), std::string::npos);
        EXPECT_EQ(text.find("root:"), std::string::npos);
    }
    for (const auto& [allowed, shown] : {std::pair{"[SUB]", "otra página"}, std::pair{"[BACK]", "José Muñoz"}}) {
        browser.Navigate("file://" + folder + "Enlaces.htm");
        clickLink(allowed);
        EXPECT_TRUE(browser.pageFound()) << allowed;
        EXPECT_NE(browser.documentText().find(shown), std::string::npos) << allowed;
    }
}

namespace {

// Counts the times files of a folder are opened, by the kernel's notices.
class OpenCounter {
public:
    // The watch is non-blocking and reports open and access events for files in the folder. If
    // inotify cannot start, fd_ stays negative and ready() is false.
    explicit OpenCounter(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~OpenCounter() {
        if (fd_ >= 0) close(fd_);
    }
    bool ready() const { return fd_ >= 0; }
    // Drains every pending event; read fails once the queue is empty, since the descriptor is
    // non-blocking. Names accumulate in seen_, so the count covers all calls made so far.
    int count() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                // Events about the watched folder itself carry no name (len 0) and are not
                // counted.
                if (e->len) seen_.emplace_back(e->name);
                // Each record is the fixed header followed by len bytes of name.
                p += sizeof(inotify_event) + e->len;
            }
        return static_cast<int>(seen_.size());
    }

private:
    int fd_;
    std::vector<std::string> seen_;
};

}  // namespace

TEST_F(Pages, ImagesAndSheetsOutsideThePagesFolderAreNeverRead) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const std::string away = outside.path().toStdString();
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(away + "/foto.png")));
    writeAnsi(away + "/ajena.css", {".secreto { color: #FF0000 }"});
    QImage green(20, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(QString::fromStdString(folder + "propia.png")));
    const std::string up = "../../../../../../../../.." + away;
    writeAnsi(folder + "Recursos.htm",
              {"<html><head><link rel=stylesheet href=\"" + away + "/ajena.css\">",
               "<link rel=stylesheet href=\"file://" + up + "/ajena.css\"></head><body>",
               "<p class=secreto>texto</p>", "<img src=\"" + away + "/foto.png\"> <img src=\"file://" + away +
                   "/foto.png\"> <img src=\"" + up + "/foto.png\"> <img src=\"propia.png\">",
               "<table><tr><td style=\"background-image: url(" + away + "/foto.png)\">celda</td></tr></table>",
               "</body></html>"});
    OpenCounter opened(away);
    ASSERT_TRUE(opened.ready());
    browser.widget()->resize(600, 300);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    browser.Navigate("file://" + folder + "Recursos.htm");
    ASSERT_TRUE(browser.pageFound());
    // grab forces a paint, so images that load only when drawn are requested.
    browser.widget()->grab();  // drawn, images and all
    browser.Refresh();
    browser.widget()->grab();
    EXPECT_EQ(opened.count(), 0) << "nothing outside the pages folder is opened";
    QTextDocument* doc = view()->document();
    QTextCursor c = doc->find("texto");
    ASSERT_FALSE(c.isNull());
    EXPECT_NE(c.charFormat().foreground().color(), QColor(Qt::red)) << "the outside sheet is not applied";
    const QImage own = doc->resource(QTextDocument::ImageResource, QUrl("propia.png")).value<QImage>();
    EXPECT_EQ(own.size(), QSize(20, 10)) << "the folder's own image shows";
    const QImage refused =
        doc->resource(QTextDocument::ImageResource, QUrl(QString::fromStdString(away + "/foto.png"))).value<QImage>();
    EXPECT_FALSE(refused.isNull()) << "a refused image is an empty box, not left to the document";
    EXPECT_NE(refused.size(), QSize(40, 30));
}

// The pages' folder may hold "#", "?", "%" and blanks in its name: the page
// is navigated to by its file address, and its links keep their query and
// fragment.
TEST_F(Pages, ALinkWithAQueryOrAFragmentOpensThePageOfTheFolder) {
    // Runs three folder names (plain, with blank and "#", and with "?", "%", blank and "#")
    // against three links. A query alone opens the page at its top; a fragment scrolls to the
    // anchor.
    cancelLinks = false;
    browser.widget()->resize(600, 300);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    struct Case {
        std::string sub;  // the pages' folder below the test's own
        const char* link;
        bool scrolled;
    };
    std::vector<Case> cases;
    for (const char* sub : {"", "x y#1/", "a?b%41 c#/"})
        for (const auto& [link, scrolled] : {std::pair{"[CONSULTA]", false}, {"[FINAL]", true}, {"[AMBOS]", true}})
            cases.push_back({sub, link, scrolled});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub + " " + c.link);
        const std::string pages = folder + c.sub;
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(pages)));
        std::vector<std::string> lines = {"<html><body><p>Principio</p>"};
        // Two hundred paragraphs make the page taller than the 300-pixel view, so scrolling shows.
        for (int i = 0; i < 200; ++i) lines.push_back("<p>renglón " + std::to_string(i) + "</p>");
        lines.push_back("<p><a name=fin>Final de la página</a></p></body></html>");
        writeAnsi(pages + "Larga.htm", lines);
        writeAnsi(pages + "Enlaces.htm", {"<html><body><a href=\"Larga.htm?desde=3\">[CONSULTA]</a> "
                                          "<a href=\"Larga.htm#fin\">[FINAL]</a> <a href=\"Larga.htm?a=1#fin\">[AMBOS]</a>"
                                          "</body></html>"});
        seen.clear();
        browser.Navigate(WebBrowser::FileAddress(pages + "Enlaces.htm"));
        EXPECT_TRUE(browser.pageFound()) << browser.documentText();
        clickLink(c.link);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], slashToBack(pages) + "Enlaces.htm");
        // Only the prefix is compared, the folder plus "Larga.htm" (9 characters), since a query
        // or fragment may follow it.
        EXPECT_EQ(seen[1].substr(0, slashToBack(pages).size() + 9), slashToBack(pages) + "Larga.htm");
        EXPECT_TRUE(browser.pageFound());
        const std::string text = browser.documentText();
        EXPECT_EQ(text.find("No se encuentra la página"), std::string::npos) << text.substr(0, 200);
        EXPECT_NE(text.find("renglón 199"), std::string::npos);
        QApplication::processEvents();
        QTextBrowser* v = view();
        const QRect shown = v->viewport()->rect();
        const QRect end = v->cursorRect(v->document()->find("Final de la página"));
        const QRect start = v->cursorRect(v->document()->find("Principio"));
        if (c.scrolled) {
            EXPECT_TRUE(shown.intersects(end)) << "the anchor is on show";
            EXPECT_GT(v->verticalScrollBar()->value(), 0);
        } else {
            EXPECT_TRUE(shown.intersects(start)) << "the page opens at its top";
        }
    }
}

// Whether a line of a laid-out block starts inside a word.
bool breaksAWord(const QTextBlock& block) {
    // For each line after the first, a start with non-blank characters on both sides means the
    // layout broke inside a word.
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    for (int i = 1; i < layout->lineCount(); ++i) {
        const int at = layout->lineAt(i).textStart();
        if (at > 0 && at < text.size() && !text[at - 1].isSpace() && !text[at].isSpace()) return true;
    }
    return false;
}

// Twelve cells in a 300-pixel view: none may wrap inside a word, so the twelve non-empty blocks
// each keep whole words, dates and figures. The table ends up wider than the view, which shows as
// a horizontal scroll range and as a PageWidth greater than the view's width in twips.
TEST_F(Pages, WordsDatesAndFiguresNeverBreakInsideANarrowCell) {
    writeAnsi(folder + "Angosta.htm",
              {"<html><body><table width=100%><tr><td><b>Domicilio</b></td><td>Rivadavia 760</td>"
               "<td><b>Localidad</b></td><td>Los Alamos</td><td><b>Vendedor:</b></td><td>Tomas Aguirre</td>"
               "<td><b>Observaciones</b></td><td>Cliente de reparto de los martes</td><td>11/12/2026</td>"
               "<td>0001-00012345</td><td>-13552,50</td><td>122162,5</td></tr></table></body></html>"});
    browser.widget()->resize(300, 300);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    browser.Navigate("file://" + folder + "Angosta.htm");
    QApplication::processEvents();
    QTextDocument* doc = view()->document();
    // Asking for the document size forces layout, so the line data exists.
    doc->documentLayout()->documentSize();  // laid out
    int blocks = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty()) continue;
        ++blocks;
        EXPECT_FALSE(breaksAWord(b)) << b.text().toStdString();
    }
    EXPECT_EQ(blocks, 12);
    // The page is wider than the view: the operator scrolls across it.
    EXPECT_GT(view()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(browser.PageWidth(), ui::pixelsToTwips(300));
}

// Where the view shows the end of a text's first occurrence.
static int rightEdgeOf(QTextBrowser* v, const QString& text) {
    // Returns -1 when the text is absent; the cursor is collapsed to the match's end so its
    // rectangle gives the right edge.
    const QTextCursor found = v->document()->find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull()) return -1;
    QTextCursor end(v->document());
    end.setPosition(found.selectionEnd());
    return v->cursorRect(end).left();
}

// A table opened between the rows of another closes it, as a browser reads
// it, and rows written where no table is open are no table: a section's
// table then spans the page as the sums table under it does.
// A page shaped as the accounting-entry page: a title table left open, a
// table opened between its rows, sections opened with rows outside any
// table, and a sums table.
static void writeEntryPage(const std::string& folder) {
    // fila opens a row whose 60-column cell spans 61 rows and is never closed; tabla is the
    // opening tag reused for every page-wide table.
    const std::string fila = "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>";
    const std::string tabla = "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>";
    writeAnsi(folder + "Asiento.htm",
              {"<html><body>" + tabla + "<TR VALIGN=TOP><TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4><B><I>" +
                   "Distribuidora del Centro &amp; Asociados S.A.</I></B></FONT></TD> <TD COLSPAN=15> </TD>" +
                   "<TD COLSPAN=10><FONT SIZE=1><I>Fecha</I></FONT></TD><TD> </TD> <TD COLSPAN=7 NOWRAP>" +
                   "<FONT SIZE=2><I>13/12/2026</I></FONT></TD> </TR> <TR VALIGN=TOP> </TR> </TABLE>",
               tabla + "<TR VALIGN=TOP><TD COLSPAN=77>&nbsp;</TD></TR>",
               "<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76>Recibo - 000100000001 X</TD><TD>&nbsp;</TD></TR>",
               "<TABLE><TR><TD><B>Concepto:</B></TD><TD>Cobranza</TD></TR></TABLE>",
               fila + "<B>ASIENTOS</B>" + tabla + "<TR><TD>CUENTA</TD><TD>DESCRIPCION</TD>" +
                   "<TD ALIGN=RIGHT>DEBE</TD><TD ALIGN=RIGHT>HABER</TD></TR>",
               "<TR><TD>1110101</TD><TD>Caja en pesos</TD><TD ALIGN=RIGHT>2500,5</TD><TD ALIGN=RIGHT></TD></TR>",
               "<TR><TD>000108</TD><TD></TD><TD ALIGN=RIGHT></TD><TD ALIGN=RIGHT>2500,5</TD></TR></TABLE>",
               "</table></table><table width=100% BORDER=0 CELLSPACING=0 CELLPADDING=0><tr><td><B>Suma:</B></td>"
               "<td></td> <td></td> <td align=right>2500,5</td><td align=right>2500,5</td></TR></TABLE>",
               fila + "</TABLE><B>OTRA</B>" + tabla + "<TR><TD>ALTA</TD><TD>cobranzas</TD></TR></TABLE>",
               "</body></html>"});
}

// Six tables result, all at top level. The entry table (fourth) and the sums table (fifth) share
// left and right edges within a pixel, and "HABER" ends past nine tenths of the view's width. The
// text after the stray closing tags still shows.
TEST_F(Pages, ATableOpenedBetweenTheRowsOfAnotherStandsOnItsOwn) {
    writeEntryPage(folder);
    browser.widget()->resize(700, 400);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    browser.Navigate("file://" + folder + "Asiento.htm");
    QApplication::processEvents();
    QTextBrowser* v = view();
    QTextDocument* doc = v->document();
    doc->documentLayout()->documentSize();
    std::vector<QRectF> tables;
    for (QTextFrame* f : doc->rootFrame()->childFrames()) {
        if (qobject_cast<QTextTable*>(f)) tables.push_back(doc->documentLayout()->frameBoundingRect(f));
        EXPECT_TRUE(f->childFrames().isEmpty()) << "no table within another";
    }
    ASSERT_EQ(tables.size(), 6u);
    // The entry's lines end where its sums end, at the page's right edge.
    EXPECT_NEAR(tables[3].right(), tables[4].right(), 1);
    EXPECT_NEAR(tables[3].left(), tables[4].left(), 1);
    EXPECT_GT(rightEdgeOf(v, "HABER"), v->viewport()->width() * 9 / 10);
    EXPECT_NE(browser.documentText().find("OTRA"), std::string::npos);
}

// PageWidth, given a start width in twips, returns a width no smaller than the start at which no
// horizontal scroll range remains; starts from 300 to 800 pixels are tried in steps of 23.
TEST_F(Pages, AtThePageWidthFromAnyStartNoScrollBarRunsAcross) {
    writeEntryPage(folder);
    browser.widget()->resize(400, 300);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    browser.Navigate("file://" + folder + "Asiento.htm");
    QTextBrowser* v = view();
    for (int start = 300; start <= 800; start += 23) {
        SCOPED_TRACE(start);
        const int width = ui::twipsToPixels(browser.PageWidth(ui::pixelsToTwips(start)));
        EXPECT_GE(width, start);
        browser.widget()->resize(width, 300);
        QApplication::processEvents();
        EXPECT_EQ(v->horizontalScrollBar()->maximum(), 0) << "at " << width;
    }
}

// Where the view shows the start of a text's first occurrence.
static int leftEdgeOf(QTextBrowser* v, const QString& text) {
    // Returns -1 when the text is absent; the cursor is collapsed to the match's start.
    const QTextCursor found = v->document()->find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull()) return -1;
    QTextCursor start(v->document());
    start.setPosition(found.selectionStart());
    return v->cursorRect(start).left();
}

// The 120-pixel view keeps each table at its narrowest. With no attributes, 2 pixels of spacing
// plus 1 pixel of padding on each side gives 4. With cellspacing=0 the gap is 2, with both set to
// 0 it is 0, and with padding 3 it is 6; each is checked within 1 pixel.
TEST_F(Pages, CellsGetABrowsersPaddingWhenTheTableAsksNone) {
    struct Case {
        const char* table;
        int gap;  // between one cell's text and the next's, in a table at its narrowest
    } cases[] = {
        {"<table>", 4},                             // two pixels apart, one pixel of padding on each side
        {"<table cellspacing=0>", 2},               // the padding alone
        {"<table cellspacing=0 cellpadding=0>", 0}, // as the page asks
        {"<TABLE CELLPADDING=3 CELLSPACING=0>", 6},
    };
    browser.widget()->resize(120, 200);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        writeAnsi(folder + "Celdas.htm", {std::string("<html><body>") + c.table +
                                              "<tr><td>0001-00012345</td><td>BANCO</td></tr></table></body></html>"});
        browser.Navigate("file://" + folder + "Celdas.htm");
        QApplication::processEvents();
        QTextBrowser* v = view();
        EXPECT_NEAR(leftEdgeOf(v, "BANCO") - rightEdgeOf(v, "0001-00012345"), c.gap, 1);
    }
}

// The cells hold 4 and 12 characters, so the second column should get about three times the
// first's width, give or take 0.3.
TEST_F(Pages, APageWideTableSharesItsWidthInProportionToItsColumnsText) {
    writeAnsi(folder + "Columnas.htm",
              {"<html><body><table width=100% cellspacing=0 cellpadding=0><tr><td>xxxx</td>"
               "<td>xxxxxxxxxxxx</td></tr></table></body></html>"});
    browser.widget()->resize(700, 200);
    browser.widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.widget()));
    browser.Navigate("file://" + folder + "Columnas.htm");
    QApplication::processEvents();
    QTextBrowser* v = view();
    QTextDocument* doc = v->document();
    doc->documentLayout()->documentSize();
    auto* table = qobject_cast<QTextTable*>(doc->rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    const QRectF whole = doc->documentLayout()->frameBoundingRect(table);
    QTextCursor second(doc);
    second.setPosition(table->cellAt(0, 1).firstPosition());
    const qreal first = v->cursorRect(second).left() - whole.left();
    const qreal rest = whole.right() - v->cursorRect(second).left();
    EXPECT_NEAR(rest / first, 3.0, 0.3) << first << " and " << rest;
}
