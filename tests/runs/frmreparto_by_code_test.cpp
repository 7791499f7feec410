// Adding a voucher by its code: typed into the search fields or scanned as the
// 15-character code, listed ticked, linked at once only to a saved run, and
// every typed part checked before a statement is built.
#include "runs/run_operator.h"

namespace runformtest {
namespace {

// Vouchers of the zone PRUEBA: FC 1 pending, RM 2 of unit "   2", RM 3 annulled,
// RM 4 already on another run, RM 5 with no destination unit, NP 6 an order note.
const char* const kFixture = R"(
INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T001', 'PRUEBA')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, IMPORTE, ANULADA, UNEGOCIO_DESTINO) VALUES ('FC', '000900000001A', 0, 'T001', 'UNO', 'PRUEBA', -1, 10, 123.45, 0, '   1')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, IMPORTE, ANULADA, UNEGOCIO_DESTINO) VALUES ('RM', '000900000002R', 0, 'T001', 'DOS', 'PRUEBA', -1, 10, 1, 0, '   2')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, IMPORTE, ANULADA, UNEGOCIO_DESTINO) VALUES ('RM', '000900000003R', 0, 'T001', 'TRES', 'PRUEBA', -1, 10, 1, 1, '   1')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, IMPORTE, ANULADA, UNEGOCIO_DESTINO) VALUES ('RM', '000900000004R', 0, 'T001', 'CUATRO', 'PRUEBA', -2, 10, 1, 0, '   1')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, IMPORTE, ANULADA, UNEGOCIO_DESTINO) VALUES ('RM', '000900000005R', 0, 'T001', 'CINCO', 'PRUEBA', -1, 10, NULL, 0, NULL)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, IMPORTE, ANULADA, UNEGOCIO_DESTINO) VALUES ('NP', '000900000006X', 0, 'T001', 'SEIS', 'PRUEBA', -1, 10, 1, 0, '   1')
)";

// The fixture's helpers. busca fills the four search parts and presses Buscar, links counts run
// links, and estado reads a voucher's state. In the fixture's data, IDREPARTO -1 marks a pending
// voucher and -2 one already on a run.
class PorCodigo : public OperadorReparto {
protected:
    // The parts are set exactly as given, so a test can pass padded, lower-case or malformed parts
    // and see what the form makes of them. All four are filled before the button is pressed,
    // because the search reads them when pressed.
    void busca(frmReparto& f, const std::string& tc, const std::string& suc, const std::string& nro,
               const std::string& letra) {
        f.Campo("BTC").setText(tc);
        f.Campo("BSUCURSAL").setText(suc);
        f.Campo("BNUMERO").setText(nro);
        f.Campo("BLETRA").setText(letra);
        f.CmdBuscar.setValue(true);  // "Buscar"
    }
    // This counts every VJ link, whatever its run or voucher. Tests compare it before and after a
    // search to prove a link was or was not written.
    std::string links() { return valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ'"); }
    // An open saved run 0001-00000050-X without vouchers.
    static std::string corrida50() {
        // The statement ends in a newline so it can be appended after kFixture's statements. With
        // no vouchers linked, the run starts empty for the search under test.
        return "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, fecha, vehiculo, chofer) VALUES "
               "('VJ', '000100000050X', '0001', '00000050', 'X', '01/03/26', 'AD789GH', '   4')\n";
    }
    // The id is pasted into the SQL text as given. Every caller passes a fixed voucher id.
    std::string estado(const std::string& id) {
        return valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id + "'");
    }
};

// The run here is new and unsaved, so a found voucher can only be listed; nothing can be linked to
// it yet.
TEST_F(PorCodigo, AScannedCodeInANewRunIsListedTickedAndNotYetLinked) {
    frmReparto& f = arranca(kFixture, true);
    f.DetalleOn(true);
    const std::string antes = links();
    // The 15 characters split as 2 + 4 + 8 + 1: "FC", "0009", "00000001" and "A". The row is then
    // found as if the parts had been typed.
    teclea(f, "BNUMERO", "FC000900000001A");
    EXPECT_EQ(f.Campo("BTC").Text(), "FC");
    EXPECT_EQ(f.Campo("BSUCURSAL").Text(), "0009");
    EXPECT_EQ(f.Campo("BNUMERO").Text(), "00000001");
    EXPECT_EQ(f.Campo("BLETRA").Text(), "A");
    ASSERT_EQ(filas(f.ListView1), (std::vector<std::string>{"FC 000900000001A"}));
    EXPECT_TRUE(f.ListView1.ListItems()(1).Checked());
    EXPECT_EQ(links(), antes) << "the save links it";
    EXPECT_EQ(estado("000900000001A"), "-1");
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "1") << "the totals follow";
    EXPECT_TRUE(op.shown.empty());
    // 14 or 16 characters do nothing.
    for (const char* t : {"FC000900000001", "FC000900000001AB"}) {
        teclea(f, "BTC", t);
        EXPECT_EQ(f.Campo("BSUCURSAL").Text(), "0009") << t;
    }
    // Found again after the operator unticked it: ticked again, nothing
    // written, nothing said; the totals follow (the save writes them).
    marca(f.ListView1, 1, false);
    ASSERT_EQ(f.LblCpteSeleccionados.Caption(), "0");
    busca(f, " fc ", "9", "1", "a");
    EXPECT_EQ(f.ListView1.ListItems().Count(), 1);
    EXPECT_TRUE(f.ListView1.ListItems()(1).Checked());
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "1");
    EXPECT_EQ(links(), antes);
    EXPECT_EQ(estado("000900000001A"), "-1");
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(PorCodigo, ASavedRunGetsTheLinkAndTheStateAtOnce) {
    frmReparto& f = arranca(kFixture, true);
    // Typing an existing number shows that run for editing (mModif), so searches now link straight
    // to it.
    teclea(f, "NUMERO", "1");  // the demo's saved run
    ASSERT_TRUE(f.mModif);
    busca(f, "FC", "9", "1", "A");
    // The voucher joins the rows the saved run already lists, giving four.
    EXPECT_EQ(f.ListView1.ListItems().Count(), 4);
    EXPECT_EQ(estado("000900000001A"), "-2");
    auto link = db->rows(
        "SELECT CUENTA, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
        "CAST(IMPORTE AS varchar(20)), IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN FROM MV_APLICACION "
        "WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '000900000001A'");
    ASSERT_EQ(link.size(), 1u);
    // The run's parts 0001, 00000001 and X make its id 000100000001X. The origin columns carry the
    // voucher's own parts and its amount, 123.45.
    EXPECT_EQ(link[0], (std::vector<std::string>{"T001", "0001", "00000001", "X", "FC", "0009", "00000001", "A",
                                                 "123.45", "000100000001X", "000900000001A", "0"}));
    // A voucher without an amount links with 0; without destination unit it passes the unit filter.
    busca(f, "RM", "9", "5", "R");
    EXPECT_EQ(estado("000900000005R"), "-2");
    EXPECT_EQ(valor("SELECT CAST(IMPORTE AS int) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000900000005R'"), "0");
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(PorCodigo, ALinkToAGivenRunTakesOnlyAPendingVoucherAndOnlyAnOpenRun) {
    frmReparto& f = arranca(std::string(kFixture) +
                                "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, ANULADO) VALUES "
                                "('VJ', '000100000077X', '0001', '00000077', 'X', 0)\n"
                                "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, ANULADO) VALUES "
                                "('VJ', '000100000078X', '0001', '00000078', 'X', 1)\n",
                            true);
    f.DetalleOn(true);
    // BuscarCpte links by voucher id and run id directly, without the search fields. Run 77 is
    // open (ANULADO 0) and run 78 is annulled.
    f.BuscarCpte("000900000001A", "FC", "000100000077X");
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000900000001A'"),
              "000100000077X");
    EXPECT_EQ(estado("000900000001A"), "-2");
    // A voucher on another run, or an annulled destination: nothing written.
    f.BuscarCpte("000900000004R", "RM", "000100000077X");
    f.BuscarCpte("000900000005R", "RM", "000100000078X");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN IN ('000900000004R', "
                    "'000900000005R')"),
              "0");
    EXPECT_EQ(estado("000900000005R"), "-1");
    EXPECT_TRUE(op.shown.empty()) << "a move tells its operator at its end";
}

