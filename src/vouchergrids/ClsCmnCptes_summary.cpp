// The summary grid and the status-bar detail of the voucher forms: one row per
// visible tab (tasks with their hours, articles with their quantity, other
// concepts), optionally followed by one row per article group, and the current
// line of a grid shown in a status-bar panel.
//
// The summary writes into its last row and then adds one, so the grid ends
// with an empty row painted blue. Rows a section does not write keep their
// texts. Article groups are kept in the shared list gTotalizador, whose first
// entry is always an empty one.
#include <string>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/ui/grid.h"
#include "platform/ui/sstab.h"
#include "platform/ui/statusbar.h"
#include "startup/ModGlobal_format.h"
#include "stock/stock_detail.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

constexpr uint32_t kSeccion = 0xC0FFFF;  // light yellow
constexpr uint32_t kGrupo = 0xC0E0FF;    // light orange
constexpr uint32_t kCierre = 0xFF0000;   // blue

// A row counts as used only when its column 0 holds non-blank text; rows with data only in other
// columns are skipped.
bool enUso(ui::MSFlexGrid& g, int32_t r) { return !vbrt::trim(g.TextMatrix(r, 0)).empty(); }
double doble(const std::string& s) { return Zentrax2::gUtil().TextoADoble(s); }

}  // namespace

void ClsCmnCptes::TotalizadorControl(ui::MSFlexGrid& MSFlexGrid1, ui::MSFlexGrid& MSFlexGrid2,
                                     ui::MSFlexGrid& MSFlexGrid3, ui::MSFlexGrid& MSFlexGrid4, ui::SSTab& SSTab1,
                                     bool AbiertoPorRubro, bool AbiertoPorTipo) {
    auto& g = MSFlexGrid4;
    // Each section always writes into the grid's current last row.
    auto fila = [&] { return g.Rows() - 1; };
    // Paints the row just written, then appends one, so the next section writes into a fresh last
    // row.
    auto cierraFila = [&](uint32_t color) {
        PintarFila(fila(), g, color);
        g.setRows(g.Rows() + 1);
    };
    // Every step runs through stock::detalle::paso under this routine's name; an Abandono it
    // throws ends the whole summary and is swallowed by the catch below.
    auto paso = [](auto&& f) { return stock::detalle::paso("TotalizadorControl", f); };
    try {
        // The grid is cut to the header row plus row 1, which the first visible section fills.
        paso([&] { g.setRows(2); });

        if (SSTab1.TabVisible(0)) {
            int32_t horas = 0, minutos = 0, cuenta = 0;
            paso([&] {
                // The sums are zeroed inside the step rather than only where they are declared, so
                // each run of the step starts from zero.
                horas = minutos = cuenta = 0;
                for (int32_t r = 1; r < MSFlexGrid1.Rows(); ++r) {
                    if (!enUso(MSFlexGrid1, r)) continue;
                    // Column 2's text is turned into minutes, then split into whole hours and
                    // leftover minutes. The two totals are kept apart and written without padding,
                    // so 2 hours and 5 minutes show as "2:5".
                    const double m = ModGlobal::CalculaHoras(MSFlexGrid1.TextMatrix(r, 2), "HHHH", "MM", true);
                    int32_t h = 0, resto = 0;
                    ModGlobal::FormateaHoras(m, h, resto);
                    horas += h;
                    minutos += resto;
                    ++cuenta;
                }
            });
            paso([&] {
                g.setTextMatrix(fila(), 0, SSTab1.TabCaption(0));
                g.setTextMatrix(fila(), 1, std::to_string(cuenta));
                g.setTextMatrix(fila(), 2, std::to_string(horas) + ":" + std::to_string(minutos));
                cierraFila(kSeccion);
            });
        }

        if (SSTab1.TabVisible(1)) {
            auto& tot = ModGlobal::gTotalizador;
            int32_t cuenta = 0;
            double total = 0;
            bool hayLinea = false;
            // The group column and where its descriptions are. Grouped by
            // article, the description is the article's own.
            int columna = 0;
            std::string tabla = "V_MA_ARTICULOS", clave = "IdArticulo", campoDesc = "Descripcion";
            // When both flags are set, grouping by rubro wins over grouping by type.
            if (AbiertoPorRubro) {
                columna = 25;
                tabla = "V_ta_Rubros";
                clave = "IdRubro";
            } else if (AbiertoPorTipo) {
                columna = 24;
                tabla = "V_ta_TipoArticulo";
                clave = "IdTipo";
            }
            paso([&] {
                // Resets the shared list to its single first entry before the groups are rebuilt.
                tot.redim(0, 0);
                cuenta = 0;
                total = 0;
                hayLinea = false;
                for (int32_t r = 1; r < MSFlexGrid2.Rows(); ++r) {
                    // The group key is read before the row is checked for use; unused rows are
                    // skipped anyway.
                    const std::string grupo = vbrt::trim(MSFlexGrid2.TextMatrix(r, columna));
                    if (!enUso(MSFlexGrid2, r)) continue;
                    hayLinea = true;
                    const double q = doble(MSFlexGrid2.TextMatrix(r, 7));
                    // A negative index means the group is new: it is appended with this row's
                    // column 7 quantity. Otherwise the parsed quantity is added to the stored text
                    // and written back as text.
                    const int32_t i = ModGlobal::BuscaClaveTotalizador(grupo);
                    if (i < 0) {
                        tot.redimPreserve(tot.ubound() + 1);
                        tot[tot.ubound()] = {grupo, vbrt::cstr(q)};
                    } else {
                        tot[i].Valor = vbrt::cstr(q + doble(tot[i].Valor));
                    }
                    total += q;
                    ++cuenta;
                }
            });
            paso([&] {
                g.setTextMatrix(fila(), 0, SSTab1.TabCaption(1));
                g.setTextMatrix(fila(), 1, std::to_string(cuenta));
                g.setTextMatrix(fila(), 2, vbrt::cstr(total));
                cierraFila(kSeccion);
            });
            // Group rows appear only when some article row was used. The loop starts at lbound, so
            // the list's first, empty entry also gets a row.
            if (hayLinea) {
                for (long i = tot.lbound(); i <= tot.ubound(); ++i) {
                    paso([&] {
                        const std::string codigo = ModGlobal::LimpiaTexto(tot[i].Campo);
                        // The code cleaned by LimpiaTexto is used only for the description lookup;
                        // the row shows the raw Campo.
                        const std::string desc = vbrt::cstr(gDB().DatosTabla(tabla, codigo, campoDesc, clave,
                                                                             int32_t(8), "", true, false));
                        g.setTextMatrix(fila(), 0, tot[i].Campo + "-" + desc);
                        g.setTextMatrix(fila(), 2, tot[i].Valor);
                        cierraFila(kGrupo);
                    });
                }
            }
        }

        if (SSTab1.TabVisible(2)) {
            paso([&] {
                int32_t cuenta = 0;
                for (int32_t r = 1; r < MSFlexGrid3.Rows(); ++r)
                    if (enUso(MSFlexGrid3, r)) ++cuenta;
                g.setTextMatrix(fila(), 0, SSTab1.TabCaption(2));
                g.setTextMatrix(fila(), 1, std::to_string(cuenta));
                cierraFila(kSeccion);
            });
        }

        // The last row is the empty row that the final cierraFila appended, or row 1 when no tab
        // is visible; it is painted but left without text.
        paso([&] { PintarFila(fila(), g, kCierre); });
    } catch (const stock::detalle::Abandono&) {
    }
}

