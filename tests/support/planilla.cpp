// A spreadsheet file read back as a spreadsheet program reads it (see planilla.h).
#include "support/planilla.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

namespace testsupport {
namespace {

constexpr uint32_t kLocal = 0x04034b50, kEntrada = 0x02014b50, kFin = 0x06054b50;
constexpr const char* kNsRelaciones = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

uint32_t u16(const std::string& b, size_t p) {
    return static_cast<unsigned char>(b[p]) | static_cast<uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8;
}
uint32_t u32(const std::string& b, size_t p) { return u16(b, p) | u16(b, p + 2) << 16; }

// One entry of the central directory.
struct Entrada {
    std::string nombre;
    uint32_t banderas = 0, metodo = 0, crc = 0, comprimido = 0, tamano = 0, desde = 0;
};

// The data of a part as stored: inflated when deflated; nullopt when it does
// not inflate to exactly `tamano` bytes from exactly `comprimido`.
std::optional<std::string> infla(const std::string& datos, uint32_t tamano) {
    std::string out(tamano, '\0');
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
    z.avail_in = static_cast<uInt>(datos.size());
    char sobra = 0;
    z.next_out = reinterpret_cast<Bytef*>(tamano ? out.data() : &sobra);
    z.avail_out = tamano ? static_cast<uInt>(tamano) : 1;
    int r = inflate(&z, Z_FINISH);
    if (r == Z_BUF_ERROR && z.avail_out == 0 && tamano) {
        // Full at the size given: one byte more must be nothing.
        z.next_out = reinterpret_cast<Bytef*>(&sobra);
        z.avail_out = 1;
        r = inflate(&z, Z_FINISH);
    }
    const bool bien = r == Z_STREAM_END && z.total_out == tamano && z.total_in == datos.size();
    inflateEnd(&z);
    if (!bien) return std::nullopt;
    return out;
}

// The ZIP package's parts by name, checked as a spreadsheet program's reader
// checks them.
std::map<std::string, std::string> partesDelZip(const std::string& b, std::vector<std::string>& fallas) {
    std::map<std::string, std::string> partes;
    // The end record: at the end, after no more than its comment.
    std::optional<size_t> fin;
    for (size_t p = b.size() >= 22 ? b.size() - 22 : std::string::npos; p != std::string::npos && b.size() - p <= 22 + 0xFFFF;
         p = p ? p - 1 : std::string::npos)
        if (u32(b, p) == kFin && p + 22 + u16(b, p + 20) == b.size()) {
            fin = p;
            break;
        }
    if (!fin) {
        fallas.push_back("zip: no end record");
        return partes;
    }
    const size_t e = *fin;
    const uint32_t cuantas = u16(b, e + 10), tamanoDir = u32(b, e + 12), desdeDir = u32(b, e + 16);
    if (u16(b, e + 4) != 0 || u16(b, e + 6) != 0 || u16(b, e + 8) != cuantas)
        fallas.push_back("zip: the end record names other disks");
    if (static_cast<size_t>(desdeDir) + tamanoDir != e) {
        fallas.push_back("zip: the directory (at " + std::to_string(desdeDir) + ", " + std::to_string(tamanoDir) +
                         " bytes) does not end at the end record (" + std::to_string(e) + ")");
        return partes;
    }
    // The directory's entries.
    std::vector<Entrada> entradas;
    for (size_t p = desdeDir; p < e;) {
        if (p + 46 > e || u32(b, p) != kEntrada) {
            fallas.push_back("zip: no directory entry at " + std::to_string(p));
            break;
        }
        Entrada x;
        x.banderas = u16(b, p + 8);
        x.metodo = u16(b, p + 10);
        x.crc = u32(b, p + 16);
        x.comprimido = u32(b, p + 20);
        x.tamano = u32(b, p + 24);
        x.desde = u32(b, p + 42);
        const size_t n = u16(b, p + 28), extra = u16(b, p + 30), comentario = u16(b, p + 32);
        if (p + 46 + n + extra + comentario > e) {
            fallas.push_back("zip: a directory entry runs past the directory");
            break;
        }
        x.nombre = b.substr(p + 46, n);
        entradas.push_back(x);
        p += 46 + n + extra + comentario;
    }
    if (entradas.size() != cuantas)
        fallas.push_back("zip: " + std::to_string(entradas.size()) + " entries in the directory, the end record counts " +
                         std::to_string(cuantas));
    // Each entry's part: its local header says what its entry says, its data
    // inflates to the size and CRC-32 they give.
    std::map<size_t, size_t> locales;  // where each part's local header starts -> where its data ends
    for (const auto& x : entradas) {
        const std::string quien = "zip part " + x.nombre + ": ";
        if (partes.count(x.nombre)) fallas.push_back(quien + "named twice in the directory");
        const size_t p = x.desde;
        if (p + 30 > desdeDir || u32(b, p) != kLocal) {
            fallas.push_back(quien + "no local header where the directory says");
            continue;
        }
        const size_t n = u16(b, p + 26), extra = u16(b, p + 28), datos = p + 30 + n + extra;
        const bool descriptor = (x.banderas & 8) != 0;
        if (b.compare(p + 30, n, x.nombre) != 0) fallas.push_back(quien + "its local header names another part");
        if (u16(b, p + 8) != x.metodo || u16(b, p + 6) != x.banderas)
            fallas.push_back(quien + "its local header and its directory entry differ in method or flags");
        if (!descriptor && (u32(b, p + 14) != x.crc || u32(b, p + 18) != x.comprimido || u32(b, p + 22) != x.tamano))
            fallas.push_back(quien + "its local header and its directory entry differ in CRC or sizes");
        if (x.banderas & 1) fallas.push_back(quien + "encrypted");
        if (datos + x.comprimido > desdeDir) {
            fallas.push_back(quien + "its data runs past the directory's start");
            continue;
        }
        locales[p] = datos + x.comprimido + (descriptor ? (u32(b, datos + x.comprimido) == 0x08074b50 ? 16 : 12) : 0);
        if (x.tamano > (64u << 20)) {
            fallas.push_back(quien + "says it holds " + std::to_string(x.tamano) + " bytes");
            continue;
        }
        std::optional<std::string> contenido;
        if (x.metodo == 0 && x.comprimido == x.tamano) contenido = b.substr(datos, x.comprimido);
        else if (x.metodo == 8) contenido = infla(b.substr(datos, x.comprimido), x.tamano);
        if (!contenido) {
            fallas.push_back(quien + "its data does not give " + std::to_string(x.tamano) + " bytes from " +
                             std::to_string(x.comprimido) + " (method " + std::to_string(x.metodo) + ")");
            continue;
        }
        const auto crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(contenido->data()),
                                                     static_cast<uInt>(contenido->size())));
        if (crc != x.crc) fallas.push_back(quien + "CRC-32 of its data differs from the one its entry gives");
        partes[x.nombre] = *contenido;
    }
    // The parts follow one another from the start: none is left out of the directory.
    for (size_t p = 0; p < desdeDir;) {
        const auto it = locales.find(p);
        if (it == locales.end()) {
            fallas.push_back("zip: at " + std::to_string(p) + " a part the directory does not list");
            break;
        }
        p = it->second;
    }
    return partes;
}

