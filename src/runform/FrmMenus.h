#pragma once
// FrmMenus: the holder of the suite's popup menus, a form that is never shown.
// A caller empties PRespuesta, adjusts the items, pops one of the top-level
// menus up from its own form and then reads PRespuesta: every item stores a
// fixed code there (or the Tag or caption of the chosen element); an item
// without a handler leaves it as it was. This program uses mnu_Reparto only;
// the other menus are the suite's, built from one table (FrmMenus.cpp).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/menu.h"

class FrmMenus : public ui::Form {
public:
    FrmMenus();

    std::string PRespuesta;  // the code of the item last chosen

    // The menu of the run form's voucher list.
    ui::Menu mnu_Reparto{this, "mnu_Reparto"};
    ui::Menu mnu_RepartoModificarNP{this, "mnu_RepartoModificarNP"};
    ui::Menu mnu_RepartoAnularNP{this, "mnu_RepartoAnularNP"};
    ui::Menu mnu_RepartoGenerarRM{this, "mnu_RepartoGenerarRM"};
    ui::Menu mnu_RepartoCancelar{this, "mnu_RepartoCancelar"};

    // Any menu control of the holder by name (case-blind); nullptr when none.
    ui::Menu* Menu(const std::string& Nombre);
    // The top-level menus, in design order.
    const std::vector<ui::Menu*>& Menus() const { return menus_; }

    // Hides the form.
    void Salir();

protected:
    void design() override;

private:
    std::vector<std::unique_ptr<ui::Menu>> propios_;  // the suite's other menu controls
    std::vector<ui::Menu*> todos_;                    // every menu control, design order
    std::vector<ui::Menu*> menus_;                    // the top-level ones
};

// The shared holder, made on first use and loaded then.
FrmMenus& FrmMenusForm();
void LiberaFrmMenus();
