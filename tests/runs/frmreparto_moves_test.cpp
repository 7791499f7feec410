// Moving the selected vouchers of a saved run to another open run, to another
// zone or back to pending, each move with its action-log row: several rows
// selected with the mouse, no row or an emptied one, the run on show as the
// destination, a destination that refuses, and what a return to pending takes
// back and gives back.
#include <algorithm>

#include <QApplication>

#include "platform/runtime/files.h"
#include "runs/changes_fixture.h"
#include "startup/ModGlobal.h"

namespace runformtest {
namespace {

using Mover = CambiosReparto;

// Run 50 holds an FC and an NC and run 60 an RM, so every move below takes a voucher out of run 50
// and, for "Mover", into a destination that already carries one.
std::string dosCorridas() {
    return corridaConStock("00000050", {{"FC", "000100000101A"}, {"NC", "000100000103A"}}) +
           corridaConStock("00000060", {{"RM", "000100000104R"}});
}

TEST_F(Mover, ToAnotherRunLinksItThereLogsItAndShowsThatRun) {
    // The second argument to arranca is not explained here; every test in this file passes true.
    frmReparto& f = arranca(dosCorridas(), true);
    teclea(f, "NUMERO", "50");
    selecciona(f.ListView1, {"000100000101A"});
    // The lookup's choice is queued before the click because the lookup opens modally while Click
    // runs and takes the next scripted answer.
    eligeEnLista("000100000060X");
    op.answer(ui::vbYes);
    f.CmdMover.Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = "
                    "'000100000101A'"),
              "000100000060X");
    // A count of 1 shows that the link to run 50 was replaced, not joined by a second link to run
    // 60.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000100000101A'"), "1");
    // -2 is what a voucher on a run reads in these tests; a voucher back to pending reads -1.
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000101A'"), "-2");
    EXPECT_EQ(acciones("000100000101A"),
              std::vector<std::string>{"  FC|M|DESPACHO|Movido de 000100000050X a 000100000060X"});
    EXPECT_TRUE(acciones("000100000103A").empty()) << "rows not selected stay";
    // After the move the form loads the destination run, so the header and list follow the
    // voucher.
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000060");
    EXPECT_EQ(filas(f.ListView1), (std::vector<std::string>{"FC 000100000101A", "RM 000100000104R"}));
    // Run 50 keeps only the NC's 10 kilos, while run 60 now sums the FC and the RM to 20, and the
    // label at the end shows the same 20.
    EXPECT_EQ(kilos("000100000050X") + "|" + kilos("000100000060X"), "10|20") << "its figures went with it";
    // desfase returns an empty string when a run's stored totals equal the sums of its linked
    // vouchers, so two empty results concatenate to "".
    EXPECT_EQ(desfase("000100000050X") + desfase("000100000060X"), "");
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), "20");
}

TEST_F(Mover, TheDestinationGivesPointOfSaleNumberAndLetter) {
    // Run 70 sits on point of sale 0002 with letter Y and has no vouchers, so any 0002 or Y in the
    // link can only come from the destination.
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
    // The link's SUCURSAL, NUMERO and LETRA, concatenated, must rebuild the destination's id, 0002
    // + 00000070 + Y.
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
    // An empty choice picks no row, so the lookup ends without a destination and the click must
    // stop there.
    eligeEnLista("");
    f.CmdMover.Click();
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000050") << "a cancelled lookup changes nothing";
    eligeEnLista("000100000060X");
    // Declining the removal question must leave the voucher's single link to run 50 untouched.
    op.answer(ui::vbNo);
    f.CmdMover.Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000100000101A'"),
              "000100000050X")
        << "declined: the voucher is not linked to the destination too";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000100000101A'"), "1");
    EXPECT_TRUE(acciones("000100000101A").empty());
    // The form has already switched to run 60 by the time the question is asked, and declining
    // does not switch it back.
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000060") << "the form still shows the chosen run";
}

