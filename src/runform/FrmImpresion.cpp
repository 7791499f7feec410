/*
 * Runs a print-options dialog kept as one lazily held instance: FrmImpresionForm returns it
 * through ui::heldForm and LiberaFrmImpresion unloads it and frees it. On load the form applies
 * saved settings, enables the alternative format only for administrators and ties each destination
 * group to its report checkbox. Both buttons record the choice in Aceptar, save the options and
 * hide the form without unloading it, so the caller can still read the choice and the controls;
 * unloading saves the options as well.
 */
#include "runform/FrmImpresion.h"

#include <memory>

#include "data/DB_Dll.h"
#include "platform/runtime/errors.h"
#include "platform/ui/keys.h"
#include "platform/ui/button.h"
#include "startup/ModGlobal_forms.h"
#include "platform/ui/form.h"

namespace {
std::unique_ptr<FrmImpresion>& instancia() {
    static std::unique_ptr<FrmImpresion> f;
    return f;
}
}  // namespace

FrmImpresion& FrmImpresionForm() {
    auto& f = instancia();
    return ui::heldForm(f);
}

void LiberaFrmImpresion() {
    auto& f = instancia();
    // Unloads only a loaded form; reset then destroys the instance.
    if (f && f->Loaded()) ui::Unload(*f);
    f.reset();
}

FrmImpresion::FrmImpresion() : Form("FrmImpresion") {
    Load = [this] { Form_Load(); };
    // Saves on every unload as well as from the buttons.
    Unload = [this](int&) { GuardaOpciones(); };
    KeyDown = [this](int& k, int s) { Form_KeyDown(k, s); };
    CmdAceptar.Click = [this] {
        Aceptar = true;
        GuardaOpciones();
        // Hiding keeps the form loaded, so Aceptar and the control values stay readable.
        Hide();
    };
    CmdCancelar.Click = [this] {
        Aceptar = false;
        GuardaOpciones();
        Hide();
    };
}

void FrmImpresion::design() {
    setCaption("Opciones de Impresion");
    setWidth(5400);
    setHeight(4200);
    setKeyPreview(true);
    SSTab1.setTabs(2);
    SSTab1.setTabCaption(0, "IMPRIMIR");
    SSTab1.setTabCaption(1, "Configurar");
    SSTab1.Move(120, 120, 5040, 3000);

    const char* tipos[] = {"Rive ro Zudov", "Consolidado de Articulos", "Cuenta Corriente de Clientes"};
    const char* destinos[] = {"Pantalla", "Impresora", "Excel"};
    for (int i = 0; i < 3; ++i) {
        auto& c = ChkTipo.add(i);
        c.setCaption(tipos[i]);
        c.setContainer(&SSTab1, 0);
        // The three checkboxes sit 900 twips apart: at y 480, 1380 and 2280.
        c.Move(240, 480 + i * 900, 2600, 300);  // beside the frame of the second report's destinations
        // Each tick re-evaluates which destination groups are enabled.
        c.Click = [this] { Verenabled(); };
    }
    for (int i = 0; i < 3; ++i) {
        auto& o = OptDestino.add(i);
        o.setCaption(destinos[i]);
        o.setContainer(&SSTab1, 0);
        o.Move(3000 + 0, 480 + i * 260, 1200, 255);
    }
    Frame1.setCaption("");
    Frame1.setContainer(&SSTab1, 0);
    Frame1.Move(2900, 1300, 1600, 900);
    for (int i = 0; i < 3; ++i) {
        auto& o = OptDestinoCons.add(i);
        o.setCaption(destinos[i]);
        // Placed inside Frame1, so these positions are relative to the frame.
        o.setContainer(&Frame1);
        o.Move(100, 120 + i * 250, 1300, 240);
    }
    // Before any saved settings apply: the screen in both groups, nothing ticked.
    OptDestino(0).setValue(true);
    OptDestinoCons(0).setValue(true);

    ChkFormato.setCaption("Formato Alternativo");
    ChkFormato.setContainer(&SSTab1, 1);
    ChkFormato.Move(240, 480, 2700, 300);
    auto& l0 = Label1.add(0);
    l0.setCaption("Opcion habilitada solo para usuarios con atributo Administrador");
    l0.setContainer(&SSTab1, 1);
    l0.Move(240, 900, 4500, 600);  // two lines: the caption wraps
    auto& l1 = Label1.add(1);
    l1.setCaption("El formato alternativo utiliza los formularios V_MV_VIAJE_MOD1 Y V_MV_VIAJE_CONSOLIDADO_MOD1");
    l1.setContainer(&SSTab1, 1);
    l1.Move(240, 1560, 4500, 900);

    CmdAceptar.setCaption("[F2]  &Aceptar");
    CmdAceptar.Move(1800, 3240, 1600, 400);
    CmdCancelar.setCaption("[ESC]  &Cancelar");
    CmdCancelar.Move(3540, 3240, 1600, 400);
    // Makes Esc press this button.
    CmdCancelar.setCancel(true);
}

void FrmImpresion::Form_Load() {
    // Each step goes on whatever the one before it did.
    try {
        ModGlobal::CargaConfigForm(*this, "", "");
    } catch (const vbrt::Error&) {
    }
    try {
        ChkFormato.setEnabled(gDB().gEsAdmin);
    } catch (const vbrt::Error&) {
    }
    try {
        Verenabled();
    } catch (const vbrt::Error&) {
    }
}

void FrmImpresion::Form_KeyDown(int& KeyCode, int) {
    // With KeyPreview on, the form handles F2; setting KeyCode to 0 consumes the key.
    if (KeyCode == ui::vk::F2) {
        KeyCode = 0;
        CmdAceptar.setValue(true);
    }
}

// The first destination group follows ChkTipo(0) and the framed group follows ChkTipo(1);
// ChkTipo(2) affects neither.
void FrmImpresion::Verenabled() {
    for (int i = 0; i < 3; ++i) {
        OptDestino(i).setEnabled(ChkTipo(0).Value() == ui::vbChecked);
        OptDestinoCons(i).setEnabled(ChkTipo(1).Value() == ui::vbChecked);
    }
}

void FrmImpresion::GuardaOpciones() { ModGlobal::GuardaConfigForm(*this, "", ""); }
