// A saved run's totals (what its load guide prints) after every change the
// dispatcher makes to it: each move, a removal, a voucher added by its code,
// the annulment and an annulment the database stops part-way. After each,
// both runs' totals are the sums of the vouchers linked to them, and the form
// shows the run's list and totals as the database holds them.
#include <functional>

#include "runs/changes_fixture.h"

namespace runformtest {
namespace {

const std::string kFC = "000100000101A", kNC = "000100000103A", kPendiente = "000100000107R";

// Run 50 holds the FC and the NC, run 60 the RM (10 kg, 1 package, 1 m3
// each); a pending RM of 7.5 kg, 2 packages, 0.25 m3 waits in zone PRUEBA.
std::string datos() {
    return corridaConStock("00000050", {{"FC", kFC}, {"NC", kNC}}) +
           corridaConStock("00000060", {{"RM", "000100000104R"}}) +
           "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n"
           "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, BL, M3, "
           "IMPORTE, ANULADA) VALUES ('RM', '" + kPendiente + "', 0, 'T001', 'CLIENTE', 'PRUEBA', -1, 7.5, 2, 0.25, "
           "50, 0)\n";
}

class TotalesDelViaje : public CambiosReparto {
protected:
    void pulsa(frmReparto& f, std::string tecla) { f.UtilVel1_ButtonClick(tecla); }
    std::string totales(const std::string& viaje) {
        const auto f = db->rows("SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES WHERE IDCOMPROBANTE = '" +
                                viaje + "'");
        if (f.size() != 1) return "<none>";
        return testsupport::cifra(f[0][0]) + "/" + testsupport::cifra(f[0][1]) + "/" + testsupport::cifra(f[0][2]);
    }
};

struct Cambio {
    const char* nombre;
    std::function<void(frmReparto&)> accion;
    const char* viaje50;  // kilos/packages/m3 of run 50 afterwards
    const char* viaje60;
    int filas;            // rows the form lists afterwards (-1: not checked)
    const char* kilos;    // the kilos it shows (null: not checked)
};

TEST_F(TotalesDelViaje, FollowEveryChangeOfTheRun) {
    const Cambio cambios[] = {
        {"Mover to run 60",
         [this](frmReparto& f) {
             selecciona(f.ListView1, {kFC});
             eligeEnLista("000100000060X");
             op.answer(ui::vbYes);
             f.CmdMover.Click();
         },
         "10/1/1", "20/2/2", 2, "20"},
        {"Mover a Pendiente",
         [](frmReparto& f) {
             selecciona(f.ListView1, {kFC});
             f.CmdPendiente.Click();
         },
         "10/1/1", "10/1/1", 1, "10"},
        {"Mover a Zona",
         [this](frmReparto& f) {
             selecciona(f.ListView1, {kFC});
             eligeEnLista("OESTE");
             op.answer(ui::vbYes);
             f.CmdMoverZona.Click();
         },
         "10/1/1", "10/1/1", 1, "10"},
        {"Quitar",
         [this](frmReparto& f) {
             op.answer(ui::vbYes);
             EXPECT_TRUE(f.Quitar(kFC, "FC"));
         },
         "10/1/1", "10/1/1", -1, nullptr},
        {"a voucher added by its code",
         [](frmReparto& f) {
             f.Campo("BTC").setText("RM");
             f.Campo("BSUCURSAL").setText("0001");
             f.Campo("BNUMERO").setText("00000107");
             f.Campo("BLETRA").setText("R");
             f.CmdBuscar.setValue(true);
         },
         "27.5/4/2.25", "10/1/1", 3, nullptr},
        {"BORRAR",
         [this](frmReparto& f) {
             op.answer(ui::vbYes);
             pulsa(f, "BORRAR");
         },
         "0/0/0", "10/1/1", 0, ""},
        {"BORRAR stopped by the database at the NC",
         [this](frmReparto& f) {
             sqlDeOtroPrograma("CREATE TRIGGER rechaza BEFORE DELETE ON MV_APLICACION WHEN "
                               "OLD.IDCOMPROBANTE_ORIGEN = '000100000103A' BEGIN SELECT RAISE(ABORT, 'no'); END");
             op.answer(ui::vbYes).answer(ui::vbOK);
             pulsa(f, "BORRAR");
         },
         "10/1/1", "10/1/1", -1, nullptr},
    };
    for (const auto& c : cambios) {
        SCOPED_TRACE(c.nombre);
        op.shown.clear();
        frmReparto& f = arranca(datos(), true);
        teclea(f, "NUMERO", "50");
        ASSERT_EQ(totales("000100000050X"), "20/2/2");
        c.accion(f);
        EXPECT_TRUE(op.done());
        EXPECT_EQ(totales("000100000050X"), c.viaje50);
        EXPECT_EQ(totales("000100000060X"), c.viaje60);
        EXPECT_EQ(desfase("000100000050X"), "");
        EXPECT_EQ(desfase("000100000060X"), "");
        if (c.filas >= 0) { EXPECT_EQ(f.ListView1.ListItems().Count(), c.filas); }
        if (c.kilos) { EXPECT_EQ(f.LblKilosSeleccionados.Caption(), c.kilos); }
        otroCaso();
    }
}

}  // namespace
}  // namespace runformtest
