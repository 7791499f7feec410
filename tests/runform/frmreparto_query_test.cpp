// The voucher query: its three kinds, each filter, dates checked before any
// statement, and the double-click on a zone.
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

// Each date is today moved by `desdeHoy` days, written as dd/mm/yy (dia(-1) is yesterday, dia(1)
// tomorrow). The rows inserted and the texts typed into the date boxes both use this one format.
std::string dia(int desdeHoy) {
    return vbrt::format(vbrt::dateAdd(vbrt::Interval::Day, desdeHoy, vbrt::today()), "dd/mm/yy");
}

// Builds one INSERT line for V_MV_CPTE. The id is cut into its parts: "000900000001R" gives
// SUCURSAL "0009", NUMERO "00000001" and LETRA "R". FECHA is always yesterday, FECHAESTINICIO is
// `dias` from today, and KG 10 and M3 0.5 are fixed. The trailing newline lets lines be chained
// into one script.
std::string voucher(const std::string& tc, const std::string& id, const std::string& cuenta,
                    const std::string& vendedor, const std::string& unidad, int reparto, int anulada, int dias) {
    return "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, "
           "IDVENDEDOR, UNEGOCIO, UNEGOCIO_DESTINO, IDPALM, IDREPARTO, FECHAESTINICIO, KG, BL, M3, IMPORTE, ANULADA) "
           "VALUES ('" + tc + "', '" + id + "', 0, '" + id.substr(0, 4) + "', '" + id.substr(4, 8) + "', '" +
           id.substr(12) + "', '" + dia(-1) + "', '" + cuenta + "', 'CLIENTE " + id + "', '" + vendedor + "', '" +
           unidad + "', '" + unidad + "', 'PRUEBA', " + std::to_string(reparto) + ", '" + dia(dias) +
           "', 10, 2, 0.5, 100, " + std::to_string(anulada) + ")\n";
}

// Vouchers of the zone PRUEBA, each one telling a query or a filter apart.
std::string fixture() {
    // Account T001 is in zone PRUEBA and T002 has no zone row. Each voucher after the first
    // differs from the pending one in just the field its comment names. The item lines give the FC
    // two articles, one partly applied, and the RM and NP one each.
    return "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T001', 'PRUEBA')\n" +
           voucher("RM", "000900000001R", "T001", "   1", "   1", -1, 0, 0) +   // pending
           voucher("FC", "000900000002A", "T001", "   1", "   1", -2, 0, 0) +   // on a run
           voucher("RM", "000900000003R", "T001", "   1", "   1", -1, 1, 0) +   // annulled
           voucher("RM", "000900000004R", "T001", "   1", "   2", -1, 0, 0) +   // another unit
           voucher("RM", "000900000005R", "T001", "   2", "   1", -1, 0, 3) +   // another seller, later
           voucher("RM", "000900000006R", "T001", "   1", "   1", -1, 0, -200) +  // out of the dates
           voucher("RM", "000900000007R", "T002", "   1", "   1", -1, 0, 0) +   // account without zone row
           voucher("NP", "000900000008X", "T001", "   1", "   1", -1, 0, 0) +   // order note
           "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, "
           "CANTIDADAPLICADA) VALUES ('FC', '000900000002A', 0, 1, 'A1', 3, 1)\n"
           "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, "
           "CANTIDADAPLICADA) VALUES ('FC', '000900000002A', 0, 2, 'A2', 1, 0)\n"
           "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, "
           "CANTIDADAPLICADA) VALUES ('RM', '000900000001R', 0, 1, 'A1', 3, 0)\n"
           "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, "
           "CANTIDADAPLICADA) VALUES ('NP', '000900000008X', 0, 1, 'A1', 5, 0)\n";
}

class Consulta : public FormaReparto {
protected:
    // Reads the third column (SubItems(2)) of every row, counting from 1, and sorts the result, so
    // comparisons don't depend on the list's order.
    static std::vector<std::string> ids(ui::ListView& lv) {
        std::vector<std::string> r;
        for (int i = 1; i <= lv.ListItems().Count(); ++i) r.push_back(lv.ListItems()(i).SubItems(2));
        std::sort(r.begin(), r.end());
        return r;
    }
    // Selects each entry whose last four characters equal the code. Codes are padded to four, as
    // in "   1".
    static void vendedor(frmReparto& f, const std::string& codigo) {
        for (int i = 0; i < f.lstVendedores.ListCount(); ++i)
            if (vbrt::right(f.lstVendedores.List(i), 4) == codigo) f.lstVendedores.setSelected(i, true);
    }
};

