// Editing the payment grid in place: which cells open for which kind of row,
// placing and filling the editor, the keys that leave a cell (checked first)
// and where the cursor goes, the grid's Delete and Insert, and the events that
// store the editor's text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "payments/ModGlobal_mediospago.h"
#include "payments/ast_mediospago.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/system.h"
#include "startup/ModGlobal_startup.h"
#include "totals/FrmMvVentasTotales.h"

namespace {

using Pasos = std::vector<std::function<void()>>;

// Error 5 (focus on a control that cannot take it) is passed over; any other
// error goes to the error box under the routine's name.
void corre(const Pasos& pasos, const char* rutina) {
    // Error 30010 is passed over as well as 5; the rest go to TratamientoErrores with 18 and the
    // routine's name.
    vbrt::runSteps(pasos, vbrt::ignoreNumbers({5, 30010}, [rutina](const vbrt::Error& e) {
                       return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string(rutina)));
                   }));
}

// Trimmed, case-insensitive comparison: " cb " matches "CB".
bool es(const std::string& a, const char* b) { return vbrt::equalsText(vbrt::trim(a), b); }

}  // namespace

// A row counts as cash or card by the account code in its column 0; the description
// ValidaCuentaEfectivo fills in is discarded.
bool FrmMvVentasTotales::filaEfectivoOTarjeta(int32_t fila) {
    const std::string cuenta = MSFlexGrid2.TextMatrix(fila, 0);
    std::string descripcion;
    return ast::ValidaCuentaEfectivo(cuenta, descripcion) || ModGlobal::ValidaCuentaTarjeta(cuenta);
}

// A row is foreign when column 16 holds a number above 1: "1" gives false, "350" gives true.
bool FrmMvVentasTotales::filaMoneda(int32_t fila) { return vbrt::val(MSFlexGrid2.TextMatrix(fila, 16)) > 1; }

// Moves to the next row, appending one when on the last: with 5 rows on row 4, the grid grows to 6
// and row 5 is selected. The column always returns to 0.
void FrmMvVentasTotales::siguienteFila(ui::MSFlexGrid& g) {
    if (g.Row() < g.Rows() - 1) {
        g.setRow(g.Row() + 1);
    } else {
        g.setRows(g.Rows() + 1);
        g.setRow(g.Rows() - 1);
    }
    g.setCol(0);
}

// The first step decides whether the current cell may be edited; only the grid named msflexgrid2
// has closed cells, any other grid always opens. The second batch places the editor over the cell,
// sets its properties, seeds its text, scrolls, focuses it and records it as mControlActivo.
void FrmMvVentasTotales::MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii) {
    auto& g = MsFlexGrid;
    bool abre = true;
    Pasos pasos;
    pasos.push_back([&] {
        if (!vbrt::equalsText(vbrt::trim(g.Name()), "msflexgrid2")) return;
        const int32_t r = g.Row(), c = g.Col();
        const std::string cpte = g.TextMatrix(r, 0);
        const bool efectivo = filaEfectivoOTarjeta(r);
        // Cash and card rows keep columns 2, 4, 5, 6 and 8 shut; customers also never edit 1 and
        // 3, suppliers never 1, 3 and 15.
        const bool columnaFija = c == 8 || c == 5 || c == 4 || c == 6 || c == 2;
        if (!pEsProveedores) {
            if (c == 1 || c == 3) return void(abre = false);
            if (efectivo && columnaFija) return void(abre = false);
            // Rows whose column 0 reads CB or NC keep columns 8 and 4 shut.
            if ((es(cpte, "CB") || es(cpte, "NC")) && (c == 8 || c == 4)) return void(abre = false);
        } else {
            if (c == 1 || c == 3 || c == 15) return void(abre = false);
            if (efectivo && columnaFija) return void(abre = false);
            std::string cuenta;
            // A supplier cheque account that is not a bank account keeps columns 6, 7 and 8 shut.
            if (ModGlobal::ValidaCuentaCheque(cpte) && !ModGlobal::ValidaCuentaBanco(cpte, cuenta) &&
                (c == 7 || c == 6 || c == 8))
                return void(abre = false);
            if ((es(cpte, "PG") || es(cpte, "NCC")) && (c == 8 || c == 4)) return void(abre = false);
        }
        if (c == 7 && filaMoneda(r)) {
            // The amount of a foreign row comes from the rate prompt.
            abre = false;
            siguienteFila(g);
            // Customer cash invoices also get their default payment lines refreshed after the
            // skip.
            if (!pEsProveedores && pEsFacturaContado) MediosPagoDefault();
        }
    });
    corre(pasos, "MSFLEXGRIDEDT");
    if (!abre) return;
    corre(
        {
            [&] {
                Edt.Move(g.Left() + g.CellLeft(), g.Top() + g.CellTop(), g.CellWidth(), g.CellHeight());
                Edt.setVisible(true);
            },
            [&] { TextPropiedades(Edt, g.Col()); },
            [&] {
                // Codes 0 to 32, such as the 32 of a double click, show the cell's own text with
                // the caret sent past it; any other key starts a fresh text holding just that
                // character, built from its low 16 bits, with the caret after it.
                if (KeyAscii >= 0 && KeyAscii <= 32) {
                    Edt.setText(g.TextMatrix(g.Row(), g.Col()));
                    Edt.setSelStart(1000);
                } else {
                    Edt.setText(vbrt::utf8(char32_t(KeyAscii & 0xFFFF)));
                    Edt.setSelStart(1);
                }
            },
            [&] {
                // When the cell's bottom lies below the grid, the grid scrolls down one row so the
                // editor stays in view.
                if (g.Height() < g.CellTop() + g.CellHeight()) g.setTopRow(g.TopRow() + 1);
            },
            [&] { Edt.SetFocus(); },
            [&] { mControlActivo = &Edt; },
        },
        "MSFLEXGRIDEDT");
}