TEST_F(PorCodigo, ALinkTheServerRefusesLeavesTheVoucherListedAndItsStateUnchanged) {
    frmReparto& f = arranca(std::string(kFixture) + corrida50(), true);
    teclea(f, "NUMERO", "50");
    // With MV_APLICACION gone, the insert of the link fails on the server.
    db->execute("CREATE TABLE MV_APLICACION_VIEJA (ID int)\nDROP TABLE MV_APLICACION");
    // The queued vbOK answers the critical message box that the failed link raises.
    op.answer(ui::vbOK);
    busca(f, "FC", "9", "1", "A");
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, "Aviso al Operador!");
    EXPECT_EQ(op.shown[0].buttons & ui::vbCritical, ui::vbCritical);
    EXPECT_EQ(filas(f.ListView1), (std::vector<std::string>{"FC 000900000001A"}));
    EXPECT_TRUE(f.ListView1.ListItems()(1).Checked());
    EXPECT_EQ(estado("000900000001A"), "-1") << "link and state go together";
}

TEST_F(PorCodigo, ARunAnnulledByAnotherDispatcherMeanwhileTakesNoVoucher) {
    frmReparto& f = arranca(std::string(kFixture) + corrida50(), true);
    teclea(f, "NUMERO", "50");
    ASSERT_TRUE(f.mModif);
    // The run is annulled after the form has shown it as open. Only the check made when linking
    // can see the change.
    db->execute("UPDATE MV_VIAJES SET ANULADO = 1 WHERE IDCOMPROBANTE = '000100000050X'");
    op.answer(ui::vbOK);
    busca(f, "FC", "9", "1", "A");
    // op.done() holds once every queued answer has been used, so exactly the one message box
    // appeared.
    EXPECT_TRUE(op.done());
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, "El comprobante FC 000900000001A no pudo ir al reparto 000100000050X: no existe "
                                  "o ya se encuentra anulado o finalizado!");
    EXPECT_EQ(estado("000900000001A"), "-1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '000900000001A'"), "0");
}

