#pragma once
// The grid editor's own rules that the form's files share: which grid a grid
// is (by name), which of its columns take numbers only, and the key filter of
// the edit boxes.
#include <cstdint>

#include "platform/ui/grid.h"
#include "platform/ui/textbox.h"

namespace runform::editor {

enum class Grilla { Tareas, Articulos, OtrosConceptos, Otra };

// MSFlexGrid1 tasks, MSFlexGrid2 articles, MSFlexGrid3 other concepts (any case).
Grilla grillaDe(const ui::MSFlexGrid& g);

// Rate of a task (3), quantity of an article (7), the two amounts of an
// other concept (1, 2). The task's hours (2) have a filter of their own.
bool columnaNumerica(Grilla grilla, int32_t col);

// Numbers only: digits, the operator's decimal separator and minus; the
// editing keys (Backspace, Enter, Esc, Tab, the clipboard keys) pass; any
// other character becomes 0.
void FiltraNumero(int& KeyAscii);

// The key filter of a grid's edit box at the grid's current column: numbers
// only in the numeric columns, the suite's shared filter elsewhere.
void FiltraTecla(const ui::MSFlexGrid& g, ui::TextBox& Edt, int& KeyAscii);

}  // namespace runform::editor
