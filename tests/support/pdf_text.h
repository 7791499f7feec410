#pragma once
// A PDF file the program wrote, read back as a reader of it gets it
// (pdftotext, Debian package poppler-utils): its text, and where each word
// lies on its page, to check that every word stands inside the page's 12 mm
// margins and clear of the others.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/command_output.h"

namespace testsupport {

// The text of the file, its lines laid out as on the page.
inline std::string textoDelPdf(const std::string& archivo) {
    return salidaDe("pdftotext -layout -enc UTF-8 '" + archivo + "' -");
}

inline std::string sinBlancos(const std::string& s) {
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// A word as the reader's HTML gives it, its entities back to characters.
inline std::string sinEntidades(const std::string& s) {
    static const std::pair<const char*, char> entidades[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&#39;", '\''}};
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        bool hecho = false;
        for (const auto& [e, c] : entidades)
            if (s.compare(i, std::char_traits<char>::length(e), e) == 0) {
                out += c;
                i += std::char_traits<char>::length(e) - 1;
                hecho = true;
                break;
            }
        if (!hecho) out += s[i];
    }
    return out;
}

// One word as the reader places it, points from the page's top left corner.
struct PalabraPdf {
    int pagina = 0;  // from 1
    std::string texto;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double anchoPagina = 0, altoPagina = 0;
    std::string donde() const {
        return texto + " (page " + std::to_string(pagina) + ", " + std::to_string(x1) + "-" + std::to_string(x2) +
               " x " + std::to_string(y1) + "-" + std::to_string(y2) + " of " + std::to_string(anchoPagina) + " x " +
               std::to_string(altoPagina) + ")";
    }
};

inline std::vector<PalabraPdf> palabrasDelPdf(const std::string& archivo) {
    const std::string html = salidaDe("pdftotext -bbox -enc UTF-8 '" + archivo + "' -");
    auto numero = [&](size_t desde, const std::string& nombre) {
        const size_t a = html.find(nombre + "=\"", desde);
        return a == std::string::npos ? -1.0 : std::stod(html.substr(a + nombre.size() + 2, 32));
    };
    std::vector<PalabraPdf> out;
    int pagina = 0;
    double ancho = 0, alto = 0;
    for (size_t i = 0; (i = html.find('<', i)) != std::string::npos; ++i) {
        if (html.compare(i, 6, "<page ") == 0) {
            ++pagina;
            ancho = numero(i, "width");
            alto = numero(i, "height");
        }
        if (html.compare(i, 6, "<word ") != 0) continue;
        PalabraPdf w;
        w.pagina = pagina;
        w.x1 = numero(i, "xMin"), w.y1 = numero(i, "yMin"), w.x2 = numero(i, "xMax"), w.y2 = numero(i, "yMax");
        w.anchoPagina = ancho, w.altoPagina = alto;
        const size_t a = html.find('>', i) + 1, b = html.find("</word>", a);
        w.texto = sinEntidades(html.substr(a, b - a));
        out.push_back(std::move(w));
    }
    return out;
}

constexpr double kMargenPdf = 12 / 25.4 * 72, kToleranciaPdf = 1;

// The words that reach past the page's side margins.
inline std::vector<std::string> fueraDelMargen(const std::string& archivo) {
    const auto palabras = palabrasDelPdf(archivo);
    if (palabras.empty()) return {"no word read"};
    std::vector<std::string> fuera;
    for (const auto& w : palabras)
        if (w.x1 < kMargenPdf - kToleranciaPdf || w.x2 > w.anchoPagina - kMargenPdf + kToleranciaPdf)
            fuera.push_back(w.donde());
    return fuera;
}

// What overflows a page: words past its top or bottom margin, and words
// drawn over one another.
inline std::vector<std::string> desbordes(const std::string& archivo) {
    const auto palabras = palabrasDelPdf(archivo);
    if (palabras.empty()) return {"no word read"};
    std::vector<std::string> fuera;
    for (size_t i = 0; i < palabras.size(); ++i) {
        const auto& w = palabras[i];
        if (w.y1 < kMargenPdf - kToleranciaPdf || w.y2 > w.altoPagina - kMargenPdf + kToleranciaPdf)
            fuera.push_back("past the margin: " + w.donde());
        for (size_t j = i + 1; j < palabras.size() && palabras[j].pagina == w.pagina; ++j) {
            const auto& o = palabras[j];
            const double dx = std::min(w.x2, o.x2) - std::max(w.x1, o.x1), dy = std::min(w.y2, o.y2) - std::max(w.y1, o.y1);
            if (dx > kToleranciaPdf && dy > kToleranciaPdf) fuera.push_back("over each other: " + w.donde() + ", " + o.donde());
        }
    }
    return fuera;
}

// The texts of `textos` a reader of the file does not find whole, as many
// times as each is listed. A text is found where its words (split at blanks)
// stand in order on one page, each one after the one before on its line or,
// where the text was broken, first on one of the next lines and no further
// right than the text's first word: a cell continued down its column, a free
// text continued at the margin. A cut word is another word, so a cut text is
// not found.
inline std::vector<std::string> noEnteros(const std::string& archivo, const std::vector<std::string>& textos) {
    const auto palabras = palabrasDelPdf(archivo);
    std::map<std::pair<int, std::string>, std::vector<size_t>> donde;  // (page, word) -> its places
    std::map<std::string, std::vector<size_t>> primeras;               // word -> its places on every page
    for (size_t i = 0; i < palabras.size(); ++i) {
        donde[{palabras[i].pagina, palabras[i].texto}].push_back(i);
        primeras[palabras[i].texto].push_back(i);
    }
    struct Palabra {
        std::string texto;
        int blancos = 0;  // before it
    };
    auto parte = [](const std::string& t) {
        std::vector<Palabra> out;
        Palabra w;
        for (char c : t + " ")
            if (std::isspace(static_cast<unsigned char>(c))) {
                if (!w.texto.empty()) out.push_back(w);
                if (!w.texto.empty()) w = Palabra{};
                ++w.blancos;
            } else {
                w.texto += c;
            }
        return out;
    };
    auto caracteres = [](const std::string& t) {
        double n = 0;
        for (char c : t) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    // Whether words[k..] follow the word at `previa` of a text begun at `primera`.
    auto sigue = [&](auto&& self, const std::vector<Palabra>& words, size_t k, size_t previa, size_t primera) -> bool {
        if (k == words.size()) return true;
        const PalabraPdf& p = palabras[previa];
        const double alto = p.y2 - p.y1, letra = (p.x2 - p.x1) / caracteres(p.texto);
        const auto it = donde.find({p.pagina, words[k].texto});
        if (it == donde.end()) return false;
        for (size_t j : it->second) {
            const PalabraPdf& c = palabras[j];
            const bool enLaLinea = std::abs(c.y1 - p.y1) < alto / 2 && c.x1 > p.x2 - kToleranciaPdf &&
                                   c.x1 - p.x2 < (words[k].blancos + 0.7) * letra;
            const bool debajo = c.y1 - p.y1 > alto / 2 && c.y1 - p.y1 < alto * 1.6 &&
                                c.x1 < palabras[primera].x1 + kToleranciaPdf;
            if ((enLaLinea || debajo) && self(self, words, k + 1, j, primera)) return true;
        }
        return false;
    };
    std::map<std::string, size_t> pedidas;
    for (const auto& t : textos) ++pedidas[t];
    std::vector<std::string> faltan;
    for (const auto& [t, veces] : pedidas) {
        const auto words = parte(t);
        if (words.empty()) continue;
        size_t halladas = 0;
        const auto it = primeras.find(words[0].texto);
        if (it != primeras.end())
            for (size_t s : it->second)
                if (sigue(sigue, words, 1, s, s) && ++halladas == veces) break;
        if (halladas < veces)
            faltan.push_back("\"" + t + "\" found " + std::to_string(halladas) + " of " + std::to_string(veces) + " times");
    }
    return faltan;
}

}  // namespace testsupport
