// The report model's text dump, record selection and formula values.
#include "platform/reports/reporte.h"

#include <cctype>

namespace reportes {
namespace {

std::string recorta(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool esNombre(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string une(const std::vector<std::string>& celdas) {
    std::string out;
    for (size_t i = 0; i < celdas.size(); ++i) {
        if (i) out += " | ";
        out += recorta(celdas[i]);
    }
    return out;
}

}  // namespace

std::string Volcado(const Reporte& r) {
    std::string out;
    for (const auto& e : r.empresa) out += e + "\n";
    out += "== " + r.titulo + " ==\n";
    if (!recorta(r.subtitulo).empty()) out += r.subtitulo + "\n";
    if (r.anulado) out += "*** ANULADO ***\n";
    for (const auto& c : r.cabecera) out += c + "\n";
    if (!r.columnas.empty()) {
        std::vector<std::string> titulos;
        for (const auto& c : r.columnas) titulos.push_back(c.titulo);
        out += une(titulos) + "\n";
    }
    for (const auto& l : r.lineas) {
        switch (l.tipo) {
        case TipoLinea::Grupo: out += "[" + (l.celdas.empty() ? std::string() : l.celdas[0]) + "]\n"; break;
        case TipoLinea::Detalle: out += une(l.celdas) + "\n"; break;
        case TipoLinea::Subtotal: out += "  = " + une(l.celdas) + "\n"; break;
        case TipoLinea::Total: out += "== " + une(l.celdas) + "\n"; break;
        case TipoLinea::Texto: out += (l.celdas.empty() ? std::string() : l.celdas[0]) + "\n"; break;
        }
    }
    for (const auto& p : r.pie) out += p + "\n";
    return out;
}

bool LeeSeleccion(const std::string& formula, Seleccion& out) {
    const std::string f = recorta(formula);
    if (f.size() < 5 || f[0] != '{') return false;
    const size_t cierre = f.find('}');
    if (cierre == std::string::npos) return false;
    const std::string nombre = f.substr(1, cierre - 1);
    const size_t punto = nombre.find('.');
    if (punto == std::string::npos) return false;
    Seleccion s;
    s.tabla = nombre.substr(0, punto);
    s.campo = nombre.substr(punto + 1);
    if (!esNombre(s.tabla) || !esNombre(s.campo)) return false;
    size_t i = cierre + 1;
    while (i < f.size() && f[i] == ' ') ++i;
    if (i >= f.size() || f[i] != '=') return false;
    ++i;
    while (i < f.size() && f[i] == ' ') ++i;
    if (i >= f.size() || f[i] != '\'') return false;
    ++i;
    for (; i < f.size(); ++i) {
        if (f[i] != '\'') {
            s.valor += f[i];
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '\'') {
            s.valor += '\'';
            ++i;
            continue;
        }
        if (i + 1 != f.size()) return false;  // something after the closing quote
        out = s;
        return true;
    }
    return false;  // no closing quote
}

std::string ValorFormula(const std::string& formula) {
    const size_t a = formula.find('\'');
    const size_t b = formula.rfind('\'');
    if (a == std::string::npos || b == a) return recorta(formula);
    return formula.substr(a + 1, b - a - 1);
}

std::vector<std::vector<const Linea*>> Paginas(const Reporte& r, int lineasPorPagina) {
    std::vector<std::vector<const Linea*>> paginas(1);
    if (lineasPorPagina < 1) lineasPorPagina = 1;
    const auto& lineas = r.lineas;
    // Where the block of lines printed together that starts at i ends.
    auto finDe = [&](size_t i) {
        while (i + 1 < lineas.size() && lineas[i].conLaSiguiente) ++i;
        return i + 1;
    };
    for (size_t i = 0; i < lineas.size();) {
        size_t fin = finDe(i);
        // The room the block needs on its page; a group header's includes the
        // block after it. Where no page holds both, they run on as one block.
        int necesita = static_cast<int>(fin - i);
        if (lineas[i].tipo == TipoLinea::Grupo && fin < lineas.size()) {
            const size_t siguiente = finDe(fin);
            necesita = static_cast<int>(siguiente - i);
            if (necesita > lineasPorPagina) fin = siguiente;
        }
        // A block starts a page when the page it would begin on has no room
        // for it all; one longer than a whole page so starts on a page of its
        // own (it fits after no line), and runs on from page to page.
        if (!paginas.back().empty() && static_cast<int>(paginas.back().size()) + necesita > lineasPorPagina)
            paginas.emplace_back();
        for (size_t k = i; k < fin; ++k) {
            if (static_cast<int>(paginas.back().size()) >= lineasPorPagina) paginas.emplace_back();
            paginas.back().push_back(&lineas[k]);
        }
        i = fin;
    }
    return paginas;
}

}  // namespace reportes
