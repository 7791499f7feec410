// frmReparto: the cell editor of the three hidden detail grids. The grids are
// read-only; a key or a double-click lays the grid's edit box over the current
// cell, and Enter, Up or Down write it back and move the current cell (Enter
// along a fixed path per grid). The write-back itself is done by the grid's
// focus handler (frmReparto_editor_eventos.cpp): the keys here give the grid
// the focus and let the events run before they move the current cell.
//
// The grids are told apart by name: MSFlexGrid1 tasks, MSFlexGrid2 articles,
// MSFlexGrid3 other concepts. Lengths are twips.
#include <functional>
#include <string>

#include "numbering/ast_lookups.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "runform/frmReparto.h"
#include "runform/frmReparto_editor.h"
#include "startup/ModGlobal.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace editor = runform::editor;

namespace {

// Task grid columns.
constexpr int32_t kTareaCodigo = 0, kTareaDescripcion = 1, kTareaHoras = 2, kTareaValorHora = 3, kTareaTotal = 4;
// Article grid columns.
constexpr int32_t kArtCodigo = 0, kArtDescripcion = 1, kArtLista = 2, kArtUnidad = 5, kArtDeposito = 6,
                  kArtCantidad = 7, kArtUnidadEquiv = 9, kArtCantidadEquiv = 10, kArtImporte = 14, kArtTotal = 15;
// Other-concepts grid columns.
constexpr int32_t kOCImporteSinIva = 1, kOCImporte = 2;

// The error handler of the editor's operations: the operator's answer 4 runs
// the failed step again, 5 goes on with the next, any other leaves. Error 5 (a
// focus request a control cannot meet, as on a hidden tab) is passed over
// when `pasaFoco` says so.
vbrt::ErrorPolicy politica(const std::string& rutina, bool pasaFoco) {
    auto dialogo = [rutina](const vbrt::Error& e) {
        return static_cast<vbrt::Answer>(Zentrax2::gUtil().DialogoError(e, rutina));
    };
    if (!pasaFoco) return dialogo;
    return vbrt::ignoreNumbers({vbrt::err::InvalidCall}, dialogo);
}

// One row down when the current cell reaches below the grid's visible area,
// as long as a row is left to show at the top.
void pasoScroll(ui::MSFlexGrid& g) {
    if (g.CellTop() + g.CellHeight() > g.Height() && g.TopRow() < g.Rows() - 1) g.setTopRow(g.TopRow() + 1);
}

// Column 0 of the next row; false (nothing moves) on the last row.
bool pasoFila(ui::MSFlexGrid& g) {
    if (g.Row() >= g.Rows() - 1) return false;
    g.setRow(g.Row() + 1);
    g.setCol(0);
    return true;
}

std::string celda(const ui::MSFlexGrid& g, int32_t col) { return vbrt::trim(g.TextMatrix(g.Row(), col)); }

// The Enter path of each grid; false when it ended on the last row.
bool caminoTareas(ui::MSFlexGrid& g) {
    switch (g.Col()) {
    case kTareaCodigo: {
        const std::string tarea = celda(g, kTareaCodigo);
        if (!tarea.empty() && ast::PuedeModificarImporte(tarea)) {
            g.setCol(kTareaHoras);
            return true;
        }
        return pasoFila(g);
    }
    case kTareaValorHora:
    case kTareaTotal: return pasoFila(g);
    default: g.setCol(g.Col() + 1); return true;
    }
}

bool caminoArticulos(ui::MSFlexGrid& g) {
    switch (g.Col()) {
    case kArtCodigo: g.setCol(celda(g, kArtCodigo) == "*" ? kArtDescripcion : kArtCantidad); return true;
    case kArtDescripcion:
    case kArtDeposito: g.setCol(kArtCantidad); return true;
    case kArtLista:
    case kArtUnidad: return true;
    case kArtCantidad:
        // A line without an amount asks for it before the next line.
        if (Zentrax2::gUtil().TextoAMoneda(celda(g, kArtImporte)) == vbrt::Currency()) g.setCol(kArtImporte);
        return pasoFila(g);
    case kArtUnidadEquiv: g.setCol(kArtCantidadEquiv); return true;
    case kArtCantidadEquiv: g.setCol(kArtImporte); return true;
    case kArtImporte:
    case kArtTotal: return pasoFila(g);
    default: g.setCol(g.Col() + 1); return true;
    }
}

bool caminoOtrosConceptos(ui::MSFlexGrid& g) {
    switch (g.Col()) {
    case kOCImporteSinIva:
    case kOCImporte: return pasoFila(g);
    default: g.setCol(g.Col() + 1); return true;
    }
}

}  // namespace

