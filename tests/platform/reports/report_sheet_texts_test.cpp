// The spreadsheet's texts as a spreadsheet program reads them: whatever bytes
// a text holds the file is well-formed XML 1.0 (what is not valid UTF-8 and
// U+FFFE, U+FFFF read as U+FFFD, control characters, DEL and U+0080-U+009F
// left out), a text valid as it stands comes back exactly, and a text past a
// cell's 32,767 characters (UTF-16 units) is cut there, never inside a
// character. The reader of the tests is checked on packages spoilt as a
// faulty writer would spoil them, and Debian's spreadsheet reader for Python
// opens the files the same.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/reports/paquete_zip.h"
#include "platform/reports/reporte.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/process.h"
#include "support/command_output.h"
#include "support/planilla.h"

namespace {

namespace fs = std::filesystem;
using namespace reportes;

// The three UTF-8 bytes of U+FFFD, which every invalid byte or excluded code point is expected to
// read back as; a replaced byte becomes three bytes in the file but counts as one UTF-16 unit
// toward the cell limit.
const std::string kReemplazo = "\xEF\xBF\xBD";  // U+FFFD

// One text case: the bytes put in the report and the exact bytes the sheet must give back; nombre
// labels the case in SCOPED_TRACE.
struct CasoDeTexto {
    const char* nombre;
    std::string texto;     // as the report holds it
    std::string esperado;  // as the sheet gives it back
};

// Texts valid as they stand, and what is not.
const std::vector<CasoDeTexto>& casosDeTexto() {
    // Built once so both tests that loop over it see the same order, and the row numbers they
    // derive (4 plus 2 per case) agree. Each invalid byte is replaced on its own, so "\xC0\xAF"
    // gives two replacements and an encoded surrogate three. The control-character case passes its
    // length, 7, so the embedded NUL stays in the std::string. Its expected "abcd" drops \x01,
    // \x1F and \0.
    static const std::vector<CasoDeTexto> casos = {
        {"plain", "ALMACEN LA ESQUINA", "ALMACEN LA ESQUINA"},
        {"an ampersand", "PEREZ & HIJOS", "PEREZ & HIJOS"},
        {"the markup characters", "a < b > c \"d\" 'e' ]]> &amp;", "a < b > c \"d\" 'e' ]]> &amp;"},
        {"a formula's text", "=1+1", "=1+1"},
        {"accents and an emoji", "Pe\xC3\xB1" "a Caf\xC3\xA9 \xF0\x9F\x98\x80", "Pe\xC3\xB1" "a Caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"tab and line ends", "a\tb\nc\r\nd", "a\tb\nc\r\nd"},
        {"the replacement character itself", "x" + kReemplazo + "y", "x" + kReemplazo + "y"},
        {"a Latin-1 byte", "Pe\xF1" "a", "Pe" + kReemplazo + "a"},
        {"a lone continuation byte", "\x80" "abc", kReemplazo + "abc"},
        {"a sequence cut at the end", "ab\xE2\x82", "ab" + kReemplazo},
        {"a sequence cut by a letter", "\xE2\x82z", kReemplazo + "z"},
        {"a two-byte overlong form", "\xC0\xAF", kReemplazo + kReemplazo},
        {"a three-byte overlong form", "\xE0\x80\xAF", kReemplazo + kReemplazo + kReemplazo},
        {"an encoded surrogate", "\xED\xA0\x80", kReemplazo + kReemplazo + kReemplazo},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kReemplazo + kReemplazo + kReemplazo + kReemplazo},
        {"lead bytes F5-F7 with three continuation bytes",
         "a\xF5\x80\x80\x80" "b\xF6\x8F\xBF\xBF" "c\xF7\xBF\xBF\xBF",
         "a" + kReemplazo + kReemplazo + kReemplazo + kReemplazo + "b" + kReemplazo + kReemplazo + kReemplazo + kReemplazo +
             "c" + kReemplazo + kReemplazo + kReemplazo + kReemplazo},
        {"U+FFFE", "a\xEF\xBF\xBE", "a" + kReemplazo},
        {"U+FFFF", "\xEF\xBF\xBF" "b", kReemplazo + "b"},
        {"DEL and the C1 control characters", "a\x7F" "b\xC2\x80" "c\xC2\x85" "d\xC2\x9F" "e", "abcde"},
        {"the characters on either side of them", "~\xC2\xA0" "x", "~\xC2\xA0" "x"},
        {"control characters", std::string("a\x01" "b\x1F" "c\0d", 7), "abcd"},
    };
    return casos;
}

// A report holding each text in a text column, a figure column and its own
// line, with a figure beside it.
Reporte conTextos(const std::vector<std::string>& textos) {
    // Rows start at 4, after the title, a blank row and the column titles.
    Reporte r;
    r.titulo = "Textos";
    r.columnas = {{"Texto", 20}, {"Cifra", 10, true}, {"Importe", 10, true}};
    // Text k (counting from 0) fills two rows. Row 4+2k has it in A and in the figure column B,
    // with 12.50 in C. Row 5+2k has it alone in A. For 3 texts that is rows 4 to 9.
    for (const auto& t : textos) {
        r.lineas.push_back({TipoLinea::Detalle, {t, t, "12.50"}});
        r.lineas.push_back({TipoLinea::Texto, {t}});
    }
    // The total row follows the last text's rows, at row 4+2n for n texts. Its figure is fixed at
    // 25.00 whatever the number of texts.
    r.lineas.push_back({TipoLinea::Total, {"Total", "", "25.00"}});
    return r;
}

// A file under the test data directory; each test passes its own name.
std::string archivoDe(const char* nombre) { return (fs::path(vbrt::dataDir()) / nombre).string(); }

TEST(SpreadsheetTexts, EveryTextIsWellFormedAndAValidOneComesBackExactly) {
    std::vector<std::string> textos;
    for (const auto& c : casosDeTexto()) textos.push_back(c.texto);
    const Reporte r = conTextos(textos);
    const std::string archivo = archivoDe("textos.xls");
    EscribePlanilla(r, archivo);
    const auto celdas = testsupport::celdasDeLaPlanilla(archivo);
    size_t fila = 4;  // the title, a blank row, the titles
    for (const auto& c : casosDeTexto()) {
        SCOPED_TRACE(c.nombre);
        // B is a figure column, so a text there must still come back as text, not a number or a
        // formula. The case "=1+1" shows this.
        for (const std::string& ref : {"A" + std::to_string(fila), "B" + std::to_string(fila), "A" + std::to_string(fila + 1)}) {
            SCOPED_TRACE(ref);
            const auto it = celdas.find(ref);
            ASSERT_NE(it, celdas.end());
            EXPECT_FALSE(it->second.numero);
            EXPECT_FALSE(it->second.formula);
            EXPECT_EQ(it->second.valor, c.esperado);
            EXPECT_EQ(it->second.formato, "General");
        }
        // Two rows per text, as conTextos writes them.
        fila += 2;
    }
    // figurasDistintas must return an empty list for this report and its file.
    EXPECT_EQ(testsupport::figurasDistintas(r, archivo), std::vector<std::string>{});
}

// Cut at 32,767 UTF-16 units, as the spreadsheet programs count: a character
// past U+FFFF is two, never split; a replaced byte is one; a left-out control
// character none; an escaped "&" one.
TEST(SpreadsheetTexts, ATextPastTheCellLimitIsCutThereNeverInsideACharacter) {
    // Each 'x' is one UTF-16 unit and the emoji two. For "an emoji that would pass it by one":
    // 32766 + 2 = 32768 units, so the whole emoji goes. For "an emoji that ends at it": 32765 + 2
    // = 32767, so only the "zz" goes. The lone lead byte \xF1 before 'z' becomes one U+FFFD, also
    // filling the limit. Each "&" counts once though the XML writes it as "&amp;".
    const std::string x(32767, 'x'), emoji = "\xF0\x9F\x98\x80";
    const std::vector<CasoDeTexto> casos = {
        {"exactly the limit", x, x},
        {"far past it", std::string(40000, 'x'), x},
        {"an emoji that would pass it by one", x.substr(1) + emoji, x.substr(1)},
        {"an emoji that ends at it", x.substr(2) + emoji + "zz", x.substr(2) + emoji},
        {"a two-byte character at the limit", x.substr(1) + "\xC3\xB1" "zz", x.substr(1) + "\xC3\xB1"},
        {"a replaced byte at the limit", x.substr(1) + "\xF1" "zz", x.substr(1) + kReemplazo},
        {"control characters before it", "\x01" + x + "\x02", x},
        {"ampersands", std::string(33000, '&'), std::string(32767, '&')},
    };
    std::vector<std::string> textos;
    for (const auto& c : casos) textos.push_back(c.texto);
    const Reporte r = conTextos(textos);
    const std::string archivo = archivoDe("largos.xls");
    EscribePlanilla(r, archivo);
    const auto celdas = testsupport::celdasDeLaPlanilla(archivo);
    size_t fila = 4;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only column A is checked: the detail row's and the text row's cell of each case.
        for (const std::string& ref : {"A" + std::to_string(fila), "A" + std::to_string(fila + 1)}) {
            const auto it = celdas.find(ref);
            ASSERT_NE(it, celdas.end()) << ref;
            // EXPECT_TRUE with a size message keeps a failure from printing texts of over 32,000
            // characters.
            EXPECT_TRUE(it->second.valor == c.esperado)
                << ref << ": " << it->second.valor.size() << " bytes for " << c.esperado.size();
        }
        fila += 2;
    }
    EXPECT_EQ(r.lineas[0].celdas[0], casos[0].texto) << "the report, and so its page, keeps the text whole";
}

