// A save that leaves many vouchers out: the closing message names the first
// ones and counts the rest, and carries the whole list as its detail, so the
// box fits the screen and the operator can still read every voucher.
#include <string>
#include <vector>

#include "runs/run_operator.h"
#include "support/pending_run_notes.h"

namespace runformtest {
namespace {

constexpr const char* kZonaLarga = "MUCHOS";
// 301 notes of one line each, so that 300 can be taken by the other run and still far exceed the
// ten the message names.
const testsupport::NotasPendientes kNotasLarga{301, 1, "0077", kZonaLarga};
// The other dispatcher's run, written as a row in the setup below; the message shows its id split
// as "0001 00000098X".
const std::string kOtroViajeLarga = "000100000098X";

class ListaLarga : public OperadorReparto {};

TEST_F(ListaLarga, ThreeHundredVouchersTakenByAnotherAreNamedInShortAndWholeInTheDetail) {
    frmReparto& f = arranca(kNotasLarga.inserts("\n") + "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, vehiculo) VALUES ('VJ', '" +
                            kOtroViajeLarga + "', 'OTRO')\n");
    testsupport::armaRepartoDeZona(f, kZonaLarga);
    ASSERT_EQ(f.ListView1.ListItems().Count(), 301);
    // The run number on show before the save, read while the form still holds it.
    const std::string idViaje = f.IdReparto();
    // The other dispatcher saved all but the first note meanwhile.
    std::vector<std::string> tomadas;
    // Notes 2 to 301 get the state and the link a committed save by the other run would leave, so
    // only note 1 can be saved; `tomadas` keeps them in list order, as the message names them.
    for (int n = 2; n <= 301; ++n) {
        const std::string id = kNotasLarga.id(n);
        db->execute("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE TC = 'RM' AND IDCOMPROBANTE = '" + id + "'");
        db->execute("INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES ('VJ', '" +
                    kOtroViajeLarga + "', 'RM', '" + id + "')");
        tomadas.push_back("RM " + id + " (viaje 0001 00000098X)");
    }
    // The one box answered is the closing message; the print options are then declined.
    op.answer(ui::vbOK);
    sinImpresion();
    std::string tecla = "GRABAR";
    f.UtilVel1_ButtonClick(tecla);
    EXPECT_TRUE(op.done());

    ASSERT_EQ(mensajes().size(), 1u);
    const auto m = mensajes()[0];
    const std::string titulo = "El viaje se grabó sin los siguientes comprobantes, que ya tomó otro despachante:";
    std::string primeras;
    // With 300 left out: ten named, and 300 - 10 = 290 counted in the tail line.
    for (size_t i = 0; i < 10; ++i) primeras += "\r\n" + tomadas[i];
    EXPECT_EQ(m.prompt, titulo + primeras + "\r\n… y 290 comprobantes más");
    std::string todas;
    for (const auto& t : tomadas) todas += "\r\n" + t;
    // The detail repeats the title with all 300 entries, none cut.
    EXPECT_EQ(m.detail, titulo + todas) << "the whole list goes with the box";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje + "'"),
              "1")
        << "the run holds the one note it could save";
    // The 300 links written above stay with the other run.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '" + kOtroViajeLarga + "'"), "300");
}

TEST_F(ListaLarga, AShortListIsNamedWholeWithNoDetail) {
    const testsupport::NotasPendientes pocas{3, 1, "0077", kZonaLarga};
    frmReparto& f = arranca(pocas.inserts("\n"));
    testsupport::armaRepartoDeZona(f, kZonaLarga);
    ASSERT_EQ(f.ListView1.ListItems().Count(), 3);
    // All three are marked as taken by state only, with no link row to any run.
    for (int n = 1; n <= 3; ++n)
        db->execute("UPDATE V_MV_CPTE SET IDREPARTO = -2 WHERE TC = 'RM' AND IDCOMPROBANTE = '" + pocas.id(n) + "'");
    op.answer(ui::vbOK);
    std::string tecla = "GRABAR";
    f.UtilVel1_ButtonClick(tecla);
    ASSERT_EQ(mensajes().size(), 1u);
    // Three entries fit, so no "…" tail is added and the detail stays empty.
    EXPECT_EQ(mensajes()[0].prompt.find("…"), std::string::npos) << mensajes()[0].prompt;
    for (int n = 1; n <= 3; ++n) EXPECT_NE(mensajes()[0].prompt.find(pocas.id(n)), std::string::npos);
    EXPECT_EQ(mensajes()[0].detail, "");
}

}  // namespace
}  // namespace runformtest