std::string texto(QStringView s) { return s.toString().toStdString(); }

// An XML part parsed whole; false, with the fault told, when it is not well-formed.
bool xmlBienFormado(const std::string& nombre, const std::string& datos, std::vector<std::string>& fallas) {
    QXmlStreamReader x(QByteArray(datos.data(), static_cast<qsizetype>(datos.size())));
    while (!x.atEnd()) x.readNext();
    if (!x.hasError()) return true;
    fallas.push_back(nombre + ": not well-formed XML at line " + std::to_string(x.lineNumber()) + ", column " +
                     std::to_string(x.columnNumber()) + ": " + x.errorString().toStdString());
    return false;
}

// A part's name from a relation's target, seen from the folder of the part
// that holds the relation.
std::string destino(const std::string& carpeta, const std::string& target) {
    std::string ruta = !target.empty() && target[0] == '/' ? target.substr(1) : carpeta + target;
    std::vector<std::string> partes;
    std::stringstream s(ruta);
    for (std::string p; std::getline(s, p, '/');) {
        if (p == "..") {
            if (!partes.empty()) partes.pop_back();
        } else if (!p.empty() && p != ".") {
            partes.push_back(p);
        }
    }
    std::string out;
    for (const auto& p : partes) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string carpetaDe(const std::string& parte) {
    const auto barra = parte.rfind('/');
    return barra == std::string::npos ? "" : parte.substr(0, barra + 1);
}

// The relations of a part: id -> (type, target part).
std::map<std::string, std::pair<std::string, std::string>> relaciones(const Planilla& p, const std::string& parte) {
    std::map<std::string, std::pair<std::string, std::string>> out;
    const std::string rels = carpetaDe(parte) + "_rels/" + parte.substr(carpetaDe(parte).size()) + ".rels";
    const auto it = p.partes.find(rels);
    if (it == p.partes.end()) return out;
    QXmlStreamReader x(QByteArray::fromStdString(it->second));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"Relationship") {
            const auto a = x.attributes();
            out[texto(a.value("Id"))] = {texto(a.value("Type")), destino(carpetaDe(parte), texto(a.value("Target")))};
        }
    }
    return out;
}