// The package's parts, built again with one of them changed.
std::string rehecho(const testsupport::Planilla& p, const std::string& parte,
                    const std::function<std::string(std::string)>& cambia) {
    // Parts are added in this fixed order, and only the one named parte passes through cambia.
    // With an empty name nothing matches and cambia, which may be empty, is never called. A part
    // missing from p makes at() throw std::out_of_range.
    PaqueteZip zip;
    for (const char* nombre : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                               "xl/styles.xml", "xl/worksheets/sheet1.xml"}) {
        const std::string datos = p.partes.at(nombre);
        zip.agrega(nombre, nombre == parte ? cambia(datos) : datos);
    }
    return zip.cierra();
}

// Only the first occurrence is replaced. If de is absent, a non-fatal failure is recorded and s
// comes back unchanged, so the remaining cases still run.
std::string reemplaza(std::string s, const std::string& de, const std::string& por) {
    const auto i = s.find(de);
    EXPECT_NE(i, std::string::npos) << de;
    return i == std::string::npos ? s : s.replace(i, de.size(), por);
}

// Each 32-bit field of the archive's records of the given signature changed
// at the given offset from the record's start.
std::string conCampo(std::string zip, uint32_t firma, size_t desplazamiento, const std::function<uint32_t(uint32_t)>& cambia,
                     int bytes = 4) {
    // The signature's bytes low byte first, as ZIP records store them. 0x04034b50 gives 0x50 0x4B
    // 0x03 0x04.
    const std::string f = {static_cast<char>(firma & 0xFF), static_cast<char>((firma >> 8) & 0xFF),
                           static_cast<char>((firma >> 16) & 0xFF), static_cast<char>(firma >> 24)};
    // Every match of the signature in the archive is changed. i += 4 resumes the search past the
    // signature just handled.
    for (size_t i = 0; (i = zip.find(f, i)) != std::string::npos; i += 4) {
        uint32_t v = 0;
        // Reads a little-endian field of the given width: with bytes = 2 and the bytes 07 00, v is
        // 7.
        for (int k = bytes - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(zip[i + desplazamiento + k]);
        v = cambia(v);
        // Writes back low byte first and drops bits above the width. With bytes = 2, 0 - 1 is
        // written as FF FF.
        for (int k = 0; k < bytes; ++k) zip[i + desplazamiento + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    }
    return zip;
}

// The reader tells what a spreadsheet program refuses: the writer's faults,
// made on the program's own file, are each found.
TEST(SpreadsheetReader, TellsEachFaultASpreadsheetProgramRefuses) {
    const std::string archivo = archivoDe("buena.xls");
    EscribePlanilla(conTextos({"PEREZ & HIJOS"}), archivo);
    std::ifstream f(archivo, std::ios::binary);
    const std::string bueno((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const testsupport::Planilla p = testsupport::leePaquete(bueno);
    // The archive as written must have no faults, so each case below fails only through its own
    // change.
    ASSERT_EQ(p.fallas, std::vector<std::string>{});
    // Six parts, the same ones rehecho rebuilds.
    ASSERT_EQ(p.partes.size(), 6u);
    const auto hoja = [&](const std::string& de, const std::string& por) {
        return rehecho(p, "xl/worksheets/sheet1.xml", [=](std::string s) { return reemplaza(s, de, por); });
    };
    // Offsets follow the ZIP format. Local header 0x04034b50: CRC at 14, uncompressed size at 22.
    // Directory entry 0x02014b50: CRC at 16, uncompressed size at 24. End record 0x06054b50:
    // 2-byte entry counts at 8 and 10, directory size at 12. The end record is 22 bytes when it
    // holds no comment, which is why dropping the last 22 bytes removes it.
    const struct {
        const char* nombre;
        std::string paquete;
        const char* falla;  // part of what the reader tells
    } casos[] = {
        {"the package built again as it was", rehecho(p, "", {}), nullptr},
        {"every part's CRC wrong, in its header and its entry",
         conCampo(conCampo(bueno, 0x04034b50, 14, [](uint32_t v) { return v ^ 1; }), 0x02014b50, 16,
                  [](uint32_t v) { return v ^ 1; }),
         "CRC-32 of its data differs"},
        {"a part's CRC wrong in its entry only", conCampo(bueno, 0x02014b50, 16, [](uint32_t v) { return v + 1; }),
         "differ in CRC or sizes"},
        {"the directory's count one more", conCampo(conCampo(bueno, 0x06054b50, 8, [](uint32_t v) { return v + 1; }, 2),
                                                    0x06054b50, 10, [](uint32_t v) { return v + 1; }, 2),
         "6 entries in the directory, the end record counts 7"},
        {"the directory's count one less", conCampo(conCampo(bueno, 0x06054b50, 8, [](uint32_t v) { return v - 1; }, 2),
                                                    0x06054b50, 10, [](uint32_t v) { return v - 1; }, 2),
         "6 entries in the directory, the end record counts 5"},
        {"the directory's size wrong", conCampo(bueno, 0x06054b50, 12, [](uint32_t v) { return v - 1; }),
         "does not end at the end record"},
        {"a part's sizes wrong in its header and its entry",
         conCampo(conCampo(bueno, 0x04034b50, 22, [](uint32_t v) { return v + 1; }), 0x02014b50, 24,
                  [](uint32_t v) { return v + 1; }),
         "its data does not give"},
        {"no end record", bueno.substr(0, bueno.size() - 22), "no end record"},
        {"an ampersand not escaped", hoja("PEREZ &amp; HIJOS", "PEREZ & HIJOS"), "not well-formed"},
        {"a less-than not escaped", hoja("PEREZ &amp; HIJOS", "PEREZ < HIJOS"), "not well-formed"},
        {"a control character kept", hoja("PEREZ &amp; HIJOS", "PEREZ \x01 HIJOS"), "not well-formed"},
        {"a Latin-1 byte kept", hoja("PEREZ &amp; HIJOS", "PE\xD1" "A"), "not well-formed"},
        {"U+FFFF kept", hoja("PEREZ &amp; HIJOS", "\xEF\xBF\xBF"), "not well-formed"},
        {"a figure not finite", hoja("<v>12.5</v>", "<v>inf</v>"), "holds \"inf\", no number"},
        {"a style the styles do not hold", hoja(" s=\"2\"", " s=\"9\""), "names style 9 of 4"},
        {"a text past the cell limit", hoja("PEREZ &amp; HIJOS", std::string(32768, 'x')), "more than a cell holds"},
        {"a row out of order", hoja("<row r=\"4\">", "<row r=\"1\">"), "row 1 after row 3"},
        {"a number format not defined",
         rehecho(p, "xl/styles.xml", [](std::string s) { return reemplaza(s, "numFmtId=\"166\" fontId", "numFmtId=\"170\" fontId"); }),
         "number format 170 is not defined"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto fallas = testsupport::leePaquete(c.paquete).fallas;
        // A case with no expected fault must read with none at all.
        if (!c.falla) {
            EXPECT_EQ(fallas, std::vector<std::string>{});
            continue;
        }
        // All faults are joined so the expected text may match part of any one of them.
        std::string todas;
        for (const auto& x : fallas) todas += x + "\n";
        EXPECT_NE(todas.find(c.falla), std::string::npos) << todas;
    }
}

// Debian's spreadsheet reader for Python opens the program's file and gives
// every cell as the tests' reader does: the same value, type, number format
// and face; the texts of every kind above, the figures with their decimals.
TEST(SpreadsheetTexts, AnotherSpreadsheetReaderOpensTheFileAndReadsTheSame) {
    const char* python = "/usr/bin/python3";  // Debian's, for which python3-openpyxl is installed
    ASSERT_TRUE(fs::exists(python)) << "python3-openpyxl reads the file (scripts/deps.sh installs it)";
    std::vector<std::string> textos;
    for (const auto& c : casosDeTexto()) textos.push_back(c.texto);
    Reporte r = conTextos(textos);
    // Figures with two and three decimals, an integer, and 310 nines, a value past a double's
    // range. That last one is read back digit for digit in General format.
    r.lineas.push_back({TipoLinea::Detalle, {"Cifras", "9917.30", "0.558"}});
    r.lineas.push_back({TipoLinea::Detalle, {"Entero", "4", std::string(310, '9')}});
    const std::string archivo = archivoDe("openpyxl.xls");
    EscribePlanilla(r, archivo);
    const auto nuestras = testsupport::celdasDeLaPlanilla(archivo);
    // stderr joins stdout so a Python error shows in the failure message. RIVE_TEST_DATA_DIR is a
    // string literal joined at compile time.
    const std::string salida = testsupport::salidaDe(std::string(python) + " '" RIVE_TEST_DATA_DIR "/lee_con_openpyxl.py' '" +
                                                     archivo + "' 2>&1");
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(salida));
    ASSERT_TRUE(json.isArray()) << "openpyxl did not open the file:\n" << salida;
    std::map<std::string, testsupport::CeldaPlanilla> suyas;
    for (const auto& v : json.array()) {
        const QJsonObject o = v.toObject();
        // The script gives tipo "n" for a number, "f" for a formula and "s" for a text. Any other
        // type fails.
        const std::string tipo = o["tipo"].toString().toStdString();
        testsupport::CeldaPlanilla c;
        c.numero = tipo == "n";
        c.formula = tipo == "f";
        c.valor = o["valor"].toString().toStdString();
        c.formato = o["formato"].toString().toStdString();
        c.negrita = o["negrita"].toBool();
        suyas[o["ref"].toString().toStdString()] = c;
        EXPECT_TRUE(tipo == "n" || tipo == "s") << o["ref"].toString().toStdString() << " of type " << tipo;
    }
    // Equal counts, together with finding each of our cells below, mean neither reader has a cell
    // the other lacks.
    ASSERT_EQ(suyas.size(), nuestras.size());
    for (const auto& [ref, c] : nuestras) {
        SCOPED_TRACE(ref);
        const auto it = suyas.find(ref);
        ASSERT_NE(it, suyas.end());
        EXPECT_EQ(it->second.numero, c.numero);
        EXPECT_EQ(it->second.formula, c.formula);
        EXPECT_EQ(it->second.formato, c.formato);
        EXPECT_EQ(it->second.negrita, c.negrita);
        // Numbers are compared by value, not by how each reader prints them.
        if (c.numero) EXPECT_DOUBLE_EQ(std::stod(it->second.valor), std::stod(c.valor));
        else EXPECT_EQ(it->second.valor, c.valor);
    }
    // What both read is what the page prints.
    const size_t fila = 4 + 2 * casosDeTexto().size();
    // The number format follows the decimals written in the report: "9917.30" gives "0.00",
    // "0.558" gives "0.000", "4" gives "0". The total row is bold.
    const struct {
        std::string ref, valor, formato;
        bool negrita;
    } esperadas[] = {
        {"A4", "ALMACEN LA ESQUINA", "General", false},
        {"A" + std::to_string(fila - 1), "abcd", "General", false},
        {"C" + std::to_string(fila - 2), "12.5", "0.00", false},
        {"C" + std::to_string(fila), "25", "0.00", true},
        {"B" + std::to_string(fila + 1), "9917.3", "0.00", false},
        {"C" + std::to_string(fila + 1), "0.558", "0.000", false},
        {"B" + std::to_string(fila + 2), "4", "0", false},
        {"C" + std::to_string(fila + 2), std::string(310, '9'), "General", false},
    };
    for (const auto& e : esperadas) {
        SCOPED_TRACE(e.ref);
        const auto it = suyas.find(e.ref);
        ASSERT_NE(it, suyas.end());
        EXPECT_EQ(it->second.valor, e.valor);
        EXPECT_EQ(it->second.formato, e.formato);
        EXPECT_EQ(it->second.negrita, e.negrita);
    }
}

}  // namespace
