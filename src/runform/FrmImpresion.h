#pragma once
// FrmImpresion: the print options of a run - which reports to print (load
// guide, consolidated article list, customer-account sheet), where the first
// two go, and the alternative formats (administrators only). The choices are
// kept per user and come back at the next print.
#include "platform/ui/ui.h"

class FrmImpresion : public ui::Form {
public:
    FrmImpresion();

    ui::SSTab SSTab1{this, "SSTab1"};
    ui::ControlArray<ui::CheckBox> ChkTipo{this, "ChkTipo"};
    ui::ControlArray<ui::OptionButton> OptDestino{this, "OptDestino"};
    ui::Frame Frame1{this, "Frame1"};
    ui::ControlArray<ui::OptionButton> OptDestinoCons{this, "OptDestinoCons"};
    ui::CheckBox ChkFormato{this, "ChkFormato"};
    ui::ControlArray<ui::Label> Label1{this, "Label1"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};

    // True after the operator accepted, false after cancel.
    bool Aceptar = false;

    // Each destination group is enabled while its report is ticked.
    void Verenabled();

protected:
    void design() override;

private:
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void GuardaOpciones();
};

// The dialog, made on first use and released by its caller after each use.
FrmImpresion& FrmImpresionForm();
void LiberaFrmImpresion();
