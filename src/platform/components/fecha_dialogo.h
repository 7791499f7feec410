#pragma once
// The library's date picker: a calendar with accept and cancel buttons,
// shown modally through the desktop layer (so tests script the operator).
#include <string>

#include "platform/runtime/dates.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"

namespace Zentrax2 {

struct CalendarioState {
    vbrt::DateTime fecha = vbrt::today();
};

// A month calendar; the chosen day is kept whether or not it is shown.
class Calendario : public ui::ControlWith<Calendario, CalendarioState> {
public:
    Calendario(ui::Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "Calendar"; }

    vbrt::DateTime Fecha() const;
    void setFecha(vbrt::DateTime d);  // the date part counts

    // The operator chose a day with a double click or Enter.
    std::function<void()> DblClick;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
};

class FrmFecha : public ui::Form {
public:
    FrmFecha();

    Calendario CalFecha{this, "CalFecha"};
    ui::CommandButton CmdAceptar{this, "CmdAceptar"};
    ui::CommandButton CmdCancelar{this, "CmdCancelar"};

    bool Aceptado = false;

    // Shows the picker on the date of `fecha` (today when it holds none); a
    // chosen date comes back as "dd/mm/yyyy", a cancel leaves it unchanged.
    bool Elegir(std::string& fecha);

protected:
    void design() override;
};

}  // namespace Zentrax2
