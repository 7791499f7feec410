// Editing the lot and position picker's grid: the editor opening on a
// quantity cell only, where Enter takes the cursor, the checks of a typed
// quantity and the button bar (fill, blank, automatic proposal).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "lots/FrmLoteyPosicion.h"
#include "lots/picker_comun.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/keys.h"
#include "platform/ui/system.h"

void FrmLoteyPosicion::Text_Propiedades(ui::TextBox& Texto, int32_t Col) {
    PreparaEditor(Texto, Col == 4);
}

void FrmLoteyPosicion::MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii) {
    if (MsFlexGrid.Col() <= 3) return;  // only the quantity is typed
    Text_Propiedades(Edt, MsFlexGrid.Col());
    AbreEditor(MsFlexGrid, Edt, KeyAscii);
}

// Enter on the quantity goes to the next row (from the last row, to the
// accept button); in the position-and-lot mode it then moves on a column, or
// back to the quantity.
void FrmLoteyPosicion::PasosDeReturn(ui::MSFlexGrid& g, std::vector<std::function<void()>>& pasos) {
    auto enUltima = std::make_shared<bool>(false);
    pasos.push_back([this, &g = g, enUltima] {
        const int32_t L = vbrt::equalsText(vbrt::trim(g.Name()), "msflexgrid1") ? 4 : -1;
        *enUltima = g.Col() == L;
        if (!*enUltima) return;
        if (g.Row() < g.Rows() - 1)
            g.setRow(g.Row() + 1);
        else
            CmdAceptar.SetFocus();
    });
    pasos.push_back([this, &g = g, enUltima] {
        if (!EsPosicionYLote) return;
        g.setCol(*enUltima ? 4 : g.Col() + 1);
    });
}

const char* FrmLoteyPosicion::FaltaEnCantidad(const std::string& texto) {
    auto& g = MSFlexGrid1;
    if (Zentrax2::gUtil().TextoADoble(texto) < 0) return "La Cantidad no puede ser Menor a Cero";
    // The balance cell is read in the format it was written in.
    if (vbrt::cdbl(texto) > pickers::NumeroInicial(g.TextMatrix(g.Row(), 3)))
        return "No hay disponible para esa posicion";
    return nullptr;
}

void FrmLoteyPosicion::CompletaTodoIgual() { CompletaColumna(2); }

void FrmLoteyPosicion::Toolbar1_ButtonClick(ui::ToolButton& Button) {
    auto& g = MSFlexGrid1;
    const int32_t fila = g.Row(), col = g.Col();
    switch (Button.Index()) {
    case 1:
        if (col != 4) return;
        for (int32_t f = fila + 1; f < g.Rows(); ++f) g.setTextMatrix(f, 4, vbrt::trim(g.TextMatrix(fila, 4)));
        break;
    case 2:
        if (col != 4) return;
        for (int32_t f = fila + 1; f < g.Rows(); ++f) g.setTextMatrix(f, 4, "0");
        break;
    case 3:
        g.setRow(0);
        for (int32_t f = 1; f < g.Rows(); ++f) g.setTextMatrix(f, 4, "0");
        DistribuyeCantidad();
        g.setRow(g.Rows() - 1);
        g.setCol(4);
        break;
    default:
        break;
    }
}
