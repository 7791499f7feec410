// A saved run shown: its vouchers, totals against the vehicle, colours of
// the order-note variant and the annulled mark.
#include "runs/run_operator.h"

namespace runformtest {
namespace {

// A run 0001-00000050-X on the vehicle AD789GH (1200 kg, 5.5 m3) carrying the
// vouchers given as (type, id, kilos, m3, amount), each with one stock row of
// 3 units, and the extra rows.
std::string corrida(std::vector<std::tuple<std::string, std::string, double, double, double>> cptes,
                    const std::string& extra = {}) {
    // The run's header row plus one account row; every voucher built below is on account T001, so
    // its zone reads PRUEBA.
    std::string s =
        "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, fecha, vehiculo, chofer, Nombre_chofer, "
        "Observaciones) VALUES ('VJ', '000100000050X', '0001', '00000050', 'X', '01/03/26', 'AD789GH', '   4', "
        "'PEREYRA', 'PRUEBA')\n"
        "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T001', 'PRUEBA')\n";
    // Each voucher gets three rows: a V_MV_CPTE row marked IDREPARTO -2 with 3 packages, a link
    // from run 000100000050X to it, and one stock row.
    for (auto& [tc, id, kg, m3, imp] : cptes) {
        s += "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, BL, M3, "
             "IMPORTE, ANULADA) VALUES ('" + tc + "', '" + id + "', 0, 'T001', 'CLIENTE', 'PRUEBA', -2, " +
             std::to_string(kg) + ", 3, " + std::to_string(m3) + ", " + std::to_string(imp) + ", 0)\n";
        // The origin columns split the 13-character id as 4 + 8 + rest: '000100000001A' gives
        // '0001', '00000001' and 'A', the same split as the run's own id.
        s += "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
             "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES "
             "('T001', 'VJ', '0001', '00000050', 'X', '" + tc + "', '" + id.substr(0, 4) + "', '" + id.substr(4, 8) +
             "', '" + id.substr(12) + "', 0, '000100000050X', '" + id + "', 0)\n";
        // The quantity is negative (-3), so any total of units is summed as absolute values.
        s += "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad) VALUES ('" + tc + "', '" +
             id + "', 0, 'A1', -3)\n";
    }
    // The extra rows come last, so updates in them can change rows inserted above.
    return s + extra;
}

using Mostrar = OperadorReparto;

// Demo run 1 holds three vouchers. The kilo difference is what remains of the capacity: 3118.30 +
// 381.7 = 3500.00.
TEST_F(Mostrar, TheDemoRunShowsWithItsTotalsAgainstTheVehicle) {
    frmReparto& f = arranca({}, true);
    teclea(f, "NUMERO", "1");
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "3");
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), num("381.7"));
    EXPECT_EQ(f.lbltotalimporte.Caption(), "365208");
    EXPECT_EQ(f.lblDifKg.Caption(), num("3118.30"));
    EXPECT_EQ(f.lblDifKg.BackColor(), 0u) << "green digits on black, as while assembling";
    EXPECT_EQ(f.lblDifKg.ForeColor(), 0x00FF00u);
    auto& fila = f.ListView1.ListItems()(1);
    EXPECT_EQ(fila.SubItems(4), "000109");
    EXPECT_EQ(fila.SubItems(9), "CENTRO") << "the zone";
    // The packages column must equal the summed absolute stock of that voucher. Its untrimmed text
    // is 12 characters wide.
    EXPECT_EQ(vbrt::trim(fila.SubItems(6)), vbrt::trim(valor(
        "SELECT CAST(SUM(ABS(Cantidad)) AS int) FROM V_MV_STOCK WHERE TC = 'RM' AND IdComprobante = '000100000009R'")));
    EXPECT_EQ(fila.SubItems(6).size(), 12u);
}

TEST_F(Mostrar, KindsSignsAndTwoComplementsCountAsThePartsSay) {
    const std::string extra =
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad) VALUES ('FC', "
        "'000100000001A', 1, 'A2', -2)\n";
    // FC: 500 kg, 2 m3, 1000. NC: 100 kg, 1 m3, 300. RMC: 999 kg, 9 m3. Kilos are 500 + 100 = 600,
    // since the NC adds its kilos while its amount subtracts: 1000 - 300 = 700. Packages are 3 + 2
    // from the FC's two complements, plus 3 from the NC, giving 8. Against 1200 kg and 5.5 m3 this
    // leaves 600 kg and 5.5 - 3 = 2.5 m3.
    frmReparto& f = arranca(corrida({{"FC", "000100000001A", 500, 2, 1000},
                                     {"NC", "000100000002A", 100, 1, 300},
                                     {"RMC", "000100000003R", 999, 9, 999}},
                                    extra),
                            true);
    teclea(f, "NUMERO", "50");
    EXPECT_EQ(f.ListView1.ListItems().Count(), 3) << "two complements: one row";
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "3");
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), "600") << "RMC adds nothing; the FC once";
    EXPECT_EQ(f.lbltotalimporte.Caption(), "700") << "a credit note subtracts";
    EXPECT_EQ(f.LblBultosSeleccionados.Caption(), "8") << "5 units of the FC and 3 of the NC";
    EXPECT_EQ(f.lblDifKg.Caption(), num("600.00"));
    EXPECT_EQ(f.lblDifM3.Caption(), num("2.50"));
}

