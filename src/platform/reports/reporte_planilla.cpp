// Reports written as spreadsheet files (XLSX content).
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"

namespace reportes {
namespace {

// A number text as the system writes it (the locale's decimal sign, a
// leading minus); false for anything else.
bool comoNumero(std::string t, double& valor) {
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.empty()) return false;
    for (char& c : t)
        if (c == ',') c = '.';
    char* fin = nullptr;
    valor = std::strtod(t.c_str(), &fin);
    return fin && *fin == '\0';
}

// A cell's text without the blanks at either end, as the pages print it: a
// code padded with blanks would push its characters past the column.
std::string recortado(const std::string& t) {
    size_t a = 0, b = t.size();
    while (a < b && t[a] == ' ') ++a;
    while (b > a && t[b - 1] == ' ') --b;
    return t.substr(a, b - a);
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
    for (size_t c : n) out.push_back(std::min(255.0, static_cast<double>(c) * 1.1 + 2));
    return out;
}

}  // namespace

void EscribePlanilla(const Reporte& r, const std::string& archivo) {
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;  // rows go out in order; strings inline
    vbrt::createForWriting(archivo);
    lxw_workbook* libro = workbook_new_opt(archivo.c_str(), &opciones);
    if (!libro) vbrt::raise(vbrt::err::PathFileAccess, "No se pudo crear el archivo " + archivo);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    lxw_format* negrita = workbook_add_format(libro);
    format_set_bold(negrita);
    lxw_row_t fila = 0;
    auto texto = [&](lxw_col_t col, const std::string& t, lxw_format* f = nullptr) {
        worksheet_write_string(hoja, fila, col, t.c_str(), f);
    };
    for (const auto& e : r.empresa) {
        texto(0, e);
        ++fila;
    }
    texto(0, r.titulo, negrita);
    ++fila;
    if (!r.subtitulo.empty()) {
        texto(0, r.subtitulo);
        ++fila;
    }
    if (r.anulado) {
        texto(0, "ANULADO", negrita);
        ++fila;
    }
    for (const auto& c : r.cabecera) {
        texto(0, c);
        ++fila;
    }
    ++fila;
    const std::vector<double> ancho = anchos(r);
    for (size_t i = 0; i < r.columnas.size(); ++i) {
        worksheet_set_column(hoja, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), ancho[i], nullptr);
        texto(static_cast<lxw_col_t>(i), r.columnas[i].titulo, negrita);
    }
    ++fila;
    for (const auto& l : r.lineas) {
        const bool resaltada = l.tipo != TipoLinea::Detalle && l.tipo != TipoLinea::Texto;
        const bool libre = l.tipo == TipoLinea::Grupo || l.tipo == TipoLinea::Texto;
        for (size_t i = 0; i < l.celdas.size(); ++i) {
            const auto col = static_cast<lxw_col_t>(i);
            double v = 0;
            const bool numerica = i < r.columnas.size() && r.columnas[i].derecha && !libre;
            const std::string t = libre ? l.celdas[i] : recortado(l.celdas[i]);
            if (numerica && comoNumero(t, v))
                worksheet_write_number(hoja, fila, col, v, resaltada ? negrita : nullptr);
            else if (!t.empty())
                texto(col, t, resaltada ? negrita : nullptr);
        }
        ++fila;
    }
    ++fila;
    for (const auto& p : r.pie) {
        texto(0, p);
        ++fila;
    }
    if (workbook_close(libro) != LXW_NO_ERROR)
        vbrt::raise(vbrt::err::PathFileAccess, "No se pudo escribir el archivo " + archivo);
}

}  // namespace reportes