TEST_F(Consulta, EachQueryKindAndFilterListsExactlyItsVouchers) {
    struct Caso {
        const char* nombre;
        bool variante;
        int tab;
        int tipo;  // item of cboTCs
        const char* zona;
        const char* vendedor;
        std::string hasta;
        std::vector<std::string> esperados;
    };
    // "to date" with Fecha_Hasta at dia(1) keeps 1R and drops 5R, whose committed date is dia(3).
    // "quote" expects no rows and, as checked below, no message either. Patterns with * and %
    // reach the same two vouchers as the plain zone.
    const std::vector<Caso> casos = {
        {"pending", false, 0, 0, "PRUEBA", "", "", {"000900000001R", "000900000005R"}},
        {"seller", false, 0, 0, "PRUEBA", "   1", "", {"000900000001R"}},
        {"pattern *", false, 0, 0, "PRU*", "", "", {"000900000001R", "000900000005R"}},
        {"pattern %", false, 0, 0, "P%EBA", "", "", {"000900000001R", "000900000005R"}},
        {"quote", false, 0, 0, "PRU'EBA", "", "", {}},
        {"to date", false, 0, 0, "PRUEBA", "", dia(1), {"000900000001R"}},
        {"on a run", false, 1, 0, "PRUEBA", "", "", {"000900000002A"}},
        {"order notes", true, 0, 0, "PRUEBA", "", "", {"000900000008X"}},
        {"variant, other kinds", true, 0, 1, "PRUEBA", "", "", {"000900000001R", "000900000005R"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Releasing the form and both global databases makes arranca load this case's rows into a
        // fresh program, so no filter or list carries over from the case before.
        LiberaFrmReparto();  // each case starts the program afresh
        LiberaGDB();
        LiberaGDBEstadisticas();
        // Only the variant cases add the varianteNotasPedido() rows. With them, kind 0 lists just
        // the NP order note.
        frmReparto& f = arranca(fixture() + (c.variante ? varianteNotasPedido() : std::string()));
        f.SSTab1.setTab(c.tab);
        f.cboTCs.setListIndex(c.tipo);
        f.Campo("Zona_Desde").setText(c.zona);
        f.Campo("Fecha_Hasta").setText(c.hasta);
        if (*c.vendedor) vendedor(f, c.vendedor);
        f.CmdCargarCptes.setValue(true);  // the operator clicks "Cargar Comprobantes"
        // Tab 0's results are in ListView1 and tab 1's in ListView2.
        ui::ListView& lv = c.tab == 0 ? f.ListView1 : f.ListView2;
        EXPECT_EQ(ids(lv), c.esperados);
        // Every listed row arrives ticked.
        for (int i = 1; i <= lv.ListItems().Count(); ++i) EXPECT_TRUE(lv.ListItems()(i).Checked());
        EXPECT_TRUE(f.CmdCargarCptes.Enabled());
        EXPECT_TRUE(op.shown.empty());
    }
}

// A load replaces the list, and the figures kept for the totals with it: a
// wide load followed by a narrow one keeps only the rows listed last, so a
// load of every pending voucher is not held until the form is cleared.
TEST_F(Consulta, ALoadKeepsOnlyTheFiguresOfTheRowsItLists) {
    frmReparto& f = arranca(fixture());
    f.Campo("Zona_Desde").setText("PRUEBA");
    f.CmdCargarCptes.setValue(true);
    ASSERT_EQ(ids(f.ListView1), (std::vector<std::string>{"000900000001R", "000900000005R"}));
    // mCifras holds one entry per listed row: two here.
    EXPECT_EQ(f.mCifras.size(), 2u);
    f.Campo("Fecha_Hasta").setText(dia(1));
    f.CmdCargarCptes.setValue(true);
    ASSERT_EQ(ids(f.ListView1), (std::vector<std::string>{"000900000001R"}));
    EXPECT_EQ(f.mCifras.size(), 1u) << "the figures of a row no longer listed are dropped";
    // The row still listed keeps its figures for the totals.
    marca(f.ListView1, 1);
    // Ticking the one remaining row counts it from the figures still kept.
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "1");
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Consulta, ABlankFromDateBecomesTheFirstOfTheMonthTwoMonthsBack) {
    frmReparto& f = arranca(fixture());
    f.Campo("Fecha_Desde").setText("");
    f.CargarCPTE();
    // The expected date is day 1 of the month two months back. For example, today 15/05 gives
    // 01/03.
    const vbrt::DateTime d = vbrt::dateAdd(vbrt::Interval::Month, -2, vbrt::today());
    EXPECT_EQ(f.Campo("Fecha_Desde").Text(), vbrt::format(vbrt::makeDate(vbrt::year(d), vbrt::month(d), 1), "dd/mm/yy"));
    // The load also fills Fecha and FechaEntrega with today.
    EXPECT_EQ(f.Campo("Fecha").Text(), dia(0));
    EXPECT_EQ(f.Campo("FechaEntrega").Text(), dia(0));
    // A date typed by the operator stays as typed.
    f.Campo("Fecha_Desde").setText(dia(-300));
    f.CargarCPTE();
    EXPECT_EQ(f.Campo("Fecha_Desde").Text(), dia(-300));
}

// Each date box refused in turn, the other one good: the message names the
// refused box by the caption before it, and the focus is left in that box.
TEST_F(Consulta, AnInvalidDateIsRefusedBeforeAnyStatement) {
    // malo is the box given the bad text, bueno the box given today, and rotulo the caption the
    // message must name.
    struct Caso {
        const char* malo;
        const char* bueno;
        const char* texto;
        const char* rotulo;
    };
    // 31/02 has no such day. The texts carrying a quote are refused by the same date check, and
    // the list stays empty, as checked below.
    const Caso casos[] = {
        {"Fecha_Desde", "Fecha_Hasta", "31/02/2026", "Fecha Comprometida"},
        {"Fecha_Hasta", "Fecha_Desde", "31/02/2026", "Hasta"},
        {"Fecha_Desde", "Fecha_Hasta", "31/02/26' OR 1=1 --", "Fecha Comprometida"},
        {"Fecha_Hasta", "Fecha_Desde", "31/02/26' OR 1=1 --", "Hasta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.malo) + " " + c.texto);
        frmReparto& f = arranca(fixture(), true);
        f.Campo("Zona_Desde").setText("PRUEBA");
        f.Campo(c.bueno).setText(dia(0));
        f.Campo(c.malo).setText(c.texto);
        // The window is made active and events are run so that focus changes take hold. Without an
        // active window, hasFocus below would not hold.
        f.widget()->activateWindow();
        QApplication::processEvents();
        // Focus starts on the button, so the test shows the form itself moving it to the refused
        // box.
        f.CmdCargarCptes.SetFocus();
        // Queues OK for the single message box.
        op.answer(ui::vbOK);
        f.CmdCargarCptes.setValue(true);
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(op.shown[0].prompt, std::string("Debe informar una Fecha Valida en el campo ") + c.rotulo);
        EXPECT_EQ(f.ActiveControl(), &f.Campo(c.malo)) << "the focus in the refused box";
        EXPECT_TRUE(f.Campo(c.malo).widget()->hasFocus());
        EXPECT_EQ(f.ListView1.ListItems().Count(), 0);
        EXPECT_TRUE(f.CmdCargarCptes.Enabled());
        // Cleared so the next case counts its messages from zero.
        op.shown.clear();
    }
}

TEST_F(Consulta, ARefusedFilterDateLeavesTheListAsItWas) {
    frmReparto& f = arranca(fixture(), true);
    f.Campo("Zona_Desde").setText("PRUEBA");
    f.CmdCargarCptes.setValue(true);
    const std::vector<std::string> antes = ids(f.ListView1);
    ASSERT_FALSE(antes.empty());
    // The selected count is kept to show it is left untouched too.
    const std::string cuenta = f.LblCpteSeleccionados.Caption();
    // The upper-case name reaches the same box as Fecha_Desde, which is why the message names
    // Fecha Comprometida.
    f.Campo("FECHA_DESDE").setText("31/02/26");
    op.answer(ui::vbOK);
    f.CmdCargarCptes.setValue(true);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, "Debe informar una Fecha Valida en el campo Fecha Comprometida");
    EXPECT_EQ(ids(f.ListView1), antes) << "no query ran and the list stayed";
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), cuenta);
}