// Builds the steps for a key that leaves the editor. Return, Up and Down first give the focus back
// to the grid and run its focus handler, which stores the editor's text and recomputes totals,
// then move the cursor. Escape hides the editor before focusing the grid, so its text is never
// stored.
void FrmMvVentasTotales::EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyCode, int) {
    auto& g = MsFlexGrid;
    Pasos pasos;
    const auto alFoco = [&] {
        pasos.push_back([&] { g.SetFocus(); });
        pasos.push_back([&] { MSFlexGrid2_GotFocus(); });
        pasos.push_back([] { ui::doEvents(); });
    };
    switch (KeyCode) {
    case ui::vk::Return:
        alFoco();
        pasos.push_back([&] {
            const int32_t r = g.Row(), c = g.Col();
            if (!vbrt::equalsText(vbrt::trim(g.Name()), "msflexgrid2")) {
                if (c == 0) siguienteFila(g);
                return;
            }
            const std::string cpte = g.TextMatrix(r, 0);
            const bool aplicado = es(cpte, "NC") || es(cpte, "CB");
            // Return walks a cheque row 0, 2, 4, 5, 6, 7, 8 and then to the next row; a CB or NC
            // row goes 5 to 7 and on to the next row after 7; a cash or card row goes 0 to 7 and
            // then to the next row.
            if (c == 8) return siguienteFila(g);
            if (c == 0) return g.setCol(filaEfectivoOTarjeta(r) ? 7 : 2);
            if (c == 2) return g.setCol(4);
            if (c == 5) return g.setCol(aplicado ? 7 : 6);
            if (c == 7) {
                if (filaEfectivoOTarjeta(r) || aplicado) return siguienteFila(g);
                return g.setCol(8);
            }
            g.setCol(c + 1);
        });
        break;
    case ui::vk::Escape:
        pasos.push_back([&] { Edt.setVisible(false); });
        pasos.push_back([&] { g.SetFocus(); });
        break;
    case ui::vk::Up:
        alFoco();
        pasos.push_back([&] { Zentrax2::gControles().FilaAnterior(g); });
        break;
    case ui::vk::Down:
        alFoco();
        pasos.push_back([&] { Zentrax2::gControles().FilaSiguiente(g); });
        break;
    default:
        break;
    }
    // Runs for every key, including those that match no case, keeping the current cell in view.
    pasos.push_back([&] {
        if (g.Height() < g.CellTop() + g.CellHeight()) g.setTopRow(g.TopRow() + 1);
    });
    corre(pasos, "EditKeyCode");
}

