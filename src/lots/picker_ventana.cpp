// The lot pickers' shared window: the cell editor, the cursor keys, the row
// sum and the adjustment of the request at acceptance.
#include "lots/picker_ventana.h"

#include <memory>

#include "data/DB_Dll.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/ui/answerer.h"
#include "platform/ui/keys.h"
#include "platform/ui/system.h"

namespace pickers {

namespace {
// The title of the adjustment questions and of the informative notice in AjustaPedida; its other
// refusals and CampoValida's message use the plain "Aviso al Operador".
constexpr const char* kAviso = "Aviso al Operador!!!";
}  // namespace

// Routes the grid's and the editor's events to the member handlers. CmdAceptar gets no handler
// here, so acceptance is wired by each picker.
Ventana::Ventana(std::string nombre) : Form(std::move(nombre)) {
    CmdCancelar.Click = [this] { CmdCancelar_Click(); };
    MSFlexGrid1.KeyPress = [this](int& k) { MSFlexGrid1_KeyPress(k); };
    MSFlexGrid1.GotFocus = [this] { MSFlexGrid1_GotFocus(); };
    MSFlexGrid1.LeaveCell = [this] { MSFlexGrid1_LeaveCell(); };
    TxtEdit.KeyDown = [this](int& k, int s) { TxtEdit_KeyDown(k, s); };
    TxtEdit.KeyPress = [this](int& k) { TxtEdit_KeyPress(k); };
}

Ventana::~Ventana() = default;

// ---------------------------------------------------------------- editor

void Ventana::AbreEditor(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii) {
    // Codes 0 to 32 (control keys and the space) keep the cell's text and put the caret at
    // position 1000, past the end of any text that length.
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        Edt.setText(MsFlexGrid.Text());
        Edt.setSelStart(1000);
    } else {
        // Any other key becomes the box's whole text, with the caret after it; only the low 16
        // bits are taken as the character, so 0x10041 opens with "A".
        Edt.setText(vbrt::utf8(char32_t(KeyAscii & 0xFFFF)));
        Edt.setSelStart(1);
    }
    // The grid's own position plus the cell's offset inside it places the box exactly over the
    // cell in form coordinates.
    Edt.Move(MsFlexGrid.Left() + MsFlexGrid.CellLeft(), MsFlexGrid.Top() + MsFlexGrid.CellTop(),
             MsFlexGrid.CellWidth(), MsFlexGrid.CellHeight());
    Edt.setVisible(true);
    // When the cell's bottom edge lies past the grid's height, the grid scrolls one row so the box
    // is not laid below the visible grid.
    if (MsFlexGrid.Height() < MsFlexGrid.CellTop() + MsFlexGrid.CellHeight())
        MsFlexGrid.setTopRow(MsFlexGrid.TopRow() + 1);
    Edt.SetFocus();
}

void Ventana::PreparaEditor(ui::TextBox& Edt, bool cantidad) {
    if (cantidad) {
        Edt.setDataField("Cantidad");
        Edt.setMaxLength(0);
    } else {
        Edt.setDataField("");
        Edt.setMaxLength(25);
    }
    Edt.setTag("");
}

void Ventana::GuardaEditor() {
    // Only an open editor is written back, so a focus change with the editor closed leaves the
    // cell as it is.
    if (!TxtEdit.Visible()) return;
    MSFlexGrid1.setText(TxtEdit.Text());
    TxtEdit.setVisible(false);
}

void Ventana::MSFlexGrid1_KeyPress(int& KeyAscii) { MsflexGridEdt(MSFlexGrid1, TxtEdit, KeyAscii); }

// The grid getting focus and a cell being left both close the editor into its cell.
void Ventana::MSFlexGrid1_GotFocus() { GuardaEditor(); }

void Ventana::MSFlexGrid1_LeaveCell() { MSFlexGrid1_GotFocus(); }

void Ventana::TxtEdit_KeyPress(int& KeyAscii) { Zentrax2::gControles().FiltraNumeros(TxtEdit, KeyAscii); }

void Ventana::TxtEdit_KeyDown(int& KeyCode, int) {
    // Esc drops the typed text; the library counts it as no field-leaving
    // key, so it is handed to the editor's key rules here.
    if (KeyCode == ui::vk::Escape) return EditKeyCode(MSFlexGrid1, TxtEdit, KeyCode, 0);
    // Keys that the shared controls do not count as advancing stay in the editor unchecked.
    if (!Zentrax2::gControles().EsTeclaDeAvance(KeyCode)) return;
    CampoValida(TxtEdit);
    // A refused quantity skips the move, so the editor stays open on the refused text.
    if (!mErrorCampo) EditKeyCode(MSFlexGrid1, TxtEdit, KeyCode, 0);
}