TEST_F(Mover, BackToPendingLogsItAndTheListAndTotalsFollow) {
    frmReparto& f = arranca(dosCorridas(), true);
    teclea(f, "NUMERO", "50");
    selecciona(f.ListView1, {"000100000101A"});
    // The pending move asks nothing, so no answer is queued and op.shown must stay empty.
    f.CmdPendiente.Click();
    EXPECT_TRUE(op.shown.empty()) << "no question";
    // The first ten characters of estado hold the voucher's IDREPARTO and its link count; the rest
    // is left unchecked here.
    EXPECT_EQ(estado("NC", "000100000103A").substr(0, 10), "-2 links=1") << "the row not selected stays";
    EXPECT_TRUE(acciones("000100000103A").empty());
    // The loop runs over a single id, which keeps the per-voucher checks in one place.
    for (const std::string id : {"000100000101A"}) {
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id + "'"), "-1");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + id + "'"), "0");
        ASSERT_EQ(acciones(id).size(), 1u);
        EXPECT_EQ(acciones(id)[0].substr(acciones(id)[0].find("|Movido")), "|Movido de 000100000050X a Pendiente");
    }
    // Every counter after the link count also drops to zero, which is the test's sign that what
    // the save issued was taken back.
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0")
        << "what the run's save issued is taken back";
    EXPECT_EQ(filas(f.ListView1), std::vector<std::string>{"NC 000100000103A"}) << "no blank row";
    // Only the NC is left: one voucher of 10 kilos.
    EXPECT_EQ(f.LblCpteSeleccionados.Caption() + "|" + f.LblKilosSeleccionados.Caption(), "1|10");
    EXPECT_EQ(kilos("000100000050X"), "10");
    EXPECT_EQ(desfase("000100000050X"), "");
}

TEST_F(Mover, BackToPendingWhileAssemblingTakesTheRowOutAndTheTotalsFollow) {
    frmReparto& f = arranca({}, true);
    std::string nuevo = "NUEVO";
    // The toolbar button with "NUEVO" starts a new run; typing its own proposed number then loads
    // the pending list.
    f.UtilVel1_ButtonClick(nuevo);
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    const int antes = f.ListView1.ListItems().Count();
    // At least two rows are required so that removing one still leaves a list to inspect for
    // blanks.
    ASSERT_GE(antes, 2);
    // The count is read from the label rather than assumed, because the demo data decides how many
    // rows start ticked.
    const int marcados = std::stoi(f.LblCpteSeleccionados.Caption());
    const std::string id = f.ListView1.ListItems()(1).SubItems(2);
    clic(f.ListView1, 1);
    f.CmdPendiente.Click();
    EXPECT_TRUE(op.shown.empty()) << "no question";
    const auto lista = filas(f.ListView1);
    EXPECT_EQ(lista.size(), static_cast<size_t>(antes - 1)) << "the row leaves the list";
    // A removed row that left an empty item behind would render as a single space in filas.
    EXPECT_EQ(std::count(lista.begin(), lista.end(), std::string(" ")), 0) << "no blank row";
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), std::to_string(marcados - 1)) << "the totals follow";
    // The voucher was pending before the click and stays -1, so nothing about it is written.
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id + "'"), "-1") << "still pending";
}

