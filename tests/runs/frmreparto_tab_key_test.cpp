// Shift+Enter while a new run is being assembled: it brings up the next tab
// (the delivered vouchers, the settings, back to the run) and nothing else.
// No field, list or editor takes it as its Enter: the run number keeps the
// run (driver, vehicle, zone, remarks, the zone's vouchers and ticks, the
// capacity figures), and the focus stays where it was.
#include <functional>

#include <QApplication>

#include "runs/run_operator.h"

namespace runformtest {

namespace {

class TeclaDePestanas : public OperadorReparto {
protected:
    // F3, driver 2 and vehicle AC456EF (3,500 kg) typed with Enter, then a
    // double-click on the demo's first pending zone: its vouchers, ticked.
    frmReparto& armaDeZona() {
        frmReparto& f = arranca({}, true);
        f.UtilVel1.pressButton("NUEVO");
        QApplication::processEvents();
        teclea(f, "CHOFER", "2");
        teclea(f, "VEHICULO", "AC456EF");
        EXPECT_EQ(f.lblCapKG.Caption(), num("3500.00"));
        auto& zonas = f.LstZonaPendiente.ListItems();
        EXPECT_GT(zonas.Count(), 0);
        if (zonas.Count() == 0) return f;
        f.LstZonaPendiente.setSelectedItem(&zonas(1));
        f.LstZonaPendiente.DblClick();
        QApplication::processEvents();
        return f;
    }

    // What the operator sees of the run being assembled.
    static std::string vista(frmReparto& f) {
        std::string s;
        for (const char* campo : {"NUMERO", "CHOFER", "NOMBRE_CHOFER", "VEHICULO", "Zona_Desde", "OBSERVACIONES"})
            s += std::string(campo) + "=" + f.Campo(campo).Text() + "\n";
        s += "vehicle=" + f.LblDescVehiculo.Caption() + " capacity=" + f.lblCapKG.Caption() + "|" +
             f.lblCapM3.Caption() + "\n";
        auto& filas = f.ListView1.ListItems();
        for (int i = 1; i <= filas.Count(); ++i)
            s += filas(i).SubItems(1) + " " + filas(i).SubItems(2) + (filas(i).Checked() ? " [x]\n" : " [ ]\n");
        s += "new run=" + std::to_string(f.mAlta);
        return s;
    }
    // The figures of the list on show (each tab shows its own list's).
    static std::string cifras(frmReparto& f) {
        return "totals=" + f.LblCpteSeleccionados.Caption() + "|" + f.LblKilosSeleccionados.Caption() + "|" +
               f.lbltotalimporte.Caption() + " differences=" + f.lblDifKg.Caption() + "|" + f.lblDifM3.Caption();
    }
};

TEST_F(TeclaDePestanas, ShiftEnterShowsTheNextTabAndKeepsTheRunBeingAssembled) {
    // Where the focus is when the operator presses it: the run number (where a
    // zone's load leaves it) or another header field.
    const struct {
        const char* donde;
        std::function<ui::Control&(frmReparto&)> control;
    } casos[] = {
        {"run number", [](frmReparto& f) -> ui::Control& { return f.Campo("NUMERO"); }},
        {"driver", [](frmReparto& f) -> ui::Control& { return f.Campo("CHOFER"); }},
        {"remarks", [](frmReparto& f) -> ui::Control& { return f.Campo("OBSERVACIONES"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.donde);
        frmReparto& f = armaDeZona();
        if (std::string(c.donde) == "run number") {
            EXPECT_EQ(f.ActiveControl(), &f.Campo("NUMERO")) << "the zone's load leaves the focus on the number";
        }
        ui::Control& foco = c.control(f);
        foco.SetFocus();
        QApplication::processEvents();
        const std::string antes = vista(f), cifrasAntes = cifras(f);
        ASSERT_GT(f.ListView1.ListItems().Count(), 0);
        ASSERT_NE(antes.find(num("3500.00")), std::string::npos) << antes;
        for (int tab : {1, 2, 0}) {
            tecla(foco, Qt::Key_Return, Qt::ShiftModifier);
            QApplication::processEvents();
            EXPECT_EQ(f.SSTab1.Tab(), tab);
            EXPECT_TRUE(f.SSTab1.TabVisible(tab)) << tab;
            EXPECT_EQ(vista(f), antes) << "after Shift+Enter to tab " << tab;
            if (tab == 0) {
                EXPECT_EQ(cifras(f), cifrasAntes) << "back on the run's tab";
            }
            EXPECT_EQ(f.ActiveControl(), &foco) << "the focus stays, tab " << tab;
        }
        EXPECT_TRUE(mensajes().empty()) << mensajes().front().prompt;
        QApplication::processEvents();
        LiberaFrmReparto();
    }
}

}  // namespace
}  // namespace runformtest
