#include "support/qt/cierra_lo_abierto.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/ui/answerer.h"
#include "platform/ui/form.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/scripted_answerer.h"

namespace testsupport {

namespace {

// Lets the events of the windows closed run, and deletes those let go.
void vaciaEventos() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void CierraLoAbierto::OnTestStart(const ::testing::TestInfo&) {
    inicial_ = ui::setAnswerer(nullptr);
    ui::setAnswerer(inicial_);
}

void CierraLoAbierto::OnTestEnd(const ::testing::TestInfo&) {
    cierraVentanas();
    ui::setAnswerer(inicial_);
}

int CierraLoAbierto::cierraVentanas() {
    if (!QCoreApplication::instance()) return 0;
    // The questions a form's Unload asks get their escape answer; a modal form
    // it shows is hidden again. Nothing is reported: the test is over.
    ui::ScriptedAnswerer cierre;
    cierre.Unanswered = [](const std::string&) {};
    int cerradas = 0;
    // Closing one window may show another (a question, a form): a few rounds.
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        std::vector<QPointer<QWidget>> abiertas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) abiertas.emplace_back(w);
        if (abiertas.empty()) break;
        for (const QPointer<QWidget>& w : abiertas) {
            if (!w || !w->isVisible()) continue;  // gone with another window
            ++cerradas;
            auto* ventana = dynamic_cast<ui::FormWindow*>(w.data());
            ui::Form* forma = ventana ? ventana->form() : nullptr;
            if (!forma) {
                w->close();
                if (w) w->hide();
                continue;
            }
            try {
                ui::Unload(*forma);
            } catch (...) {
                // A handler that fails on the way out still leaves the form to hide.
            }
            if (w && forma->Loaded() && forma->Visible()) forma->Hide();
        }
        vaciaEventos();
    }
    vaciaEventos();
    return cerradas;
}

}  // namespace testsupport
