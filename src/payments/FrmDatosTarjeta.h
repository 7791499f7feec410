#pragma once
// FrmDatosTarjeta: the modal "Datos Tarjeta de Crédito" dialog that asks the
// card data of one payment (card number, coupon, instalments, authorisation,
// remarks). The card number box also takes a card reader's text
// ("%b" + number + "&" + second field + "&" ...).
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/textbox.h"

class FrmDatosTarjeta : public ui::Form {
public:
    FrmDatosTarjeta();

    std::string pCodigoCta, pDescripcionCta;
    std::string SocioNro, CuponNro, Cuotas, Autorizacion, Observaciones;

    ui::Label lblTarjeta{this, "lblTarjeta"};
    ui::Frame Frame1{this, "Frame1"};
    ui::ControlArray<ui::Label> lblLabels{this, "lblLabels"};
    ui::ControlArray<ui::TextBox> txtFields{this, "txtFields"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};

    void CampoValida(ui::TextBox& Texto);  // accepts every value
    void AsignarDatos();
    void TomarDatos();
    void InicializaDatos();

    void Form_Load();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);

    // The box of a data field (case-blind).
    ui::TextBox& campo(const char* dataField);

protected:
    void design() override;

private:
    bool mValidar[5] = {};
};
