#pragma once
// FrmCuotas: the modal "Cobranzas con Tarjetas de Crédito. " dialog. It lists
// the instalment plans of a card account (up to 24), lets the operator type a
// number of instalments, picks the plan with the fewest instalments that
// still covers it, and shows the surcharge and the amount to charge, which the
// operator may lower. F2 accepts; Esc cancels.
#include <string>

#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/textbox.h"

class FrmCuotas : public ui::Form {
public:
    FrmCuotas();

    std::string pCuenta;
    bool pAceptar = false;
    vbrt::Currency pRecargoTjt;  // the chosen plan's percent; after acceptance the surcharge amount
    vbrt::Currency pTotalTjt;

    ui::Label LBLTARJETA{this, "LBLTARJETA"};
    ui::ControlArray<ui::Label> Label1{this, "Label1"};
    ui::ControlArray<ui::TextBox> txtFields{this, "txtFields"};
    ui::Frame FrmBillete{this, "FrmBillete"};
    ui::ControlArray<ui::TextBox> TxtBilletes{this, "TxtBilletes"};
    ui::ControlArray<ui::TextBox> TxtCantidad{this, "TxtCantidad"};
    ui::ControlArray<ui::Label> lblCuotas{this, "lblCuotas"};  // the plan table's column headings
    ui::ControlArray<ui::Label> lblRecargo{this, "lblRecargo"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};

    void CargarCuotas();
    vbrt::Variant CuotaValida();
    void CalculaRecargo();
    void CampoValida(ui::TextBox& Texto);
    bool ErrorCampo() const { return mErrorCampo; }

    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_Load();
    void Form_Unload(int& Cancel);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_Validate(int Index, bool& Cancel);

protected:
    void design() override;

private:
    bool mErrorCampo = false;
    bool mValidarAlSalir[4] = {true, true, true, true};
    ui::TextBox& campo(const char* dataField);
};
