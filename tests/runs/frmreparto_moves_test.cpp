// Moving the selected vouchers of a saved run to another open run, to another
// zone or back to pending, each move with its action-log row.
#include <algorithm>

#include "runs/changes_fixture.h"

namespace runformtest {
namespace {

using Mover = CambiosReparto;

std::string dosCorridas() {
    return corridaConStock("00000050", {{"FC", "000100000101A"}, {"NC", "000100000103A"}}) +
           corridaConStock("00000060", {{"RM", "000100000104R"}});
}

TEST_F(Mover, ToAnotherRunLinksItThereLogsItAndShowsThatRun) {
    frmReparto& f = arranca(dosCorridas(), true);
    teclea(f, "NUMERO", "50");
    selecciona(f.ListView1, {"000100000101A"});
    eligeEnLista("000100000060X");
    op.answer(ui::vbYes);
    f.CmdMover.Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = "
                    "'000100000101A'"),
              "000100000060X");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000100000101A'"), "1");
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000101A'"), "-2");
    EXPECT_EQ(acciones("000100000101A"),
              std::vector<std::string>{"  FC|M|DESPACHO|Movido de 000100000050X a 000100000060X"});
    EXPECT_TRUE(acciones("000100000103A").empty()) << "rows not selected stay";
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000060");
    EXPECT_EQ(filas(f.ListView1), (std::vector<std::string>{"FC 000100000101A", "RM 000100000104R"}));
}

TEST_F(Mover, TheDestinationGivesPointOfSaleNumberAndLetter) {
    frmReparto& f = arranca(dosCorridas() +
                                "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, fecha, vehiculo, "
                                "chofer) VALUES ('VJ', '000200000070Y', '0002', '00000070', 'Y', '01/03/26', "
                                "'AD789GH', '   4')\n",
                            true);
    teclea(f, "NUMERO", "50");
    selecciona(f.ListView1, {"000100000103A"});
    eligeEnLista("000200000070Y");
    op.answer(ui::vbYes);
    f.CmdMover.Click();
    EXPECT_EQ(valor("SELECT SUCURSAL + NUMERO + LETRA FROM MV_APLICACION WHERE TC = 'VJ' AND "
                    "IDCOMPROBANTE_ORIGEN = '000100000103A'"),
              "000200000070Y");
    EXPECT_EQ(f.Campo("SUCURSAL").Text() + "|" + f.Campo("NUMERO").Text() + "|" + f.Campo("LETRA").Text(),
              "0002|00000070|Y");
    EXPECT_EQ(filas(f.ListView1), std::vector<std::string>{"NC 000100000103A"});
}

TEST_F(Mover, ADeclinedRemovalOrACancelledLookupMovesNothing) {
    frmReparto& f = arranca(dosCorridas(), true);
    teclea(f, "NUMERO", "50");
    selecciona(f.ListView1, {"000100000101A"});
    eligeEnLista("");
    f.CmdMover.Click();
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000050") << "a cancelled lookup changes nothing";
    eligeEnLista("000100000060X");
    op.answer(ui::vbNo);
    f.CmdMover.Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000100000101A'"),
              "000100000050X")
        << "declined: the voucher is not linked to the destination too";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000100000101A'"), "1");
    EXPECT_TRUE(acciones("000100000101A").empty());
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000060") << "the form still shows the chosen run";
}

TEST_F(Mover, BackToPendingLogsAndEmptiesTheRow) {
    frmReparto& f = arranca(dosCorridas(), true);
    teclea(f, "NUMERO", "50");
    selecciona(f.ListView1, {"000100000101A"});
    f.CmdPendiente.Click();
    EXPECT_TRUE(op.shown.empty()) << "no question";
    EXPECT_EQ(estado("NC", "000100000103A").substr(0, 10), "-2 links=1") << "the row not selected stays";
    EXPECT_TRUE(acciones("000100000103A").empty());
    for (const std::string id : {"000100000101A"}) {
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id + "'"), "-1");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + id + "'"), "0");
        ASSERT_EQ(acciones(id).size(), 1u);
        EXPECT_EQ(acciones(id)[0].substr(acciones(id)[0].find("|Movido")), "|Movido de 000100000050X a Pendiente");
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE Tc_Origen = 'VJ' AND IdComprobante = '000100000101A'"),
              "1")
        << "the issued stock stays for the next save";
    const auto lista = filas(f.ListView1);
    ASSERT_EQ(lista.size(), 2u) << "the emptied row stays until a reload";
    EXPECT_EQ(std::count(lista.begin(), lista.end(), std::string(" ")), 1);
}

TEST_F(Mover, ToAnotherZoneOnASavedRun) {
    frmReparto& f = arranca(dosCorridas() + "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n",
                            true);
    teclea(f, "NUMERO", "50");
    selecciona(f.ListView1, {"000100000103A"});
    eligeEnLista("OESTE");
    op.answer(ui::vbNo);
    f.CmdMoverZona.Click();
    EXPECT_EQ(valor("SELECT IDPALM FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000103A'"), "PRUEBA") << "No";
    selecciona(f.ListView1, {"000100000103A"});
    eligeEnLista("OESTE");
    op.answer(ui::vbYes);
    f.CmdMoverZona.Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.shown.at(1).prompt, "Mover  los Comprobantes seleccionados a la Zona OESTE ?");
    EXPECT_EQ(valor("SELECT IDPALM FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000103A'"), "OESTE");
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000103A'"), "-1");
    ASSERT_EQ(acciones("000100000103A").size(), 1u);
    EXPECT_NE(acciones("000100000103A")[0].find("Movido de 000100000050X a Pendiente zona OESTE"), std::string::npos);
    EXPECT_EQ(filas(f.ListView1), std::vector<std::string>{"FC 000100000101A"}) << "the run shown again";
}

TEST_F(Mover, ToAnotherZoneWhileAssemblingChangesTheTickedOnly) {
    frmReparto& f = arranca("INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n", true);
    f.CargarList1(comprobante("RM", "000100000009R"), true);
    f.ListView1.setCheckboxes(true);
    ASSERT_GE(f.ListView1.ListItems().Count(), 1);
    f.ListView1.ListItems()(1).setChecked(true);
    const size_t antes = acciones("000100000009R").size();
    eligeEnLista("OESTE");
    f.CmdMoverZona.Click();
    EXPECT_EQ(op.shown.size(), 1u) << "nothing asked";
    EXPECT_EQ(valor("SELECT IDPALM FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000009R'"), "OESTE");
    EXPECT_EQ(acciones("000100000009R").size(), antes) << "no move record";
}

}  // namespace
}  // namespace runformtest