// The relation of a part whose type ends as given; "" when it has none.
std::string relacionDe(const Planilla& p, const std::string& parte, const std::string& tipo) {
    for (const auto& [id, r] : relaciones(p, parte))
        if (r.first.size() >= tipo.size() && r.first.compare(r.first.size() - tipo.size(), tipo.size(), tipo) == 0)
            return r.second;
    return "";
}

// The formats every spreadsheet program knows without a numFmt.
const std::map<int, std::string>& formatosPropios() {
    static const std::map<int, std::string> f = {
        {0, "General"},     {1, "0"},          {2, "0.00"},          {3, "#,##0"},       {4, "#,##0.00"},
        {9, "0%"},          {10, "0.00%"},     {11, "0.00E+00"},     {12, "# ?/?"},      {13, R"(# ??/??)"},
        {14, "mm-dd-yy"},   {15, "d-mmm-yy"},  {16, "d-mmm"},        {17, "mmm-yy"},     {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"}, {20, "h:mm"},   {21, "h:mm:ss"},      {22, "m/d/yy h:mm"}, {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"}, {40, "#,##0.00;[Red](#,##0.00)"},
        {45, "mm:ss"},      {46, "[h]:mm:ss"}, {47, "mmss.0"},       {48, "##0.0E+0"},   {49, "@"},
    };
    return f;
}

// A cell style: its number format and whether its font is bold.
struct Estilo {
    std::string formato;
    bool negrita = false;
};

// The cell styles of styles.xml (cellXfs), in order.
std::vector<Estilo> estilosDe(const std::string& datos, std::vector<std::string>& fallas) {
    std::map<int, std::string> formatos = formatosPropios();
    std::vector<bool> fuentes;
    std::vector<std::pair<int, int>> xfs;  // numFmtId, fontId
    std::map<std::string, std::pair<long, long>> cuentas;  // list -> (count attribute, children)
    QXmlStreamReader x(QByteArray::fromStdString(datos));
    std::string lista;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && texto(x.name()) == lista) lista.clear();
        if (!x.isStartElement()) continue;
        const std::string nombre = texto(x.name());
        const auto a = x.attributes();
        if (nombre == "numFmts" || nombre == "fonts" || nombre == "cellXfs") {
            lista = nombre;
            cuentas[lista] = {a.hasAttribute("count") ? a.value("count").toLong() : -1, 0};
        } else if (lista == "numFmts" && nombre == "numFmt") {
            formatos[a.value("numFmtId").toInt()] = texto(a.value("formatCode"));
            ++cuentas[lista].second;
        } else if (lista == "fonts" && nombre == "font") {
            fuentes.push_back(false);
            ++cuentas[lista].second;
        } else if (lista == "fonts" && nombre == "b") {
            const auto v = a.value("val");
            fuentes.back() = v.isEmpty() || v == u"1" || v == u"true";
        } else if (lista == "cellXfs" && nombre == "xf") {
            xfs.push_back({a.value("numFmtId").toInt(), a.value("fontId").toInt()});
            ++cuentas[lista].second;
        }
    }
    for (const auto& [l, c] : cuentas)
        if (c.first >= 0 && c.first != c.second)
            fallas.push_back("styles: " + l + " counts " + std::to_string(c.first) + " for " + std::to_string(c.second));
    std::vector<Estilo> out;
    for (const auto& [formato, fuente] : xfs) {
        Estilo e;
        const auto f = formatos.find(formato);
        if (f == formatos.end()) fallas.push_back("styles: number format " + std::to_string(formato) + " is not defined");
        else e.formato = f->second;
        if (fuente < 0 || static_cast<size_t>(fuente) >= fuentes.size())
            fallas.push_back("styles: font " + std::to_string(fuente) + " is not defined");
        else e.negrita = fuentes[static_cast<size_t>(fuente)];
        out.push_back(e);
    }
    return out;
}

// A cell reference's column (from 1) and row; false when it is none.
bool referencia(const std::string& ref, long& col, long& fila) {
    col = fila = 0;
    size_t i = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) col = col * 26 + (ref[i] - 'A' + 1);
    const size_t letras = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i) fila = fila * 10 + (ref[i] - '0');
    return letras > 0 && letras <= 3 && i == ref.size() && i > letras && fila > 0;
}

