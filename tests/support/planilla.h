#pragma once
// A spreadsheet file the program wrote, read back as a reader of it gets it
// (unzip, Debian package unzip): its sheet's cells and its columns' widths,
// and the figures of a report compared with the numbers the sheet holds.
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/reports/reporte.h"
#include "support/command_output.h"

namespace testsupport {

inline std::string hojaDeLaPlanilla(const std::string& archivo) {
    return salidaDe("unzip -p '" + archivo + "' xl/worksheets/sheet1.xml");
}

// A cell read back: a number (<v>) or an inline text (<t>).
struct CeldaPlanilla {
    bool numero = false;
    std::string valor;  // as the file spells it
};

// The sheet's cells by their reference ("C12").
inline std::map<std::string, CeldaPlanilla> celdasDeLaPlanilla(const std::string& archivo) {
    const std::string hoja = hojaDeLaPlanilla(archivo);
    static const std::regex celda(R"re(<c r="([A-Z]+[0-9]+)"[^>]*>(?:<v>([^<]*)</v>|<is><t[^>]*>([^<]*)</t></is>)</c>)re");
    std::map<std::string, CeldaPlanilla> out;
    for (auto it = std::sregex_iterator(hoja.begin(), hoja.end(), celda); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        out[m[1]] = m[2].matched ? CeldaPlanilla{true, m[2]} : CeldaPlanilla{false, m[3]};
    }
    return out;
}

// The width the sheet gives column n (from 1); 0 when it gives none.
inline double anchoDeColumna(const std::string& archivo, int n) {
    const std::string hoja = hojaDeLaPlanilla(archivo);
    const std::regex col("<col min=\"" + std::to_string(n) + "\" max=\"" + std::to_string(n) + "\" width=\"([0-9.]+)\"");
    std::smatch m;
    return std::regex_search(hoja, m, col) ? std::stod(m[1]) : 0;
}

// A decimal number's text in one spelling: the decimal sign a point, no
// leading zeros, no zeros at the end of the decimals ("0009917,30" is
// "9917.3"); the text itself when it is no plain decimal number.
inline std::string decimalNormal(std::string t) {
    static const std::regex decimal(R"(^(-?)0*([0-9]*)(?:[.,]([0-9]*?)0*)?$)");
    std::smatch m;
    if (!std::regex_match(t, m, decimal)) return t;
    std::string entero = m[2].str().empty() ? "0" : m[2].str();
    return m[1].str() + entero + (m[3].str().empty() ? "" : "." + m[3].str());
}

// The figures of the report's body (right-aligned columns' cells that are
// numbers) whose cell in the sheet does not hold the very number the text
// shows, and the sheet's numbers that stand for no figure: each as
// "C12: printed 9917.30, sheet 9917.299999999999". The sheet's rows are
// those EscribePlanilla writes: the head's texts, a blank row, the titles,
// then one row per body line.
inline std::vector<std::string> figurasDistintas(const reportes::Reporte& r, const std::string& archivo) {
    auto celdas = celdasDeLaPlanilla(archivo);
    size_t fila = r.empresa.size() + 1 + (r.subtitulo.empty() ? 0 : 1) + (r.anulado ? 1 : 0) + r.cabecera.size() + 2;
    static const std::regex figura(R"(^\s*-?[0-9]+([.,][0-9]*)?\s*$)");
    std::vector<std::string> out;
    size_t figuras = 0;
    for (const auto& l : r.lineas) {
        ++fila;
        if (l.tipo == reportes::TipoLinea::Grupo || l.tipo == reportes::TipoLinea::Texto) continue;
        for (size_t i = 0; i < l.celdas.size() && i < r.columnas.size(); ++i) {
            if (!r.columnas[i].derecha || !std::regex_match(l.celdas[i], figura)) continue;
            ++figuras;
            const std::string ref = std::string(1, static_cast<char>('A' + i)) + std::to_string(fila);
            std::string impreso = l.celdas[i];
            while (!impreso.empty() && impreso.front() == ' ') impreso.erase(impreso.begin());
            while (!impreso.empty() && impreso.back() == ' ') impreso.pop_back();
            const auto it = celdas.find(ref);
            if (it == celdas.end() || !it->second.numero || it->second.valor != decimalNormal(impreso))
                out.push_back(ref + ": printed " + impreso + ", sheet " +
                              (it == celdas.end() ? "nothing" : (it->second.numero ? "" : "text ") + it->second.valor));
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
