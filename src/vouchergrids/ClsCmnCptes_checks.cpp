// Checks and small utilities over the voucher-detail grids that the voucher
// forms call: whether the lines still fit on the printed sheet, how many items
// the grids hold, repeated codes, fractions, and painting a row or a column.
// A grid row is in use when its column 0, trimmed, is not empty.
#include <cmath>
#include <string>

#include "data/DB_Dll.h"
#include "data/pasos.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

using pasos::Abandono;
using pasos::paso;

// Counts rows 1 onwards, so the header row 0 is never counted; a grid holding only its header
// gives 0.
int32_t filasEnUso(const ui::MSFlexGrid& g) {
    int32_t n = 0;
    for (int32_t f = 1; f < g.Rows(); ++f)
        if (!vbrt::trim(g.TextMatrix(f, 0)).empty()) ++n;
    return n;
}

// Both sides are trimmed and compared without regard to case, and row 0 is never looked at. The
// first match wins and FilaEncontrada is written only then. A blank value matches the first row
// whose column 0 is blank.
bool repetido(const ui::MSFlexGrid& g, const std::string& valor, int32_t FilaIgnorar, int32_t* FilaEncontrada) {
    const std::string buscado = vbrt::trim(valor);
    for (int32_t f = 1; f < g.Rows(); ++f) {
        if (f == FilaIgnorar) continue;
        if (vbrt::equalsText(vbrt::trim(g.TextMatrix(f, 0)), buscado)) {
            if (FilaEncontrada) *FilaEncontrada = f;
            return true;
        }
    }
    return false;
}

// Halves to the even neighbour, held within 32 bits.
int32_t entero32(double v) { return vbrt::clng(vbrt::roundHalfEven(v)); }

}  // namespace

bool ClsCmnCptes::ValidaCantidadLineasCpte(const std::string& TC, const std::string& Letra,
                                           ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2,
                                           ui::MSFlexGrid* MSFlexGrid3, int32_t* CantLineas,
                                           int32_t* CantLineasUsadas, int32_t Agragarle, int32_t LineasAnteriores) {
    const char* rutina = "ValidaCantidadLineasCpte";
    // The limit starts as the caller's CantLineas (0 when nullptr); it stays so only when
    // LineasAnteriores is -1, because then no layout row is read.
    int32_t limite = CantLineas ? *CantLineas : 0;
    int32_t usadas = CantLineasUsadas ? *CantLineasUsadas : 0;
    // Writes the limit and the count back on every way out, including an abandoned step, so
    // callers see what was reached.
    const auto devuelve = [&] {
        if (CantLineas) *CantLineas = limite;
        if (CantLineasUsadas) *CantLineasUsadas = usadas;
    };
    bool cabe = false;
    try {
        // LineasAnteriores is only compared with -1; any other value reads the layout.
        if (LineasAnteriores != -1) {
            ado::RecordsetPtr rs;
            paso(rutina, [&] {
                auto& db = gDB();
                gDB().AbrirRecordset("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=" +
                                         vbrt::cstr(db.SQLValue(TC)) + " AND LETRA=" + vbrt::cstr(db.SQLValue(Letra)) +
                                         " ORDER BY ID",
                                     rs);
            });
            paso(rutina, [&] {
                // Reset first, so a missing row, an unopened recordset (its open step ignored) or
                // a failed read all mean "no limit".
                limite = 0;
                // Only the first row by ID counts when the type and letter have several.
                if (rs && rs->State() == ado::adStateOpen && !rs->Eof()) {
                    auto& util = Zentrax2::gUtil();
                    const auto valor = util.TextoAMoneda(vbrt::cstr(util.ValorCampo(rs->Fields("CantLineas").Value())));
                    limite = entero32(valor.toDouble());
                }
            });
            paso(rutina, [&] { gDB().CierraRecordset(rs); });
        }
        // On this path the used count is not computed; CantLineasUsadas goes back as the caller
        // passed it.
        if (limite == 0) {
            devuelve();
            return true;  // the type and letter have no line limit
        }
        paso(rutina, [&] {
            usadas = 0;
            for (ui::MSFlexGrid* g : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3})
                if (g) usadas += filasEnUso(*g);
        });
        // Summed in 64 bits so a large Agragarle cannot wrap. Example: limit 20, 18 rows in use,
        // Agragarle 3 gives 21 > 20, so false.
        paso(rutina, [&] { cabe = int64_t(usadas) + Agragarle <= limite; });
    } catch (const Abandono&) {
        cabe = false;
    }
    devuelve();
    return cabe;
}

