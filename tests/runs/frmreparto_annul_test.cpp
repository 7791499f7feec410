// Annulling a saved run: only what a run's save issued goes, every voucher
// returns to pending with its delivery date, the run row is marked annulled;
// a refused batch stops the annulment with the run still standing.
#include "runs/changes_fixture.h"

namespace runformtest {
namespace {

using Anular = CambiosReparto;

// Voucher flags are {issued by the run's save, had stock before joining}: FC has both, RM only
// earlier rows, NC only issued rows.
TEST_F(Anular, OnlyRunIssuedRowsGoAndVouchersReturnToPending) {
    frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A", true, true},
                                                         {"RM", "000100000102R", false, true},
                                                         {"NC", "000100000103A", true, false}}),
                            true);
    teclea(f, "NUMERO", "50");
    ASSERT_EQ(f.ListView1.ListItems().Count(), 3);
    // Called directly, with no question asked, so nothing may be shown (checked at the end).
    EXPECT_TRUE(f.AnularReparto());
    EXPECT_FALSE(f.mError);
    // FC's issued stock, inputs and entry lines go; its one unmarked stock row and entry line
    // stay; -1 is the state the vouchers are expected to return to.
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=1 pe=0 asvj=0 as=1");
    EXPECT_EQ(estado("RM", "000100000102R"), "-1 links=0 vj=0 otras=1 pe=0 asvj=0 as=1")
        << "a voucher the run did not issue keeps its earlier rows";
    // NC had only issued rows, so every count drops to zero.
    EXPECT_EQ(estado("NC", "000100000103A"), "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0");
    EXPECT_EQ(anulado("000100000050X"), "-1");
    // Each of the three vouchers must still hold its delivery date after the annulment.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDCOMPROBANTE IN ('000100000101A', '000100000102R', "
                    "'000100000103A') AND FECHAENTREGA IS NOT NULL"),
              "3")
        << "delivery dates are not cleared";
    EXPECT_TRUE(op.shown.empty());
}

// As the key "BORRAR" runs it after its question: annul mode, then the reset.
TEST_F(Anular, AfterTheAnnulmentTheHeaderProposesTheNextNumber) {
    frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A"}}), true);
    teclea(f, "NUMERO", "50");
    // Puts the form in annul mode by hand before the annulment and the reset, the order the BORRAR
    // key runs them in.
    f.mBaja = true;
    f.mAlta = f.mModif = false;
    ASSERT_TRUE(f.AnularReparto());
    f.Inicializa();
    EXPECT_NE(f.Campo("NUMERO").Text(), "00000050");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE TC = 'VJ' AND NUMERO = '" + f.Campo("NUMERO").Text() + "'"),
              "0")
        << "a number no run has";
}

// Rows are marked with run 50 while the link belongs to run 60; annulling 60 must still remove
// them.
TEST_F(Anular, AVoucherMovedToAnotherRunTakesTheIssuedRowsWithIt) {
    // The FC was issued by run 50 and later moved to run 60.
    frmReparto& f = arranca(corridaConStock("00000060", {{"FC", "000100000101A"}}, "000100000050X"), true);
    teclea(f, "NUMERO", "60");
    EXPECT_TRUE(f.AnularReparto());
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0");
    EXPECT_EQ(anulado("000100000060X"), "-1");
}

TEST_F(Anular, ARunWithoutLinksIsMarkedAndAnUnknownOneIsToldAsAFailure) {
    struct Caso {
        std::string numero, viaje;
        bool anula;
        std::string esperado;
    } casos[] = {{"50", "000100000050X", true, "-1"}, {"77", "000100000077X", false, "<none>"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        op.shown.clear();
        frmReparto& f = arranca(corridaConStock("00000050", {}), true);
        teclea(f, "NUMERO", c.numero);
        // Only the failing case shows a message, so only it needs an OK scripted.
        if (!c.anula) op.answer(ui::vbOK);
        EXPECT_EQ(f.AnularReparto(), c.anula);
        EXPECT_EQ(f.mError, !c.anula);
        EXPECT_TRUE(op.done());
        EXPECT_EQ(anulado(c.viaje), c.esperado);
        if (!c.anula) {
            ASSERT_EQ(op.shown.size(), 1u);
            EXPECT_EQ(op.shown[0].prompt, "El reparto 000100000077X no existe o ya se encuentra anulado o finalizado!");
        }
        otroCaso();
    }
}

TEST_F(Anular, ARefusedBatchStopsWithTheRunStanding) {
    frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A"}, {"NC", "000100000103A"}}), true);
    teclea(f, "NUMERO", "50");
    // With MV_ASIENTOS gone, each link's batch fails.
    db->execute("DROP TABLE MV_ASIENTOS");  // every link's batch is refused now
    op.answer(ui::vbOK);
    EXPECT_FALSE(f.AnularReparto());
    EXPECT_TRUE(f.mError);
    ASSERT_EQ(op.shown.size(), 1u) << "the first refusal stops the annulment";
    EXPECT_EQ(op.shown[0].title, "Aviso al Operador!");
    EXPECT_EQ(anulado("000100000050X"), "0") << "the run stands";
    // Both links stay, and one VJ-marked stock row per voucher (2); the inputs rows carry the
    // voucher's TC and are not counted.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '000100000050X'"), "2");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE Tc_Origen = 'VJ'"), "2");
}

}  // namespace
}  // namespace runformtest
