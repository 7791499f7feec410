// A run saved and annulled again leaves the vouchers' data as it found it
// (stock, inputs, entry lines, reservations, states, links); an annulment the
// database itself stops half-way is finished by a second one, and nothing is
// taken back twice.
#include <QApplication>

#include "runs/changes_fixture.h"
#include "support/pending_run_notes.h"

namespace runformtest {
namespace {

const testsupport::NotasPendientes kNotas{2, 3, "0042", "IDAVUELTA"};

class IdaYVuelta : public CambiosReparto {
protected:
    // The five tables a save writes for its vouchers, whole. Rebuilt
    // reservations get new numbers; the delivery dates stay as the save and
    // its recording left them.
    std::vector<std::vector<std::string>> fotos() {
        return {foto("V_MV_STOCK"), foto("MV_ASIENTOS"), foto("V_MV_RESERVAS", {"ID"}),
                foto("V_MV_CPTE", {"FECHAENTREGA", "FECHAENTCPTE"}), foto("MV_APLICACION")};
    }
    void pulsa(frmReparto& f, std::string tecla) {
        f.UtilVel1_ButtonClick(tecla);
        QApplication::processEvents();
    }
};

TEST_F(IdaYVuelta, ASavedRunAnnulledLeavesItsVouchersAsTheyWere) {
    frmReparto& f = arranca(kNotas.inserts("\n"), true);
    testsupport::armaRepartoDeZona(f, "IDAVUELTA");
    ASSERT_EQ(f.LblCpteSeleccionados.Caption(), "2");
    const std::string viaje = f.IdReparto();
    const auto antes = fotos();
    sinImpresion();
    pulsa(f, "GRABAR");
    ASSERT_TRUE(op.done());
    ASSERT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    // What the save issued for each delivery note, so the round trip means something.
    for (int n = 1; n <= 2; ++n) {
        const std::string id = kNotas.id(n), donde = " WHERE TC = 'RM' AND IdComprobante = '" + id + "'";
        SCOPED_TRACE(id);
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde), "-2");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde + " AND Tc_Origen = 'VJ'"), "3");
        EXPECT_NE(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante_Origen = '" + id + "'"),
                  "0");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde), "0");
    }
    EXPECT_NE(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC_ORIGEN = '  VJ' AND CPTE_ORIGEN = '" + viaje + "'"), "0");

    // The run shown again and annulled from the bar.
    teclea(f, "NUMERO", viaje.substr(4, 8));
    ASSERT_TRUE(f.mModif);
    op.answer(ui::vbYes);
    pulsa(f, "BORRAR");
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.shown.back().prompt, "Confirma la baja de este Viaje?") << "nothing else said";
    EXPECT_FALSE(f.mError);
    EXPECT_EQ(anulado(viaje), "-1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS WHERE IdComprobante IN ('" + kNotas.id(1) + "', '" +
                    kNotas.id(2) + "')"),
              "6")
        << "one reservation per line again";
    const auto despues = fotos();
    const char* tablas[] = {"V_MV_STOCK", "MV_ASIENTOS", "V_MV_RESERVAS", "V_MV_CPTE", "MV_APLICACION"};
    for (size_t t = 0; t < despues.size(); ++t) EXPECT_EQ(despues[t], antes[t]) << tablas[t];
}

TEST_F(IdaYVuelta, AnAnnulmentTheDatabaseStopsHalfWayIsFinishedByASecondOne) {
    frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A", true, true},
                                                         {"NC", "000100000103A"}}),
                            true);
    teclea(f, "NUMERO", "50");
    // The database refuses to delete the second voucher's stock rows.
    sqlDeOtroPrograma("CREATE TRIGGER rechaza_borrado BEFORE DELETE ON V_MV_STOCK WHEN OLD.IdComprobante = "
                      "'000100000103A' BEGIN SELECT RAISE(ABORT, 'borrado rechazado'); END");
    op.answer(ui::vbOK);
    EXPECT_FALSE(f.AnularReparto());
    EXPECT_TRUE(f.mError);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, "Aviso al Operador!");
    EXPECT_NE(op.shown[0].prompt.find("borrado rechazado"), std::string::npos) << op.shown[0].prompt;
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=1 pe=0 asvj=0 as=1") << "the first link undone";
    EXPECT_EQ(estado("NC", "000100000103A"), "-2 links=1 vj=1 otras=0 pe=1 asvj=1 as=0") << "the second whole";
    EXPECT_EQ(anulado("000100000050X"), "0") << "the run stands while a link does";
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000050");

    sqlDeOtroPrograma("DROP TRIGGER rechaza_borrado");
    f.mError = false;
    EXPECT_TRUE(f.AnularReparto());
    EXPECT_FALSE(f.mError);
    EXPECT_EQ(op.shown.size(), 1u) << "nothing more said";
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=1 pe=0 asvj=0 as=1")
        << "nothing taken twice: its earlier rows stay";
    EXPECT_EQ(estado("NC", "000100000103A"), "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0");
    EXPECT_EQ(anulado("000100000050X"), "-1");
}

}  // namespace
}  // namespace runformtest