// Delete on MsFlexGrid2 empties the row through PagoCpteMPVaciaLinea instead of removing it; other
// grids remove the row only while they have more than 2 rows. Insert adds a blank row below the
// current one.
void FrmMvVentasTotales::MsflexKey(ui::MSFlexGrid& MsFlexGrid, int& KeyCode) {
    auto& g = MsFlexGrid;
    vbrt::runSteps(
        {[&] {
            if (KeyCode == ui::vk::Delete) {
                if (vbrt::equalsText(vbrt::trim(g.Name()), "MsFlexGrid2"))
                    PagoCpteMPVaciaLinea(vbrt::Variant(int32_t(g.Row())));
                else if (g.Rows() > 2)
                    g.RemoveItem(g.Row());
            } else if (KeyCode == ui::vk::Insert) {
                g.AddItem("", g.Row() + 1);
            }
        }},
        [](const vbrt::Error& e) {
            return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string("MSFlexGrid1_KeyDown")));
        });
}

// After Delete or Insert, readies the editor for the current column, marks it active and trims its
// text.
void FrmMvVentasTotales::MSFlexGrid2_KeyDown(int& KeyCode, int) {
    MsflexKey(MSFlexGrid2, KeyCode);
    TextPropiedades(txtEdit2, MSFlexGrid2.Col());
    mControlActivo = &txtEdit2;
    txtEdit2.setText(vbrt::trim(txtEdit2.Text()));
}

void FrmMvVentasTotales::MSFlexGrid2_KeyPress(int& KeyAscii) {
    TextPropiedades(txtEdit2, MSFlexGrid2.Col());
    // Any key typed on the grid opens the editor seeded with that key, before FiltraNumeros sees
    // it.
    MsflexGridEdt(MSFlexGrid2, txtEdit2, KeyAscii);
    Zentrax2::gControles().FiltraNumeros(txtEdit2, KeyAscii);
}

void FrmMvVentasTotales::MSFlexGrid2_DblClick() {
    // 32 opens the editor on the cell's current text.
    MsflexGridEdt(MSFlexGrid2, txtEdit2, 32);
    mControlActivo = &txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2.Col());
}

void FrmMvVentasTotales::MSFlexGrid2_LeaveCell() {
    // Only a shown editor has text to keep; storing it into the cell being left and hiding it
    // keeps the next cell from receiving it.
    if (!txtEdit2.Visible()) return;
    MSFlexGrid2.setTextMatrix(MSFlexGrid2.Row(), MSFlexGrid2.Col(), txtEdit2.Text());
    txtEdit2.setVisible(false);
}

void FrmMvVentasTotales::MSFlexGrid2_GotFocus() {
    mControlActivo = &txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2.Col());
    if (!txtEdit2.Visible()) return;
    MSFlexGrid2.setTextMatrix(MSFlexGrid2.Row(), MSFlexGrid2.Col(), txtEdit2.Text());
    txtEdit2.setVisible(false);
    // Totals are recomputed only when a shown editor's text was stored.
    ObtieneTotales();
}

void FrmMvVentasTotales::txtEdit2_GotFocus() {
    txtEdit2.setBackColor(static_cast<uint32_t>(ModGlobal::gColorFondo));
    txtEdit2.setForeColor(static_cast<uint32_t>(ModGlobal::gColorLetra));
    mControlActivo = &txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2.Col());
}

void FrmMvVentasTotales::txtEdit2_KeyPress(int& KeyAscii) {
    TextPropiedades(txtEdit2, MSFlexGrid2.Col());
    mControlActivo = &txtEdit2;
    Zentrax2::gControles().FiltraNumeros(txtEdit2, KeyAscii);
}

void FrmMvVentasTotales::txtEdit2_KeyDown(int& KeyCode, int) {
    // Esc drops the typed text; the library counts it as no field-leaving
    // key, so it goes to the editor's key rules here.
    if (KeyCode == ui::vk::Escape) return EditKeyCode(MSFlexGrid2, txtEdit2, KeyCode, 0);
    if (!Zentrax2::gControles().EsTeclaDeAvance(KeyCode)) return;
    // A failed check leaves mErrorCampo set and the cursor in the cell.
    CampoValida(txtEdit2);
    const std::string campo = txtEdit2.DataField();
    if (!mErrorCampo) EditKeyCode(MSFlexGrid2, txtEdit2, KeyCode, 0);
    // Sits outside the error check, so leaving an amount column refreshes the default payment
    // lines even when the check failed.
    if (vbrt::equalsText(vbrt::trim(campo), "MP_IMPORTE")) MediosPagoDefault();
}
