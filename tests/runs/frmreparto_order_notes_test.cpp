// Order notes on a saved run (order-note variant): attaching one chosen in
// the lookup, releasing one unless vouchers are applied to it.
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "runs/changes_fixture.h"

namespace runformtest {
namespace {

using NotasPedido = CambiosReparto;

// The note used throughout. Its link row below splits it into point 0004, number 00000001 and
// letter X.
const char* const kNota = "000400000001X";

// Typing 50 opens the saved run 000100000050X: point 0001, number padded to 00000050, letter X.
// There the button reads Insertar, and pressing it with a note chosen in the lookup writes the
// note's run id, its delivery date and one MV_APLICACION link.
TEST_F(NotasPedido, AttachingLinksTheChosenNoteAndReloadsTheList) {
    frmReparto& f = arranca(varianteNotasPedido() + corridaConStock("00000050", {{"FC", "000100000101A"}}), true);
    teclea(f, "NUMERO", "50");
    ASSERT_EQ(f.CmTodos.Caption(), "Insertar");
    // Blanked so the check below can see the form refill it with the 1st of the current month
    // after the attach.
    f.Campo("FECHA_DESDE").setText("");
    // The choice is set up before the click, because the lookup is shown inside CmTodos.Click.
    eligeEnLista(kNota);
    f.CmTodos.Click();
    EXPECT_TRUE(op.done());
    const vbrt::DateTime hoy = vbrt::today();
    EXPECT_EQ(f.Campo("FECHA_DESDE").Text(),
              vbrt::format(vbrt::makeDate(vbrt::year(hoy), vbrt::month(hoy), 1), "dd/mm/yy"));
    // The attached note must read -2. The release tests below expect 0 once it is taken off.
    EXPECT_EQ(valor(std::string("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '") + kNota + "'"),
              "-2");
    // substr(0, 10) keeps only the date part of the stored value, which is compared as dd/mm/yyyy.
    EXPECT_EQ(valor(std::string("SELECT FECHAENTREGA FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '") + kNota +
                    "'").substr(0, 10),
              vbrt::format(hoy, "dd/mm/yyyy"))
        << "the run-date field, set to today";
    auto link = db->rows(std::string("SELECT CUENTA, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, "
                                     "NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE FROM MV_APLICACION WHERE "
                                     "IDCOMPROBANTE_ORIGEN = '") + kNota + "'");
    // Exactly one link, so a doubled insert would fail here.
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0], (std::vector<std::string>{"009001", "0001", "00000050", "X", "NP", "0004", "00000001", "X",
                                                 "000100000050X"}));
    // Two rows: the run's FC voucher plus the attached note.
    EXPECT_EQ(f.ListView1.ListItems().Count(), 2) << "the list reloaded with the note";
    // The attach and release tests both expect an empty desfase for the run once the note's
    // figures are counted in or out.
    EXPECT_EQ(desfase("000100000050X"), "") << "the note's figures joined the run's totals";
}

TEST_F(NotasPedido, ACancelledLookupWritesNothing) {
    frmReparto& f = arranca(varianteNotasPedido() + corridaConStock("00000050", {{"FC", "000100000101A"}}), true);
    teclea(f, "NUMERO", "50");
    // An empty choice stands for the operator cancelling the lookup.
    eligeEnLista("");
    f.CmTodos.Click();
    // A single box means no error or confirmation followed the cancel.
    EXPECT_EQ(op.shown.size(), 1u) << "only the lookup";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'NP' AND IDREPARTO = -2"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TCO_ORIGEN = 'NP'"), "0");
}

TEST_F(NotasPedido, AQuoteInAFilterStaysText) {
    frmReparto& f = arranca(varianteNotasPedido(), true);
    // The quote is expected doubled and the trailing * turned into %, so the text stays inside its
    // SQL literal.
    f.Campo("Zona_Desde").setText("O'HARA*");
    // The condition must carry ' AND( 1=1)' while the unparsable date text appears nowhere in it.
    f.Campo("FECHA_HASTA").setText("no es fecha");
    const std::string c = f.CondicionNotasPedido();
    EXPECT_NE(c.find(" CPTE.IDPALM like 'O''HARA%' "), std::string::npos) << c;
    EXPECT_EQ(c.find("no es fecha"), std::string::npos) << c;
    EXPECT_NE(c.find(" AND( 1=1)"), std::string::npos) << c;
}