TEST_F(Mostrar, AnOverloadShowsRedAndARunWithoutVouchersTheFullCapacity) {
    // 1200 - 1500 = -300, so the difference label turns red.
    frmReparto& f = arranca(corrida({{"FC", "000100000001A", 1500, 2, 10}}), true);
    teclea(f, "NUMERO", "50");
    EXPECT_EQ(f.lblDifKg.Caption(), num("-300.00"));
    EXPECT_EQ(f.lblDifKg.BackColor(), 0x0000FFu) << "below 0: green digits on red";
    EXPECT_EQ(f.lblDifKg.ForeColor(), 0x00FF00u);
    // Removing the run's links leaves it empty. Reloading then shows the full 1200 kg and the
    // black background again.
    db->execute("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE = '000100000050X'");
    f.CargarComprobantesReparto();
    EXPECT_EQ(f.ListView1.ListItems().Count(), 0);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "0");
    EXPECT_EQ(f.lblDifKg.Caption(), num("1200.00"));
    EXPECT_EQ(f.lblDifKg.BackColor(), 0u);
    EXPECT_EQ(f.lblDifKg.ForeColor(), 0x00FF00u);
}

TEST_F(Mostrar, NullAmountsAndQuantitiesCountAsZero) {
    // The second invoice has a NULL amount and NULL stock. The total is 10 from the first alone,
    // with no error raised.
    frmReparto& f = arranca(corrida({{"FC", "000100000001A", 5, 0, 10}, {"FC", "000100000002A", 5, 0, 10}},
                                    "UPDATE V_MV_CPTE SET IMPORTE = NULL WHERE IDCOMPROBANTE = '000100000002A'\n"
                                    "UPDATE V_MV_STOCK SET Cantidad = NULL WHERE IdComprobante = '000100000002A'\n"),
                            true);
    teclea(f, "NUMERO", "50");
    EXPECT_TRUE(op.shown.empty()) << "no error dialog";
    EXPECT_EQ(f.ListView1.ListItems().Count(), 2);
    EXPECT_EQ(f.lbltotalimporte.Caption(), "10");
}

TEST_F(Mostrar, OrderNoteVariantShowsFurtherVouchersGreenAndPurchasesBlue) {
    // The order note NP 1 was invoiced as FC 9; the purchase voucher RMC 4 of the run stays as it is.
    const std::string extra =
        "UPDATE TA_CONFIGURACION SET Valor = 'SI' WHERE Clave = 'TRANSPORTECOMBUSTIBLES'\n"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, BL, M3, "
        "IMPORTE, ANULADA) VALUES ('NP', '000100000001X', 0, 'T001', 'NOTA', 'PRUEBA', -2, 40, 4, 1, 400, 0)\n"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, BL, M3, "
        "IMPORTE, ANULADA) VALUES ('FC', '000100000009A', 0, 'T001', 'FACTURA', 'PRUEBA', -1, 40, 4, 1, 480, 0)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('T001', 'VJ', '0001', '00000050', 'X', 'NP', "
        "'0001', '00000001', 'X', '000100000050X', '000100000001X')\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('T001', 'FC', '0001', '00000009', 'A', 'NP', "
        "'0001', '00000001', 'X', '000100000009A', '000100000001X')\n"
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, KG, BL, M3, IMPORTE) VALUES "
        "('RMC', '000100000004R', 0, 'T001', 'PROVEEDOR', 'PRUEBA', 7, 1, 0, 70)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
        "LETRA_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('T001', 'VJ', '0001', '00000050', 'X', 'RMC', "
        "'0001', '00000004', 'R', '000100000050X', '000100000004R')\n"
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad) VALUES ('RMC', "
        "'000100000004R', 0, 'A1', 1)\n";
    // corrida({}) gives only the header and the account. The extra rows turn on the variant, add
    // an NP on the run that FC 9 was applied from, and add an RMC in the purchases table linked to
    // the run.
    frmReparto& f = arranca(corrida({}, extra), true);
    teclea(f, "NUMERO", "50");
    // The checks below depend on the setting being read when the run is shown, so the test stops
    // here if it was not.
    ASSERT_TRUE(f.mTransporteCombustibles);
    EXPECT_TRUE(op.shown.empty()) << (op.shown.empty() ? "" : op.shown[0].prompt);
    // The NP is listed as the FC it became. Columns 14 and 15 name its origin type and id.
    ASSERT_EQ(filas(f.ListView1), (std::vector<std::string>{"FC 000100000009A", "RMC 000100000004R"}));
    auto& factura = f.ListView1.ListItems()(1);
    EXPECT_EQ(factura.SubItems(5), "FACTURA");
    EXPECT_EQ(factura.SubItems(14), "NP");
    EXPECT_EQ(factura.SubItems(15), "000100000001X");
    EXPECT_EQ(factura.SubItems(9), "PRUEBA") << "the further voucher's zone is its IDPALM";
    // The further voucher is drawn in 0x00C000 and the purchase in 0xFF0000.
    EXPECT_EQ(factura.ListSubItems(1).foreColor, 0x00C000u);
    EXPECT_EQ(f.ListView1.ListItems()(2).ListSubItems(1).foreColor, 0xFF0000u);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "2");
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), "40") << "the order note's kilos; the purchase adds none";
    // In this variant the two buttons read "Insertar" and "Quitar".
    EXPECT_EQ(f.CmTodos.Caption(), "Insertar");
    EXPECT_EQ(f.CmdBorrar.Caption(), "Quitar");
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
}  // namespace runformtest