void Ventana::EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyCode, int) {
    auto& g = MsFlexGrid;
    // The moves are collected as steps and run together, so an error numbered in
    // ErroresIgnoradosDeTeclas is passed over and any other goes to the database's error treatment
    // with code 18.
    std::vector<std::function<void()>> pasos;
    // Focus returns to the grid and pending events run before a row move, so the grid's GotFocus
    // stores the editor into the cell it was opened on before the row changes.
    const auto alFoco = [&] {
        pasos.push_back([&] { g.SetFocus(); });
        pasos.push_back([] { ui::doEvents(); });
    };
    switch (KeyCode) {
    // The editor is hidden before the grid takes focus, so GuardaEditor finds it closed and the
    // typed text is dropped.
    case ui::vk::Escape:
        pasos.push_back([&] { Edt.setVisible(false); });
        pasos.push_back([&] { g.SetFocus(); });
        break;
    case ui::vk::Up:
        alFoco();
        pasos.push_back([&] { Zentrax2::gControles().FilaAnterior(g); });
        break;
    case ui::vk::Down:
        alFoco();
        pasos.push_back([&] { Zentrax2::gControles().FilaSiguiente(g); });
        break;
    case ui::vk::Return:
        alFoco();
        PasosDeReturn(g, pasos);
        break;
    // Other keys only run the scroll step below.
    default:
        break;
    }
    // Last step for every key: the same one-row scroll as in AbreEditor when the current cell
    // falls below the grid.
    pasos.push_back([&] {
        if (g.Height() < g.CellTop() + g.CellHeight()) g.setTopRow(g.TopRow() + 1);
    });
    vbrt::runSteps(pasos, vbrt::ignoreNumbers(ErroresIgnoradosDeTeclas(), [](const vbrt::Error& e) {
                       return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string("EditKeyCode")));
                   }));
}

// ---------------------------------------------------------------- checks

void Ventana::CampoValida(ui::TextBox& Texto) {
    // The flag is reset on each check, so an earlier refusal never blocks a later move.
    mErrorCampo = false;
    auto& g = MSFlexGrid1;
    const std::string texto = vbrt::trim(Texto.Text());
    // An editor not set for "Cantidad" (trimmed, case-blind) holds text. Only in the first row is
    // that text stored here and copied down; in other rows GuardaEditor stores it later.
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
        falta = FaltaEnCantidad(texto);
    } catch (const vbrt::Error& e) {
        // A quantity that cannot be read or checked is not let through.
        mErrorCampo = true;
        gDB().TratamientoErrores(e, 18, std::string("CampoValida"));
        return;
    }
    if (!falta) return;
    mErrorCampo = true;
    ui::MsgBox(falta, ui::vbCritical, "Aviso al Operador");
}

void Ventana::CompletaColumna(int32_t col) {
    auto& g = MSFlexGrid1;
    try {
        // With only the header row there is no first row to copy from.
        if (g.Rows() < 2) return;
        // Rows 1 to 3 holding "L1", "" and "X" end as "L1", "L1" and "X"; a blank first row copies
        // blanks, leaving empties as they were.
        const std::string primero = vbrt::trim(g.TextMatrix(1, col));
        for (int32_t f = 1; f < g.Rows(); ++f)
            if (vbrt::trim(g.TextMatrix(f, col)).empty()) g.setTextMatrix(f, col, primero);
    } catch (const vbrt::Error&) {
    }
}

// ---------------------------------------------------------------- sums

double Ventana::SumaFilas(int32_t MenosCual) {
    auto& g = MSFlexGrid1;
    const int32_t col = ColumnaCantidad();
    double total = 0;
    // Row 0 is the header. MenosCual leaves one row out; -1 matches no row, so all count. Rows
    // holding 2, 3 and 5 with MenosCual 2 sum to 7.
    for (int32_t f = 1; f < g.Rows(); ++f)
        if (f != MenosCual) total += Zentrax2::gUtil().TextoADoble(g.TextMatrix(f, col));
    return total;
}

bool Ventana::ValidaCantidadCantidadPedida() {
    bool igual = false;
    // The sum must equal the request exactly; an error leaves the answer false.
    vbrt::runSteps({[&] { igual = SumaFilas(-1) == CantidadPedida(); }}, [](const vbrt::Error& e) {
        return vbrt::Answer(gDB().TratamientoErrores(e, 18, std::string()));
    });
    return igual;
}

// ---------------------------------------------------------------- acceptance

bool Ventana::AjustaPedida(double& pedida, bool mostrado, const char* avisoMenor) {
    // Pedida 10 and rows summing 12: the excess question; a yes makes pedida 12 and returns true.
    const double total = SumaFilas();
    bool ajusta = false;
    if (total > pedida) {
        ajusta = ui::MsgBox("La suma de las cantidades Informadas, supera a la solicitada en el Formulario "
                            "de Carga de Datos\r\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?",
                            ui::vbYesNo + ui::vbQuestion, kAviso) == ui::vbYes;
    } else if (!mostrado) {
        ui::MsgBox(avisoMenor, ui::vbInformation, kAviso);
        return false;
    } else {
        ajusta = ui::MsgBox("La suma de las cantidades Informadas, Es Menor a la solicitada en el "
                            "Formulario de Carga de Datos\r\n¿Desea Ajustar la Cantidad Solicitada en el "
                            "Formulario?",
                            ui::vbYesNo + ui::vbQuestion, kAviso) == ui::vbYes;
    }
    // A "No" to either question names the request to reach and leaves pedida unchanged.
    if (!ajusta) {
        ui::MsgBox("Debe Ajustar la suma de las cantidades a :" + vbrt::cstr(pedida), ui::vbCritical,
                   "Aviso al Operador");
        return false;
    }
    pedida = total;
    return true;
}

// Cancel only hides the window: the grid keeps its rows.
void Ventana::CmdCancelar_Click() { Hide(); }

}  // namespace pickers
