// The form's reset on the roads that load nothing after it (F3, Cancelar, a
// save, an annulment): a run shown over its vehicle's capacity (its
// differences in red, its amount shown) leaves no figure behind. The
// capacities and differences read "0.00" on black, the totals are empty.
#include <QApplication>
#include <functional>
#include <string>

#include "runs/run_operator.h"

namespace runformtest {
namespace {

// The demo's saved run 1 (381.7 kg) on its vehicle AC456EF, here given room
// for 100 kg and 0.1 m3 only.
const char* const kVehiculoChico =
    "UPDATE MA_VEHICULOS SET cap_kilos = 100, cap_m3 = 0.1 WHERE PATENTE = 'AC456EF'\n";

class ReinicioDeCifras : public OperadorReparto {
protected:
    // What the operator reads of the run's figures, with the differences' colour.
    static std::string cifras(frmReparto& f) {
        auto dif = [](ui::Label& l) {
            return l.Caption() + (l.BackColor() == 0u ? " black" : l.BackColor() == 0x0000FFu ? " red" : " other");
        };
        return "capacity " + f.lblCapKG.Caption() + " / " + f.lblCapM3.Caption() + "; differences " +
               dif(f.lblDifKg) + " / " + dif(f.lblDifM3) + "; vouchers [" + f.LblCpteSeleccionados.Caption() +
               "] kilos [" + f.LblKilosSeleccionados.Caption() + "] packages [" + f.LblBultosSeleccionados.Caption() +
               "] m3 [" + f.LblM3Seleccionados.Caption() + "] amount [" + f.lbltotalimporte.Caption() + "]";
    }
};

}  // namespace

TEST_F(ReinicioDeCifras, ARunOverItsCapacityLeavesNoFigureAfterTheResetsThatLoadNothing) {
    const struct {
        const char* nombre;
        bool guardado;  // on the saved run 1 shown, else on a new run assembled
        std::function<void(frmReparto&)> accion;
    } caminos[] = {
        {"F3 on the saved run", true, [](frmReparto& f) { tecla(f.Campo("NUMERO"), Qt::Key_F3); }},
        {"the saved run annulled (F8)", true,
         [this](frmReparto& f) {
             op.answer(ui::vbYes);
             tecla(f.Campo("NUMERO"), Qt::Key_F8);
         }},
        {"Cancelar (F4) on the new run", false, [](frmReparto& f) { tecla(f.Campo("NUMERO"), Qt::Key_F4); }},
        {"the new run saved (F2)", false,
         [this](frmReparto& f) {
             sinImpresion();
             tecla(f.Campo("NUMERO"), Qt::Key_F2);
         }},
    };
    for (const auto& c : caminos) {
        SCOPED_TRACE(c.nombre);
        frmReparto& f = arranca(kVehiculoChico, true);
        if (c.guardado) {
            teclea(f, "NUMERO", "1");
            ASSERT_TRUE(f.mModif) << "run 1 is shown";
            ASSERT_EQ(f.lblDifKg.Caption(), num("-281.70")) << cifras(f);
        } else {
            // F3, driver 2 and the small vehicle typed with Enter, the first
            // pending zone's vouchers loaded, ticked.
            f.UtilVel1.pressButton("NUEVO");
            teclea(f, "CHOFER", "2");
            teclea(f, "VEHICULO", "AC456EF");
            auto& zonas = f.LstZonaPendiente.ListItems();
            ASSERT_GT(zonas.Count(), 0);
            f.LstZonaPendiente.setSelectedItem(&zonas(1));
            f.LstZonaPendiente.DblClick();
            QApplication::processEvents();
            ASSERT_TRUE(f.mAlta);
        }
        ASSERT_EQ(f.lblDifKg.BackColor(), 0x0000FFu) << "over the vehicle's capacity: " << cifras(f);
        ASSERT_EQ(f.lblDifM3.BackColor(), 0x0000FFu) << cifras(f);
        ASSERT_NE(f.lbltotalimporte.Caption(), "") << cifras(f);
        c.accion(f);
        QApplication::processEvents();
        EXPECT_TRUE(op.done()) << op.pending() << " answers left";
        // The reset writes its zeros as they stand, whatever the decimal sign.
        EXPECT_EQ(cifras(f),
                  "capacity 0.00 / 0.00; differences 0.00 black / 0.00 black; vouchers [] kilos [] packages [] m3 [] "
                  "amount []");
        op.dropPending();
        otroCaso();
    }
}

}  // namespace runformtest
