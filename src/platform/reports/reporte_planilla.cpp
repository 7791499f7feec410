// Reports written as spreadsheet files (XLSX content).
//
// The package (its parts: the content types, the relations, the workbook, the
// styles and the one sheet) is built in memory and written to the file in one
// checked write: a disk with no room leaves no file behind and is told as
// "Disco lleno", as any file of the program is. The sheet's texts are inline
// strings. A figure of a right-aligned column is written as the number its
// text shows, in the fewest digits that read back as that number (9917.30 is
// 9917.3, never 9917.299999999999), and shown with the decimals the page
// prints: a sum in the sheet is the total the page prints; a figure past the
// largest number is written as its text. Every text is written as XML 1.0
// holds it (what is not valid UTF-8 and U+FFFE, U+FFFF become U+FFFD; the
// control characters, U+0000-U+001F but tab and line ends, DEL and
// U+0080-U+009F, are left out) and cut at 32,767 characters counted as the
// spreadsheet programs count them (UTF-16 units), the most a cell of theirs
// holds; the page prints it whole.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/reports/paquete_zip.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace reportes {
namespace {

// A cell's text without the blanks at either end, as the pages print it: a
// code padded with blanks would push its characters past the column.
std::string recortado(const std::string& t) {
    size_t a = 0, b = t.size();
    while (a < b && t[a] == ' ') ++a;
    while (b > a && t[b - 1] == ' ') --b;
    return t.substr(a, b - a);
}

// A figure as the system writes it: an optional minus, digits, and the
// locale's decimal sign with the decimals; `decimales` says how many. False for
// anything else (a code of digits is a figure too, as it was before).
bool comoNumero(const std::string& texto, double& valor, int& decimales) {
    std::string t = recortado(texto);
    size_t i = t.empty() || t[0] != '-' ? 0 : 1;
    size_t digitos = 0, signos = 0;
    decimales = 0;
    for (size_t k = i; k < t.size(); ++k) {
        if (t[k] == ',' || t[k] == '.') {
            t[k] = '.';
            if (++signos > 1) return false;
        } else if (t[k] >= '0' && t[k] <= '9') {
            ++digitos;
            if (signos) ++decimales;
        } else {
            return false;
        }
    }
    if (digitos == 0) return false;
    char* fin = nullptr;
    valor = std::strtod(t.c_str(), &fin);
    return fin && *fin == '\0';
}

// The characters of a cell's text (UTF-8) as written.
size_t caracteres(const std::string& t) {
    size_t n = 0;
    for (char c : recortado(t))
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Each column as wide as its title and the widest text of its cells, so that
// no text of a column is cut by the cell next to it. The sheet's width unit
// is a digit of its face; capitals are wider, hence the tenth more.
std::vector<double> anchos(const Reporte& r) {
    std::vector<size_t> n;
    for (const auto& c : r.columnas) n.push_back(std::max<size_t>(static_cast<size_t>(std::max(c.ancho, 0)), caracteres(c.titulo)));
    for (const auto& l : r.lineas) {
        if (l.tipo == TipoLinea::Grupo || l.tipo == TipoLinea::Texto) continue;
        for (size_t i = 0; i < l.celdas.size() && i < n.size(); ++i) n[i] = std::max(n[i], caracteres(l.celdas[i]));
    }
    std::vector<double> out;
    for (size_t c : n) out.push_back(std::min(255.0, std::round((static_cast<double>(c) * 1.1 + 2) * 100) / 100));
    return out;
}

// The most characters a cell holds in the common spreadsheet programs, as
// they count them: UTF-16 code units (a character past U+FFFF takes two).
constexpr size_t kMaxUnidades = 32767;

// The code point of the UTF-8 sequence at `i`, moving `i` past it; U+FFFD for
// a sequence that is not valid UTF-8 (a Latin-1 byte, a lone continuation
// byte, a cut sequence, an overlong form, an encoded surrogate, past
// U+10FFFF), moving past its longest valid start only, so that the bytes
// after a cut sequence are read as their own characters.
char32_t siguienteCaracter(const std::string& t, size_t& i) {
    constexpr char32_t kReemplazo = 0xFFFD;
    const auto b = static_cast<unsigned char>(t[i++]);
    if (b < 0x80) return b;
    // The bytes that follow the first, and the range of the second: the
    // narrow ones keep out the overlong forms, the surrogates and what
    // passes U+10FFFF.
    int resto = 0;
    unsigned char menor = 0x80, mayor = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        resto = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        resto = 2;
        if (b == 0xE0) menor = 0xA0;
        if (b == 0xED) mayor = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        resto = 3;
        if (b == 0xF0) menor = 0x90;
        if (b == 0xF4) mayor = 0x8F;
    } else {
        return kReemplazo;
    }
    char32_t c = b & (0x7F >> (resto + 1));
    for (int k = 0; k < resto; ++k) {
        if (i >= t.size()) return kReemplazo;
        const auto s = static_cast<unsigned char>(t[i]);
        if (s < (k == 0 ? menor : 0x80) || s > (k == 0 ? mayor : 0xBF)) return kReemplazo;
        c = (c << 6) | (s & 0x3F);
        ++i;
    }
    return c;
}

// A cell's text as XML 1.0 can hold it: what is not valid UTF-8 and the
// non-characters U+FFFE and U+FFFF become U+FFFD, the control characters are
// left out (those below U+0020 but tab and line ends, which XML cannot hold,
// and DEL and U+0080-U+009F, which it holds but which no cell shows as a
// character), and the text stops at the cell's limit (never inside a
// character). The page prints the text whole.
std::string textoDeCelda(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    size_t unidades = 0;
    for (size_t i = 0; i < t.size();) {
        char32_t c = siguienteCaracter(t, i);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        if (c >= 0x7F && c <= 0x9F) continue;
        if (c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
        unidades += c > 0xFFFF ? 2 : 1;
        if (unidades > kMaxUnidades) break;
        vbrt::appendUtf8(out, c);
    }
    return out;
}

// A valid text as XML character data: the markup characters escaped, and a
// carriage return as a reference, which a reader would otherwise read as a
// line feed.
std::string xml(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    for (char c : t) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (c == '\r') out += "&#13;";
        else out += c;
    }
    return out;
}

// The shortest decimal text that reads back as the number.
std::string numero(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A column's letters: 0 is A, 26 is AA.
std::string letras(size_t col) {
    std::string s;
    for (size_t n = col + 1; n > 0; n = (n - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    return s;
}

constexpr const char* kCabeceraXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kPrincipal = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelaciones = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPaquete = "http://schemas.openxmlformats.org/package/2006/relationships";

// The cells' styles: 0 plain, 1 bold, then one per (bold, decimals) of the
// figures, each showing its figure with those decimals.
class Estilos {
public:
    int texto(bool negrita) const { return negrita ? 1 : 0; }
    int figura(bool negrita, int decimales) {
        const auto clave = std::make_pair(negrita, decimales);
        const auto it = indices_.find(clave);
        if (it != indices_.end()) return it->second;
        const int n = 2 + static_cast<int>(figuras_.size());
        figuras_.push_back(clave);
        indices_[clave] = n;
        return n;
    }
    std::string parte() const {
        std::string formatos, xfs;
        std::map<int, bool> decimales;
        for (const auto& f : figuras_) decimales[f.second] = true;
        for (const auto& [d, _] : decimales)
            if (d > 0)
                formatos += "<numFmt numFmtId=\"" + std::to_string(164 + d) + "\" formatCode=\"0." + std::string(static_cast<size_t>(d), '0') + "\"/>";
        for (const auto& [negrita, d] : figuras_)
            xfs += "<xf numFmtId=\"" + std::to_string(d > 0 ? 164 + d : 1) + "\" fontId=\"" + (negrita ? "1" : "0") +
                   "\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"" + (negrita ? " applyFont=\"1\"" : "") + "/>";
        std::string s = std::string(kCabeceraXml) + "<styleSheet xmlns=\"" + kPrincipal + "\">";
        if (!formatos.empty())
            s += "<numFmts count=\"" + std::to_string(decimales.size() - decimales.count(0)) + "\">" + formatos + "</numFmts>";
        s += "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
             "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
             "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
             "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
             "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
             "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
        s += "<cellXfs count=\"" + std::to_string(2 + figuras_.size()) +
             "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
             "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>" +
             xfs + "</cellXfs>";
        s += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
        return s;
    }

private:
    std::vector<std::pair<bool, int>> figuras_;
    std::map<std::pair<bool, int>, int> indices_;
};

// The sheet's rows, one at a time, from the first.
class Hoja {
public:
    explicit Hoja(Estilos& estilos) : estilos_(estilos) {}
    void texto(size_t col, const std::string& crudo, bool negrita = false) {
        const std::string t = textoDeCelda(crudo);
        const bool bordes = !t.empty() && (t.front() == ' ' || t.back() == ' ');
        celda(col, " t=\"inlineStr\"", estilos_.texto(negrita),
              std::string("<is><t") + (bordes ? " xml:space=\"preserve\"" : "") + ">" + xml(t) + "</t></is>");
    }
    void figura(size_t col, double v, int decimales, bool negrita) {
        celda(col, "", estilos_.figura(negrita, decimales), "<v>" + numero(v) + "</v>");
    }
    void siguiente() {
        if (!fila_.empty()) datos_ += "<row r=\"" + std::to_string(n_ + 1) + "\">" + fila_ + "</row>";
        fila_.clear();
        ++n_;
    }
    std::string parte(const std::vector<double>& anchos) {
        siguiente();
        std::string s = std::string(kCabeceraXml) + "<worksheet xmlns=\"" + kPrincipal + "\" xmlns:r=\"" + kRelaciones + "\">";
        if (!anchos.empty()) {
            s += "<cols>";
            for (size_t i = 0; i < anchos.size(); ++i)
                s += "<col min=\"" + std::to_string(i + 1) + "\" max=\"" + std::to_string(i + 1) + "\" width=\"" +
                     numero(anchos[i]) + "\" customWidth=\"1\"/>";
            s += "</cols>";
        }
        return s + "<sheetData>" + datos_ + "</sheetData></worksheet>";
    }

private:
    void celda(size_t col, const char* tipo, int estilo, const std::string& valor) {
        fila_ += "<c r=\"" + letras(col) + std::to_string(n_ + 1) + "\"" + (estilo ? " s=\"" + std::to_string(estilo) + "\"" : "") +
                 tipo + ">" + valor + "</c>";
    }
    Estilos& estilos_;
    std::string datos_, fila_;
    size_t n_ = 0;
};

}  // namespace

void EscribePlanilla(const Reporte& r, const std::string& archivo) {
    Estilos estilos;
    Hoja hoja(estilos);
    auto renglon = [&](const std::string& t, bool negrita = false) {
        hoja.texto(0, t, negrita);
        hoja.siguiente();
    };
    for (const auto& e : r.empresa) renglon(e);
    renglon(r.titulo, true);
    if (!r.subtitulo.empty()) renglon(r.subtitulo);
    if (r.anulado) renglon("ANULADO", true);
    for (const auto& c : r.cabecera) renglon(c);
    hoja.siguiente();
    for (size_t i = 0; i < r.columnas.size(); ++i) hoja.texto(i, r.columnas[i].titulo, true);
    hoja.siguiente();
    for (const auto& l : r.lineas) {
        const bool resaltada = l.tipo != TipoLinea::Detalle && l.tipo != TipoLinea::Texto;
        const bool libre = l.tipo == TipoLinea::Grupo || l.tipo == TipoLinea::Texto;
        for (size_t i = 0; i < l.celdas.size(); ++i) {
            double v = 0;
            int decimales = 0;
            const bool numerica = i < r.columnas.size() && r.columnas[i].derecha && !libre;
            const std::string t = libre ? l.celdas[i] : recortado(l.celdas[i]);
            // A figure past the largest number (310 nines) is kept as the text the page prints.
            if (numerica && comoNumero(t, v, decimales) && std::isfinite(v)) hoja.figura(i, v, decimales, resaltada);
            else if (!t.empty()) hoja.texto(i, t, resaltada);
        }
        hoja.siguiente();
    }
    hoja.siguiente();
    for (const auto& p : r.pie) renglon(p);
    const std::string datos = hoja.parte(anchos(r));

    PaqueteZip zip;
    zip.agrega("[Content_Types].xml",
               std::string(kCabeceraXml) +
                   "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   "<Override PartName=\"/xl/workbook.xml\" "
                   "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                   "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                   "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                   "<Override PartName=\"/xl/styles.xml\" "
                   "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>");
    zip.agrega("_rels/.rels", std::string(kCabeceraXml) + "<Relationships xmlns=\"" + kPaquete +
                                  "\"><Relationship Id=\"rId1\" Type=\"" + kRelaciones +
                                  "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    zip.agrega("xl/workbook.xml", std::string(kCabeceraXml) + "<workbook xmlns=\"" + kPrincipal + "\" xmlns:r=\"" +
                                      kRelaciones +
                                      "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.agrega("xl/_rels/workbook.xml.rels",
               std::string(kCabeceraXml) + "<Relationships xmlns=\"" + kPaquete + "\"><Relationship Id=\"rId1\" Type=\"" +
                   kRelaciones + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                   kRelaciones + "/styles\" Target=\"styles.xml\"/></Relationships>");
    zip.agrega("xl/styles.xml", estilos.parte());
    zip.agrega("xl/worksheets/sheet1.xml", datos);
    vbrt::writeWholeFile(archivo, zip.cierra());
}

}  // namespace reportes
