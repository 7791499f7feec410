// Editing the lot and serial picker's grid: which cells the editor opens on,
// where Enter takes the cursor, the checks of a typed quantity, the button bar
// and the spread of the request from the stock column.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "lots/FrmCargaLotesySeries.h"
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

void FrmCargaLotesySeries::Text_Propiedades(ui::TextBox& Texto, int32_t Col) {
    // Pick mode's stock and quantity columns are read as quantities.
    PreparaEditor(Texto, EsConsultaDeSerieLote && (Col == 2 || Col == 3));
}

void FrmCargaLotesySeries::MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii) {
    Text_Propiedades(Edt, MsFlexGrid.Col());
    if (EsConsultaDeSerieLote && MsFlexGrid.Col() == 2) return;  // the stock is not typed
    AbreEditor(MsFlexGrid, Edt, KeyAscii);
}

// Enter leaves the last column of a row for the next row (or the first
// column of the last row); in the lot-and-serial mode it then goes on to the
// next column, and in pick mode always back to the quantity.
void FrmCargaLotesySeries::PasosDeReturn(ui::MSFlexGrid& g, std::vector<std::function<void()>>& pasos) {
    auto ultima = std::make_shared<int32_t>(2);
    pasos.push_back([this, &g = g, ultima] {
        if (!vbrt::equalsText(vbrt::trim(g.Name()), "msflexgrid1")) return;
        int32_t L = 2;
        if (EsSerieYLote) L = 3;
        if (EsConsultaDeSerieLote) L = 3;
        if (EsSerie) L = 2;
        if (g.Cols() == 2) L = 1;
        *ultima = L;
    });
    auto enUltima = std::make_shared<bool>(false);
    pasos.push_back([&g = g, ultima, enUltima] {
        *enUltima = g.Col() == *ultima;
        if (!*enUltima) return;
        if (g.Row() < g.Rows() - 1)
            g.setRow(g.Row() + 1);
        else
            g.setCol(1);
    });
    pasos.push_back([this, &g = g, enUltima] {
        if (*enUltima && EsSerieYLote) g.setCol(2);
        if (!*enUltima && EsSerieYLote && g.Col() < g.Cols() - 1) g.setCol(g.Col() + 1);
    });
    pasos.push_back([this, &g = g] {
        if (EsConsultaDeSerieLote) g.setCol(3);
    });
}

// Entry mode does not check the typed quantities.
const char* FrmCargaLotesySeries::FaltaEnCantidad(const std::string& texto) {
    if (!EsConsultaDeSerieLote) return nullptr;
    auto& g = MSFlexGrid1;
    auto& util = Zentrax2::gUtil();
    const double q = util.TextoADoble(texto);
    if (q < 0) return "La Cantidad no puede ser Menor a Cero";
    if (q != double(vbrt::clng(q))) return "No Puede Informase Cantidades que no Sean Enteras";
    if (Deposito.empty()) {
        if (vbrt::trim(IdDeposito).empty()) IdDeposito = "Ignorar";
    } else {
        IdDeposito = Deposito;
    }
    std::string lote = g.TextMatrix(g.Row(), 0);
    std::string serie = g.TextMatrix(g.Row(), 1);
    if (!EsSerieYLote) {
        if (EsLote) serie = "Ignorar";
        if (EsSerie) lote = "Ignorar";
    }
    const double s = util.TextoAMoneda(g.TextMatrix(g.Row(), 2)).toDouble();
    if (q > s && !lote.empty() && vbrt::equalsText(serie, "Ignorar"))
        return "La Cantidad supera a la cantidad disponible en Stock";
    return nullptr;
}

void FrmCargaLotesySeries::Toolbar1_ButtonClick(ui::ToolButton& Button) {
    auto& g = MSFlexGrid1;
    const int32_t fila = g.Row(), col = g.Col();
    if (Button.Index() == 1) {
        const std::string t = vbrt::trim(g.TextMatrix(fila, col));
        for (int32_t f = fila + 1; f < g.Rows(); ++f) g.setTextMatrix(f, col, t);
    } else if (Button.Index() == 2) {
        for (int32_t f = fila + 1; f < g.Rows(); ++f) g.setTextMatrix(f, col, "");
    }
}

void FrmCargaLotesySeries::CompletaCantidades() {
    auto& g = MSFlexGrid1;
    double r = Cantidad;
    for (int32_t f = 1; f < g.Rows(); ++f) {
        double a = Zentrax2::gUtil().TextoADoble(g.TextMatrix(f, 2));
        if (a > r) a = r;
        if (a == 0 && r > 0) a = r;  // a row without stock takes the whole remainder
        r -= a;
        g.setTextMatrix(f, 3, pickers::TextoNumero(a));
        if (!(r > 0)) break;
    }
}
