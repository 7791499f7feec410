// Choosing and accepting in the list lookup form: single choice (the selected
// row) or multiple choice (the ticked rows), the values returned, the quantity
// column ("Cantidad") edited from the keyboard, Enter, double-click, cancel,
// the keys typed in the list, and the stock-shortage report on F12.
//
// A returned value is the text the list shows; columns are found by their
// header. A quantity brought to zero (Delete, or a zero answer to Shift+Insert)
// shows "0.00" and unticks its row, so a zero quantity is never returned as chosen.
#include "lookup/Lib_FrmCons3.h"

#include "lookup/lookup_detail.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

using lookup_detail::intenta;

int Lib_FrmCons3::IndiceColumna(const std::string& Columna) {
    try {
        const std::string buscada = vbrt::trim(Columna);
        auto& columnas = ListView1.ColumnHeaders();
        for (int k = 1; k <= columnas.Count(); ++k)
            if (vbrt::equalsText(vbrt::trim(columnas(k).Text()), buscada)) return k;
    } catch (const vbrt::Error&) {
    }
    return 0;
}

std::string Lib_FrmCons3::celda(ui::ListItem& fila, const std::string& columna, const std::string& previo) {
    const int k = IndiceColumna(columna);
    if (k == 1) return fila.Text();
    if (k > 1) return fila.SubItems(k - 1);
    return previo;
}

void Lib_FrmCons3::CmdAceptar_Click() {
    std::string valor;
    bool oculta = false;
    std::vector<std::function<void()>> pasos;
    ui::ListItem* fila = nullptr;
    if (CheckBoxes) {
        pasos = {
            [&] {
                if (CampoDevuelto.empty()) CampoDevuelto = ListView1.ColumnHeaders()(1).Text();
            },
            [&] {
                auto& filas = ListView1.ListItems();
                for (int i = 1; i <= filas.Count(); ++i) {
                    ui::ListItem& fila = filas(i);
                    if (!fila.Checked()) continue;
                    valor = celda(fila, CampoDevuelto, valor);
                    Valores.emplace_back(valor);
                }
            },
            [&] { oculta = true; },
        };
    } else {
        fila = ListView1.SelectedItem();
        if (!fila) {
            Hide();
            return;
        }
        pasos = {
            [&] {
                for (const std::string& nombre : CmpsDevueltos) {
                    valor = celda(*fila, nombre, valor);
                    Valores.emplace_back(valor);
                }
            },
            [&] {
                if (!vbrt::trim(CampoDevuelto).empty()) valor = celda(*fila, CampoDevuelto, valor);
            },
            [&] { ValorDevuelto = valor; },
            [&] { oculta = true; },
        };
    }
    vbrt::runSteps(std::span<const std::function<void()>>(pasos), lookup_detail::reporta("CmdAceptar_Click"));
    if (oculta) Hide();
}

void Lib_FrmCons3::CmdCancelar_Click() {
    intenta([&] { ValorDevuelto = std::string(); });
    CmpsDevueltos.clear();
    Valores.clear();
    intenta([&] { Hide(); });
}

void Lib_FrmCons3::ListView1_DblClick() { CmdAceptar_Click(); }

void Lib_FrmCons3::cambiaCantidad(ui::ListItem& fila, int KeyCode, int Shift) {
    const int q = IndiceColumna("Cantidad") - 1;
    if (q < 0) vbrt::raise(380, "No existe la columna Cantidad");
    auto lee = [&] { return q == 0 ? fila.Text() : fila.SubItems(q); };
    auto pone = [&](const std::string& v) {
        if (q == 0) fila.setText(v);
        else fila.setSubItems(q, v);
    };
    if (KeyCode == ui::vk::Insert && Shift == ui::ShiftMask) {
        const std::string a = ui::InputBox("Ingrese la Cantidad del Articulo...", "Carga de Datos", lee());
        const double cantidad = Zentrax2::gUtil().TextoAMoneda(a).toDouble();
        if (cantidad == 0) {
            pone("0.00");
            fila.setChecked(false);
        } else {
            pone(vbrt::format(cantidad, "########0.00"));
            fila.setChecked(true);
        }
    } else if (KeyCode == ui::vk::Insert && Shift == 0) {
        pone(vbrt::format(vbrt::val(lee()) + 1, "########0.0"));
        fila.setChecked(true);
    } else if (KeyCode == ui::vk::Delete && Shift == 0) {
        pone(vbrt::format(vbrt::val(lee()) - 1, "########0.0"));
        if (!(vbrt::val(lee()) > 0)) {
            fila.setChecked(false);
            pone("0.00");
        }
    }
}

