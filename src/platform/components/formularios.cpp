/*
 * Implements the keyboard helpers of ClsFormularios. AvanzaFoco lists the form's focusable
 * controls in tab order, finds the active control in that list, and walks it cyclically in the
 * key's direction until some control accepts the focus. The grid helpers move one row within
 * bounds, and the key filter zeroes keyAscii for unwanted control characters.
 */
#include "platform/components/formularios.h"

#include <QApplication>

#include <algorithm>
#include <vector>

#include "platform/runtime/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt_detail.h"

namespace Zentrax2 {
namespace {

// The controls of the form that could take the focus, in tab order.
std::vector<ui::Control*> focusChain(ui::Form& form) {
    std::vector<ui::Control*> chain;
    for (ui::Control* c : form.Controls())
        if (c->canHoldFocus()) chain.push_back(c);
    // A stable sort keeps the Controls() order among controls that share a TabIndex.
    std::stable_sort(chain.begin(), chain.end(),
                     [](ui::Control* a, ui::Control* b) { return a->TabIndex() < b->TabIndex(); });
    return chain;
}

// The form whose window is active (the one the operator is typing in).
ui::Form* activeForm() {
    // When there is no active window, or it is not one of the library's forms, the result is null
    // and AvanzaFoco does nothing.
    if (auto* w = dynamic_cast<ui::FormWindow*>(QApplication::activeWindow())) return w->form();
    return nullptr;
}

bool canTake(ui::Control* c) { return c->TabStop() && c->effectivelyEnabled() && c->effectivelyVisible(); }

}  // namespace

bool ClsFormularios::EsTeclaDeAvance(int keyCode) const {
    return keyCode == ui::vk::Return || keyCode == ui::vk::Down || keyCode == ui::vk::Up;
}

void ClsFormularios::FilaAnterior(ui::MSFlexGrid& g) const {
    // Row never goes below FixedRows, so the first editable row stays put.
    if (g.Row() > g.FixedRows()) g.setRow(g.Row() - 1);
}

void ClsFormularios::FilaSiguiente(ui::MSFlexGrid& g) const {
    // At the last row nothing changes, not even the column.
    if (g.Row() >= g.Rows() - 1) return;
    g.setRow(g.Row() + 1);
    g.setCol(0);
}

void ClsFormularios::AvanzaFoco(int keyCode, ui::Form* form) const {
    if (!EsTeclaDeAvance(keyCode)) return;
    if (!form) form = activeForm();
    if (!form) return;
    const auto chain = focusChain(*form);
    if (chain.empty()) return;
    const int step = keyCode == ui::vk::Up ? -1 : 1;
    const int n = static_cast<int>(chain.size());
    auto at = std::find(chain.begin(), chain.end(), form->ActiveControl());
    // With no active control in the chain, start sits just outside it. The first step then lands
    // on index 0 going forward, or on n-1 going back.
    int start = at == chain.end() ? (step > 0 ? -1 : n) : static_cast<int>(at - chain.begin());
    for (int k = 1; k <= n; ++k) {
        // The double modulo keeps the index in 0..n-1 even for negative sums: with n=4, start=0
        // and step=-1, k=1 gives ((-1 % 4) + 4) % 4 = 3. Since k runs to n, each control is tried
        // at most once, and the last step comes back to the start.
        ui::Control* c = chain[static_cast<std::size_t>(((start + step * k) % n + n) % n)];
        if (c == form->ActiveControl() || !canTake(c)) continue;
        try {
            c->SetFocus();
            return;
        } catch (const vbrt::Error&) {
            // A control that cannot take the focus now is passed over.
        }
    }
}

bool ClsFormularios::EsTeclaDeEdicion(int keyAscii) {
    switch (keyAscii) {
        case 1:    // Ctrl+A
        case 3:    // Ctrl+C
        case 8:    // Backspace
        case 9:    // Tab
        case 10:   // Ctrl+Enter
        case 13:   // Enter
        case 22:   // Ctrl+V
        case 24:   // Ctrl+X
        case 26:   // Ctrl+Z
        case 27:   // Esc
            return true;
        default:
            return false;
    }
}

void ClsFormularios::FiltraNumeros(ui::TextBox& /*box*/, int& keyAscii) const {
    if (EsTeclaDeEdicion(keyAscii)) return;
    // Control characters other than the editing keys are zeroed, and so are 127 and 255. Digits,
    // letters and every other printable character pass unchanged.
    if ((keyAscii >= 0 && keyAscii < 32) || keyAscii == 127 || keyAscii == 255) keyAscii = 0;
}

void ClsFormularios::SeleccionaTexto(ui::TextBox& box, bool seleccionar) const {
    box.setSelStart(0);
    // With seleccionar false only the caret moves, to the start; otherwise the selection spans
    // vbrt::len of the box's text.
    box.setSelLength(seleccionar ? static_cast<int>(vbrt::len(box.Text())) : 0);
}

}  // namespace Zentrax2
