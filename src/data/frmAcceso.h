#pragma once
// The login dialog: user, password (masked), database, server and platform.
// The buttons only hide the form; the caller reads the fields and unloads it.
// Enter accepts, Esc cancels; closing the window any other way leaves Aceptar false.
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/listbox.h"
#include "platform/ui/textbox.h"

class frmAcceso : public ui::Form {
public:
    frmAcceso();

    // The platforms of CboPlataformaDB, in list order.
    static constexpr int kSqlServer = 0, kOracle = 1;

    bool Aceptar = false;  // the operator accepted the dialog

    ui::Label LblUserId{this, "LblUserId"};
    ui::TextBox TxtUserId{this, "TxtUserId"};
    ui::Label LblUserPassword{this, "LblUserPassword"};
    ui::TextBox TxtUserPassword{this, "TxtUserPassword"};
    ui::Label LblDbName{this, "LblDbName"};
    ui::TextBox TxtDbName{this, "TxtDbName"};
    ui::Label LblServidor{this, "LblServidor"};
    ui::TextBox TxtServidor{this, "TxtServidor"};
    ui::ComboBox CboPlataformaDB{this, "CboPlataformaDB"};
    ui::CommandButton bcAceptar{this, "bcAceptar"};
    ui::CommandButton bcCancelar{this, "bcCancelar"};

protected:
    void design() override;
};