TEST_F(PorCodigo, RefusedCodesTellWhyAndWriteNothing) {
    struct Caso {
        const char *tc, *suc, *nro, *letra, *mensaje;
    };
    const char* noDisponible = "El comprobante inexistente o no disponible para reparto!";
    // A quote in the type or number, a 5-digit branch, a 2-letter letter, an order note, a voucher
    // already on a run and an unknown number all get the same generic refusal. Only a unit
    // mismatch and an annulled voucher get their own messages.
    const Caso casos[] = {
        {"F'C", "9", "1", "A", noDisponible},
        {"FC", "12345", "1", "A", noDisponible},
        {"FC", "9", "1", "AB", noDisponible},
        {"FC", "9", "1'--", "A", noDisponible},
        {"NP", "9", "6", "X", noDisponible},
        {"RM", "9", "4", "R", noDisponible},  // already on another run
        {"RM", "9", "99", "R", noDisponible},
        {"RM", "9", "2", "R", "El comprobante buscado pertenece a otra unidad de negocio"},
        {"RM", "9", "3", "R", "El comprobante buscado se encuentra anulado!"},
    };
    frmReparto& f = arranca(kFixture, true);
    // Saved run 1 is shown, so any case the form accepted would write a link. An unchanged count
    // and row total prove none did.
    teclea(f, "NUMERO", "1");
    const std::string antes = links();
    const int filasAntes = f.ListView1.ListItems().Count();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + c.suc + c.nro + c.letra);
        // Clearing and queuing one OK per case makes each search show exactly one message of its
        // own.
        op.shown.clear();
        op.answer(ui::vbOK);
        busca(f, c.tc, c.suc, c.nro, c.letra);
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(op.shown[0].prompt, c.mensaje);
        EXPECT_EQ(f.ListView1.ListItems().Count(), filasAntes);
    }
    EXPECT_EQ(links(), antes);
    // RM 2, refused for its unit, is still pending.
    EXPECT_EQ(estado("000900000002R"), "-1");
}

TEST_F(PorCodigo, BusinessUnitsCompareFittedToFour) {
    frmReparto& f = arranca(kFixture, true);
    f.DetalleOn(true);
    // The filter "2" is fitted to four characters, "   2", before it is compared with RM 2's
    // stored unit.
    f.Campo("UNegocio").setText("2");
    busca(f, "RM", "9", "2", "R");
    EXPECT_EQ(filas(f.ListView1), (std::vector<std::string>{"RM 000900000002R"}));
    f.Campo("UNegocio").setText("");
    // FC 1's unit is "   1". With the filter empty it is still added, next to RM 2.
    busca(f, "FC", "9", "1", "A");
    EXPECT_EQ(f.ListView1.ListItems().Count(), 2) << "an empty filter takes any unit";
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
}  // namespace runformtest
