// Two dispatchers at two run forms on one database, each form showing what
// it read when its run was opened: a second annulment of a run, a move out of
// a run annulled meanwhile, a move of a voucher another dispatcher moved
// first. Every voucher ends on at most one run, every issued row is taken
// back once, and the one who came second is told and writes nothing.
#include <QApplication>

#include "runs/changes_fixture.h"
#include "startup/ModGlobal.h"

namespace runformtest {
namespace {

class DosDespachantes : public CambiosReparto {
protected:
    ~DosDespachantes() override {
        if (otra) {
            QApplication::processEvents();
            otra.reset();
        }
    }
    // The second dispatcher's form, showing run `numero` of the same database.
    frmReparto& segunda(const std::string& numero) {
        otra = std::make_unique<frmReparto>();
        otra->FinPrograma = [](int) {};
        otra->Show();
        teclea(*otra, "NUMERO", numero);
        return *otra;
    }
    void pulsa(frmReparto& f, std::string tecla) {
        f.UtilVel1_ButtonClick(tecla);
        QApplication::processEvents();
    }
    // The runs the voucher is linked to.
    std::vector<std::string> corridas(const std::string& id) {
        std::vector<std::string> r;
        for (auto& fila : db->rows("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                   "IDCOMPROBANTE_ORIGEN = '" + id + "' ORDER BY ID"))
            r.push_back(fila[0]);
        return r;
    }
    std::vector<std::vector<std::string>> fotos() {
        return {foto("V_MV_STOCK"), foto("MV_ASIENTOS"), foto("V_MV_RESERVAS"), foto("V_MV_CPTE"),
                foto("MV_APLICACION"), foto("MV_VIAJES"), foto("V_MV_CPTEACCIONES")};
    }
    static std::string dosCorridas() {
        return corridaConStock("00000050", {{"FC", "000100000101A", true, true}, {"NC", "000100000103A"}}) +
               corridaConStock("00000060", {{"RM", "000100000104R"}}) +
               corridaConStock("00000070", {});
    }
    std::unique_ptr<frmReparto> otra;
};

TEST_F(DosDespachantes, BothAnnulTheSameRunAndTheSecondIsToldAndWritesNothing) {
    frmReparto& a = arranca(dosCorridas(), true);
    teclea(a, "NUMERO", "50");
    frmReparto& b = segunda("50");
    op.answer(ui::vbYes);
    pulsa(a, "BORRAR");
    EXPECT_FALSE(a.mError);
    EXPECT_EQ(anulado("000100000050X"), "-1");
    const auto tras = fotos();

    op.answer(ui::vbYes).answer(ui::vbOK);
    pulsa(b, "BORRAR");
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.shown.back().prompt, "El reparto 000100000050X no existe o ya se encuentra anulado o finalizado!");
    EXPECT_TRUE(b.mError);
    EXPECT_EQ(fotos(), tras) << "the second annulment writes nothing";
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=1 pe=0 asvj=0 as=1");
    EXPECT_EQ(estado("NC", "000100000103A"), "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0");
}

TEST_F(DosDespachantes, AMoveOutOfARunAnnulledWhileTheDestinationWasChosenMovesNothing) {
    frmReparto& a = arranca(dosCorridas(), true);
    teclea(a, "NUMERO", "50");
    frmReparto& b = segunda("50");
    clic(a.ListView1, 1);
    ASSERT_EQ(a.ListView1.SelectedItem()->SubItems(2), "000100000101A");
    // While the first dispatcher picks the destination, the second annuls run 50.
    eligeEnLista("000100000060X", [&] {
        pulsa(b, "BORRAR");
        EXPECT_EQ(anulado("000100000050X"), "-1");
    });
    op.answer(ui::vbYes);  // the second's annulment
    op.answer(ui::vbYes);  // the first's removal question
    op.answer(ui::vbOK);   // the run left is no longer open
    a.CmdMover.Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.shown.back().prompt, "El reparto 000100000050X no existe o ya se encuentra anulado o finalizado!");
    EXPECT_EQ(corridas("000100000101A"), std::vector<std::string>{}) << "on no run: pending";
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=1 pe=0 asvj=0 as=1")
        << "the annulment took back what the save issued, once";
    EXPECT_TRUE(acciones("000100000101A").empty()) << "no move record";
}

TEST_F(DosDespachantes, AVoucherMovedByTheOtherIsNotMovedAgainFromAStaleList) {
    frmReparto& a = arranca(dosCorridas(), true);
    teclea(a, "NUMERO", "50");
    frmReparto& b = segunda("50");
    // The second moves the FC to run 60 ...
    clic(b.ListView1, 1);
    eligeEnLista("000100000060X");
    op.answer(ui::vbYes);
    b.CmdMover.Click();
    ASSERT_EQ(corridas("000100000101A"), std::vector<std::string>{"000100000060X"});
    const auto tras = fotos();
    // ... the first, whose list still shows it on run 50, moves it to run 70,
    clic(a.ListView1, 1);
    eligeEnLista("000100000070X");
    op.answer(ui::vbYes).answer(ui::vbOK);
    a.CmdMover.Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.shown.back().prompt.substr(op.shown.back().prompt.find("\r\n") + 2),
              "El comprobante FC 000100000101A ya no se encuentra en el reparto 000100000050X");
    // ... and back to pending: refused too.
    teclea(a, "NUMERO", "50");
    ASSERT_EQ(a.ListView1.ListItems().Count(), 1);
    EXPECT_EQ(fotos(), tras) << "nothing written by the stale moves";
    EXPECT_EQ(corridas("000100000101A"), std::vector<std::string>{"000100000060X"});
    EXPECT_EQ(acciones("000100000101A").size(), 1u) << "only the second's move record";
}

// The link still stands but the voucher's own state was changed by someone
// else: taking it out of the run would give back stock it may no longer hold,
// so nothing is written and the dispatcher is told.
TEST_F(DosDespachantes, AVoucherWhoseStateChangedUnderItsLinkIsNotTakenBack) {
    frmReparto& a = arranca(dosCorridas(), true);
    teclea(a, "NUMERO", "50");
    db->execute("UPDATE V_MV_CPTE SET IDREPARTO = 0 WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000101A'");
    const auto antes = fotos();
    clic(a.ListView1, 1);
    op.answer(ui::vbOK);
    a.CmdPendiente.Click();
    EXPECT_TRUE(op.done());
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_NE(mensajes()[0].prompt.find("FC 000100000101A"), std::string::npos) << mensajes()[0].prompt;
    EXPECT_EQ(fotos(), antes) << "no stock, entry or reservation given back, the link kept";
}

TEST_F(DosDespachantes, AStaleListBackToPendingOrToAnotherZoneWritesNothing) {
    frmReparto& a = arranca(dosCorridas() + "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n",
                            true);
    teclea(a, "NUMERO", "50");
    frmReparto& b = segunda("50");
    clic(b.ListView1, 1);
    b.CmdPendiente.Click();
    ASSERT_EQ(estado("FC", "000100000101A").substr(0, 10), "-1 links=0");
    const auto tras = fotos();
    clic(a.ListView1, 1);
    op.answer(ui::vbOK);
    a.CmdPendiente.Click();
    EXPECT_EQ(fotos(), tras) << "no state, no move record";
    EXPECT_EQ(filas(a.ListView1), std::vector<std::string>{"NC 000100000103A"}) << "the list shows what the run holds";
    // The second dispatcher takes the NC back too, while the first one still lists it.
    clic(b.ListView1, 1);
    ASSERT_EQ(b.ListView1.SelectedItem()->SubItems(2), "000100000103A");
    b.CmdPendiente.Click();
    const auto tras2 = fotos();
    clic(a.ListView1, 1);
    eligeEnLista("OESTE");
    op.answer(ui::vbYes).answer(ui::vbOK);
    a.CmdMoverZona.Click();
    EXPECT_TRUE(op.done());
    const std::string aviso = "Los siguientes comprobantes no se movieron porque otro usuario los cambió:\r\n"
                              "El comprobante ";
    ASSERT_EQ(mensajes().size(), 3u);
    EXPECT_EQ(mensajes()[0].prompt, aviso + "FC 000100000101A ya no se encuentra en el reparto 000100000050X");
    EXPECT_EQ(mensajes()[2].prompt, aviso + "NC 000100000103A ya no se encuentra en el reparto 000100000050X");
    EXPECT_EQ(fotos(), tras2) << "no zone, no state, no move record";
    EXPECT_EQ(desfase("000100000050X"), "");
}

TEST_F(DosDespachantes, AVoucherMovedAwayWhileTheRunIsAnnulledStaysOnItsNewRunWithItsRows) {
    frmReparto& a = arranca(dosCorridas(), true);
    teclea(a, "NUMERO", "50");
    frmReparto& b = segunda("50");
    // The annulment read both links; before it sends the second one's batch,
    // the second dispatcher moves that voucher (the NC) to run 60.
    int lotes = 0;
    ModGlobal::detalle::alEnviarLote = [&](const std::string&) {
        if (++lotes != 2) return;
        b.ListView1.setSelectedItem(&b.ListView1.ListItems()(2));
        ASSERT_EQ(b.ListView1.SelectedItem()->SubItems(2), "000100000103A");
        eligeEnLista("000100000060X");
        op.answer(ui::vbYes);
        b.CmdMover.Click();
    };
    op.answer(ui::vbYes);  // the annulment's question
    pulsa(a, "BORRAR");
    ModGlobal::detalle::alEnviarLote = nullptr;
    EXPECT_TRUE(op.done());
    EXPECT_GE(lotes, 3) << "two links, the run row, and the other's move between";
    EXPECT_FALSE(a.mError);
    EXPECT_EQ(anulado("000100000050X"), "-1") << "no link of it stands";
    EXPECT_EQ(corridas("000100000103A"), std::vector<std::string>{"000100000060X"});
    EXPECT_EQ(estado("NC", "000100000103A"), "-2 links=1 vj=1 otras=0 pe=1 asvj=1 as=0")
        << "it keeps what the save issued: it is still on a run";
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=1 pe=0 asvj=0 as=1");
    EXPECT_EQ(acciones("000100000103A").size(), 1u);
    EXPECT_EQ(kilos("000100000050X") + "|" + kilos("000100000060X"), "0|20");
    EXPECT_EQ(desfase("000100000050X") + desfase("000100000060X"), "");
}

}  // namespace
}  // namespace runformtest
