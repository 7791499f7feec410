#pragma once
// pickers::Ventana: the window both lot pickers are built on. It holds their
// common controls and what they do alike with them: the text box laid over a
// cell and closed back into it, the keys that move the cursor, the row sum
// against the requested quantity and the question that adjusts the request
// to the sum. Each picker keeps its own column rules, cell checks and Enter
// moves (the virtual members).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/textbox.h"

namespace pickers {

class Ventana : public ui::Form {
public:
    ~Ventana() override;

    // ---- controls
    ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
    ui::TextBox TxtEdit{this, "TxtEdit"};
    ui::ImageList ImageList1{this, "ImageList1"};
    ui::Toolbar Toolbar1{this, "Toolbar1"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};
    ui::Label lblArticulo{this, "lblArticulo"};

    // ---- grid editing
    // Opens the editor on the current cell where the picker lets it be typed.
    virtual void MsflexGridEdt(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii) = 0;
    // Checks the editor's text and sets the refusal flag: a quantity by the
    // picker's own rules (refused with their message), any other text, typed
    // in the first row, is copied down the rows that have none.
    void CampoValida(ui::TextBox& Texto);
    // Fills the empty cells of the picker's fill column with the first row's.
    virtual void CompletaTodoIgual() = 0;
    void EditKeyCode(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyCode, int Shift);
    // ---- sums
    double SumaFilas(int32_t MenosCual = -1);
    bool ValidaCantidadCantidadPedida();

    // ---- event handlers (the operator's keys and clicks)
    void CmdCancelar_Click();
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MSFlexGrid1_GotFocus();
    void MSFlexGrid1_LeaveCell();
    void TxtEdit_KeyDown(int& KeyCode, int Shift);
    void TxtEdit_KeyPress(int& KeyAscii);

    // The refusal flag of the last cell check.
    bool ErrorCampo() const { return mErrorCampo; }

protected:
    explicit Ventana(std::string nombre);

    // The editor laid over the current cell: a blank or control key opens it
    // on the cell's text, any other character replaces that text.
    void AbreEditor(ui::MSFlexGrid& MsFlexGrid, ui::TextBox& Edt, int KeyAscii);
    // Sets the editor up for a quantity cell (checked as a quantity, no
    // length limit) or for a text cell (at most 25 characters).
    void PreparaEditor(ui::TextBox& Edt, bool cantidad);
    // The editor's text stored into its cell when it is still open.
    void GuardaEditor();
    // Acceptance with rows that do not add up to the request: asks whether the
    // request takes the sum (avisoMenor alone, without asking, when the form
    // is accepted unseen and the sum is lower). True when the request now is
    // the sum; false (after the messages) when the acceptance stops.
    bool AjustaPedida(double& pedida, bool mostrado, const char* avisoMenor);

    // CompletaTodoIgual of the column.
    void CompletaColumna(int32_t col);

    // The picker's own parts of the shared routines.
    // Why a typed quantity is refused; nullptr when it is taken.
    virtual const char* FaltaEnCantidad(const std::string& texto) = 0;
    virtual int32_t ColumnaCantidad() const = 0;
    virtual double CantidadPedida() const = 0;
    // The steps that follow the grid's focus on Enter.
    virtual void PasosDeReturn(ui::MSFlexGrid& g, std::vector<std::function<void()>>& pasos) = 0;
    // The error numbers the key moves pass over.
    virtual std::vector<int32_t> ErroresIgnoradosDeTeclas() const = 0;

    bool mErrorCampo = false;
};

}  // namespace pickers
