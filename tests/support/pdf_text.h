#pragma once
// A PDF file the program wrote, read back as a reader of it gets it
// (pdftotext, Debian package poppler-utils): its text, and where each word
// lies on its page, to check that every word stands inside the page's 12 mm
// margins and clear of the others.
#include <algorithm>
#include <cctype>
#include <string>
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
        return a == std::string::npos ? -1.0 : std::stod(html.substr(a + nombre.size() + 2));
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
        w.texto = html.substr(a, b - a);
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

}  // namespace testsupport