TEST_F(Mover, ToAnotherZoneOnASavedRun) {
    frmReparto& f = arranca(dosCorridas() + "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n",
                            true);
    teclea(f, "NUMERO", "50");
    selecciona(f.ListView1, {"000100000103A"});
    eligeEnLista("OESTE");
    // The first attempt is declined, and the zone (IDPALM) must keep its PRUEBA.
    op.answer(ui::vbNo);
    f.CmdMoverZona.Click();
    EXPECT_EQ(valor("SELECT IDPALM FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000103A'"), "PRUEBA") << "No";
    // The row is selected and the lookup queued again because the declined attempt used both up.
    selecciona(f.ListView1, {"000100000103A"});
    eligeEnLista("OESTE");
    op.answer(ui::vbYes);
    f.CmdMoverZona.Click();
    EXPECT_TRUE(op.done());
    // The wording is checked exactly, double space included.
    EXPECT_EQ(op.shown.at(1).prompt, "Mover  los Comprobantes seleccionados a la Zona OESTE ?");
    EXPECT_EQ(valor("SELECT IDPALM FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000103A'"), "OESTE");
    // A zone move on a saved run also takes the voucher off the run, back to pending (-1).
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000103A'"), "-1");
    ASSERT_EQ(acciones("000100000103A").size(), 1u);
    EXPECT_NE(acciones("000100000103A")[0].find("Movido de 000100000050X a Pendiente zona OESTE"), std::string::npos);
    EXPECT_EQ(filas(f.ListView1), std::vector<std::string>{"FC 000100000101A"}) << "the run shown again";
    // With the NC gone, run 50's stored kilos and the kilos label both read the FC's 10.
    EXPECT_EQ(kilos("000100000050X") + "|" + f.LblKilosSeleccionados.Caption(), "10|10");
    EXPECT_EQ(desfase("000100000050X"), "");
}

TEST_F(Mover, ToAnotherZoneWhileAssemblingChangesTheTickedOnly) {
    frmReparto& f = arranca("INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n", true);
    // While assembling, the RM row is loaded straight into the list and ticked, so the zone change
    // can act on ticks instead of a selection.
    f.CargarList1(comprobante("RM", "000100000001R"), true);
    f.ListView1.setCheckboxes(true);
    ASSERT_GE(f.ListView1.ListItems().Count(), 1);
    f.ListView1.ListItems()(1).setChecked(true);
    // Demo data may already hold log rows for this voucher, so the count before the click is the
    // baseline.
    const size_t antes = acciones("000100000001R").size();
    eligeEnLista("OESTE");
    f.CmdMoverZona.Click();
    // The only shown entry is the lookup: no confirmation is asked while assembling.
    EXPECT_EQ(op.shown.size(), 1u) << "nothing asked";
    EXPECT_EQ(valor("SELECT IDPALM FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000001R'"), "OESTE");
    EXPECT_EQ(acciones("000100000001R").size(), antes) << "no move record";
}

// The three moves as the operator starts them, with the answers each asks for
// when its lookup (if any) offers `eleccion`.
struct Movida {
    const char* nombre;
    // A pointer to the form's button lets one loop click each move the same way.
    ui::CommandButton frmReparto::*boton;
    const char* eleccion;  // "" when the move has no lookup
    // Answers are queued in this order, one per question the move asks after its lookup.
    std::vector<int> respuestas;
};