TEST_F(Consulta, ADoubleClickOnAZoneLoadsItsVouchersWithTheirTotals) {
    frmReparto& f = arranca(fixture(), true);
    f.DetalleOn(true);
    f.CargarZonasPendientes();
    ui::ListItem* zona = nullptr;
    // The zone's text is matched on its first eight characters, "PRUEBA" padded with blanks. Any
    // other zone that starts with PRUEBA therefore does not match.
    for (int i = 1; i <= f.LstZonaPendiente.ListItems().Count(); ++i)
        if (vbrt::left(f.LstZonaPendiente.ListItems()(i).Text(), 8) == "PRUEBA  ") zona = &f.LstZonaPendiente.ListItems()(i);
    ASSERT_NE(zona, nullptr);
    f.LstZonaPendiente.setSelectedItem(zona);
    // DblClick is called directly, as the double-click event would call it.
    f.LstZonaPendiente.DblClick();  // what the double-click raises
    EXPECT_EQ(f.Campo("Zona_Desde").Text(), "PRUEBA");
    EXPECT_EQ(f.Campo("OBSERVACIONES").Text(), "PRUEBA");
    EXPECT_EQ(ids(f.ListView1), (std::vector<std::string>{"000900000001R", "000900000005R"}));
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "2") << "the totals follow the load";
    // Two vouchers of KG 10 each give 20.
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), "20");
    EXPECT_TRUE(f.Campo("BTC").Enabled());
    // After the load, focus is left in the run number's box.
    EXPECT_EQ(f.ActiveControl(), &f.Campo("NUMERO"));
    // With no zone selected nothing happens.
    f.LstZonaPendiente.setSelectedItem(nullptr);
    // Setting "x" first shows that a double-click with no selection writes nothing.
    f.Campo("OBSERVACIONES").setText("x");
    f.LstZonaPendiente.DblClick();  // what the double-click raises
    EXPECT_EQ(f.Campo("OBSERVACIONES").Text(), "x");
}

}  // namespace
}  // namespace runformtest