int32_t ClsCmnCptes::CuentaItems(ui::MSFlexGrid* MSFlexGrid1, ui::MSFlexGrid* MSFlexGrid2,
                                 ui::MSFlexGrid* MSFlexGrid3, int32_t* CantTareas, int32_t* CantArticulos,
                                 int32_t* CantOtrosConceptos, int32_t* TotUnidades) {
    const char* rutina = "CuentaItems&";
    int32_t tareas = 0, articulos = 0, otros = 0, unidades = 0;
    int32_t total = 0;
    try {
        // Task and other-concept grids count rows only; the article grid also sums its quantities.
        if (MSFlexGrid1) paso(rutina, [&] { tareas = filasEnUso(*MSFlexGrid1); });
        if (MSFlexGrid2) {
            ui::MSFlexGrid& g = *MSFlexGrid2;
            for (int32_t f = 1; f < g.Rows(); ++f) {
                if (vbrt::trim(g.TextMatrix(f, 0)).empty()) continue;
                // Counted before its quantity step, so an ignored quantity still counts the
                // article.
                ++articulos;
                paso(rutina, [&] {
                    const auto cantidad = Zentrax2::gUtil().TextoAMoneda(vbrt::trim(g.TextMatrix(f, 7)));
                    // Each running total is rounded half to even into 32 bits, so fractions are
                    // rounded at every row: 1.5 then 1.5 gives round(1.5)=2, then round(3.5)=4.
                    unidades = entero32(double(unidades) + cantidad.toDouble());
                });
            }
        }
        if (MSFlexGrid3) paso(rutina, [&] { otros = filasEnUso(*MSFlexGrid3); });
        total = tareas + articulos + otros;
    } catch (const Abandono&) {
        // Only the total is zeroed on an abandoned step; the partial counts reached so far still
        // go out through the pointers.
        total = 0;
    }
    if (CantTareas) *CantTareas = tareas;
    if (CantArticulos) *CantArticulos = articulos;
    if (CantOtrosConceptos) *CantOtrosConceptos = otros;
    if (TotUnidades) *TotUnidades = unidades;
    return total;
}

bool ClsCmnCptes::TareaRepetida(ui::MSFlexGrid& MSFlexGrid1, const std::string& Tarea, int32_t FilaIgnorar,
                                int32_t* FilaEncontrada) {
    return repetido(MSFlexGrid1, Tarea, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::ArticuloRepetido(ui::MSFlexGrid& MSFlexGrid2, const std::string& Articulo, int32_t FilaIgnorar,
                                   int32_t* FilaEncontrada) {
    return repetido(MSFlexGrid2, Articulo, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::OtrosConceptosRepetidos(ui::MSFlexGrid& MSFlexGrid3, const std::string& OtroConcepto,
                                          int32_t FilaIgnorar, int32_t* FilaEncontrada) {
    return repetido(MSFlexGrid3, OtroConcepto, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::NumeroEsFraccion(const vbrt::Variant& Numero) {
    const double v = Zentrax2::gUtil().TextoADoble(vbrt::cstr(Numero));
    // NaN and infinities count as not fractional; -2.5 counts as a fraction.
    return std::isfinite(v) && v != std::trunc(v);
}

void ClsCmnCptes::PintarFila(int32_t Fila, ui::MSFlexGrid& MsFlexGrid, uint32_t Color) {
    const int32_t columnaActual = MsFlexGrid.Col();
    // Each cell is made current (column then row) because the back colour applies to the current
    // cell.
    for (int32_t c = 0; c < MsFlexGrid.Cols(); ++c) {
        MsFlexGrid.setCol(c);
        MsFlexGrid.setRow(Fila);
        MsFlexGrid.setCellBackColor(Color);
    }
    // Only the column is restored; the current row is left at Fila.
    MsFlexGrid.setCol(columnaActual);
}

void ClsCmnCptes::PintarColuma(int32_t Columna, ui::MSFlexGrid& MsFlexGrid, int32_t FilaDesde, int32_t FilaHasta,
                               uint32_t Color) {
    // Every failing step is passed over.
    const auto intenta = [](auto&& f) {
        try {
            f();
        } catch (const vbrt::Error&) {
        }
    };
    // hasta starts at -1 so that, if the row count cannot be read, the loop runs no rows.
    int32_t filaActual = 0, desde = 0, hasta = -1;
    intenta([&] { filaActual = MsFlexGrid.Row(); });
    // FilaDesde -1 starts at row 0, so the header is painted too; both ends are inclusive.
    desde = FilaDesde == -1 ? 0 : FilaDesde;
    intenta([&] { hasta = FilaHasta == -1 ? MsFlexGrid.Rows() - 1 : FilaHasta; });
    for (int32_t f = desde; f <= hasta; ++f) {
        intenta([&] { MsFlexGrid.setCol(Columna); });
        intenta([&] { MsFlexGrid.setRow(f); });
        intenta([&] { MsFlexGrid.setCellBackColor(Color); });
    }
    // Only the row is restored (row 0 if it could not be read); the current column stays at
    // Columna.
    intenta([&] { MsFlexGrid.setRow(filaActual); });
}