TEST_F(NotasPedido, ReleasingANoteWithoutAppliedVouchers) {
    const std::string np = corridaConStock("00000050", {{"NP", kNota, false}});
    // The note's own row is deleted first, so the only row with this id is the one corridaConStock
    // puts on run 50.
    frmReparto& f = arranca(varianteNotasPedido() + "DELETE FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '" +
                                kNota + "'\n" + np,
                            true);
    teclea(f, "NUMERO", "50");
    ASSERT_EQ(f.ListView1.ListItems().Count(), 1);
    f.ListView1.setSelectedItem(&f.ListView1.ListItems()(1));
    // Two answers for two clicks. No on the first confirmation leaves the link in place; Yes on
    // the second releases the note.
    op.answer(ui::vbNo).answer(ui::vbYes);
    f.CmdBorrar.Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TCO_ORIGEN = 'NP'"), "1") << "No";
    f.CmdBorrar.Click();
    // shown.at(1) is the second click's confirmation, which names the note.
    EXPECT_EQ(op.shown.at(1).prompt, std::string("¿Está seguro de quitar la NP ") + kNota + " del reparto actual?");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TCO_ORIGEN = 'NP'"), "0");
    // Once released, the note's IDREPARTO reads 0 and its link is gone.
    EXPECT_EQ(valor(std::string("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '") + kNota + "'"), "0");
    EXPECT_EQ(f.ListView1.ListItems().Count(), 0) << "the list reloaded";
    EXPECT_EQ(desfase("000100000050X"), "") << "the note's figures left the run's totals";
}

TEST_F(NotasPedido, ReleasingIsRefusedForAppliedNotesAndDeliveryNotes) {
    const std::string np = corridaConStock("00000050", {{"NP", kNota, false}, {"RM", "000100000104R", false}});
    const std::string aplicado =
        std::string("INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, "
                    "IDCOMPLEMENTO_ORIGEN) VALUES ('T001', 'RM', 'NP', '000100000104R', '") + kNota + "', '0')\n";
    frmReparto& f = arranca(varianteNotasPedido() + "DELETE FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '" +
                                kNota + "'\n" + np + aplicado,
                            true);
    teclea(f, "NUMERO", "50");
    auto& items = f.ListView1.ListItems();
    // ListItems is 1-based, as everywhere in these tests.
    for (int i = 1; i <= items.Count(); ++i) {
        // One OK is queued before each press, for that press's refusal box.
        op.answer(ui::vbOK);
        f.ListView1.setSelectedItem(&items(i));
        const std::string tc = vbrt::trim(items(i).SubItems(1));
        f.CmdBorrar.Click();
        const std::string msg = op.shown.back().prompt;
        if (tc == "NP")
            EXPECT_NE(msg.find("tiene comprobantes aplicados!!!\r\nPara quitar la NP debe anular previamente los "
                               "comprobantes aplicados a la misma.\r\nRM 000100000104R"),
                      std::string::npos)
                << msg;
        else
            EXPECT_EQ(msg.substr(0, 40), "El comprobante seleccionado es un remito") << tc;
    }
    EXPECT_GE(op.shown.size(), 1u);
    // Both vouchers still linked to run 50 shows that neither refusal wrote anything.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '000100000050X'"), "2") << "nothing released";
}

}  // namespace
}  // namespace runformtest

namespace runformtest {
namespace {

TEST_F(NotasPedido, AnErrorWhileReleasingGoesToTheErrorDialog) {
    const std::string np = corridaConStock("00000050", {{"NP", kNota, false}});
    frmReparto& f = arranca(varianteNotasPedido() + "DELETE FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '" +
                                kNota + "'\n" + np,
                            true);
    teclea(f, "NUMERO", "50");
    f.ListView1.setSelectedItem(&f.ListView1.ListItems()(1));
    // With the table gone, the release's reads of links fail.
    db->execute("DROP TABLE MV_APLICACION");
    // The data layer reports the failed read; the release's own dialog then
    // reports the error it meets, and Abort leaves the release.
    op.answer(ui::vbIgnore).answer(ui::vbAbort);
    f.CmdBorrar.Click();
    EXPECT_TRUE(op.done());
    // Two boxes: the data layer's and the release's own.
    ASSERT_EQ(op.shown.size(), 2u);
    EXPECT_NE(op.shown[1].prompt.find("(3704)"), std::string::npos) << op.shown[1].prompt;
    // The release dialog's button flags are pinned, not only its text.
    EXPECT_EQ(op.shown[1].buttons, 18);
    // After Abort the note keeps the -2 of the run it is on.
    EXPECT_EQ(valor(std::string("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '") + kNota + "'"), "-2");
}

}  // namespace
}  // namespace runformtest

