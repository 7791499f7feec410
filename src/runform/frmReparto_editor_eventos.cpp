// frmReparto: the events of the three detail grids and their edit boxes. Each
// grid keeps its box bound to the column of its current cell (data field,
// longest text and lookup, decided by the voucher-engine object), opens the box
// on a key or a double-click, and writes the box back into the cell when the
// cell is left or the grid takes the focus. The boxes colour themselves while
// they have the focus, filter what is typed, and hand the keys that leave them
// to the editor after the form's field check.
//
// While a box is hidden the grid's events only bind it: a save that fills the
// grids by code moves their current cells and nothing is written.
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/ui/keys.h"
#include "runform/frmReparto.h"
#include "runform/frmReparto_editor.h"
#include "startup/ModGlobal.h"
#include "vouchergrids/ClsCmnCptes.h"

namespace {

constexpr uint32_t kBlanco = 0xFFFFFFu;
constexpr uint32_t kNegro = 0x000000u;

}  // namespace

void frmReparto::conectaEditor() {
    const std::pair<ui::MSFlexGrid*, ui::TextBox*> pares[] = {
        {&MSFlexGrid1, &TxtEdit}, {&MSFlexGrid2, &txtEdit2}, {&MSFlexGrid3, &txtEdit3}};
    for (const auto& par : pares) {
        // Named copies: lambdas capture them (a structured binding cannot be captured everywhere).
        ui::MSFlexGrid* g = par.first;
        ui::TextBox* t = par.second;
        g->Click = [this, g, t] { Grilla_Click(*g, *t); };
        g->EnterCell = [this, g, t] { Grilla_EnterCell(*g, *t); };
        g->KeyDown = [this, g, t](int& k, int s) { Grilla_KeyDown(*g, *t, k, s); };
        g->LeaveCell = [this, g, t] { Grilla_LeaveCell(*g, *t); };
        g->GotFocus = [this, g, t] { Grilla_GotFocus(*g, *t); };
        g->DblClick = [this, g, t] { Grilla_DblClick(*g, *t); };
        g->KeyPress = [this, g, t](int& k) { Grilla_KeyPress(*g, *t, k); };
        t->GotFocus = [this, t] { CajaEdicion_GotFocus(*t); };
        t->KeyDown = [this, t](int& k, int s) { CajaEdicion_KeyDown(*t, k, s); };
        t->KeyPress = [this, t](int& k) { CajaEdicion_KeyPress(*t, k); };
    }
    txtEdit3.LostFocus = [this] { txtEdit3_LostFocus(); };
}

void frmReparto::desconectaEditor() {
    // A focus moving while the form is destroyed must not reach these handlers.
    for (ui::MSFlexGrid* g : {&MSFlexGrid1, &MSFlexGrid2, &MSFlexGrid3}) {
        g->GotFocus = nullptr;
        g->LostFocus = nullptr;
        g->EnterCell = nullptr;
        g->LeaveCell = nullptr;
    }
    for (ui::TextBox* t : {&TxtEdit, &txtEdit2, &txtEdit3}) {
        t->GotFocus = nullptr;
        t->LostFocus = nullptr;
    }
}

ui::MSFlexGrid& frmReparto::GrillaDe(const ui::TextBox& Edt) {
    if (&Edt == &TxtEdit) return MSFlexGrid1;
    if (&Edt == &txtEdit2) return MSFlexGrid2;
    return MSFlexGrid3;
}

void frmReparto::Grilla_Click(ui::MSFlexGrid& Grilla, ui::TextBox& Edt) {
    mTxtActual = &Edt;
    CmnCptes().TextPropiedades(Edt, Grilla.Col());
}

void frmReparto::Grilla_EnterCell(ui::MSFlexGrid& Grilla, ui::TextBox& Edt) {
    mTxtActual = &Edt;
    // The article box starts empty on every cell it has not been opened on.
    if (&Edt == &txtEdit2 && !mTxtActual->Visible()) mTxtActual->setText("");
    CmnCptes().TextPropiedades(Edt, Grilla.Col());
}

void frmReparto::Grilla_KeyDown(ui::MSFlexGrid& Grilla, ui::TextBox& Edt, int& KeyCode, int /*Shift*/) {
    const auto tecla = static_cast<int16_t>(KeyCode);
    if (&Grilla == &MSFlexGrid1) {
        Grilla_Click(Grilla, Edt);
        MsflexKey(Grilla, tecla);
    } else {
        MsflexKey(Grilla, tecla);
        Grilla_Click(Grilla, Edt);
    }
}

void frmReparto::Grilla_LeaveCell(ui::MSFlexGrid& Grilla, ui::TextBox& Edt) {
    if (!Edt.Visible()) return;
    Grilla.setText(Edt.Text());
    Edt.setVisible(false);
}

void frmReparto::Grilla_GotFocus(ui::MSFlexGrid& Grilla, ui::TextBox& Edt) {
    Grilla_Click(Grilla, Edt);
    Grilla_LeaveCell(Grilla, Edt);
}

void frmReparto::Grilla_DblClick(ui::MSFlexGrid& Grilla, ui::TextBox& Edt) {
    int16_t blanco = 32;
    MsflexGridEdt(Grilla, Edt, blanco);
}

void frmReparto::Grilla_KeyPress(ui::MSFlexGrid& Grilla, ui::TextBox& Edt, int& KeyAscii) {
    auto tecla = static_cast<int16_t>(KeyAscii);
    MsflexGridEdt(Grilla, Edt, tecla);
    KeyAscii = tecla;
}

void frmReparto::CajaEdicion_GotFocus(ui::TextBox& Edt) {
    Edt.setBackColor(static_cast<uint32_t>(ModGlobal::gColorFondo));
    Edt.setForeColor(static_cast<uint32_t>(ModGlobal::gColorLetra));
    mTxtActual = &Edt;
    CmnCptes().TextPropiedades(Edt, GrillaDe(Edt).Col());
}

void frmReparto::CajaEdicion_KeyDown(ui::TextBox& Edt, int& KeyCode, int /*Shift*/) {
    auto& controles = Zentrax2::gControles();
    if (controles.EsTeclaDeAvance(KeyCode)) {
        CampoValida(Edt);
        if (!mError) EditKeyCode(GrillaDe(Edt), Edt, static_cast<int16_t>(KeyCode), 0);
    } else if (KeyCode == ui::vk::Escape) {
        // Esc leaves no field: it drops the edit, so no field check runs.
        EditKeyCode(GrillaDe(Edt), Edt, static_cast<int16_t>(KeyCode), 0);
    }
}

void frmReparto::CajaEdicion_KeyPress(ui::TextBox& Edt, int& KeyAscii) {
    if (&Edt == &TxtEdit && ui::equalsNoCase(Edt.DataField(), "HorasEstimadas")) {
        // Hours typed as hours and minutes.
        auto tecla = static_cast<int16_t>(KeyAscii);
        ModGlobal::ValidaTextoHora(Edt, tecla);
        KeyAscii = tecla;
        return;
    }
    runform::editor::FiltraTecla(GrillaDe(Edt), Edt, KeyAscii);
}

void frmReparto::txtEdit3_LostFocus() {
    txtEdit3.setBackColor(kBlanco);
    txtEdit3.setForeColor(kNegro);
    MSFlexGrid3.setText(txtEdit3.Text());
}
