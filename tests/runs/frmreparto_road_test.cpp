// The dispatcher's whole road on the demo day, one step after another: a new
// run assembled from a zone and saved, shown again, one voucher sent back to
// pending, the run annulled and shown as annulled. Each step acts as the
// operator does (key, click, scripted answer) and is followed by a table of
// what he sees and what the database holds.
#include <algorithm>

#include <QApplication>

#include "runs/changes_fixture.h"

namespace runformtest {
namespace {

class Camino : public CambiosReparto {
protected:
    static void pulsa(frmReparto& f, std::string key) {
        f.UtilVel1_ButtonClick(key);
        QApplication::processEvents();
    }

    // Double-clicks the zone whose entry starts with `zona`.
    static void dobleClicZona(frmReparto& f, const std::string& zona) {
        ui::ListItem* item = nullptr;
        for (int i = 1; i <= f.LstZonaPendiente.ListItems().Count(); ++i)
            if (vbrt::left(f.LstZonaPendiente.ListItems()(i).Text(), zona.size() + 2) == zona + "  ")
                item = &f.LstZonaPendiente.ListItems()(i);
        ASSERT_NE(item, nullptr) << zona;
        f.LstZonaPendiente.setSelectedItem(item);
        f.LstZonaPendiente.DblClick();
    }

    // The ticked rows, "TC id".
    static std::vector<std::string> marcadas(ui::ListView& lv) {
        std::vector<std::string> r;
        for (int i = 1; i <= lv.ListItems().Count(); ++i)
            if (lv.ListItems()(i).Checked()) r.push_back(lv.ListItems()(i).SubItems(1) + " " + lv.ListItems()(i).SubItems(2));
        return r;
    }

    // What one voucher of the run shows in the database: state, links to runs.
    std::string enBase(const std::string& cpte) {
        const std::string tc = cpte.substr(0, cpte.find(' ')), id = cpte.substr(cpte.find(' ') + 1);
        return valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + id + "'") +
               " links=" +
               valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '" + tc +
                     "' AND IDCOMPROBANTE_ORIGEN = '" + id + "'");
    }

    static std::string junta(const std::vector<std::string>& v) {
        std::string r;
        for (const auto& x : v) r += (r.empty() ? "" : ", ") + x;
        return r;
    }

    struct Visto {
        std::string que, esperado, obtenido;
    };
    static void compara(const std::vector<Visto>& tabla) {
        for (const auto& v : tabla) EXPECT_EQ(v.obtenido, v.esperado) << v.que;
    }
};