// The sheet's columns and cells.
void leeHoja(const std::string& datos, const std::vector<Estilo>& estilos, Planilla& p) {
    QXmlStreamReader x(QByteArray::fromStdString(datos));
    long filaAnterior = 0, fila = 0, colAnterior = 0;
    std::string ref, tipo;
    CeldaPlanilla celda;
    bool enIs = false, enFonetica = false;
    QString valor;
    while (!x.atEnd()) {
        x.readNext();
        const std::string nombre = texto(x.name());
        if (x.isStartElement()) {
            const auto a = x.attributes();
            if (nombre == "col") {
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c) p.anchos[c] = a.value("width").toDouble();
            } else if (nombre == "row") {
                fila = a.value("r").toLong();
                if (fila <= filaAnterior)
                    p.fallas.push_back("sheet: row " + std::to_string(fila) + " after row " + std::to_string(filaAnterior));
                filaAnterior = fila;
                colAnterior = 0;
            } else if (nombre == "c") {
                ref = texto(a.value("r"));
                tipo = a.hasAttribute("t") ? texto(a.value("t")) : "n";
                celda = CeldaPlanilla{};
                valor.clear();
                long col = 0, suFila = 0;
                if (!referencia(ref, col, suFila) || suFila != fila || col <= colAnterior)
                    p.fallas.push_back("sheet: cell " + ref + " out of place in row " + std::to_string(fila));
                colAnterior = col;
                const long s = a.hasAttribute("s") ? a.value("s").toLong() : 0;
                if (s < 0 || static_cast<size_t>(s) >= estilos.size()) {
                    p.fallas.push_back("sheet: cell " + ref + " names style " + std::to_string(s) + " of " +
                                       std::to_string(estilos.size()));
                } else {
                    celda.formato = estilos[static_cast<size_t>(s)].formato;
                    celda.negrita = estilos[static_cast<size_t>(s)].negrita;
                }
            } else if (nombre == "is") {
                enIs = true;
            } else if (nombre == "rPh") {
                enFonetica = true;
            } else if (nombre == "t" && enIs && !enFonetica) {
                valor += x.readElementText();
            } else if (nombre == "v") {
                valor = x.readElementText();
            } else if (nombre == "f") {
                celda.formula = true;
            }
        } else if (x.isEndElement()) {
            if (nombre == "is") enIs = false;
            else if (nombre == "rPh") enFonetica = false;
            else if (nombre == "c") {
                celda.valor = valor.toStdString();
                if (tipo == "n") {
                    celda.numero = true;
                    double v = 0;
                    const auto r = std::from_chars(celda.valor.data(), celda.valor.data() + celda.valor.size(), v);
                    if (celda.valor.empty() || r.ec != std::errc() || r.ptr != celda.valor.data() + celda.valor.size() ||
                        !std::isfinite(v))
                        p.fallas.push_back("sheet: cell " + ref + " holds \"" + celda.valor + "\", no number");
                } else if (tipo == "inlineStr") {
                    if (valor.size() > 32767)
                        p.fallas.push_back("sheet: cell " + ref + " holds " + std::to_string(valor.size()) +
                                           " characters, more than a cell holds (32767)");
                } else {
                    p.fallas.push_back("sheet: cell " + ref + " of type \"" + tipo + "\", which the program does not write");
                }
                p.celdas[ref] = celda;
            }
        }
    }
}

}  // namespace

