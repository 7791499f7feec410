// Text forms of values for the pages (see html_texto.h).
#include "viewers/html_texto.h"

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"

namespace viewers {

namespace {
// The characters Windows-1252 holds in 80..9F.
bool enAnsi(char32_t c) {
    // Every character below 0x80 and each one from 0xA0 to 0xFF has the same number in
    // Windows-1252 as in Unicode, so these pass at once. The cases below are the only other
    // characters accepted. Anything else returns false and becomes a numeric reference.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    switch (c) {
        case 0x20AC: case 0x201A: case 0x0192: case 0x201E: case 0x2026: case 0x2020: case 0x2021:
        case 0x02C6: case 0x2030: case 0x0160: case 0x2039: case 0x0152: case 0x017D: case 0x2018:
        case 0x2019: case 0x201C: case 0x201D: case 0x2022: case 0x2013: case 0x2014: case 0x02DC:
        case 0x2122: case 0x0161: case 0x203A: case 0x0153: case 0x017E: case 0x0178:
            return true;
        default:
            return false;
    }
}
}  // namespace

// Null and Empty are caught before cstr, so cstr only sees a value with content, and both give an
// empty cell.
std::string TextoValor(const vbrt::Variant& valor) {
    if (valor.isNull() || valor.isEmpty()) return {};
    return vbrt::cstr(valor);
}

void AgregaHtml(std::string& out, std::string_view texto) {
    std::size_t pos = 0;
    while (pos < texto.size()) {
        // The bytes that go through as they are, a run at a time.
        std::size_t fin = pos;
        // Scans the longest run that needs no escape. It stops at any byte from 0x80 up, which is
        // the lead byte of a multi-byte UTF-8 character, or at one of the six special characters.
        while (fin < texto.size()) {
            const unsigned char b = static_cast<unsigned char>(texto[fin]);
            if (b >= 0x80 || b == '&' || b == '<' || b == '>' || b == '"' || b == '\r' || b == '\n') break;
            ++fin;
        }
        out.append(texto.data() + pos, fin - pos);
        pos = fin;
        if (pos == texto.size()) break;
        const unsigned char b = static_cast<unsigned char>(texto[pos]);
        // Below 0x80 the stop can only be one of the six specials, so the default case is the
        // double quote.
        if (b < 0x80) {
            ++pos;
            switch (b) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                // A line end inside a stored value would split the page's one
                // line per write; the reference shows the same to the browser.
                case '\r': out += "&#13;"; break;
                case '\n': out += "&#10;"; break;
                default: out += "&quot;"; break;
            }
            continue;
        }
        const std::size_t inicio = pos;
        // Reads one whole UTF-8 character and moves pos past it. inicio keeps its start so the
        // original bytes can be copied unchanged.
        const char32_t c = vbrt::nextCodePoint(texto, pos);
        // Example: "é" (U+00E9) keeps its two UTF-8 bytes, which toAnsi converts when the page is
        // written, while "Ω" (U+03A9) becomes "&#937;".
        if (enAnsi(c)) {
            out.append(texto.substr(inicio, pos - inicio));
        } else {
            out += "&#";
            out += std::to_string(static_cast<uint32_t>(c));
            out += ';';
        }
    }
}

void AgregaValorHtml(std::string& out, const vbrt::Variant& valor) { AgregaHtml(out, TextoValor(valor)); }

std::string HtmlTexto(std::string_view texto) {
    std::string out;
    out.reserve(texto.size() + 8);
    AgregaHtml(out, texto);
    return out;
}

std::string Html(const vbrt::Variant& valor) { return HtmlTexto(TextoValor(valor)); }

std::string EnlaceParte(std::string_view texto) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(texto.size());
    for (const char ch : texto) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.' || b == '_' ||
            b == '-') {
            out += ch;
        } else {
            out += '%';
            // b >> 4 and b & 15 pick the two hex digits of the byte: a blank (0x20) gives "%20",
            // and "é", two bytes, gives "%C3%A9".
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::string EnlaceComprobante(std::string_view tc, std::string_view sucursal, std::string_view numero,
                              std::string_view letra) {
    // The markers stay plain and only the values are encoded, so a blank inside the number comes
    // out as "%20" within the link.
    return "_TC_" + EnlaceParte(tc) + "_SUCURSAL_" + EnlaceParte(sucursal) + "_NUMERO_" + EnlaceParte(numero) +
           "_LETRA_" + EnlaceParte(letra);
}

std::string TcCatalogo(std::string_view tc) {
    // Trims first so that stored padding does not count, then fits the code to the width
    // kAnchoCodigo.
    return Zentrax2::gUtil().FormateaCodigo(vbrt::trim(tc), Zentrax2::ClsUtilidades::kAnchoCodigo);
}

std::string TcMovimiento(std::string_view tc) { return vbrt::trim(tc); }

std::string Sql(std::string_view texto) {
    std::string out = "'";
    for (const char ch : texto) {
        out += ch;
        // Each quote is copied and then doubled, so it's becomes 'it''s' and the value cannot
        // close the literal early.
        if (ch == '\'') out += '\'';
    }
    return out + "'";
}

}  // namespace viewers