TEST_F(Camino, OrdinaryRoadAssembleSaveReopenMoveToPendingAnnul) {
    // 1. The program starts on the run form.
    frmReparto& f = arranca({}, true);
    const std::string propuesto = f.Campo("NUMERO").Text();
    ASSERT_FALSE(propuesto.empty());
    compara({{"list empty", "0", std::to_string(f.ListView1.ListItems().Count())},
             {"no run shown", "0", std::to_string(f.mModif)}});

    // 2. NUEVO, then Enter on the proposed number: all pending vouchers, ticked.
    pulsa(f, "NUEVO");
    ASSERT_TRUE(f.mAlta);
    teclea(f, "NUMERO", propuesto);
    compara({{"tab caption", "Comprobantes Pendientes", f.SSTab1.TabCaption(0)},
             {"check boxes", "1", std::to_string(f.ListView1.Checkboxes())},
             {"new run", "1", std::to_string(f.mAlta)}});
    EXPECT_GT(f.ListView1.ListItems().Count(), 0);

    // 3. Vehicle and driver, Enter on each.
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    compara({{"capacity kg", num("10000.00"), f.lblCapKG.Caption()}, {"no message", "0", std::to_string(mensajes().size())}});

    // 4. A double-click on the zone CENTRO loads its vouchers, all ticked.
    dobleClicZona(f, "CENTRO");
    const auto enCentro = db->rows(
        "SELECT C.TC, C.IDCOMPROBANTE FROM V_MV_CPTE C INNER JOIN MA_CUENTASADIC A ON A.Codigo = C.Cuenta WHERE "
        "C.IDREPARTO = -1 AND C.ANULADA = 0 AND C.TC IN ('RM','FC','ND','FP','TK','TKFC','NC','NCFP') AND "
        "C.IDPALM = 'CENTRO' AND C.UNEGOCIO = '   1'");
    ASSERT_GE(enCentro.size(), 2u);
    const auto cargadas = marcadas(f.ListView1);
    compara({{"rows", std::to_string(enCentro.size()), std::to_string(f.ListView1.ListItems().Count())},
             {"ticked", std::to_string(enCentro.size()), std::to_string(cargadas.size())},
             {"count label", std::to_string(enCentro.size()), f.LblCpteSeleccionados.Caption()},
             {"remarks", "CENTRO", f.Campo("OBSERVACIONES").Text()},
             {"number unchanged", propuesto, f.Campo("NUMERO").Text()}});
    const std::string viaje = f.IdReparto();

    // 5. GRABAR; the print options are declined.
    const std::string kilos = f.LblKilosSeleccionados.Caption();
    sinImpresion();
    pulsa(f, "GRABAR");
    EXPECT_TRUE(op.done()) << "the print options were offered";
    ASSERT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    compara({{"run row", "VJ|AE321JK|   1",
              valor("SELECT TC + '|' + vehiculo + '|' + chofer FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'")},
             {"links", std::to_string(cargadas.size()),
              valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + viaje + "'")},
             {"next number proposed", std::to_string(std::stoi(propuesto) + 1),
              std::to_string(std::stoi(f.Campo("NUMERO").Text()))}});
    EXPECT_NEAR(vbrt::cdbl(valor("SELECT Total_kilos FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'")),
                vbrt::cdbl(kilos), 0.001);
    for (const auto& c : cargadas) EXPECT_EQ(enBase(c), "-2 links=1") << c;

    // 6. The saved run shown again by its number.
    teclea(f, "NUMERO", propuesto);
    compara({{"tab caption", "Comprobantes Aplicados", f.SSTab1.TabCaption(0)},
             {"check boxes", "0", std::to_string(f.ListView1.Checkboxes())},
             {"saved run", "1", std::to_string(f.mModif)},
             {"vehicle", "AE321JK", f.Campo("VEHICULO").Text()},
             {"not annulled", "0", std::to_string(f.LblAnulado.Visible())}});
    auto aplicadas = filas(f.ListView1);
    std::sort(aplicadas.begin(), aplicadas.end());
    auto esperadas = cargadas;
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(aplicadas, esperadas);

    // 7. The first voucher selected, "Mover a Pendiente".
    const std::string primero = f.ListView1.ListItems()(1).SubItems(1) + " " + f.ListView1.ListItems()(1).SubItems(2);
    const std::string idPrimero = primero.substr(primero.find(' ') + 1);
    const size_t antes = acciones(idPrimero).size();
    selecciona(f.ListView1, {idPrimero});
    f.CmdPendiente.Click();
    ASSERT_EQ(acciones(idPrimero).size(), antes + 1) << "one move record";
    compara({{"no question", "0", std::to_string(mensajes().size())},
             {"back to pending", "-1 links=0", enBase(primero)},
             {"move record", "|Movido de " + viaje + " a Pendiente",
              acciones(idPrimero).back().substr(acciones(idPrimero).back().rfind('|'))},
             {"row emptied", " ", filas(f.ListView1)[0]}});

    // 8. BORRAR, "Sí": the run is annulled, its vouchers pending again.
    teclea(f, "NUMERO", propuesto);
    op.answer(ui::vbYes);
    pulsa(f, "BORRAR");
    ASSERT_EQ(op.shown.back().prompt, "Confirma la baja de este Viaje?");
    compara({{"annulled", "-1", anulado(viaje)},
             {"links left", "0",
              valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + viaje + "'")},
             {"form reset", "0", std::to_string(f.mModif)}});
    for (const auto& c : cargadas) EXPECT_EQ(enBase(c), "-1 links=0") << c;

    // 9. The run shown once more: marked annulled, nothing listed.
    teclea(f, "NUMERO", propuesto);
    compara({{"annulled label", "1", std::to_string(f.LblAnulado.Visible())},
             {"annulled caption", "Anulado", f.LblAnulado.Caption()},
             {"rows", "0", std::to_string(f.ListView1.ListItems().Count())}});
}

