// Editing the lot and position picker's grid: the text box laid over a
// quantity cell, the keys that leave it, the checks of a typed quantity and
// the button bar (fill, blank, automatic proposal).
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
    if (Col == 4) {
        Texto.setDataField("Cantidad");
        Texto.setMaxLength(0);
    } else {
        Texto.setDataField("");
        Texto.setMaxLength(25);
    }
    Texto.setTag("");
}

void FrmLoteyPosicion::MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii) {
    if (MsFlexGrid.Col() <= 3) return;  // only the quantity is typed
    Text_Propiedades(Edt, MsFlexGrid.Col());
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

void FrmLoteyPosicion::MSFlexGrid1_KeyPress(int& KeyAscii) { MsflexGridEdt(MSFlexGrid1, TxtEdit, KeyAscii); }

void FrmLoteyPosicion::MSFlexGrid1_GotFocus() {
    if (!TxtEdit.Visible()) return;
    MSFlexGrid1.setText(TxtEdit.Text());
    TxtEdit.setVisible(false);
}

void FrmLoteyPosicion::MSFlexGrid1_LeaveCell() { MSFlexGrid1_GotFocus(); }

void FrmLoteyPosicion::TxtEdit_KeyPress(int& KeyAscii) { Zentrax2::gControles().FiltraNumeros(TxtEdit, KeyAscii); }

void FrmLoteyPosicion::TxtEdit_KeyDown(int& KeyCode, int) {
    // Esc drops the typed text; the library counts it as no field-leaving
    // key, so it is handed to the editor's key rules here.
    if (KeyCode == ui::vk::Escape) return EditKeyCode(MSFlexGrid1, TxtEdit, KeyCode, 0);
    if (!Zentrax2::gControles().EsTeclaDeAvance(KeyCode)) return;
    CampoValida(TxtEdit);
    if (!mErrorCampo) EditKeyCode(MSFlexGrid1, TxtEdit, KeyCode, 0);
}

void FrmLoteyPosicion::EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyCode, int) {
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
        auto enUltima = std::make_shared<bool>(false);
        pasos.push_back([&, enUltima] {
            const int32_t L = vbrt::equalsText(vbrt::trim(g.Name()), "msflexgrid1") ? 4 : -1;
            *enUltima = g.Col() == L;
            if (!*enUltima) return;
            if (g.Row() < g.Rows() - 1)
                g.setRow(g.Row() + 1);
            else
                CmdAceptar.SetFocus();
        });
        pasos.push_back([&, enUltima] {
            if (!EsPosicionYLote) return;
            g.setCol(*enUltima ? 4 : g.Col() + 1);
        });
        break;
    }
    default:
        break;
    }
    pasos.push_back([&] {
        if (g.Height() < g.CellTop() + g.CellHeight()) g.setTopRow(g.TopRow() + 1);
    });
    vbrt::runSteps(pasos, vbrt::ignoreNumbers({5}, [](const vbrt::Error& e) {
                       return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string("EditKeyCode")));
                   }));
}

void FrmLoteyPosicion::CampoValida(ui::TextBox& Texto) {
    mErrorCampo = false;
    auto& g = MSFlexGrid1;
    const std::string texto = vbrt::trim(Texto.Text());
    if (!vbrt::equalsText(vbrt::trim(Texto.DataField()), "Cantidad")) {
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
    const char* falta = nullptr;
    try {
        if (Zentrax2::gUtil().TextoADoble(texto) < 0)
            falta = "La Cantidad no puede ser Menor a Cero";
        // The balance cell is read in the format it was written in.
        else if (vbrt::cdbl(texto) > pickers::NumeroInicial(g.TextMatrix(g.Row(), 3)))
            falta = "No hay disponible para esa posicion";
    } catch (const vbrt::Error& e) {
        // A quantity that cannot be read is not let through.
        mErrorCampo = true;
        gDB().TratamientoErrores(e, 18, std::string("CampoValida"));
        return;
    }
    if (!falta) return;
    mErrorCampo = true;
    ui::MsgBox(falta, ui::vbCritical, "Aviso al Operador");
}

void FrmLoteyPosicion::CompletaTodoIgual() {
    auto& g = MSFlexGrid1;
    try {
        if (g.Rows() < 2) return;
        const std::string primero = vbrt::trim(g.TextMatrix(1, 2));
        for (int32_t f = 1; f < g.Rows(); ++f)
            if (vbrt::trim(g.TextMatrix(f, 2)).empty()) g.setTextMatrix(f, 2, primero);
    } catch (const vbrt::Error&) {
    }
}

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
