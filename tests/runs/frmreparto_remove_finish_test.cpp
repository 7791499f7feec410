// Taking a voucher out of a saved run (link and state together) and
// finishing a run in the order-note variant.
#include "platform/runtime/format.h"
#include "runs/changes_fixture.h"

namespace runformtest {
namespace {

using QuitarYFinalizar = CambiosReparto;

TEST_F(QuitarYFinalizar, QuitarAsksThenUnlinksAndReturnsToPending) {
    frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A"}, {"NC", "000100000103A"}}), true);
    teclea(f, "NUMERO", "50");
    // The answers are used in order: the first Quitar's question gets No and writes nothing, and
    // the second's gets Yes. Both questions stay in op.shown, so the confirmed one sits at index
    // 1.
    op.answer(ui::vbNo).answer(ui::vbYes);
    EXPECT_FALSE(f.Quitar("000100000101A", "FC"));
    EXPECT_EQ(estado("FC", "000100000101A"), "-2 links=1 vj=1 otras=0 pe=1 asvj=1 as=0") << "No writes nothing";
    EXPECT_TRUE(f.Quitar("000100000101A", "FC"));
    ASSERT_EQ(op.shown.size(), 2u);
    EXPECT_EQ(op.shown[1].prompt, "Confirma quitar del reparto el comprobante \r\n000100000101A");
    EXPECT_EQ(op.shown[1].title, "Aviso al operador");
    // Unlinking resets the voucher's state from -2 to -1 and brings every count to zero in one
    // step. The run's other voucher keeps its link, as the next line checks.
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0")
        << "what the run's save issued is taken back with the link";
    EXPECT_EQ(estado("NC", "000100000103A").substr(0, 10), "-2 links=1");
}

TEST_F(QuitarYFinalizar, QuitarEdgeCases) {
    frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A"}}) +
                                "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, IDREPARTO) VALUES ('RM', '000100000777R', 'T001', -2)\n",
                            true);
    teclea(f, "NUMERO", "50");
    // A single OK is queued, for the empty-code box only. The later refusals must show no box,
    // which the final size check of 1 proves.
    op.answer(ui::vbOK);
    EXPECT_FALSE(f.Quitar("", "FC", true)) << "an empty code is refused also without the question";
    EXPECT_EQ(op.shown.at(0).prompt, "Debe seleccionar un comprobante");
    // The RM voucher is not linked to run 50, so its IDREPARTO stays -2.
    EXPECT_FALSE(f.Quitar("000100000777R", "RM", true)) << "no link to this run: a failure, nothing written";
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000777R'"), "-2");
    // The quoted code matches no voucher and fails, while the run's real voucher keeps its link.
    EXPECT_FALSE(f.Quitar("0001'0000101A", "FC", true)) << "a quote in the code stays text";
    EXPECT_EQ(estado("FC", "000100000101A").substr(0, 10), "-2 links=1");
    EXPECT_EQ(op.shown.size(), 1u);
}

// Even with a row selected, the click shows no box and leaves the link in place.
TEST_F(QuitarYFinalizar, CmdQuitarDoesNothing) {
    frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A"}}), true);
    teclea(f, "NUMERO", "50");
    f.ListView1.ListItems()(1).setSelected(true);
    f.CmdQuitar.Click();
    EXPECT_TRUE(op.shown.empty());
    EXPECT_EQ(estado("FC", "000100000101A").substr(0, 10), "-2 links=1");
}

TEST_F(QuitarYFinalizar, FinishingStampsTheServerDateAndResets) {
    frmReparto& f = arranca(varianteNotasPedido() + corridaConStock("00000050", {{"FC", "000100000101A"}}), true);
    teclea(f, "NUMERO", "50");
    // Yes answers the "Atención" confirmation, and OK closes the success box.
    op.answer(ui::vbYes).answer(ui::vbOK);
    f.cmdFinalizar.Click();
    ASSERT_EQ(op.shown.size(), 2u);
    EXPECT_EQ(op.shown[0].title, "Atención");
    EXPECT_EQ(op.shown[1].prompt, "Reparto finalizado con éxito!!!");
    // The stored value is compared as text with the server date formatted dd/mm/yyyy, so any time
    // part would make it differ.
    const std::string hoy = vbrt::format(ModGlobal::FechaServidor(), "dd/mm/yyyy");
    EXPECT_EQ(valor("SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000050X'"),
              hoy) << "no time of day";
    EXPECT_EQ(f.ListView1.ListItems().Count(), 0) << "the form was reset";
    EXPECT_NE(f.Campo("NUMERO").Text(), "00000050") << "the header proposes the next number";
}

TEST_F(QuitarYFinalizar, FinishingRefusedDeclinedOrOfNoRunWritesNothing) {
    struct Caso {
        std::string nombre, numero;
        std::vector<int> respuestas;
        std::string ultimo;
    } casos[] = {
        {"an order note listed", "50", {ui::vbOK}, "El reparto no puede ser finalizado ya que hay NP sin aplicación"},
        {"answered No", "51", {ui::vbNo}, "¿Está seguro de querer finalizar el reparto actual?"},
        {"no saved run", "77", {ui::vbYes, ui::vbOK},
         "El reparto 000100000077X no existe o ya se encuentra anulado o finalizado!"},
    };
    // Each case builds a fresh form on the same data: run 50 lists an order note, run 51 a plain
    // invoice, and number 77 has no saved run.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Boxes from the previous case are dropped so back() and the prefix check see only this
        // case's boxes.
        op.shown.clear();
        frmReparto& f = arranca(varianteNotasPedido() + corridaConStock("00000050", {{"np", "000100000201N"}}) +
                                    corridaConStock("00000051", {{"FC", "000100000101A"}}),
                                true);
        teclea(f, "NUMERO", c.numero);
        // A number no run has starts a new run listing the pending order notes: the
        // operator unticks nothing, the list is emptied to reach the statement.
        if (c.numero == "77") f.ListView1.ListItems().Clear();
        for (int r : c.respuestas) op.answer(r);
        // The row count is taken before the click to prove a refused or declined finish leaves the
        // list untouched.
        const int nfilas = f.ListView1.ListItems().Count();
        SCOPED_TRACE(::testing::PrintToString(OperadorReparto::filas(f.ListView1)));
        f.cmdFinalizar.Click();
        EXPECT_TRUE(op.done());
        ASSERT_FALSE(op.shown.empty());
        // Only the prefix is compared, so any text after the expected message is allowed.
        EXPECT_EQ(op.shown.back().prompt.substr(0, c.ultimo.size()), c.ultimo);
        // No run of any case gets a finish date.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE FECHA_FINALIZACION IS NOT NULL"), "0");
        EXPECT_EQ(f.ListView1.ListItems().Count(), nfilas) << "the form is left as it was";
        QApplication::processEvents();
        // The form is released so the next case's arranca starts from a new one.
        LiberaFrmReparto();
    }
}

}  // namespace
}  // namespace runformtest
