// A saved run's totals (what its load guide prints) after every change the
// dispatcher makes to it: each move, a removal, a voucher added by its code,
// the annulment and an annulment the database stops part-way. After each,
// both runs' totals are the sums of the vouchers linked to them, counted by
// the form's rule, and the form shows the run's list and totals as the
// database holds them. The changes are made on the demo's settings, with the
// unit of packages left empty (no packages counted), and with vouchers whose
// account has no delivery data (counted nothing, and unlisted on a saved
// run): one on run 50, and the pending one the code adds.
#include <functional>
#include <string>

#include "runs/changes_fixture.h"

namespace runformtest {
namespace {

const std::string kFC = "000100000101A", kNC = "000100000103A", kPendiente = "000100000107R";

// Run 50 holds the FC and the NC, run 60 the RM (10 kg, 1 package, 1 m3
// each); a pending RM of 7.5 kg, 2 packages, 0.25 m3 waits in zone PRUEBA.
std::string datos(const std::string& cuentaPendiente = "T001") {
    return corridaConStock("00000050", {{"FC", kFC}, {"NC", kNC}}) +
           corridaConStock("00000060", {{"RM", "000100000104R"}}) +
           "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n"
           "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, BL, M3, "
           "IMPORTE, ANULADA) VALUES ('RM', '" + kPendiente + "', 0, '" + cuentaPendiente +
           "', 'CLIENTE', 'PRUEBA', -1, 7.5, 2, 0.25, 50, 0)\n";
}

// The settings and data each change is made on.
struct Datos {
    const char* nombre;
    std::string filas;
    bool sinBultos;  // the unit of packages is empty
    bool sinDatos;   // the pending voucher's account has no delivery data
};

std::vector<Datos> variantes() {
    return {
        {"the demo's settings", datos(), false, false},
        {"the unit of packages empty",
         datos() + "UPDATE TA_CONFIGURACION SET Valor = '' WHERE Clave = 'UNIDADDEMEDIDA_BL'\n"
                   "UPDATE MV_VIAJES SET Total_bultos = 0 WHERE IDCOMPROBANTE IN ('000100000050X', '000100000060X')\n",
         true, false},
        // The ND on run 50 has figures of its own, which the run's totals leave out.
        {"vouchers without delivery data",
         datos("T009") +
             "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, BL, M3, "
             "IMPORTE, ANULADA) VALUES ('ND', '000100000109A', 0, 'T009', 'SIN DATOS', 'PRUEBA', -2, 5, 3, 0.5, 40, 0)\n"
             "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
             "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES "
             "('T009', 'VJ', '0001', '00000050', 'X', 'ND', '0001', '00000109', 'A', 40, '000100000050X', "
             "'000100000109A', '0')\n",
         false, true},
    };
}

// Totals "kilos/packages/m3" as they stand with no packages counted.
std::string sinBultos(const std::string& t) {
    const size_t a = t.find('/'), b = t.rfind('/');
    return t.substr(0, a + 1) + "0" + t.substr(b);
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
    // The kilos and cubic metres the form shows for the run on show, as
    // kilosYM3() writes them. (For packages a saved run's list shows the units
    // its stock rows move, another figure.)
    static std::string mostrados(frmReparto& f) {
        return testsupport::cifra(f.LblKilosSeleccionados.Caption()) + "/" +
               testsupport::cifra(f.LblM3Seleccionados.Caption());
    }
    // "kilos/m3" of totals "kilos/packages/m3".
    static std::string kilosYM3(const std::string& t) { return t.substr(0, t.find('/')) + t.substr(t.rfind('/')); }
};

struct Cambio {
    const char* nombre;
    std::function<void(frmReparto&)> accion;
    const char* viaje50;  // kilos/packages/m3 of run 50 afterwards
    const char* viaje60;
    int filas;            // rows the form lists afterwards (-1: not checked)
    const char* kilos;    // the kilos it shows (null: not checked)
    const char* muestra;  // the run whose totals the form then shows (null: none checked)
    const char* viaje50SinDatos = nullptr;  // run 50 when the pending voucher has no delivery data, if other
    int filasSinDatos = -1;                 // the rows listed then, if other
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
         "10/1/1", "20/2/2", 2, "20", "000100000060X"},
        {"Mover a Pendiente",
         [](frmReparto& f) {
             selecciona(f.ListView1, {kFC});
             f.CmdPendiente.Click();
         },
         "10/1/1", "10/1/1", 1, "10", "000100000050X"},
        {"Mover a Zona",
         [this](frmReparto& f) {
             selecciona(f.ListView1, {kFC});
             eligeEnLista("OESTE");
             op.answer(ui::vbYes);
             f.CmdMoverZona.Click();
         },
         "10/1/1", "10/1/1", 1, "10", "000100000050X"},
        {"Quitar",
         [this](frmReparto& f) {
             op.answer(ui::vbYes);
             EXPECT_TRUE(f.Quitar(kFC, "FC"));
         },
         "10/1/1", "10/1/1", -1, nullptr, nullptr},
        {"a voucher added by its code",
         [](frmReparto& f) {
             f.Campo("BTC").setText("RM");
             f.Campo("BSUCURSAL").setText("0001");
             f.Campo("BNUMERO").setText("00000107");
             f.Campo("BLETRA").setText("R");
             f.CmdBuscar.setValue(true);
         },
         "27.5/4/2.25", "10/1/1", 3, nullptr, "000100000050X", "20/2/2", 2},
        {"BORRAR",
         [this](frmReparto& f) {
             op.answer(ui::vbYes);
             pulsa(f, "BORRAR");
         },
         "0/0/0", "10/1/1", 0, "", nullptr},
        {"BORRAR stopped by the database at the NC",
         [this](frmReparto& f) {
             sqlDeOtroPrograma("CREATE TRIGGER rechaza BEFORE DELETE ON MV_APLICACION WHEN "
                               "OLD.IDCOMPROBANTE_ORIGEN = '000100000103A' BEGIN SELECT RAISE(ABORT, 'no'); END");
             op.answer(ui::vbYes).answer(ui::vbOK);
             pulsa(f, "BORRAR");
         },
         "10/1/1", "10/1/1", -1, nullptr, nullptr},
    };
    for (const auto& d : variantes()) {
        for (const auto& c : cambios) {
            SCOPED_TRACE(std::string(c.nombre) + ", " + d.nombre);
            op.shown.clear();
            auto regla = [&](const std::string& t) { return d.sinBultos ? sinBultos(t) : t; };
            frmReparto& f = arranca(d.filas, true);
            teclea(f, "NUMERO", "50");
            ASSERT_EQ(totales("000100000050X"), regla("20/2/2"));
            ASSERT_EQ(mostrados(f), kilosYM3("20/2/2")) << "the form counts as the run's totals do";
            c.accion(f);
            EXPECT_TRUE(op.done());
            EXPECT_EQ(totales("000100000050X"), regla(d.sinDatos && c.viaje50SinDatos ? c.viaje50SinDatos : c.viaje50));
            EXPECT_EQ(totales("000100000060X"), regla(c.viaje60));
            EXPECT_EQ(desfase("000100000050X"), "");
            EXPECT_EQ(desfase("000100000060X"), "");
            const int filas = d.sinDatos && c.filasSinDatos >= 0 ? c.filasSinDatos : c.filas;
            if (filas >= 0) { EXPECT_EQ(f.ListView1.ListItems().Count(), filas); }
            if (c.kilos) { EXPECT_EQ(f.LblKilosSeleccionados.Caption(), c.kilos); }
            if (c.muestra) {
                EXPECT_EQ(mostrados(f), kilosYM3(totales(c.muestra))) << "the form shows " << c.muestra;
            }
            otroCaso();
        }
    }
}

}  // namespace
}  // namespace runformtest
