// Reports written as spreadsheet files (XLSX content).
#include <xlsxwriter.h>

#include <cstdlib>
#include <string>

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
    for (size_t i = 0; i < r.columnas.size(); ++i) {
        worksheet_set_column(hoja, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), r.columnas[i].ancho + 2, nullptr);
        texto(static_cast<lxw_col_t>(i), r.columnas[i].titulo, negrita);
    }
    ++fila;
    for (const auto& l : r.lineas) {
        const bool resaltada = l.tipo != TipoLinea::Detalle && l.tipo != TipoLinea::Texto;
        for (size_t i = 0; i < l.celdas.size(); ++i) {
            const auto col = static_cast<lxw_col_t>(i);
            double v = 0;
            const bool numerica = i < r.columnas.size() && r.columnas[i].derecha && l.tipo != TipoLinea::Grupo &&
                                  l.tipo != TipoLinea::Texto;
            if (numerica && comoNumero(l.celdas[i], v))
                worksheet_write_number(hoja, fila, col, v, resaltada ? negrita : nullptr);
            else if (!l.celdas[i].empty())
                texto(col, l.celdas[i], resaltada ? negrita : nullptr);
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
