#pragma once
// A spreadsheet file the program wrote, read back as a spreadsheet program
// reads it. The ZIP package is parsed here, not by a tool: the end record, the
// directory's entries and their count, each part's local header against its
// entry, each part's data inflated to the size and CRC-32 both give, and no
// part the directory leaves out. Every XML part is parsed by Qt's XML reader
// (text that is not well-formed XML 1.0 is a fault), the content types name
// each part, the workbook and its sheet and styles are found through the
// relations, and each cell is given with its value, the number format its
// style names (styles.xml: cellXfs, numFmts or the built-in formats) and
// whether its font is bold. What a spreadsheet program would refuse or repair
// is told in `fallas`; leePlanilla makes each a failure of the running test,
// so every test that reads a sheet checks the whole file.
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/reports/reporte.h"

namespace testsupport {

// A cell read back.
struct CeldaPlanilla {
    bool numero = false;   // a number (<v>); otherwise a text
    std::string valor;     // the number as the file spells it, or the text
    std::string formato;   // the number format its style names ("General", "0.00")
    bool negrita = false;  // its style's font is bold
    bool formula = false;  // it holds a formula
};

struct Planilla {
    std::map<std::string, std::string> partes;    // each part's data by its name
    std::map<std::string, CeldaPlanilla> celdas;  // the sheet's cells by reference ("C12")
    std::map<int, double> anchos;                 // the width of each column given one (from 1)
    std::vector<std::string> fallas;              // what a spreadsheet program would refuse
};

// The package's bytes read; its faults in `fallas`.
Planilla leePaquete(const std::string& bytes);
// The file read; each fault found is a failure of the running test.
Planilla leePlanilla(const std::string& archivo);

// The sheet's cells by their reference ("C12").
inline std::map<std::string, CeldaPlanilla> celdasDeLaPlanilla(const std::string& archivo) {
    return leePlanilla(archivo).celdas;
}

// The width the sheet gives column n (from 1); 0 when it gives none.
inline double anchoDeColumna(const std::string& archivo, int n) {
    const auto anchos = leePlanilla(archivo).anchos;
    const auto it = anchos.find(n);
    return it == anchos.end() ? 0 : it->second;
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
// shows, shown with the decimals the page prints ("0.00" for 9917.30, "0"
// for 4) and bold on a line the page stresses (all but the detail), and the
// sheet's numbers that stand for no figure: each as "C12: printed 9917.30,
// sheet 9917.299999999999". The sheet's rows are those EscribePlanilla
// writes: the head's texts, a blank row, the titles, then one row per body
// line.
std::vector<std::string> figurasDistintas(const reportes::Reporte& r, const std::string& archivo);

}  // namespace testsupport