Planilla leePaquete(const std::string& bytes) {
    Planilla p;
    p.partes = partesDelZip(bytes, p.fallas);
    bool bien = true;
    for (const auto& [nombre, datos] : p.partes)
        if (nombre.size() > 4 && (nombre.ends_with(".xml") || nombre.ends_with(".rels")))
            bien = xmlBienFormado(nombre, datos, p.fallas) && bien;
    // Each part has its content type.
    std::map<std::string, std::string> porExtension, porParte;
    if (const auto it = p.partes.find("[Content_Types].xml"); it != p.partes.end()) {
        QXmlStreamReader x(QByteArray::fromStdString(it->second));
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const auto a = x.attributes();
            if (x.name() == u"Default") porExtension[a.value("Extension").toString().toLower().toStdString()] = texto(a.value("ContentType"));
            if (x.name() == u"Override") porParte[a.value("PartName").toString().toLower().toStdString()] = texto(a.value("ContentType"));
        }
    } else {
        p.fallas.push_back("no [Content_Types].xml");
    }
    for (const auto& [nombre, datos] : p.partes) {
        if (nombre == "[Content_Types].xml") continue;
        const std::string minusculas = QString::fromStdString(nombre).toLower().toStdString();
        const auto punto = minusculas.rfind('.');
        if (!porParte.count("/" + minusculas) && (punto == std::string::npos || !porExtension.count(minusculas.substr(punto + 1))))
            p.fallas.push_back(nombre + ": no content type");
    }
    if (!bien) return p;
    // The workbook, its first sheet and its styles, through the relations.
    const std::string libro = relacionDe(p, "", "/officeDocument");
    if (!p.partes.count(libro)) {
        p.fallas.push_back("no workbook through _rels/.rels");
        return p;
    }
    std::string idHoja;
    {
        QXmlStreamReader x(QByteArray::fromStdString(p.partes[libro]));
        while (!x.atEnd() && idHoja.empty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet") idHoja = texto(x.attributes().value(kNsRelaciones, "id"));
        }
    }
    const auto rels = relaciones(p, libro);
    const auto hoja = rels.find(idHoja);
    const std::string estilos = relacionDe(p, libro, "/styles");
    if (hoja == rels.end() || !p.partes.count(hoja->second.second)) {
        p.fallas.push_back(libro + ": no sheet through its relations");
        return p;
    }
    if (!p.partes.count(estilos)) {
        p.fallas.push_back(libro + ": no styles through its relations");
        return p;
    }
    leeHoja(p.partes[hoja->second.second], estilosDe(p.partes[estilos], p.fallas), p);
    return p;
}

Planilla leePlanilla(const std::string& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!f.good() && !f.eof()) ADD_FAILURE() << archivo << ": not read";
    Planilla p = leePaquete(bytes);
    for (const auto& falla : p.fallas) ADD_FAILURE() << archivo << ": " << falla;
    return p;
}

std::vector<std::string> figurasDistintas(const reportes::Reporte& r, const std::string& archivo) {
    auto celdas = celdasDeLaPlanilla(archivo);
    size_t fila = r.empresa.size() + 1 + (r.subtitulo.empty() ? 0 : 1) + (r.anulado ? 1 : 0) + r.cabecera.size() + 2;
    static const std::regex figura(R"(^\s*-?[0-9]+([.,]([0-9]*))?\s*$)");
    std::vector<std::string> out;
    size_t figuras = 0;
    for (const auto& l : r.lineas) {
        ++fila;
        if (l.tipo == reportes::TipoLinea::Grupo || l.tipo == reportes::TipoLinea::Texto) continue;
        for (size_t i = 0; i < l.celdas.size() && i < r.columnas.size(); ++i) {
            std::smatch m;
            if (!r.columnas[i].derecha || !std::regex_match(l.celdas[i], m, figura)) continue;
            ++figuras;
            const std::string ref = std::string(1, static_cast<char>('A' + i)) + std::to_string(fila);
            std::string impreso = l.celdas[i];
            while (!impreso.empty() && impreso.front() == ' ') impreso.erase(impreso.begin());
            while (!impreso.empty() && impreso.back() == ' ') impreso.pop_back();
            const auto it = celdas.find(ref);
            if (it == celdas.end() || !it->second.numero || it->second.valor != decimalNormal(impreso)) {
                out.push_back(ref + ": printed " + impreso + ", sheet " +
                              (it == celdas.end() ? "nothing" : (it->second.numero ? "" : "text ") + it->second.valor));
                continue;
            }
            const size_t decimales = m[2].length();
            const std::string formato = decimales ? "0." + std::string(decimales, '0') : "0";
            if (it->second.formato != formato)
                out.push_back(ref + ": printed " + impreso + ", shown as \"" + it->second.formato + "\"");
            const bool negrita = l.tipo != reportes::TipoLinea::Detalle;
            if (it->second.negrita != negrita)
                out.push_back(ref + ": printed " + impreso + (negrita ? " in bold" : "") + ", sheet " +
                              (it->second.negrita ? "bold" : "not bold"));
        }
    }
    size_t numeros = 0;
    for (const auto& [ref, c] : celdas) numeros += c.numero ? 1 : 0;
    if (numeros != figuras)
        out.push_back(std::to_string(numeros) + " numbers in the sheet for " + std::to_string(figuras) + " figures");
    if (figuras == 0) out.push_back("no figure in the report");
    return out;
}

}  // namespace testsupport