void ClsCmnCptes::MuestraDetalle(const std::string& Detalle, ui::StatusBar& StatB, int32_t Columna) {
    // Columna is passed straight through as the panel index.
    StatB.Panels()(Columna).setText(Detalle);
}

void ClsCmnCptes::MuestraDetalleTareas(ui::MSFlexGrid& MSFlexGrid1, ui::StatusBar& StatB) {
    const int32_t r = MSFlexGrid1.Row();
    MuestraDetalle(vbrt::trim(MSFlexGrid1.TextMatrix(r, 0)) + " - " + vbrt::trim(MSFlexGrid1.TextMatrix(r, 1)), StatB,
                   4);
}

void ClsCmnCptes::MuestraDetalleOtrosConceptos(ui::MSFlexGrid& MSFlexGrid3, ui::StatusBar& StatB) {
    MuestraDetalle(vbrt::trim(MSFlexGrid3.TextMatrix(MSFlexGrid3.Row(), 0)), StatB, 4);
}

void ClsCmnCptes::MuestraDetalleArticulos(ui::MSFlexGrid& MSFlexGrid2, ui::StatusBar& StatB, int32_t Columna) {
    // Every step goes on whatever the one before left.
    int32_t r = 0;
    try {
        r = MSFlexGrid2.Row();
        MuestraDetalle(vbrt::trim(MSFlexGrid2.TextMatrix(r, 0)) + " - " + vbrt::trim(MSFlexGrid2.TextMatrix(r, 1)),
                       StatB, Columna);
    } catch (...) {
    }
    try {
        auto& panels = StatB.Panels();
        for (int i = 1; i <= panels.Count(); ++i) {
            // Only the first panel whose key is "Stock" is written.
            if (vbrt::equalsText(panels(i).Key(), "Stock")) {
                // Column 31's text is parsed as a number and written back as number text after the
                // "Stock: " prefix.
                panels(i).setText("Stock: " + vbrt::cstr(doble(MSFlexGrid2.TextMatrix(r, 31))));
                break;
            }
        }
    } catch (...) {
    }
}