namespace {

// The character a key typed in the list adds to the search text; 0 for keys
// that add none (function keys, Backspace, the Windows keys).
char caracterDeTecla(int k) {
    if (k >= 'A' && k <= 'Z') return char(k);
    if (k >= '0' && k <= '9') return char(k);
    if (k == ui::vk::Space) return ' ';
    if (k >= ui::vk::Numpad0 && k <= ui::vk::Numpad0 + 9) return char('0' + (k - ui::vk::Numpad0));
    switch (k) {
        case ui::vk::Multiply: return '*';
        case ui::vk::Add: return '+';
        case ui::vk::Subtract: return '-';
        case ui::vk::Decimal: return '.';
        case ui::vk::Divide: return '/';
        default: return 0;
    }
}

bool escribeEnLaBusqueda(int k) {
    return k == ui::vk::Back || (k >= 47 && k <= 93) || (k >= 97 && k <= 125) || k == ui::vk::Numpad0;
}

}  // namespace

void Lib_FrmCons3::ListView1_KeyDown(int& KeyCode, int Shift) {
    const int k = KeyCode;
    auto paso = [&] {
        if (k == ui::vk::Space && ListView1.Checkboxes()) return;
        if (k == ui::vk::Return) {
            CmdAceptar_Click();
            return;
        }
        if (UsaCantidades && (k == ui::vk::Insert || k == ui::vk::Delete)) {
            if (ui::ListItem* fila = ListView1.SelectedItem()) cambiaCantidad(*fila, k, Shift);
            return;
        }
        if (escribeEnLaBusqueda(k) || k == ui::vk::Space) {
            ui::ComboBox& caja = CmbSearch(CmbSearch.exists(mCajaActiva) ? mCajaActiva : 0);
            if (const char c = caracterDeTecla(k)) caja.setText(caja.Text() + c);
            KeyCode = 0;  // the list does not search by itself
            intenta([&] { caja.SetFocus(); });
        }
    };
    vbrt::runSteps({paso}, lookup_detail::reporta("ListView1_KeyDown"));
}

void Lib_FrmCons3::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode != ui::vk::F12 || !mEsArticulos) return;
    KeyCode = 0;
    informaFaltante();
}

void Lib_FrmCons3::informaFaltante() {
    ui::ListItem* fila = ListView1.SelectedItem();
    if (!fila) return;  // no row chosen: nothing to report
    const std::string articulo = vbrt::trim(celda(*fila, "idarticulo", ""));
    const std::string descripcion = vbrt::trim(celda(*fila, "Descripcion", ""));
    if (ui::MsgBox("Desea informar el articulo " + articulo + " " + descripcion + "\r\n" + "como un faltante de stock?",
                   ui::vbYesNo + ui::vbQuestion, "Atención!") != ui::vbYes)
        return;
    DB_Dll& db = gDB();
    // Values go in through SQLValue, which doubles their quotes (descriptions
    // often hold ' for inches). The time is written in an order every server reads alike.
    db.EjecutaConsultaSQL("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(" +
                          db.SQLValue(vbrt::format(vbrt::now(), "yyyymmdd hh:mm:ss")).textOrEmpty() + "," +
                          db.SQLValue(Zentrax2::gUtil().FormateaCodigo(articulo, 25)).textOrEmpty() + "," +
                          db.SQLValue(descripcion).textOrEmpty() + "," + db.SQLValue(db.gUsuario).textOrEmpty() + ")");
}