namespace runform::editor {

Grilla grillaDe(const ui::MSFlexGrid& g) {
    if (ui::equalsNoCase(g.Name(), "msflexgrid1")) return Grilla::Tareas;
    if (ui::equalsNoCase(g.Name(), "msflexgrid2")) return Grilla::Articulos;
    if (ui::equalsNoCase(g.Name(), "msflexgrid3")) return Grilla::OtrosConceptos;
    return Grilla::Otra;
}

bool columnaNumerica(Grilla grilla, int32_t col) {
    switch (grilla) {
    case Grilla::Tareas: return col == kTareaValorHora;
    case Grilla::Articulos: return col == kArtCantidad;
    case Grilla::OtrosConceptos: return col == kOCImporteSinIva || col == kOCImporte;
    default: return false;
    }
}

void FiltraNumero(int& KeyAscii) {
    if (Zentrax2::ClsFormularios::EsTeclaDeEdicion(KeyAscii)) return;
    if (KeyAscii >= '0' && KeyAscii <= '9') return;
    if (KeyAscii == '-') return;
    if (static_cast<char32_t>(KeyAscii) == vbrt::currentLocale().decimalSep) return;
    KeyAscii = 0;
}

void FiltraTecla(const ui::MSFlexGrid& g, ui::TextBox& Edt, int& KeyAscii) {
    if (columnaNumerica(grillaDe(g), g.Col())) FiltraNumero(KeyAscii);
    else Zentrax2::gControles().FiltraNumeros(Edt, KeyAscii);
}

}  // namespace runform::editor

ClsCmnCptes& frmReparto::CmnCptes() {
    if (!mCmnCptes) mCmnCptes = std::make_unique<ClsCmnCptes>();
    return *mCmnCptes;
}

void frmReparto::MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int16_t& KeyAscii) {
    auto& g = MsFlexGrid;
    bool abre = true;
    vbrt::runSteps(
        {
            [&] {
                const int32_t col = g.Col();
                switch (editor::grillaDe(g)) {
                case editor::Grilla::Tareas:
                    if (mEdicionBloqueada || col == kTareaDescripcion || col == kTareaTotal) abre = false;
                    else if (col > kTareaDescripcion && !ast::PuedeModificarImporte(g.TextMatrix(g.Row(), kTareaCodigo)))
                        abre = false;
                    break;
                case editor::Grilla::Articulos: abre = col == kArtCantidad; break;
                case editor::Grilla::OtrosConceptos: abre = !mEdicionBloqueada; break;
                case editor::Grilla::Otra: break;
                }
            },
            [&] {
                if (!abre) return;
                int tecla = KeyAscii;
                editor::FiltraTecla(g, Edt, tecla);
                KeyAscii = static_cast<int16_t>(tecla);
            },
            [&] {
                if (!abre) return;
                if (KeyAscii >= 0 && KeyAscii <= 32) {
                    Edt.setText(g.Text());
                    Edt.setSelStart(1000);
                } else {
                    Edt.setText(vbrt::chr(KeyAscii));
                    Edt.setSelStart(1);
                }
            },
            [&] {
                if (abre) Edt.Move(g.Left() + g.CellLeft(), g.Top() + g.CellTop(), g.CellWidth());
            },
            [&] {
                if (abre) Edt.setVisible(true);
            },
            [&] {
                if (abre) CmnCptes().TextPropiedades(Edt, g.Col());
            },
            [&] {
                if (abre) pasoScroll(g);
            },
            [&] {
                if (abre) Edt.SetFocus();
            },
        },
        politica("", true));
}

void frmReparto::EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int16_t KeyCode, int16_t /*Shift*/) {
    auto& g = MsFlexGrid;
    // The grid's focus handler writes the box into the cell it was opened on
    // before anything moves the current cell.
    auto escribe = [&g] {
        g.SetFocus();
        vbrt::doEvents();
    };
    bool sigue = true;
    vbrt::runSteps(
        {
            [&] {
                if (KeyCode == ui::vk::Escape) Edt.setVisible(false);
            },
            [&] {
                if (KeyCode == ui::vk::Escape) g.SetFocus();
            },
            [&] {
                if (KeyCode == ui::vk::Return || KeyCode == ui::vk::Up || KeyCode == ui::vk::Down) escribe();
            },
            [&] {
                if (KeyCode == ui::vk::Return) {
                    switch (editor::grillaDe(g)) {
                    case editor::Grilla::Tareas: sigue = caminoTareas(g); break;
                    case editor::Grilla::Articulos: sigue = caminoArticulos(g); break;
                    case editor::Grilla::OtrosConceptos: sigue = caminoOtrosConceptos(g); break;
                    case editor::Grilla::Otra: break;
                    }
                } else if (KeyCode == ui::vk::Up) {
                    Zentrax2::gControles().FilaAnterior(g);
                } else if (KeyCode == ui::vk::Down) {
                    Zentrax2::gControles().FilaSiguiente(g);
                }
            },
            [&] {
                if (sigue) pasoScroll(g);
            },
        },
        politica("EditKeyCode", true));
}

void frmReparto::MsflexKey(ui::MSFlexGrid& MsFlexGrid, int16_t KeyCode) {
    if (mEdicionBloqueada) return;
    auto& g = MsFlexGrid;
    vbrt::runSteps(
        {
            [&] {
                if (KeyCode == ui::vk::Delete) {
                    // The only line is emptied rather than removed: a grid keeps one line.
                    if (g.Rows() > 2) g.RemoveItem(g.Row());
                    else ModGlobal::LimpiaFilaGrilla(g, g.Row(), 0);
                } else if (KeyCode == ui::vk::End) {
                    // As a Tab would: the focus moves on to the next control.
                    Zentrax2::gControles().AvanzaFoco(ui::vk::Return, this);
                }
            },
        },
        politica("MSFlexGrid1_KeyDown", false));
}
