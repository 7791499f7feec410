// The lists of the form: zones, sellers, voucher kinds, the proposed number,
// the rows of the voucher lists, sorting, the detail viewer and the tabs.
#include <sqlite3.h>

#include "platform/db/sqlite_functions.h"
#include "platform/db/tsql.h"
#include "runform/runform_fixture.h"
#include "support/query_plan.h"

namespace runformtest {
namespace {

using Listas = FormaReparto;

// Vouchers of a test day: only pending deliverable vouchers with a zone count.
const char* kZonas = R"(
DELETE FROM V_MV_CPTE
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('RM', '000100000001R', 0, '000101', 'CENTRO', -1, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('FC', '000100000002A', 0, '000101', 'CENTRO', -1, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('TKFC', '000100000003B', 0, '000101', 'NORTE', -1, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('RM', '000100000004R', 0, '000101', 'SUR', -1, 1)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('NP', '000100000005X', 0, '000101', 'SUR', -1, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('RM', '000100000006R', 0, '000101', 'OESTE', 1, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('RM', '000100000007R', 0, '000101', '', -1, 0)
)";

// The zones list's count as the form sends it.
const char* const kZonasSql =
    "SELECT     IdPalm, IdReparto, COUNT(IDCOMPROBANTE) AS CPTE FROM V_MV_CPTE  WHERE     (IdReparto = - 1) "
    "AND (TC IN ('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP')) AND (ANULADA = 0) AND (IdPalm <> '')  "
    "GROUP BY IdPalm, IdReparto ";

std::vector<std::string> textos(ui::ListView& lv) {
    std::vector<std::string> r;
    for (int i = 1; i <= lv.ListItems().Count(); ++i) r.push_back(lv.ListItems()(i).Text());
    return r;
}

// The seven rows trace to two zones: CENTRO counts its RM and FC and NORTE its TKFC, while SUR's
// RM is annulled, SUR's NP is not a listed type, OESTE is already on run 1 and the last row has an
// empty zone.
TEST_F(Listas, ZonesCountOnlyPendingDeliverableVouchersWithAZone) {
    frmReparto& f = arranca(kZonas);
    auto zonas = textos(f.LstZonaPendiente);
    // The assertion only compares the rows present, so both sides are sorted and the list's own
    // order does not matter.
    std::sort(zonas.begin(), zonas.end());
    EXPECT_EQ(zonas, (std::vector<std::string>{"CENTRO  (2)", "NORTE  (1)"}));
    EXPECT_EQ(f.LstZonaPendiente.ColumnHeaders()(1).Text(), "Zonas Pendientes");
    // With the table emptied, a second load must leave no rows, which shows that
    // CargarZonasPendientes drops the previous items rather than appending to them.
    db->execute("DELETE FROM V_MV_CPTE");
    f.CargarZonasPendientes();
    EXPECT_EQ(f.LstZonaPendiente.ListItems().Count(), 0);
}

// The list reads an index that holds only the vouchers it counts: it shows
// what the same count finds read the usual way (its values bound), while
// vouchers go on a run, are annulled, change zone or come back.
TEST_F(Listas, ZonesListMatchesTheSameCountReadTheUsualWay) {
    // Four extra rows test how the count matches: a lower-case 'rm', an 'NC  ' with trailing
    // spaces, a zone of blanks and a NULL zone. The first step expects NORTE (3), so both odd
    // types are counted, and neither blank nor NULL zones show up.
    frmReparto& f = arranca(std::string(kZonas) + R"(
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('rm', '000100000008R', 0, '000101', 'NORTE', -1, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('NC  ', '000100000009C', 0, '000101', 'NORTE', -1, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('FC', '000100000010A', 0, '000101', '   ', -1, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDPALM, IDREPARTO, ANULADA) VALUES ('FC', '000100000011A', 0, '000101', NULL, -1, 0)
)");
    // Runs kZonasSql directly through gDB().AbrirRecordset and formats each row as "zone
    // (count)", the same way the list does, so the two results can be compared as sorted vectors.
    auto leidas = [&] {
        std::vector<std::string> r;
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset(kZonasSql, rs);
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(vbrt::cstr(rs->Fields("IdPalm").Value()) + "  (" + vbrt::cstr(rs->Fields("CPTE").Value()) +
                        ")");
        std::sort(r.begin(), r.end());
        return r;
    };
    // One step per change: the SQL is applied before the reload, and zonas is the sorted list
    // expected afterwards; an empty cambio reloads the data unchanged.
    struct Paso {
        const char* cambio;
        std::vector<std::string> zonas;
    } pasos[] = {
        {"", {"CENTRO  (2)", "NORTE  (3)"}},
        {"UPDATE V_MV_CPTE SET IDREPARTO = 5 WHERE IDCOMPROBANTE = '000100000001R'", {"CENTRO  (1)", "NORTE  (3)"}},
        {"UPDATE V_MV_CPTE SET ANULADA = 1 WHERE IDCOMPROBANTE = '000100000008R'", {"CENTRO  (1)", "NORTE  (2)"}},
        {"UPDATE V_MV_CPTE SET IDPALM = 'SUR' WHERE IDCOMPROBANTE IN ('000100000004R', '000100000010A')",
         {"CENTRO  (1)", "NORTE  (2)", "SUR  (1)"}},
        {"UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE IDCOMPROBANTE = '000100000006R'",
         {"CENTRO  (1)", "NORTE  (2)", "OESTE  (1)", "SUR  (1)"}},
        {"UPDATE V_MV_CPTE SET TC = 'NP' WHERE IDCOMPROBANTE = '000100000002A'",
         {"NORTE  (2)", "OESTE  (1)", "SUR  (1)"}},
    };
    // Trace: 0001R leaves for run 5 (CENTRO 2→1), 0008R is annulled (NORTE 3→2), 0010A moves from
    // a blank zone to SUR while annulled 0004R stays out (SUR 1), 0006R comes back to -1 (OESTE
    // 1), and 0002A turns into an NP, so CENTRO drops out.
    for (const auto& p : pasos) {
        if (*p.cambio) db->execute(p.cambio);
        f.CargarZonasPendientes();
        auto zonas = textos(f.LstZonaPendiente);
        std::sort(zonas.begin(), zonas.end());
        // The form's list and the direct query must agree after every step; the change text is
        // streamed into the failure message so the failing step can be identified.
        EXPECT_EQ(zonas, p.zonas) << p.cambio;
        EXPECT_EQ(leidas(), p.zonas) << p.cambio;
    }
}

// Sent with its values written in, the count reads only the index whose
// condition is its own: the plan of the text the form opens when it fills the
// zones list.
TEST_F(Listas, TheZonesCountReadsTheIndexOfThePendingVouchersOfAZone) {
    frmReparto& f = arranca(kZonas);
    std::vector<std::string> abiertas;
    // Records the text of every query the form opens; the observer is cleared right after the load
    // so that later queries do not push into this local vector.
    ado::setQueryObserver([&](const std::string& texto) { abiertas.push_back(texto); });
    f.CargarZonasPendientes();
    ado::setQueryObserver(nullptr);
    // The load must open exactly one query, and that text is the one whose plan is checked.
    ASSERT_EQ(abiertas.size(), 1u);
    EXPECT_EQ(textos(f.LstZonaPendiente).size(), 2u) << "the count's rows were read";
    // Computes the plan of the captured text against the test database file. The expected plan
    // uses only the zones index, with both conditions as seek terms.
    const std::string plan = testsupport::literalsAsWrittenPlan(
        db->folder() / (std::string(testsupport::EmbeddedDb::kName) + ".sqlite"), abiertas[0]);
    EXPECT_EQ(plan, "SEARCH V_MV_CPTE USING COVERING INDEX IX_V_MV_CPTE_ZONAS_PENDIENTES (IDREPARTO=? AND ANULADA=?)")
        << abiertas[0];
}

// The zones count's own index must not make the engine prepare again, voucher
// after voucher, the save's change of a voucher's state, which goes with its
// values bound: a bound value compared with a value of the index's condition
// makes the engine prepare the statement anew each time it is bound.
TEST_F(Listas, TheZonesIndexLeavesTheSavesStateChangePreparedOnce) {
    arranca();
    // Opens a second, separate connection to the same database file so the statement can be
    // prepared and stepped by hand and its re-prepare counter read.
    sqlite3* raw = nullptr;
    sqlite3_open_v2((db->folder() / (std::string(testsupport::EmbeddedDb::kName) + ".sqlite")).c_str(), &raw,
                    SQLITE_OPEN_READWRITE, nullptr);
    ado::tsql::installFunctions(raw, false);
    int preparadaOtraVez = -1;
    {
        ado::tsql::Translator t(raw);
        // The statement is translated exactly as the save would send it; the assertion below
        // checks that its literals come out as bound values rather than as text.
        t.setStatementCache(true);
        const auto lote = t.translateBatch(
            " Update v_mv_cpte set fechaEntrega = '01/03/2013', IdReparto=-2  where tc = 'RM' and idcomprobante = "
            "'000100000001R' and IdReparto = -1");
        ASSERT_EQ(lote.size(), 1u);
        ASSERT_FALSE(lote[0].values.empty()) << "the statement's values are bound";
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, lote[0].sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        // The three updates run inside a transaction that is rolled back, so the fixture's
        // vouchers are left unchanged.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        // Binds the same prepared statement once per voucher, swapping only the value that held
        // the first id, to match how the save reuses one statement across vouchers.
        for (const char* id : {"000100000001R", "000100000002R", "000100000003R"}) {
            auto valores = lote[0].values;
            for (auto& v : valores)
                if (v.text == "000100000001R") v.text = id;
            ado::tsql::bindValues(st, valores);
            EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(raw);
            // Reset lets the statement be bound and stepped again on the next pass.
            sqlite3_reset(st);
        }
        // SQLITE_STMTSTATUS_REPREPARE counts automatic re-preparations, so 0 means that no bound
        // value caused the plan to be rebuilt.
        preparadaOtraVez = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        sqlite3_finalize(st);
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(raw);
    EXPECT_EQ(preparadaOtraVez, 0);
}

TEST_F(Listas, NoSellersLeaveTheListEmptyWithoutAMessage) {
    frmReparto& f = arranca("DELETE FROM V_TA_VENDEDORES");
    EXPECT_EQ(f.lstVendedores.ListCount(), 0);
    // op.shown records every message box, so an empty record shows that having no sellers is not
    // reported to the operator.
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Listas, VoucherKindsAsSqlText) {
    frmReparto& f = arranca();
    EXPECT_EQ(f.FComprobantes(), "") << "nothing in the list";
    f.LstCpte.AddItem("Facturas    FC");
    f.LstCpte.AddItem("Remitos  RM");
    f.LstCpte.AddItem("NC");
    f.LstCpte.AddItem("Tickets  TK");
    EXPECT_EQ(f.FComprobantes(), "") << "nothing selected";
    // ListBox selection is 0-based, unlike ListItems: indices 0 and 1 are the "Facturas" and
    // "Remitos" items.
    f.LstCpte.setSelected(0, true);
    f.LstCpte.setSelected(1, true);
    // The expected texts show that each selected item contributes the code at its end, and that
    // passing true puts all the codes inside a single pair of quotes.
    EXPECT_EQ(f.FComprobantes(), " ('FC','RM')");
    EXPECT_EQ(f.FComprobantes(true), " ('FC,RM')");
    f.LstCpte.setSelected(2, true);
    EXPECT_EQ(f.FComprobantes(), " ('FC','RM','NC')") << "a short item gives itself, trimmed";
}

TEST_F(Listas, ProposedNumberStartsAtOneWithoutABook) {
    // Deletes the book row for code '  VJ' and all runs, so the proposed number has nothing to
    // continue from.
    frmReparto& f = arranca("DELETE FROM V_TA_CPTE WHERE CODIGO = '  VJ'\nDELETE FROM MV_VIAJES");
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000001");
    EXPECT_EQ(f.Campo("LETRA").Text(), "X");
    EXPECT_FALSE(f.UtilVel1.BotonHabilitado(7));
}

TEST_F(Listas, ARowHoldsTheVoucherAsTheQueryGivesIt) {
    frmReparto& f = arranca();
    auto rs = comprobante("RM", "000100000001R");
    ASSERT_FALSE(rs->Eof());
    // The first load passes true and its row comes out checked; the later load, without that
    // argument and on tab 1, lands in ListView2 unchecked.
    f.CargarList1(rs, true);
    ASSERT_EQ(f.ListView1.ListItems().Count(), 1);
    auto& fila = f.ListView1.ListItems()(1);
    // mItem is left pointing at the row just added.
    EXPECT_EQ(f.mItem, &fila);
    EXPECT_TRUE(fila.Checked());
    EXPECT_EQ(fila.Text(), "");
    EXPECT_EQ(fila.SubItems(1), "RM");
    EXPECT_EQ(fila.SubItems(2), "000100000001R");
    EXPECT_EQ(fila.SubItems(4), "000101");
    EXPECT_EQ(fila.SubItems(5), "ALMACEN LA ESQUINA");
    EXPECT_EQ(fila.SubItems(6), "0") << "hidden Cantidad";
    EXPECT_EQ(fila.SubItems(9), "CENTRO");
    EXPECT_EQ(fila.SubItems(10), "   1");
    // ColumnHeaders is 1-based and its first column is the item text, so header 15 sits over
    // SubItems(14).
    EXPECT_EQ(f.ListView1.ColumnHeaders()(15).Text(), "TOTAL");
    EXPECT_EQ(vbrt::val(fila.SubItems(14)), 165010.0) << "the amount under TOTAL";
    // On another tab the row goes to the delivered list.
    f.SSTab1.setTab(1);
    f.CargarList1(rs);
    EXPECT_EQ(f.ListView2.ListItems().Count(), 1);
    EXPECT_FALSE(f.ListView2.ListItems()(1).Checked());
}

TEST_F(Listas, TheSecondFillerKeysItsRowsAndPadsAmountAndPackages) {
    frmReparto& f = arranca();
    ado::RecordsetPtr rs;
    // Gives the voucher an ID so CargarList2 has something to build a key from.
    gDB().EjecutaConsultaSQL("UPDATE V_MV_CPTE SET ID = 7 WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000001R'");
    gDB().AbrirRecordset("SELECT * FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000001R'", rs);
    f.CargarList2(rs);
    ASSERT_EQ(f.ListView2.ListItems().Count(), 1);
    auto& fila = f.ListView2.ListItems()(1);
    // The key is "A" followed by the ID, so ID 7 gives "A7".
    EXPECT_EQ(fila.Key(), "A7");
    EXPECT_EQ(fila.Text(), "RM");
    EXPECT_EQ(fila.SubItems(1), "000100000001R");
    // The amount is padded to a width of 12 characters; after trimming it must equal FmtMoneda's
    // text.
    EXPECT_EQ(fila.SubItems(5).size(), 12u);
    EXPECT_EQ(vbrt::trim(fila.SubItems(5)), ModGlobal::FmtMoneda(vbrt::cstr(165010.0), -1));
    EXPECT_EQ(vbrt::trim(fila.SubItems(6)), std::to_string(f.TotalBultos("RM", "000100000001R")));
    EXPECT_GT(f.TotalBultos("RM", "000100000001R"), 0);
    // Without an ID the row has no key, and a second one still goes in.
    f.CargarList2(comprobante("RM", "000100000002R"));
    f.CargarList2(comprobante("RM", "000100000003R"));
    EXPECT_EQ(f.ListView2.ListItems().Count(), 3);
    EXPECT_EQ(f.ListView2.ListItems()(3).SubItems(1), "000100000003R");
}

TEST_F(Listas, ColumnClicksFlipEachListsOwnOrder) {
    frmReparto& f = arranca({}, true);
    for (auto [tc, id] : {std::pair{"RM", "000100000001R"}, {"RM", "000100000003R"}, {"RM", "000100000005R"}})
        f.CargarList1(comprobante(tc, id));
    // Lets the widget lay out first, since the header positions used by the clicks are read from
    // the live view.
    QApplication::processEvents();
    auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
    // Clicks 5 pixels inside the header section of the given column, which is the same as the
    // operator clicking that column's title.
    auto clic = [&](int columna) { QTest::mouseClick(tw->header()->viewport(), Qt::LeftButton, {},
                                                     QPoint(tw->header()->sectionViewportPosition(columna) + 5, 5)); };
    auto zonas = [&] {
        std::vector<std::string> z;
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) z.push_back(f.ListView1.ListItems()(i).SubItems(9));
        return z;
    };
    clic(9);  // "Zona"
    EXPECT_EQ(f.ListView1.SortKey(), 9 - 0);
    // A first click on a column sorts it descending: SUR, NORTE, CENTRO.
    EXPECT_EQ(f.ListView1.SortOrder(), ui::lvwDescending);
    EXPECT_EQ(zonas(), (std::vector<std::string>{"SUR", "NORTE", "CENTRO"}));
    clic(9);
    EXPECT_EQ(zonas(), (std::vector<std::string>{"CENTRO", "NORTE", "SUR"}));
    clic(3);  // "Fecha": the order keeps flipping
    EXPECT_EQ(f.ListView1.SortKey(), 3);
    EXPECT_EQ(f.ListView1.SortOrder(), ui::lvwDescending);
    // Sorting ListView1 does not touch ListView2, which stays unsorted with its default ascending
    // order.
    EXPECT_EQ(f.ListView2.SortOrder(), ui::lvwAscending) << "the other list keeps its own";
    EXPECT_FALSE(f.ListView2.Sorted());
}

TEST_F(Listas, DoubleClickOpensTheVoucherInTheViewer) {
    frmReparto& f = arranca({}, true);
    struct Caso {
        const char* tc;
        const char* id;
        const char* caption;
    };
    // Both cases expect trimmed values in the caption: "FC  " becomes FC and " 000200000007R "
    // loses its spaces, while the lower-case "rmc" is kept as given.
    const Caso casos[] = {
        {"FC  ", "000100012345A", "Detalle del Comprobante FC 000100012345A"},
        {"rmc", " 000200000007R ", "Detalle del Comprobante rmc 000200000007R"},
    };
    for (const auto& c : casos) {
        f.ListView1.ListItems().Clear();
        auto& fila = f.ListView1.ListItems().Add();
        fila.setSubItems(1, c.tc);
        fila.setSubItems(2, c.id);
        fila.setSelected(true);
        f.ListView1.setSelectedItem(&fila);
        QApplication::processEvents();
        auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
        // Targets the cell in row 0, column 2; it is clicked once to select it and then
        // double-clicked to open it.
        const QPoint p = tw->visualRect(tw->model()->index(0, 2)).center();
        QTest::mouseClick(tw->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(tw->viewport(), Qt::LeftButton, {}, p);
        auto& visor = FrmConsCpteVtasDetalleForm();
        EXPECT_EQ(visor.Caption(), c.caption);
        EXPECT_TRUE(visor.Visible());
    }
    // "Ver" does the same; on an empty list nothing opens.
    f.ListView1.ListItems().Clear();
    // Unloads the viewer first, so Loaded being false afterwards shows that CmdVer_Click opened
    // nothing.
    LiberaFrmConsCpteVtasDetalle();
    f.CmdVer_Click();
    EXPECT_FALSE(FrmConsCpteVtasDetalleForm().Loaded());
}

// The operator closes the voucher's page with Alt+F4 (the desktop takes F4,
// the page hears only Alt), then clicks a row of the run's list and presses
// Space: the page's window is gone, and the list takes the key as ever.
TEST_F(Listas, AfterThePageIsClosedWithAltF4TheListTakesItsKeys) {
    frmReparto& f = arranca({}, true);
    f.ListView1.ListItems().Clear();
    for (const char* id : {"000100012345A", "000100012346A"}) {
        auto& fila = f.ListView1.ListItems().Add();
        fila.setSubItems(1, "FC");
        fila.setSubItems(2, id);
        fila.setChecked(true);
    }
    QApplication::processEvents();
    auto* tw = qobject_cast<QTreeView*>(f.ListView1.widget());
    auto punto = [&](int fila) { return tw->visualRect(tw->model()->index(fila, 2)).center(); };
    QTest::mouseClick(tw->viewport(), Qt::LeftButton, {}, punto(0));
    QTest::mouseDClick(tw->viewport(), Qt::LeftButton, {}, punto(0));
    auto& visor = FrmConsCpteVtasDetalleForm();
    ASSERT_TRUE(visor.Visible());
    QWidget* pagina = visor.widget();
    pagina->activateWindow();
    // Uses the page's focused widget if there is one, otherwise the browser widget, as the target
    // for the lone Alt press.
    QWidget* conTeclado = pagina->focusWidget() ? pagina->focusWidget() : visor.wbExplorer.widget();
    QTest::keyPress(conTeclado, Qt::Key_Alt, Qt::AltModifier);
    pagina->close();  // what the desktop does on Alt+F4
    // Flushes deferred deletions so the closed page is torn down before Loaded is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(visor.Loaded());

    // Gives the run form's window focus back before the row click, as the operator's click would.
    f.widget()->activateWindow();
    QTest::mouseClick(tw->viewport(), Qt::LeftButton, {}, punto(1));
    QTest::keyPress(tw, Qt::Key_Space);
    QTest::keyRelease(tw, Qt::Key_Space);
    // Space toggles only the row that was just clicked (row 2); row 1 keeps its tick.
    EXPECT_FALSE(f.ListView1.ListItems()(2).Checked()) << "Space unticks the row clicked";
    EXPECT_TRUE(f.ListView1.ListItems()(1).Checked());
}

TEST_F(Listas, NoRowTextCanBeTypedOver) {
    frmReparto& f = arranca();
    for (ui::ListView* lv : {&f.ListView1, &f.ListView2}) {
        bool cancelar = false;
        // Each handler must set cancelar on its own, so the flag is reset before the second call.
        lv->BeforeLabelEdit(cancelar);
        EXPECT_TRUE(cancelar);
        cancelar = false;
        std::string nuevo = "otro";
        lv->AfterLabelEdit(cancelar, nuevo);
        EXPECT_TRUE(cancelar);
    }
}

TEST_F(Listas, TabChangesAndTheLoadButton) {
    frmReparto& f = arranca();
    // Tab 2 disables the load button, tab 0 leaves it disabled, and tab 3 turns it back on.
    f.SSTab1.setTab(2);
    EXPECT_FALSE(f.CmdCargarCptes.Enabled());
    f.SSTab1.setTab(0);
    EXPECT_FALSE(f.CmdCargarCptes.Enabled()) << "tab 0 leaves it as it was";
    f.SSTab1.setTab(3);
    EXPECT_TRUE(f.CmdCargarCptes.Enabled());
}

TEST_F(Listas, SellersMenuSelectsAllAndNone) {
    frmReparto& f = arranca({}, true);
    // op.menu scripts the choice for the next popup; the right-button MouseDown is what opens the
    // popup.
    op.menu("SelectALL");
    f.lstVendedores.MouseDown(ui::RightButton, 0, 10, 10);
    EXPECT_EQ(f.lstVendedores.SelCount(), f.lstVendedores.ListCount());
    EXPECT_GE(f.lstVendedores.ListCount(), 3);
    // Selecting all also puts the list index on the first seller.
    EXPECT_EQ(f.lstVendedores.ListIndex(), 0);
    op.menu("Borrar Seleccion");
    f.lstVendedores.MouseDown(ui::RightButton, 0, 10, 10);
    EXPECT_EQ(f.lstVendedores.SelCount(), 0);
    // done() confirms that both scripted menu answers were used up.
    EXPECT_TRUE(op.done());
    f.lstVendedores.SetFocus();
    // Return in the sellers list moves the focus on to the load button.
    tecla(f.lstVendedores, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), &f.CmdCargarCptes);
}

}  // namespace
}  // namespace runformtest