// The order-note variant: a run saved with one order note, shown again, a
// second note attached from the lookup, a finish refused while notes have no
// delivery note, the second note taken out again.
TEST_F(Camino, OrderNoteRoadSaveAttachRefusedFinishRelease) {
    const std::string np1 = "000400000001X", np2 = "000400000002X";
    // 1. The program starts in the variant.
    frmReparto& f = arranca(varianteNotasPedido(), true);
    const std::string propuesto = f.Campo("NUMERO").Text();
    compara({{"finish button", "1", std::to_string(f.cmdFinalizar.Visible())}});

    // 2. NUEVO, Enter on the number: the pending order notes; only NP1 stays
    //    ticked; vehicle, driver; GRABAR, print options declined.
    pulsa(f, "NUEVO");
    teclea(f, "NUMERO", propuesto);
    ASSERT_TRUE(f.mAlta);
    bool hayNp1 = false;
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) {
        auto& it = f.ListView1.ListItems()(i);
        it.setChecked(it.SubItems(2) == np1);
        hayNp1 = hayNp1 || it.SubItems(2) == np1;
    }
    ASSERT_TRUE(hayNp1) << ::testing::PrintToString(filas(f.ListView1));
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    const std::string viaje = f.IdReparto();
    sinImpresion();
    pulsa(f, "GRABAR");
    EXPECT_TRUE(op.done());
    ASSERT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    compara({{"NP1 in the run", "-2 links=1", enBase("NP " + np1)},
             {"NP2 pending", "-1 links=0", enBase("NP " + np2)},
             {"no stock for NP", "0", valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'NP'")},
             {"run row", "1", valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'")}});

    // 3. The run shown again: NP1 listed, the buttons of the variant.
    teclea(f, "NUMERO", propuesto);
    compara({{"rows", "NP " + np1, junta(filas(f.ListView1))},
             {"insert caption", "Insertar", f.CmTodos.Caption()},
             {"remove caption", "Quitar", f.CmdBorrar.Caption()}});

    // 4. "Insertar", NP2 chosen in the lookup.
    eligeEnLista(np2);
    f.CmTodos.Click();
    EXPECT_TRUE(op.done());
    compara({{"NP2 in the run", "-2 links=1", enBase("NP " + np2)},
             {"rows", "2", std::to_string(f.ListView1.ListItems().Count())}});

    // 5. "Finalizar Viaje": refused, order notes have no delivery note yet.
    const size_t vistos = op.shown.size();
    op.answer(ui::vbOK);
    f.cmdFinalizar.Click();
    ASSERT_EQ(op.shown.size(), vistos + 1);
    compara({{"refusal", "El reparto no puede ser finalizado ya que hay NP sin aplicación",
              op.shown.back().prompt.substr(0, std::string("El reparto no puede ser finalizado ya que hay NP sin aplicación").size())},
             {"not finished", "0", valor("SELECT COUNT(*) FROM MV_VIAJES WHERE FECHA_FINALIZACION IS NOT NULL")}});

    // 6. NP2 selected, "Quitar", "Sí": released and the list reloaded.
    selecciona(f.ListView1, {np2});
    op.answer(ui::vbYes);
    f.CmdBorrar.Click();
    EXPECT_TRUE(op.done());
    compara({{"NP2 released", "0 links=0", enBase("NP " + np2)},
             {"NP1 stays", "-2 links=1", enBase("NP " + np1)},
             {"rows", "1", std::to_string(f.ListView1.ListItems().Count())}});
}

}  // namespace
}  // namespace runformtest
