/*
 * Implements the date picker: a calendar control that keeps its chosen day in its state, and a
 * modal form around it. The calendar copies the operator's selection into that state from its
 * widget signals, and setFecha pushes a new date back into a widget that already exists.
 * FrmFecha::Elegir seeds the calendar and shows the form modally; the accept and cancel buttons
 * set Aceptado and hide it.
 */
#include "platform/components/fecha_dialogo.h"

#include <QCalendarWidget>
#include <QDate>
#include <QLocale>
#include <QSignalBlocker>

#include "platform/runtime/format.h"
#include "platform/runtime/text.h"

namespace Zentrax2 {
namespace {

QDate toQDate(vbrt::DateTime d) { return QDate(vbrt::year(d), vbrt::month(d), vbrt::day(d)); }

}  // namespace

Calendario::Calendario(ui::Form* form, std::string name, int index)
    : ControlWith(form, std::move(name), index) {
    c_.width = 3600;
    c_.height = 2400;
}

vbrt::DateTime Calendario::Fecha() const {
    touch();
    return s_.fecha;
}

void Calendario::setFecha(vbrt::DateTime d) {
    touch();
    // The time of day is dropped, so Fecha returns a bare date. Until a widget exists, the date
    // waits in the state for syncWidget.
    s_.fecha = vbrt::dateOnly(d);
    if (existingWidget()) syncWidget();
}

QWidget* Calendario::createWidget(QWidget* parent) {
    auto* cal = new QCalendarWidget(parent);
    cal->setGridVisible(true);
    cal->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    cal->setFirstDayOfWeek(Qt::Monday);
    // Each selection change is copied into the state, so Fecha follows the operator before any
    // button is pressed.
    QObject::connect(cal, &QCalendarWidget::selectionChanged, cal, [this, cal] {
        const QDate d = cal->selectedDate();
        s_.fecha = vbrt::makeDate(d.year(), d.month(), d.day());
    });
    // Activation stores the day before DblClick runs, so the handler reads the day just chosen.
    QObject::connect(cal, &QCalendarWidget::activated, cal, [this](QDate d) {
        s_.fecha = vbrt::makeDate(d.year(), d.month(), d.day());
        if (DblClick) DblClick();
    });
    return cal;
}

void Calendario::syncWidget() {
    Control::syncWidget();
    if (auto* cal = qobject_cast<QCalendarWidget*>(existingWidget())) {
        // Signals are blocked while the date is set from the state, so the selection handler does
        // not run for a change the program made.
        const QSignalBlocker block(cal);
        cal->setSelectedDate(toQDate(s_.fecha));
    }
}

FrmFecha::FrmFecha() : Form("FrmFecha") {
    CmdAceptar.Click = [this] {
        Aceptado = true;
        Hide();
    };
    CmdCancelar.Click = [this] {
        Aceptado = false;
        Hide();
    };
    // A double click or Enter on a day goes to the accept button through its value rather than
    // hiding the form here.
    CalFecha.DblClick = [this] { CmdAceptar.setValue(true); };
}

void FrmFecha::design() {
    setCaption("Seleccione la fecha");
    setWidth(4620);
    setHeight(3660);
    CalFecha.Move(120, 120, 4260, 2520);
    CmdAceptar.setCaption("&Aceptar");
    CmdAceptar.Move(1800, 2760, 1215, 375);
    CmdAceptar.setDefault(true);
    CmdCancelar.setCaption("&Cancelar");
    CmdCancelar.Move(3165, 2760, 1215, 375);
    CmdCancelar.setCancel(true);
}

bool FrmFecha::Elegir(std::string& fecha) {
    const auto given = vbrt::parseDate(vbrt::trim(fecha));
    CalFecha.setFecha(given ? *given : vbrt::today());
    // Aceptado is reset before each showing so that an earlier accept cannot carry over into this
    // one.
    Aceptado = false;
    Show(ui::vbModal);
    if (Aceptado) fecha = vbrt::format(CalFecha.Fecha(), "dd/mm/yyyy");
    // The answer is copied before Unload, so the return value does not depend on the form after it
    // is unloaded.
    const bool chosen = Aceptado;
    ui::Unload(*this);
    return chosen;
}

}  // namespace Zentrax2