TEST_F(Mover, SeveralRowsSelectedWithCtrlOrShiftAllMoveFromTheLast) {
    const Movida movidas[] = {
        {"Mover", &frmReparto::CmdMover, "000100000060X", {ui::vbYes, ui::vbYes}},
        {"Mover a Zona", &frmReparto::CmdMoverZona, "OESTE", {ui::vbYes}},
        {"Mover a Pendiente", &frmReparto::CmdPendiente, "", {}},
    };
    for (const auto& m : movidas) {
        SCOPED_TRACE(m.nombre);
        op.shown.clear();
        frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A"}, {"NC", "000100000103A"},
                                                             {"RM", "000100000105R"}}) +
                                    corridaConStock("00000060", {}) +
                                    "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n",
                                true);
        teclea(f, "NUMERO", "50");
        ASSERT_EQ(f.ListView1.ListItems().Count(), 3);
        clic(f.ListView1, 1);
        // Row 1 is clicked, then Ctrl adds row 3, so rows 1 and 3 are selected and row 2 is not.
        clic(f.ListView1, 3, Qt::ControlModifier);
        if (m.nombre == std::string("Mover")) {
            // Shift-click from row 3 back to row 1 selects rows 1 to 3, and Ctrl-click on row 2
            // then drops it, giving the same 1-and-3 selection by another road.
            clic(f.ListView1, 1, Qt::ShiftModifier);  // rows 1 to 3, then row 2 left out again
            clic(f.ListView1, 2, Qt::ControlModifier);
        }
        EXPECT_TRUE(f.ListView1.ListItems()(1).Selected() && f.ListView1.ListItems()(3).Selected());
        EXPECT_FALSE(f.ListView1.ListItems()(2).Selected());
        if (*m.eleccion) eligeEnLista(m.eleccion);
        for (int r : m.respuestas) op.answer(r);
        (f.*m.boton).Click();
        EXPECT_TRUE(op.done());
        if (m.nombre == std::string("Mover")) {
            EXPECT_EQ(op.shown.at(1).prompt, "Confirma quitar del reparto el comprobante \r\n000100000105R")
                << "the last row first";
        }
        // Both selected vouchers left run 50; the one not selected stays.
        const std::string destino = m.nombre == std::string("Mover") ? "-2 links=1" : "-1 links=0";
        EXPECT_EQ(estado("FC", "000100000101A").substr(0, 10), destino);
        EXPECT_EQ(estado("RM", "000100000105R").substr(0, 10), destino);
        EXPECT_EQ(estado("NC", "000100000103A").substr(0, 10), "-2 links=1");
        EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000100000103A'"),
                  "000100000050X");
        const auto orden = db->rows("SELECT IdComprobante FROM V_MV_CPTEACCIONES WHERE IdComprobante IN "
                                    "('000100000101A', '000100000103A', '000100000105R') ORDER BY ID");
        // The log order matches the question order: row 3's RM is handled before row 1's FC.
        EXPECT_EQ(orden, (Filas{{"000100000105R"}, {"000100000101A"}})) << "one record each, the last row first";
        otroCaso();
    }
}

TEST_F(Mover, NoRowSelectedOrAnEmptiedOneGetsTheMessageAndMovesNothing) {
    const Movida movidas[] = {
        {"Mover", &frmReparto::CmdMover, "", {}},
        {"Mover a Zona", &frmReparto::CmdMoverZona, "", {}},
        {"Mover a Pendiente", &frmReparto::CmdPendiente, "", {}},
    };
    for (const auto& m : movidas) {
        SCOPED_TRACE(m.nombre);
        op.shown.clear();
        frmReparto& f = arranca(dosCorridas(), true);
        teclea(f, "NUMERO", "50");
        // foto takes a snapshot of the table to compare after both clicks.
        const auto antes = foto("MV_APLICACION");
        op.answer(ui::vbOK);
        (f.*m.boton).Click();  // nothing selected
        // A row without a voucher selected.
        f.ListView1.ListItems().Add();
        f.ListView1.ListItems()(f.ListView1.ListItems().Count()).setSelected(true);
        op.answer(ui::vbOK);
        (f.*m.boton).Click();
        EXPECT_TRUE(op.done());
        // Two warnings and nothing else show that each button checks the selection before it opens
        // its lookup or asks anything.
        ASSERT_EQ(op.shown.size(), 2u) << "no lookup, no question";
        for (const auto& s : op.shown) {
            EXPECT_EQ(s.prompt, "Debe seleccionar un comprobante");
            EXPECT_EQ(s.title, "Aviso al operador");
        }
        EXPECT_EQ(foto("MV_APLICACION"), antes);
        otroCaso();
    }
}

