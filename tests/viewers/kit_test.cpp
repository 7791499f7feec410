// The page kits: style sheet bytes, work folder, prologue, account levels.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/dates.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "support/db_fixture.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/html_texto.h"
#include "viewers/kit_paginas.h"
#include "viewers_fixture.h"

namespace {

namespace fs = std::filesystem;
using viewers::clsConsCptesVtas;
using viewers::clsPelq_HTM;

// The style sheet is checked byte for byte. An old file is replaced rather than appended to. Each
// line ends in CR LF, and the count of '\n' bytes equals the line count, so the last line is
// terminated and no blank line trails. The second kit writes the same sheet without the TableRow2
// rule.
TEST(KitHoja, WritesThirtyOrTwentyNineExactLinesInWindows1252WithCrLf) {
    testsupport::TempDataDir dir;
    const std::string carpeta = dir.path().string();
    // The stale content written here must be gone: 30 lines and these exact texts only hold if
    // writeStyleCSS truncates the file before writing.
    std::ofstream(dir.path() / "Style_PELQ.css") << "viejo contenido que debe desaparecer\n";
    clsConsCptesVtas().writeStyleCSS(carpeta);
    const std::string hoja = viewtest::bytes(dir.path() / "Style_PELQ.css");
    const auto l = viewtest::lineas(hoja);
    ASSERT_EQ(l.size(), 30u);
    EXPECT_EQ(l[0], "/* Pelquin: style sheet */");
    EXPECT_EQ(l[2], "/* Background de p\xE1gina */") << "one byte for the accented letter";
    EXPECT_EQ(l[18], ".TableRow2{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    EXPECT_EQ(l[27], "/* Barra de navegaci\xF3n */");
    EXPECT_EQ(l[29], ".BotonDisabled {background-color:#CCCCFF; color:#000000;}");
    EXPECT_EQ(hoja.substr(hoja.size() - 2), "\r\n");
    EXPECT_EQ(std::count(hoja.begin(), hoja.end(), '\n'), 30);

    // With or without a final separator, the folder must lead to the same file and the same bytes,
    // so the name is not joined onto a doubled or missing separator.
    clsConsCptesVtas().writeStyleCSS(carpeta + "/");
    EXPECT_EQ(viewtest::bytes(dir.path() / "Style_PELQ.css"), hoja) << "a final separator gives the same file";

    clsPelq_HTM().writeStyleCSS(carpeta);
    const auto l2 = viewtest::lineas(viewtest::bytes(dir.path() / "Style_PELQ.css"));
    ASSERT_EQ(l2.size(), 29u);
    // Index 18 is the TableRow2 rule checked above. Erasing it from the first kit's lines must
    // give exactly the 29 lines of the second kit, in the same order.
    auto sin = l;
    sin.erase(sin.begin() + 18);
    EXPECT_EQ(l2, sin);
}

TEST(KitHoja, AMissingFolderRaisesToTheCaller) {
    testsupport::TempDataDir dir;
    // No folder is created on demand: a missing parent folder surfaces as vbrt::Error to the
    // caller instead of a silent return.
    EXPECT_THROW(clsConsCptesVtas().writeStyleCSS((dir.path() / "no" / "existe").string()), vbrt::Error);
}

// Because the path ends in '/', parent_path() only drops the empty last element, so filename()
// names the work folder itself, which must be "paginas".
TEST(KitCarpeta, TheWorkFolderIsAbsoluteWithOneFinalSeparator) {
    const std::string c = viewers::CarpetaPaginas();
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front(), '/');
    EXPECT_EQ(c.back(), '/');
    EXPECT_NE(c.substr(c.size() - 2), "//");
    EXPECT_TRUE(fs::is_directory(c));
    EXPECT_EQ(fs::path(c).parent_path().filename(), "paginas");
    // Masking with perms::all keeps just the nine permission bits, and they must equal owner_all,
    // so group and others get no access.
    EXPECT_EQ(fs::status(c).permissions() & fs::perms::all, fs::perms::owner_all);
}

// A relative RIVE_DATA_DIR is settled at start-up: the pages stay in one
// folder when the current folder changes afterwards.
TEST(KitCarpeta, ARelativeDataFolderKeepsThePagesInOnePlace) {
    testsupport::TempDataDir dir;
    fs::create_directories(dir.path() / "otra");
    const fs::path antes = fs::current_path();
    // The current folder is changed here and restored after the block. Only EXPECTs run in
    // between, so the restore is reached even when one fails.
    fs::current_path(dir.path());
    {
        testsupport::DataDirSwitch relativa("datos");
        // The data folder "datos" is resolved against dir at this call. After the move to "otra",
        // CarpetaPaginas must still name dir/datos/paginas/, and nothing must be created under
        // otra.
        vbrt::dataDir();  // the start-up
        const std::string primera = viewers::CarpetaPaginas();
        fs::current_path(dir.path() / "otra");
        EXPECT_EQ(viewers::CarpetaPaginas(), primera);
        EXPECT_EQ(primera, (dir.path() / "datos" / "paginas").string() + "/");
        EXPECT_FALSE(fs::exists(dir.path() / "otra" / "datos"));
    }
    fs::current_path(antes);
}

TEST(KitCabecera, PrologueIsExactWithTodaysDate) {
    // The clock is pinned so that the dd-mm-yyyy date in the "Generado por" comment is
    // predictable.
    vbrt::ScopedNow dia(vbrt::makeDate(2013, 3, 5, 17, 0));
    const std::string meta1 = "<META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"";
    const std::string meta2 =
        "<META HTTP-EQUIV=\"\"Content-Type\"\"; CONTENT = \"\"; Text / html; Charset = iso - 8859 - 1; \"\" > ";
    // The sizes pin every character of the two META strings, including the doubled quotes and
    // spaces, so any edit to them shows up here as a size change.
    EXPECT_EQ(meta1.size(), 42u);
    EXPECT_EQ(meta2.size(), 93u);
    const std::string esperado = "<HTML><HEAD>" + meta1 + "Tarvessa" + "\"\" > " + meta2 +
                                 "<!-- Generado por Pelquin - 05-03-2013--><TITLE> A<b & c</TITLE>"
                                 "<LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style_PELQ.css\" "
                                 "TITLE=\"Style\"></HEAD>";
    // By default the prologue ends with "<BODY>". Passing true leaves it off, and both kits
    // produce the same text.
    EXPECT_EQ(clsConsCptesVtas().getCabeceraHTML("A<b & c"), esperado + "<BODY>");
    EXPECT_EQ(clsConsCptesVtas().getCabeceraHTML("A<b & c", true), esperado);
    EXPECT_EQ(clsPelq_HTM().getCabeceraHTML("A<b & c"), esperado + "<BODY>");
}

TEST(KitTexto, EscapesMarkupAndCharactersOutsideTheCodePage) {
    // The characters <, >, & and the double quote become entities, while the apostrophe is kept as
    // is.
    EXPECT_EQ(viewers::HtmlTexto("<b>&'\"x"), "&lt;b&gt;&amp;'&quot;x");
    EXPECT_EQ(viewers::HtmlTexto("Matrícula €"), "Matrícula €") << "both are in Windows-1252";
    // A character with no Windows-1252 byte becomes a decimal reference, e.g. Ω, code point 937,
    // becomes &#937;. Characters the code page has stay as they are.
    EXPECT_EQ(viewers::HtmlTexto("Ωmega"), "&#937;mega");
    EXPECT_EQ(viewers::HtmlTexto("a→b<c\xFF" "d"), "a&#8594;b&lt;c\xFF" "d") << "a stray byte goes through";
    EXPECT_EQ(viewers::HtmlTexto(""), "");
    // CR and LF become &#13; and &#10;, so a stored value can never end a written page line.
    EXPECT_EQ(viewers::HtmlTexto("linea 1\r\nlinea 2\n"), "linea 1&#13;&#10;linea 2&#10;")
        << "a stored line end never splits a line of the page";
    // Both helpers append escaped text to what the string already holds. A default Variant appends
    // nothing.
    std::string linea = "<TD>";
    viewers::AgregaHtml(linea, "Lopez <Hnos> & Cia");
    viewers::AgregaValorHtml(linea, vbrt::Variant(std::string("\"Ω\"")));
    viewers::AgregaValorHtml(linea, vbrt::Variant());
    EXPECT_EQ(linea, "<TD>Lopez &lt;Hnos&gt; &amp; Cia&quot;&#937;&quot;") << "appended to what the line holds";
    // EnlaceParte percent-encodes spaces, quotes, '>' and non-ASCII text as its UTF-8 bytes: ñ
    // gives %C3%B1.
    EXPECT_EQ(viewers::EnlaceParte("0001 \"x\">ñ"), "0001%20%22x%22%3E%C3%B1");
    EXPECT_EQ(viewers::EnlaceComprobante("FC", "0001", "00000004", "A"),
              "_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A");
    // TcCatalogo right-aligns a type code to the four characters the catalogue tables store,
    // TcMovimiento trims it, and Sql quotes a text and doubles its apostrophes.
    EXPECT_EQ(viewers::TcCatalogo("FC"), "  FC");
    EXPECT_EQ(viewers::TcMovimiento(" FC "), "FC");
    EXPECT_EQ(viewers::Sql("O'Neil"), "'O''Neil'");
}

// ---- account levels

struct Nivel {
    // One case of the level table: a code, the colour it should get, and the expected results of
    // ObtenerProximaCuenta and ObtenerAnteriorCuenta.
    std::string cuenta;
    std::string color;
    int proxima, anterior;
};

// The digits per level are 1, 1, 2, 2, 3 and 3, so the running totals the level lookups return are
// 1, 2, 4, 6, 9 and 12.
class KitNiveles : public viewtest::Base {
public:
    KitNiveles()
        : viewtest::Base(R"(
INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_CAPITULO', '1')
INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_SUBCAPITULO', '1')
INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_RUBRO', '2')
INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_SUBRUBRO', '2')
INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_CUENTA', '3')
INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DIGITOS_SUBCUENTA', '3')
)") {}
};

// Only the length of the code matters: "ABCD" behaves like "1101". A 5- or 6-character code
// expects 9 and 4, the totals either side of 6. A code of 0 or 1 character expects 1 and 0 … here
// 2 and 0 for length 1. A code longer than 12 characters gets its own colour with 12 and 12.
TEST_F(KitNiveles, ColourAndLengthsFollowTheCodesLength) {
    const std::vector<Nivel> casos = {
        {"", "#f9aba9", 1, 0},           {"1", "#f9aba9", 2, 0},          {"11", "#f0aaa8", 4, 1},
        {"110", "#f0bab7", 6, 2},        {"1101", "#f0bab7", 6, 2},       {"ABCD", "#f0bab7", 6, 2},
        {"11010", "#f0cac6", 9, 4},      {"110101", "#f0cac6", 9, 4},     {"1101010", "#ffcac4", 12, 6},
        {"110101001", "#ffcac4", 12, 6}, {"1101010010", "#ffcac3", 12, 9}, {"110101001001", "#ffcac3", 12, 9},
        {"1101010010011", "#f0cac0", 12, 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuenta);
        // Both kits must give the same three results for every case.
        for (int kit = 0; kit < 2; ++kit) {
            const std::string color = kit ? clsPelq_HTM().ObtenerColorNivel(c.cuenta)
                                          : clsConsCptesVtas().ObtenerColorNivel(c.cuenta);
            const int prox = kit ? clsPelq_HTM().ObtenerProximaCuenta(c.cuenta)
                                 : clsConsCptesVtas().ObtenerProximaCuenta(c.cuenta);
            const int ant = kit ? clsPelq_HTM().ObtenerAnteriorCuenta(c.cuenta)
                                : clsConsCptesVtas().ObtenerAnteriorCuenta(c.cuenta);
            EXPECT_EQ(color, c.color);
            EXPECT_EQ(prox, c.proxima);
            EXPECT_EQ(ant, c.anterior);
        }
    }
}

TEST_F(KitNiveles, TheConfigurationIsReadAtEveryCall) {
    // Changing a configuration row between calls must change the results, which shows that nothing
    // is cached from an earlier call.
    db.execute("UPDATE TA_CONFIGURACION SET Valor = '2' WHERE Clave = 'DIGITOS_CAPITULO'");
    // Capitulo now has 2 digits: a 1-character code falls in the SubCapitulo row.
    EXPECT_EQ(clsConsCptesVtas().ObtenerColorNivel("1"), "#f0aaa8");
    EXPECT_EQ(clsConsCptesVtas().ObtenerProximaCuenta("1"), 5);
    EXPECT_EQ(clsConsCptesVtas().ObtenerAnteriorCuenta("1"), 2);
    // With every DIGITOS row gone, the empty code keeps the first colour with a next length of 0,
    // and a 1-character code gets the past-the-end colour with both lengths 0.
    db.execute("DELETE FROM TA_CONFIGURACION WHERE Clave LIKE 'DIGITOS%'");
    EXPECT_EQ(clsConsCptesVtas().ObtenerColorNivel(""), "#f9aba9");
    EXPECT_EQ(clsConsCptesVtas().ObtenerProximaCuenta(""), 0);
    EXPECT_EQ(clsConsCptesVtas().ObtenerColorNivel("1"), "#f0cac0");
    EXPECT_EQ(clsConsCptesVtas().ObtenerProximaCuenta("1"), 0);
    EXPECT_EQ(clsConsCptesVtas().ObtenerAnteriorCuenta("1"), 0);
}

}  // namespace
