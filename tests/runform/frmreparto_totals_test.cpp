// The load of the ticked vouchers against the vehicle's capacity, refreshed
// on every tick of the operator.
#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

// Three vouchers of known loads; the third account has no MA_CUENTASADIC row.
const char* kCarga = R"(
DELETE FROM V_MV_CPTE
INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T1', 'CENTRO')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA, KG, BL, M3, IMPORTE) VALUES ('RM', '000100000101R', 0, 'T1', 'CENTRO', -1, 0, 600, 10, 1.5, 1000.25)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA, KG, BL, M3, IMPORTE) VALUES ('FC', '000100000102A', 0, 'T1', 'CENTRO', -1, 0, 600.5, 4, 2, 500)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA, KG, BL, M3, IMPORTE) VALUES ('RM', '000100000103R', 0, 'SINZONA', 'CENTRO', -1, 0, 50, 1, 0.1, 10)
)";

class Totales : public FormaReparto {
protected:
    frmReparto& conCarga(const std::string& extra = {}, bool mostrar = true) {
        frmReparto& f = arranca(std::string(kCarga) + extra, mostrar);
        for (auto [tc, id] : {std::pair{"RM", "000100000101R"}, {"FC", "000100000102A"}, {"RM", "000100000103R"}})
            f.CargarList1(comprobante(tc, id), false);
        f.lblCapKG.setCaption("1000.00");
        f.lblCapM3.setCaption("3.00");
        return f;
    }
    static std::vector<std::string> cifras(frmReparto& f) {
        return {f.LblCpteSeleccionados.Caption(), f.LblKilosSeleccionados.Caption(),
                f.LblBultosSeleccionados.Caption(), f.LblM3Seleccionados.Caption(), f.lbltotalimporte.Caption(),
                f.lblDifKg.Caption(), f.lblDifM3.Caption()};
    }
};

TEST_F(Totales, TwoThenOneThenNoTickedVoucher) {
    frmReparto& f = conCarga();
    marca(f.ListView1, 1);
    EXPECT_EQ(cifras(f), (std::vector<std::string>{num("1"), num("600"), num("10"), num("1.5"), num("1000.25"), num("400.00"), num("1.50")}));
    marca(f.ListView1, 2);
    EXPECT_EQ(cifras(f), (std::vector<std::string>{num("2"), num("1200.5"), num("14"), num("3.5"), num("1500.25"), num("-200.50"), num("-0.50")}));
    EXPECT_EQ(f.lblDifKg.BackColor(), 255u) << "over the capacity: red";
    EXPECT_EQ(f.lblDifM3.BackColor(), 255u);
    EXPECT_EQ(f.lblDifKg.ForeColor(), 0x00FF00u) << "the digits stay green";
    marca(f.ListView1, 1, false);
    EXPECT_EQ(cifras(f), (std::vector<std::string>{num("1"), num("600.5"), num("4"), num("2"), num("500.00"), num("399.50"), num("1.00")}));
    EXPECT_EQ(f.lblDifKg.BackColor(), 0u);
    marca(f.ListView1, 2, false);
    EXPECT_EQ(cifras(f), (std::vector<std::string>{num("0"), num("0"), num("0"), num("0"), num("0.00"), num("1000.00"), num("3.00")}));
}

TEST_F(Totales, AVoucherWithoutAccountDataIsNotCounted) {
    frmReparto& f = conCarga();
    marca(f.ListView1, 3);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "0");
    marca(f.ListView1, 1);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "1");
}

TEST_F(Totales, ALoadOfExactlyTheCapacityShowsZeroOnBlack) {
    frmReparto& f = conCarga();
    f.lblCapKG.setCaption("600.00");
    marca(f.ListView1, 1);
    EXPECT_EQ(f.lblDifKg.Caption(), num("0.00"));
    EXPECT_EQ(f.lblDifKg.BackColor(), 0u);
}

TEST_F(Totales, PackagesAreZeroWhenThePackageUnitKeyIsEmpty) {
    frmReparto& f = conCarga("UPDATE TA_CONFIGURACION SET Valor = '' WHERE Clave = 'UNIDADDEMEDIDA_BL'");
    marca(f.ListView1, 1);
    EXPECT_EQ(f.LblBultosSeleccionados.Caption(), "0");
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), "600");
}

TEST_F(Totales, TicksByCodeRaiseNoRecount) {
    frmReparto& f = conCarga();
    f.ListView1.ListItems()(1).setChecked(true);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "") << "the reset left it empty; code ticks run no query";
    f.SSTab1.setTab(3);
    f.SSTab1.setTab(0);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "1") << "the tab change recounts";
}

}  // namespace
}  // namespace runformtest
