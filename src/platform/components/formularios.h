#pragma once
// ClsFormularios: keyboard rules shared by the forms of the suite: which keys
// leave a field, moving the focus for them, the key filter of text boxes, and
// finding a text box of a control array by its data field.
#include <string>
#include <string_view>

#include "platform/runtime/variant.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/textbox.h"

namespace Zentrax2 {

class ClsFormularios {
public:
    // Enter and Down move on to the next field, Up back to the previous one.
    bool EsTeclaDeAvance(int keyCode) const;
    // Moves the focus as the key would: Enter and Down to the next control in
    // tab order, Up to the previous one (skipping controls that cannot take
    // it); other keys do nothing. The form is the one whose field has the
    // focus; without it, the form of the focused window.
    void AvanzaFoco(int keyCode, ui::Form* form = nullptr) const;
    // The grid editors' Up and Down: one row up, never into the fixed rows;
    // one row down at the first column, never past the last row.
    void FilaAnterior(ui::MSFlexGrid& g) const;
    void FilaSiguiente(ui::MSFlexGrid& g) const;
    // The editing keys every key filter lets through: Ctrl+A, Ctrl+C,
    // Backspace, Tab, Ctrl+Enter, Enter, Ctrl+V, Ctrl+X, Ctrl+Z and Esc.
    static bool EsTeclaDeEdicion(int keyAscii);
    // The key filter of text boxes: refuses (sets to 0) the control characters
    // that are no editing keys, NUL and the character 255 (the separator the
    // program keeps inside lot and serial pairs). Esc, Enter, Tab, Backspace
    // and the clipboard keys pass; so does every printable character.
    void FiltraNumeros(ui::TextBox& box, int& keyAscii) const;
    // Selects the whole text of the box (or puts the caret at its start).
    void SeleccionaTexto(ui::TextBox& box, bool seleccionar = true) const;

    // The index of the element of `array` whose data field equals `campo`
    // without regard to case; -1 when none does.
    template <class T>
    void FieldIndex(std::string_view campo, ui::ControlArray<T>& array,
                    const vbrt::Variant& /*opcional*/, int& indice) const {
        indice = ui::fieldIndex(array, std::string(campo));
    }
    template <class T>
    void FieldIndex(std::string_view campo, ui::ControlArray<T>& array, int& indice) const {
        indice = ui::fieldIndex(array, std::string(campo));
    }
};

}  // namespace Zentrax2
