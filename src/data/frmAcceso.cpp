/*
 * Lays out the login dialog and wires its events: on load the form centres itself on the screen,
 * and each button records the choice in Aceptar and only hides the form, so the caller can still
 * read the fields afterwards.
 */
#include "data/frmAcceso.h"

#include "platform/ui/system.h"

frmAcceso::frmAcceso() : Form("frmAcceso") {
    Load = [this] {
        // Centred by halving the free space; a 4800-wide form on a 12000-wide screen gets a left
        // edge of 3600.
        Move((ui::ScreenWidth() - Width()) / 2, (ui::ScreenHeight() - Height()) / 2);
    };
    bcAceptar.Click = [this] {
        Aceptar = true;
        Hide();
    };
    bcCancelar.Click = [this] {
        Aceptar = false;
        Hide();
    };
}

void frmAcceso::design() {
    setCaption("Control de Acceso");
    setWidth(4800);
    setHeight(3450);
    // The label width is campo - etiqueta - 60 = 1380, which leaves a 60-wide gap before each box.
    const int etiqueta = 240, campo = 1680, ancho = 2760, alto = 315;
    struct Fila {
        ui::Label& rotulo;
        ui::TextBox& texto;
        const char* leyenda;
    };
    const Fila filas[] = {{LblUserId, TxtUserId, "&Usuario"},
                          {LblUserPassword, TxtUserPassword, "&Contraseña"},
                          {LblDbName, TxtDbName, "&Base de Datos"},
                          {LblServidor, TxtServidor, "&Servidor"}};
    // Rows are 420 apart: the boxes stand at 240, 660, 1080 and 1500, the combo at 1920 and the
    // buttons at 2460. Each label sits 30 lower than its box.
    int top = 240;
    for (const auto& f : filas) {
        f.rotulo.setCaption(f.leyenda);
        f.rotulo.Move(etiqueta, top + 30, campo - etiqueta - 60, alto);
        f.texto.Move(campo, top, ancho, alto);
        top += 420;
    }
    TxtUserPassword.setPasswordChar("*");
    CboPlataformaDB.setStyle(ui::vbComboDropdownList);
    CboPlataformaDB.AddItem("SQL Server");
    // The item order must match kSqlServer = 0 and kOracle = 1.
    CboPlataformaDB.AddItem("ORACLE");
    CboPlataformaDB.Move(campo, top, ancho);
    top += 540;
    bcAceptar.setCaption("Aceptar");
    bcAceptar.setDefault(true);
    bcAceptar.Move(1080, top, 1215, 375);
    bcCancelar.setCaption("Cancelar");
    bcCancelar.setCancel(true);
    bcCancelar.Move(2520, top, 1215, 375);
}
