// The zones list ("Zonas Pendientes") after each thing the dispatcher does
// that may change what is pending: a new run started (F3 and Enter), "Cargar
// Comprobantes", a save, each move and an annulment. Another dispatcher adds a
// pending voucher before each step, so the list can only match the database
// when the step reloaded it.
#include <algorithm>

#include "runs/changes_fixture.h"
#include "support/pending_run_notes.h"

namespace runformtest {
namespace {

const testsupport::NotasPendientes kNotasSur{2, 1, "0055", "SUR"};

class ListaDeZonas : public CambiosReparto {
protected:
    void pulsa(frmReparto& f, std::string tecla) { f.UtilVel1_ButtonClick(tecla); }
    // What the list shows, in order of text.
    static std::vector<std::string> enLista(frmReparto& f) {
        std::vector<std::string> r;
        auto& items = f.LstZonaPendiente.ListItems();
        for (int i = 1; i <= items.Count(); ++i) r.push_back(items(i).Text());
        std::sort(r.begin(), r.end());
        return r;
    }
    // What the database holds pending, zone by zone, as the list words it.
    std::vector<std::string> enBase() {
        std::vector<std::string> r;
        for (const auto& f : db->rows("SELECT IdPalm, COUNT(*) FROM V_MV_CPTE WHERE IdReparto = -1 AND TC IN ('RM', "
                                      "'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP') AND ANULADA = 0 AND IdPalm <> '' "
                                      "GROUP BY IdPalm"))
            r.push_back(f[0] + "  (" + f[1] + ")");
        std::sort(r.begin(), r.end());
        return r;
    }
    // Another dispatcher's voucher, pending in zone NORTE.
    void otroDespachante() {
        ++otros;
        db->execute("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, "
                    "ANULADA) VALUES ('RM', '00020000000" + std::to_string(otros) + "R', 0, 'T001', 'OTRO', 'NORTE', "
                    "-1, 1, 0)");
    }
    int otros = 0;
};

TEST_F(ListaDeZonas, ShowsWhatIsPendingAfterEveryStep) {
    frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A"}, {"NC", "000100000103A"}}) +
                                corridaConStock("00000060", {{"RM", "000100000104R"}}) +
                                "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n" +
                                kNotasSur.inserts("\n"),
                            true);
    EXPECT_EQ(enLista(f), enBase()) << "at start";

    otroDespachante();
    pulsa(f, "NUEVO");  // F3
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    EXPECT_EQ(enLista(f), enBase()) << "F3 and Enter";

    otroDespachante();
    f.CmdCargarCptes.Click();
    EXPECT_EQ(enLista(f), enBase()) << "Cargar Comprobantes";

    testsupport::armaRepartoDeZona(f, "SUR");
    otroDespachante();
    sinImpresion();
    pulsa(f, "GRABAR");
    EXPECT_EQ(enLista(f), enBase()) << "GRABAR";
    const auto trasGrabar = enLista(f);
    EXPECT_EQ(std::count(trasGrabar.begin(), trasGrabar.end(), std::string("SUR  (2)")), 0) << "saved";

    teclea(f, "NUMERO", "50");
    otroDespachante();
    selecciona(f.ListView1, {"000100000101A"});
    eligeEnLista("000100000060X");
    op.answer(ui::vbYes);
    f.CmdMover.Click();
    EXPECT_EQ(enLista(f), enBase()) << "Mover";

    otroDespachante();
    selecciona(f.ListView1, {"000100000101A"});
    f.CmdPendiente.Click();
    EXPECT_EQ(enLista(f), enBase()) << "Mover a Pendiente";

    otroDespachante();
    selecciona(f.ListView1, {"000100000104R"});
    eligeEnLista("OESTE");
    op.answer(ui::vbYes);
    f.CmdMoverZona.Click();
    EXPECT_EQ(enLista(f), enBase()) << "Mover a Zona";

    teclea(f, "NUMERO", "50");
    otroDespachante();
    op.answer(ui::vbYes);
    pulsa(f, "BORRAR");
    EXPECT_EQ(enLista(f), enBase()) << "BORRAR";
    const auto trasBorrar = enLista(f);
    EXPECT_NE(std::find(trasBorrar.begin(), trasBorrar.end(), "PRUEBA  (2)"), trasBorrar.end())
        << "the NC and the FC pending";
    EXPECT_TRUE(op.done());
}

}  // namespace
}  // namespace runformtest