TEST_F(Mover, ToTheRunItIsAlreadyOnIsRefusedAndWritesNothing) {
    frmReparto& f = arranca(dosCorridas(), true);
    teclea(f, "NUMERO", "50");
    clic(f.ListView1, 1);
    const auto antes = foto("MV_APLICACION");
    // Choosing the run the voucher is already on must be refused before any removal question.
    eligeEnLista("000100000050X");
    op.answer(ui::vbOK);
    f.CmdMover.Click();
    EXPECT_TRUE(op.done());
    ASSERT_EQ(mensajes().size(), 1u) << "no removal question";
    EXPECT_EQ(mensajes()[0].prompt, "Los comprobantes seleccionados ya se encuentran en el reparto 000100000050X!");
    EXPECT_EQ(mensajes()[0].title, "Aviso al Operador");
    EXPECT_EQ(foto("MV_APLICACION"), antes);
    // The whole estado string is compared, so none of the counters may change.
    EXPECT_EQ(estado("FC", "000100000101A"), "-2 links=1 vj=1 otras=0 pe=1 asvj=1 as=0");
    EXPECT_TRUE(acciones("000100000101A").empty());
    EXPECT_EQ(f.ListView1.ListItems()(1).SubItems(2), "000100000101A") << "the row stays";
}

TEST_F(Mover, AMoveTheDestinationRefusesLeavesTheVoucherWhereItWasWithoutARecord) {
    frmReparto& f = arranca(dosCorridas(), true);
    teclea(f, "NUMERO", "50");
    // A stale link of the FC to run 60 stands: the new link would be a second one.
    db->execute("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) "
                "VALUES ('T001', 'VJ', '0001', '00000060', 'X', 'FC', '0001', '00000101', 'A', 1, '000100000060X', "
                "'000100000101A', '0')");
    const auto antes = foto("MV_APLICACION");
    clic(f.ListView1, 1);
    eligeEnLista("000100000060X");
    // Yes answers the removal question and OK dismisses the report of vouchers that were not
    // moved.
    op.answer(ui::vbYes).answer(ui::vbOK);
    f.CmdMover.Click();
    EXPECT_EQ(mensajes().back().prompt, "Los siguientes comprobantes no se movieron porque otro usuario los cambió:"
                                        "\r\nEl comprobante FC 000100000101A ya se encuentra en el reparto "
                                        "000100000060X");
    // The old link's removal is not kept either: the snapshot equals the one taken after the stale
    // link went in.
    EXPECT_EQ(foto("MV_APLICACION"), antes) << "its link to run 50 stays, no second link to 60";
    EXPECT_TRUE(acciones("000100000101A").empty());

    // The database itself refuses the link: its own message, no record either.
    teclea(f, "NUMERO", "50");
    // The stale link goes, so only the trigger can refuse the new link.
    db->execute("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE = '000100000060X' AND IDCOMPROBANTE_ORIGEN = "
                "'000100000101A'");
    // The trigger aborts every insert into MV_APLICACION, and its text must reach the operator's
    // message.
    sqlDeOtroPrograma("CREATE TRIGGER rechaza_vinculo BEFORE INSERT ON MV_APLICACION BEGIN "
                      "SELECT RAISE(ABORT, 'vinculo rechazado'); END");
    const auto antes2 = foto("MV_APLICACION");
    clic(f.ListView1, 1);
    eligeEnLista("000100000060X");
    op.answer(ui::vbYes).answer(ui::vbOK);
    f.CmdMover.Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(mensajes().back().title, "Aviso al Operador!");
    EXPECT_NE(mensajes().back().prompt.find("vinculo rechazado"), std::string::npos);
    EXPECT_EQ(foto("MV_APLICACION"), antes2);
    // The voucher still reads -2 with one link, so removing its link to run 50 did not survive the
    // refused insert.
    EXPECT_EQ(estado("FC", "000100000101A").substr(0, 10), "-2 links=1");
    EXPECT_TRUE(acciones("000100000101A").empty());
}

