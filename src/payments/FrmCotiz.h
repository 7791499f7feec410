#pragma once
// FrmCotiz: the modal "Ingrese Moneda y Cotización" dialog. The currency is
// fixed by the caller; the operator confirms or changes the rate and the
// quantity, and the amount in local currency is quantity x rate.
#include <string>

#include "platform/db/recordset.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/listbox.h"
#include "platform/ui/textbox.h"

class FrmCotiz : public ui::Form {
public:
    FrmCotiz();

    std::string Moneda;
    vbrt::Currency Cotizacion;
    vbrt::Variant ID;
    bool Cancelar = false;
    vbrt::DateTime FechaAsiento;

    ui::Label Label1{this, "Label1"};
    ui::Label Label2{this, "Label2"};
    ui::Label Label3{this, "Label3"};
    ui::Label Label4{this, "Label4"};
    ui::ComboBox CmbMoneda{this, "CmbMoneda"};
    ui::TextBox TxtCotiz{this, "TxtCotiz"};
    ui::TextBox TxtCantidad{this, "TxtCantidad"};
    ui::TextBox TxtImporte{this, "TxtImporte"};
    ui::CommandButton CmdOK{this, "CmdOK"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};

    void CargarMonedas();
    void CargarCotizacionMoneda(int16_t Indice);
    void ObtieneTxtImporte();

    void Form_Load();
    void CmdOK_Click();
    void CmdCancelar_Click();

protected:
    void design() override;

private:
    ado::RecordsetPtr mMonedas;
};
