// The dispatcher's road on the demo day: he looks up a saved run by its
// number, starts a new one, chooses the vehicle, loads a zone's pending
// vouchers by a double-click and adds one more by scanning its code.
#include "runs/run_operator.h"

namespace runformtest {
namespace {

using Escenario = OperadorReparto;

TEST_F(Escenario, ASavedRunThenANewRunLoadedByZoneAndAScannedVoucher) {
    frmReparto& f = arranca({}, true);
    const std::string propuesto = f.Campo("NUMERO").Text();

    // The saved run of the demo day.
    teclea(f, "NUMERO", "1");
    ASSERT_TRUE(f.mModif);
    EXPECT_EQ(f.Campo("VEHICULO").Text(), "AC456EF");
    EXPECT_EQ(filas(f.ListView1), (std::vector<std::string>{"RM 000100000009R", "RM 000100000010R", "RM 000100000011R"}));
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "3");

    // A new run under the number the form proposed.
    teclea(f, "NUMERO", propuesto);
    ASSERT_TRUE(f.mAlta);
    EXPECT_FALSE(f.mModif);
    EXPECT_EQ(f.SSTab1.TabCaption(0), "Comprobantes Pendientes");
    EXPECT_GT(f.ListView1.ListItems().Count(), 0) << "the pending vouchers of every zone";
    teclea(f, "VEHICULO", "AE321JK");
    EXPECT_EQ(f.lblCapKG.Caption(), num("10000.00"));

    // The zone CENTRO by a double-click.
    ASSERT_TRUE(cargaZona(f, "CENTRO"));  // what the double-click raises
    const auto esperados = db->rows(
        "SELECT C.TC, C.IDCOMPROBANTE, C.KG FROM V_MV_CPTE C INNER JOIN MA_CUENTASADIC A ON A.Codigo = C.Cuenta WHERE "
        "C.IDREPARTO = -1 AND C.ANULADA = 0 AND C.TC IN ('RM','FC','ND','FP','TK','TKFC','NC','NCFP') AND "
        "C.IDPALM = 'CENTRO' AND C.UNEGOCIO = '   1'");
    ASSERT_GT(esperados.size(), 0u);
    EXPECT_EQ(f.ListView1.ListItems().Count(), static_cast<int>(esperados.size()));
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) {
        EXPECT_EQ(f.ListView1.ListItems()(i).SubItems(9), "CENTRO");
        EXPECT_TRUE(f.ListView1.ListItems()(i).Checked());
    }
    EXPECT_EQ(f.Campo("OBSERVACIONES").Text(), "CENTRO");
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), std::to_string(esperados.size()));
    EXPECT_NE(f.lblDifKg.Caption(), num("10000.00")) << "the load counts against the vehicle";

    // One more voucher of another zone, scanned.
    const auto otro = db->rows(
        "SELECT TOP 1 C.TC, C.IDCOMPROBANTE FROM V_MV_CPTE C INNER JOIN MA_CUENTASADIC A ON A.Codigo = C.Cuenta WHERE "
        "C.IDREPARTO = -1 AND C.ANULADA = 0 AND C.TC IN ('RM','FC') AND C.IDPALM = 'NORTE' ORDER BY C.IDCOMPROBANTE");
    ASSERT_EQ(otro.size(), 1u);
    const std::string enlaces = valor("SELECT COUNT(*) FROM MV_APLICACION");
    teclea(f, "BTC", otro[0][0] + otro[0][1]);
    EXPECT_EQ(f.ListView1.ListItems().Count(), static_cast<int>(esperados.size()) + 1);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), std::to_string(esperados.size() + 1));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION"), enlaces) << "the save links the new run's vouchers";
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
}  // namespace runformtest
