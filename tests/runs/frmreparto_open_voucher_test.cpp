// "Ver" on the first list: purchases and sales told apart by the six
// purchase types, blanks trimmed, one viewer window for every request, which
// comes forward as the active window each time, also when it was open.
#include "runs/run_operator.h"

namespace runformtest {
namespace {

using Ver = OperadorReparto;

TEST_F(Ver, PurchaseTypesInAnyCaseOpenAsPurchasesOthersAsSales) {
    const std::string filas =
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, KG, BL, M3, IMPORTE) VALUES "
        "('RMC', '000100000004R', 0, 'T001', 'PROVEEDOR DE PRUEBA', 7, 1, 0, 70)\n"
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, KG, BL, M3, IMPORTE) VALUES "
        "('NCCP', '000100000005A', 0, 'T001', 'COMPRA NCCP', 7, 1, 0, 70)\n"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, KG, BL, M3, IMPORTE, ANULADA) VALUES "
        "('NCCP', '000100000005A', 0, 'T001', 'VENTA NCCP', 7, 1, 0, 70, 0)\n";
    frmReparto& f = arranca(filas, true);
    struct Caso {
        std::string tc, id, visto;
    } casos[] = {
        {" rmc ", " 000100000004R ", "PROVEEDOR DE PRUEBA"},
        {"NCCP", "000100000005A", "VENTA NCCP"},
    };
    FrmConsCpteVtasDetalle* primero = nullptr;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tc);
        f.ListView1.ListItems().Clear();
        auto& fila = f.ListView1.ListItems().Add();
        fila.setSubItems(1, c.tc);
        fila.setSubItems(2, c.id);
        f.ListView1.setSelectedItem(&fila);
        // The operator is back on the run form, the viewer behind it.
        f.widget()->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), f.widget());
        f.CmdVer.Click();
        QApplication::processEvents();
        auto& visor = FrmConsCpteVtasDetalleForm();
        EXPECT_EQ(QApplication::activeWindow(), visor.widget()) << "the viewer is not the active window";
        if (!primero) primero = &visor;
        EXPECT_EQ(&visor, primero) << "the same viewer window";
        EXPECT_TRUE(visor.Visible());
        EXPECT_EQ(visor.Caption(), "Detalle del Comprobante " + vbrt::trim(c.tc) + " " + vbrt::trim(c.id));
        EXPECT_NE(visor.wbExplorer.documentText().find(c.visto), std::string::npos);
    }
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
}  // namespace runformtest