namespace runformtest {
namespace {

TEST_F(NotasPedido, ANoteAttachedMeanwhileOrARunAnnulledMeanwhileIsToldAndWritesNothing) {
    struct Caso {
        const char* nombre;
        const char* cambio;  // what another dispatcher did while the lookup was open
        std::string mensaje;
    } casos[] = {
        {"the note taken", "UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE TC = 'NP' AND IDCOMPROBANTE = '000400000001X'",
         std::string("La NP ") + kNota + " ya no está pendiente: otro usuario la agregó a un reparto!"},
        {"the run annulled", "UPDATE MV_VIAJES SET ANULADO = 1 WHERE IDCOMPROBANTE = '000100000050X'",
         "El reparto 000100000050X no existe o ya se encuentra anulado o finalizado!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cleared for each case, so back() reads this case's last box and not the previous one's.
        op.shown.clear();
        frmReparto& f = arranca(varianteNotasPedido() + corridaConStock("00000050", {{"FC", "000100000101A"}}), true);
        teclea(f, "NUMERO", "50");
        // The callback runs while the lookup is open, after the note is chosen and before anything
        // is written. This puts the other dispatcher's change between the form's read and its
        // write.
        eligeEnLista(kNota, [&] { db->execute(c.cambio); });
        op.answer(ui::vbOK);
        f.CmTodos.Click();
        EXPECT_TRUE(op.done());
        EXPECT_EQ(op.shown.back().prompt, c.mensaje);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TCO_ORIGEN = 'NP'"), "0");
        // FECHAENTREGA still NULL shows the attach wrote neither a date nor a link.
        EXPECT_EQ(valor(std::string("SELECT FECHAENTREGA FROM V_MV_CPTE WHERE IDCOMPROBANTE = '") + kNota + "'"),
                  "NULL");
        otroCaso();
    }
}

TEST_F(NotasPedido, ANoteTheOtherReleasedFromAStaleListIsNotReleasedAgain) {
    const std::string np = corridaConStock("00000050", {{"NP", kNota, false}});
    frmReparto& f = arranca(varianteNotasPedido() + "DELETE FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '" +
                                kNota + "'\n" + np,
                            true);
    teclea(f, "NUMERO", "50");
    // The list is read first; the change below then makes it stale.
    clic(f.ListView1, 1);
    // The other dispatcher released it and put it back to pending.
    db->execute(std::string("DELETE FROM MV_APLICACION WHERE TCO_ORIGEN = 'NP'\nUPDATE V_MV_CPTE SET IDREPARTO = -1 "
                            "WHERE IDCOMPROBANTE = '") + kNota + "'");
    // A whole-table snapshot, compared after the click to prove no link row changed.
    const auto antes = foto("MV_APLICACION");
    // Yes for the confirmation, OK for the refusal that follows it.
    op.answer(ui::vbYes).answer(ui::vbOK);
    f.CmdBorrar.Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.shown.back().prompt, std::string("La NP ") + kNota +
                                          " no se quitó: otro usuario la quitó del reparto o le aplicó comprobantes!!!");
    EXPECT_EQ(foto("MV_APLICACION"), antes);
    EXPECT_EQ(valor(std::string("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '") + kNota + "'"), "-1")
        << "not released over the other's pending state";
}


TEST_F(NotasPedido, ANoteIsNotReleasedFromARunAnnulledOrFinishedMeanwhile) {
    struct Caso {
        const char* nombre;
        const char* cambio;  // what another dispatcher did while the run was on show
    } casos[] = {
        {"annulled", "UPDATE MV_VIAJES SET ANULADO = 1 WHERE IDCOMPROBANTE = '000100000050X'"},
        {"finished", "UPDATE MV_VIAJES SET FECHA_FINALIZACION = '2026-03-05' WHERE IDCOMPROBANTE = '000100000050X'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        op.shown.clear();
        const std::string np = corridaConStock("00000050", {{"NP", kNota, false}});
        frmReparto& f = arranca(varianteNotasPedido() + "DELETE FROM V_MV_CPTE WHERE TC = 'NP' AND IDCOMPROBANTE = '" +
                                    kNota + "'\n" + np,
                                true);
        teclea(f, "NUMERO", "50");
        clic(f.ListView1, 1);
        // Applied after the note is selected and before the click, so the release meets a run that
        // is already closed.
        db->execute(c.cambio);
        const auto antes = foto("MV_APLICACION");
        op.answer(ui::vbYes).answer(ui::vbOK);
        f.CmdBorrar.Click();
        EXPECT_TRUE(op.done());
        EXPECT_EQ(op.shown.back().prompt, "El reparto 000100000050X no existe o ya se encuentra anulado o finalizado!");
        EXPECT_EQ(foto("MV_APLICACION"), antes);
        // The note keeps the -2 it had on the run.
        EXPECT_EQ(valor(std::string("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '") + kNota + "'"), "-2")
            << "the note stays on the run";
        otroCaso();
    }
}

}  // namespace
}  // namespace runformtest