TEST_F(Mover, BackToPendingTakesBackWhatTheSaveIssuedAndGivesBackTheReservations) {
    struct Caso {
        const char* nombre;
        ui::CommandButton frmReparto::*boton;
        std::vector<int> respuestas;
    } casos[] = {
        {"Mover a Pendiente", &frmReparto::CmdPendiente, {}},
        {"Mover a Zona", &frmReparto::CmdMoverZona, {ui::vbYes}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        op.shown.clear();
        // The FC's two lines, the NC's stock issued before it joined the run.
        frmReparto& f = arranca(
            corridaConStock("00000050", {{"FC", "000100000101A"}, {"NC", "000100000103A", true, true}}) +
                "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n"
                "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, "
                "IDDEPOSITO) VALUES ('FC', '000100000101A', 0, 1, 'A1', 3, '   1')\n"
                "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, "
                "IDDEPOSITO) VALUES ('FC', '000100000101A', 0, 2, 'A2', 2.5, '   2')\n"
                "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, "
                "IDDEPOSITO) VALUES ('NC', '000100000103A', 0, 1, 'A1', 1, '   1')\n",
            true);
        teclea(f, "NUMERO", "50");
        clic(f.ListView1, 1);
        clic(f.ListView1, 2, Qt::ControlModifier);
        // Only the zone move opens a lookup, and it needs OESTE chosen.
        if (c.boton == &frmReparto::CmdMoverZona) eligeEnLista("OESTE");
        for (int r : c.respuestas) op.answer(r);
        (f.*c.boton).Click();
        EXPECT_TRUE(op.done());
        // The FC's IDREPARTO is -1 and all its counters are zero: everything its run's save
        // created is gone.
        EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0");
        EXPECT_EQ(estado("NC", "000100000103A"), "-1 links=0 vj=0 otras=1 pe=0 asvj=0 as=1")
            << "rows it had before the run stay";
        // Cantidad is multiplied by 10 and cast to int so that 3 and 2.5 compare as the exact
        // strings 30 and 25.
        EXPECT_EQ(db->rows("SELECT TC, IdComprobante, IdComplemento, IdArticulo, IdDeposito, CAST(Cantidad * 10 AS "
                           "int) FROM V_MV_RESERVAS WHERE IdComprobante IN ('000100000101A', '000100000103A') "
                           "ORDER BY IdArticulo"),
                  (Filas{{"FC", "000100000101A", "0", "A1", "   1", "30"}, {"FC", "000100000101A", "0", "A2", "   2", "25"}}))
            << "the FC's goods are promised to it again; the NC's left before the run";
        EXPECT_EQ(acciones("000100000101A").size(), 1u);
        otroCaso();
    }
}

TEST_F(Mover, TheMovesLookupsReadTheMasksFileOfTheDataFolderWhateverItsCase) {
    frmReparto& f = arranca(dosCorridas() + "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n",
                            true);
    teclea(f, "NUMERO", "50");
    // An older installation spelled the file in capitals.
    const std::string escrito = ModGlobal::RutaMascarasConsultas();
    ASSERT_TRUE(vbrt::fileExists(escrito));
    // The rename keeps the folder but capitalises the file name, so only a lookup that ignores
    // case finds it.
    vbrt::renameFile(escrito, vbrt::dataDir() + "/CONSULTAS.VLM");
    for (auto boton : {&frmReparto::CmdMover, &frmReparto::CmdMoverZona}) {
        // The stored path is cleared before each click so each button's lookup has to find the
        // file itself.
        gConsulta().gRutaMascaraConsultas.clear();
        clic(f.ListView1, 1);
        // An empty choice cancels the lookup, so nothing moves and only the path is checked.
        eligeEnLista("");
        (f.*boton).Click();
        EXPECT_TRUE(op.done());
        EXPECT_TRUE(gConsulta().gUsarMascarasConsultas);
        // The expected path is spelled as the file now is on disk, not as RutaMascarasConsultas
        // gave it.
        EXPECT_EQ(gConsulta().gRutaMascaraConsultas, vbrt::dataDir() + "/CONSULTAS.VLM")
            << "the data folder's file, as it is spelled there";
    }
}

}  // namespace
}  // namespace runformtest
