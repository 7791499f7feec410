// Editing the lot and serial picker's grid: the text box laid over the cell,
// the keys that leave it, the checks of a typed quantity, the button bar and
// the spread of the request from the stock column.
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
    if (EsConsultaDeSerieLote && (Col == 2 || Col == 3)) {
        Texto.setDataField("Cantidad");
        Texto.setMaxLength(0);
    } else {
        Texto.setDataField("");
        Texto.setMaxLength(25);
    }
    Texto.setTag("");
}

void FrmCargaLotesySeries::MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii) {
    Text_Propiedades(Edt, MsFlexGrid.Col());
    if (EsConsultaDeSerieLote && MsFlexGrid.Col() == 2) return;  // the stock is not typed
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        Edt.setText(MsFlexGrid.Text());
        Edt.setSelStart(1000);
    } else {
        Edt.setText(vbrt::utf8(char32_t(KeyAscii & 0xFFFF)));
        Edt.setSelStart(1);
    }
    Edt.Move(MsFlexGrid.Left() + MsFlexGrid.CellLeft(), MsFlexGrid.Top() + MsFlexGrid.CellTop(),
             MsFlexGrid.CellWidth(), MsFlexGrid.CellHeight());
    Edt.setVisible(true);
    if (MsFlexGrid.Height() < MsFlexGrid.CellTop() + MsFlexGrid.CellHeight())
        MsFlexGrid.setTopRow(MsFlexGrid.TopRow() + 1);
    Edt.SetFocus();
}

void FrmCargaLotesySeries::MSFlexGrid1_KeyPress(int& KeyAscii) { MsflexGridEdt(MSFlexGrid1, TxtEdit, KeyAscii); }

void FrmCargaLotesySeries::MSFlexGrid1_GotFocus() {
    if (!TxtEdit.Visible()) return;
    MSFlexGrid1.setText(TxtEdit.Text());
    TxtEdit.setVisible(false);
}

void FrmCargaLotesySeries::MSFlexGrid1_LeaveCell() { MSFlexGrid1_GotFocus(); }

void FrmCargaLotesySeries::TxtEdit_KeyPress(int& KeyAscii) { Zentrax2::gControles().FiltraNumeros(TxtEdit, KeyAscii); }

void FrmCargaLotesySeries::TxtEdit_KeyDown(int& KeyCode, int) {
    // Esc drops the typed text; the library counts it as no field-leaving
    // key, so it is handed to the editor's key rules here.
    if (KeyCode == ui::vk::Escape) return EditKeyCode(MSFlexGrid1, TxtEdit, KeyCode, 0);
    if (!Zentrax2::gControles().EsTeclaDeAvance(KeyCode)) return;
    CampoValida(TxtEdit);
    if (!mErrorCampo) EditKeyCode(MSFlexGrid1, TxtEdit, KeyCode, 0);
}

void FrmCargaLotesySeries::EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyCode, int) {
    auto& g = MsFlexGrid;
    std::vector<std::function<void()>> pasos;
    const auto alFoco = [&] {
        pasos.push_back([&] { g.SetFocus(); });
        pasos.push_back([] { ui::doEvents(); });
    };
    switch (KeyCode) {
    case ui::vk::Escape:
        pasos.push_back([&] { Edt.setVisible(false); });
        pasos.push_back([&] { g.SetFocus(); });
        break;
    case ui::vk::Up:
        alFoco();
        pasos.push_back([&] {
            if (g.Row() > g.FixedRows()) g.setRow(g.Row() - 1);
        });
        break;
    case ui::vk::Down:
        alFoco();
        pasos.push_back([&] {
            if (g.Row() != g.Rows() - 1) {
                g.setRow(g.Row() + 1);
                g.setCol(0);
            }
        });
        break;
    case ui::vk::Return: {
        alFoco();
        auto ultima = std::make_shared<int32_t>(2);
        pasos.push_back([&, ultima] {
            if (!vbrt::equalsText(vbrt::trim(g.Name()), "msflexgrid1")) return;
            int32_t L = 2;
            if (EsSerieYLote) L = 3;
            if (EsConsultaDeSerieLote) L = 3;
            if (EsSerie) L = 2;
            if (g.Cols() == 2) L = 1;
            *ultima = L;
        });
        auto enUltima = std::make_shared<bool>(false);
        pasos.push_back([&, ultima, enUltima] {
            *enUltima = g.Col() == *ultima;
            if (!*enUltima) return;
            if (g.Row() < g.Rows() - 1)
                g.setRow(g.Row() + 1);
            else
                g.setCol(1);
        });
        pasos.push_back([&, enUltima] {
            if (*enUltima && EsSerieYLote) g.setCol(2);
            if (!*enUltima && EsSerieYLote && g.Col() < g.Cols() - 1) g.setCol(g.Col() + 1);
        });
        pasos.push_back([&] {
            if (EsConsultaDeSerieLote) g.setCol(3);
        });
        break;
    }
    default:
        break;
    }
    pasos.push_back([&] {
        if (g.Height() < g.CellTop() + g.CellHeight()) g.setTopRow(g.TopRow() + 1);
    });
    vbrt::runSteps(pasos, vbrt::ignoreNumbers({5, 30010}, [](const vbrt::Error& e) {
                       return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string("EditKeyCode")));
                   }));
}

void FrmCargaLotesySeries::CampoValida(ui::TextBox& Texto) {
    mErrorCampo = false;
    auto& g = MSFlexGrid1;
    auto& util = Zentrax2::gUtil();
    const std::string texto = vbrt::trim(Texto.Text());
    const std::string campo = vbrt::trim(Texto.DataField());
    if (!vbrt::equalsText(campo, "Cantidad")) {
        try {
            if (g.Row() == 1) {
                g.setTextMatrix(g.Row(), g.Col(), texto);
                CompletaTodoIgual();
            }
        } catch (const vbrt::Error& e) {
            gDB().TratamientoErrores(e, 18, std::string("CampoValida"));
        }
        return;
    }
    if (!EsConsultaDeSerieLote) return;
    const char* falta = nullptr;
    try {
        const double q = util.TextoADoble(texto);
        if (q < 0) {
            falta = "La Cantidad no puede ser Menor a Cero";
        } else if (q != double(vbrt::clng(q))) {
            falta = "No Puede Informase Cantidades que no Sean Enteras";
        } else {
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
                falta = "La Cantidad supera a la cantidad disponible en Stock";
        }
    } catch (const vbrt::Error& e) {
        // A quantity that cannot be checked is not let through.
        mErrorCampo = true;
        gDB().TratamientoErrores(e, 18, std::string("CampoValida"));
        return;
    }
    if (!falta) return;
    mErrorCampo = true;
    ui::MsgBox(falta, ui::vbCritical, "Aviso al Operador");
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
