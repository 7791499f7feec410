// The header: resets, the header switch, focus colours, key filter, Enter,
// Shift+Enter, the lookups of the field in focus and the driver warning.
#include <QLineEdit>
#include <set>

#include "platform/components/fecha_dialogo.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/runtime/files.h"
#include "runform/runform_fixture.h"
#include "support/layout_check.h"

namespace runformtest {
namespace {

using Cabecera = FormaReparto;

// The field array has 37 elements, and two of them are bound to "Fecha": the run date at 14 and
// the voucher date at 17. The lookup must return the lower index. Reordering the array shifts
// every number checked here.
TEST_F(Cabecera, FieldIndexGivesTheLowestMatchingElement) {
    frmReparto& f = arranca();
    EXPECT_EQ(ui::fieldIndex(f.txtFields, "Fecha"), 14) << "the run date, not the hidden voucher date (17)";
    EXPECT_EQ(ui::fieldIndex(f.txtFields, "chofer_desde"), 30);
    EXPECT_EQ(f.txtFields.Count(), 37);
}

// Every field gets its own text, "v" plus its index, so a field cleared by mistake can be told
// from one that kept its value.
TEST_F(Cabecera, ResetOfTheHeaderKeepsTheFiltersAndClearsTheRest) {
    frmReparto& f = arranca();
    for (int i : f.txtFields.indexes()) f.txtFields(i).setText("v" + std::to_string(i));
    f.LblDescVehiculo.setCaption("CAMION");
    f.InicializaDetalle();
    for (int i : f.txtFields.indexes()) {
        const std::string campo = f.txtFields(i).DataField();
        // Only these six indexes keep their text through InicializaDetalle: the search filters,
        // including chofer_desde at 30. Every other field must come back empty.
        const bool queda = i == 0 || i == 28 || i == 29 || i == 1 || i == 2 || i == 30;
        // The business unit is skipped because the reset refills it with ModGlobal::gUNegocio
        // instead of clearing it; that is checked after the loop.
        if (campo == "UNegocio") continue;
        EXPECT_EQ(f.txtFields(i).Text(), queda ? "v" + std::to_string(i) : "") << campo;
    }
    EXPECT_EQ(f.Campo("UNegocio").Text(), ModGlobal::gUNegocio);
    EXPECT_EQ(f.LblDescVehiculo.Caption(), "...");
}

// The statement passed to arranca sets the configuration before the form starts. With
// RAZONSOCIALPORUNEG set to 'si', the unit filter is left empty rather than filled with the global
// unit.
TEST_F(Cabecera, BusinessUnitFilterIsEmptyWhenTheCompanyGoesByUnit) {
    frmReparto& f = arranca("UPDATE TA_CONFIGURACION SET Valor = 'si' WHERE Clave = 'RAZONSOCIALPORUNEG'");
    EXPECT_EQ(f.Campo("UNegocio").Text(), "");
}

TEST_F(Cabecera, TheHeaderSwitchEnablesFieldsAndSetsTheBar) {
    frmReparto& f = arranca();
    f.DetalleOn(true);
    for (int i : f.txtFields.indexes()) EXPECT_TRUE(f.txtFields(i).Enabled()) << i;
    // Expected state of bar buttons 1 to 8 with the header on, read as entrando[n - 1] for button
    // n. For example, button 2 reads entrando[1], which is false.
    const bool entrando[] = {true, false, true, true, true, false, false, false};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(f.UtilVel1.BotonHabilitado(n), entrando[n - 1]) << "flag " << n;
    // With the header off, the search filters stay open and the run header fields are closed.
    f.DetalleOn(false);
    for (const char* abierto : {"NUMERO", "CHOFER_Desde", "Fecha_desde", "Fecha_Hasta", "Zona_Desde", "BTC",
                                "BSUCURSAL", "BNUMERO", "BLETRA"})
        EXPECT_TRUE(f.Campo(abierto).Enabled()) << abierto;
    for (const char* cerrado : {"CHOFER", "VEHICULO", "Fecha", "OBSERVACIONES", "UNegocio", "SUCURSAL"})
        EXPECT_FALSE(f.Campo(cerrado).Enabled()) << cerrado;
    EXPECT_FALSE(f.UtilVel1.BotonHabilitado(1));
    EXPECT_TRUE(f.UtilVel1.BotonHabilitado(2));
    EXPECT_TRUE(f.UtilVel1.BotonHabilitado(8));
}

// Focus paints the field 0xFFFF00 and puts the one it left back to 0xFFFFFF. mCampoActual follows
// the field's index: 27 for remarks, 6 for the driver. Lookup button 5 is enabled only on fields
// that have a lookup. The selection checked starts at 0 and spans one character.
TEST_F(Cabecera, FocusColoursAndTheLookupButtonFollowTheField) {
    frmReparto& f = arranca({}, true);
    f.DetalleOn(true);
    auto& obs = f.Campo("OBSERVACIONES");
    auto& chofer = f.Campo("CHOFER");
    chofer.setText("  7 ");
    obs.SetFocus();
    EXPECT_EQ(obs.BackColor(), 0xFFFF00u);
    EXPECT_EQ(f.mCampoActual, 27);
    EXPECT_FALSE(f.UtilVel1.BotonHabilitado(5)) << "remarks have no lookup";
    chofer.SetFocus();
    EXPECT_EQ(obs.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(chofer.BackColor(), 0xFFFF00u);
    EXPECT_EQ(f.mCampoActual, 6);
    EXPECT_TRUE(f.UtilVel1.BotonHabilitado(5));
    EXPECT_EQ(chofer.SelStart(), 0);
    EXPECT_EQ(chofer.SelLength(), 1);
}

// Each click comes while another window is active, so the form gets activation and focus together.
// The field cases alternate lookup and no lookup, so every click must change mCampoActual and
// button 5.
TEST_F(Cabecera, TheLookupButtonFollowsAClickIntoAFieldThatTheWindowDidNotHaveActive) {
    frmReparto& f = arranca({}, true);
    f.DetalleOn(true);
    f.Campo("OBSERVACIONES").SetFocus();
    ASSERT_FALSE(f.UtilVel1.BotonHabilitado(5));
    // Another window holds the keyboard, as after a message box or another program.
    QWidget otra;
    otra.resize(200, 100);
    struct Caso {
        const char* campo;
        int indice;
        bool consulta;
    };
    for (const Caso& c : {Caso{"VEHICULO", 7, true}, Caso{"OBSERVACIONES", 27, false}, Caso{"CHOFER", 6, true}}) {
        SCOPED_TRACE(c.campo);
        otra.show();
        otra.activateWindow();
        (void)QTest::qWaitForWindowActive(&otra, 500);
        auto& t = f.Campo(c.campo);
        QTest::mouseClick(t.widget(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(f.ActiveControl(), &t);
        EXPECT_EQ(f.mCampoActual, c.indice);
        EXPECT_EQ(f.UtilVel1.BotonHabilitado(5), c.consulta);
        EXPECT_EQ(t.BackColor(), 0xFFFF00u) << "the field shows the focus colour";
        otra.hide();
    }
}

// Only SUCURSAL and NUMERO drop characters. Given "1a2", the box keeps "12"; given "x45-", it
// keeps "45", so the minus is refused as well. The search number BNUMERO and the text fields keep
// everything typed.
TEST_F(Cabecera, KeyFilterRefusesLettersOnlyInPointOfSaleAndNumber) {
    frmReparto& f = arranca({}, true);
    f.DetalleOn(true);
    struct Caso {
        const char* campo;
        const char* tecleado;
        const char* queda;
    };
    const Caso casos[] = {{"SUCURSAL", "1a2", "12"}, {"NUMERO", "x45-", "45"},    {"OBSERVACIONES", "Ab 1", "Ab 1"},
                          {"VEHICULO", "AB123", "AB123"}, {"BNUMERO", "0001A", "0001A"}, {"PRECINTO", "P-9", "P-9"}};
    for (const auto& c : casos) {
        auto& t = f.Campo(c.campo);
        t.setText("");
        t.SetFocus();
        QTest::keyClicks(t.widget(), c.tecleado);
        EXPECT_EQ(t.Text(), c.queda) << c.campo;
    }
}

// Enter walks the search filters: CHOFER_Desde, then Fecha_desde, Fecha_Hasta and Zona_Desde, and
// ends on the load button.
TEST_F(Cabecera, EnterChecksTheFieldAndMovesOnInFocusOrder) {
    frmReparto& f = arranca({}, true);
    auto& chofer = f.Campo("CHOFER_Desde");
    ASSERT_EQ(f.ActiveControl(), &chofer);
    tecla(chofer, Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), &f.Campo("Fecha_desde"));
    tecla(f.Campo("Fecha_desde"), Qt::Key_Return);
    tecla(f.Campo("Fecha_Hasta"), Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), &f.Campo("Zona_Desde"));
    tecla(f.Campo("Zona_Desde"), Qt::Key_Return);
    EXPECT_EQ(f.ActiveControl(), &f.CmdCargarCptes);
    EXPECT_EQ(f.SSTab1.Tab(), 0) << "Enter alone does not change the tab";
}

// Enter from box to box down the search filters, then, after NUEVO (F3),
// down the run header: each box is checked and left as the operator leaves
// it, the program moving the focus on. At every step only the box with the
// focus draws a text cursor.
TEST_F(Cabecera, EnterThroughTheBoxesLeavesOneTextCursor) {
    frmReparto& f = arranca({}, true);
    f.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.widget()));
    // Each step's focused control is recorded as name(index), both for the failure message and for
    // the count at the end.
    std::vector<std::string> recorrido;
    auto enter = [&](int pasos) {
        for (int paso = 0; paso < pasos; ++paso) {
            ui::Control* activo = f.ActiveControl();
            ASSERT_NE(activo, nullptr);
            recorrido.push_back(activo->Name() + "(" + std::to_string(activo->Index()) + ")");
            std::string conCursor;
            for (int i : f.txtFields.indexes()) {
                auto& t = f.txtFields(i);
                // Fields whose widget is not a visible QLineEdit are skipped. Among the rest, any
                // box without focus that still draws a cursor is collected by its DataField.
                auto* e = qobject_cast<QLineEdit*>(t.existingWidget());
                if (e && e->isVisible() && !e->hasFocus() && layoutcheck::dibujaCursor(e))
                    conCursor += " " + t.DataField();
            }
            EXPECT_EQ(conCursor, "") << "boxes without the focus drawing a text cursor, " << recorrido.back()
                                     << " focused";
            tecla(*activo, Qt::Key_Return);
            // Pending events are processed after each Enter so the focus move is finished before
            // the next step reads ActiveControl.
            QApplication::processEvents();
        }
    };
    // Four steps through the search filters, then F3 (NUEVO) switches to the run header, then
    // eight steps down it.
    enter(4);
    tecla(*f.ActiveControl(), Qt::Key_F3);
    QApplication::processEvents();
    enter(8);
    // The set removes repeats, so a focus stuck on one or two boxes would leave fewer than eight
    // names and fail.
    EXPECT_GE(std::set<std::string>(recorrido.begin(), recorrido.end()).size(), 8u) << "the focus went down the boxes";
}

TEST_F(Cabecera, KeysInAFieldReachTheButtonBar) {
    frmReparto& f = arranca({}, true);
    std::vector<std::string> pulsadas;
    // ButtonClick is replaced to record the key names instead of running them.
    f.UtilVel1.ButtonClick = [&](std::string& k) { pulsadas.push_back(k); };
    tecla(f.Campo("CHOFER_Desde"), Qt::Key_F10);
    tecla(f.Campo("CHOFER_Desde"), Qt::Key_F2);  // GRABAR is off while the header is off
    tecla(f.Campo("CHOFER_Desde"), Qt::Key_F3);
    EXPECT_EQ(pulsadas, (std::vector<std::string>{"CERRAR", "NUEVO"}));
}

// Shift+Enter cycles the tabs 0, 1, 2 and back to 0, making each one visible.
TEST_F(Cabecera, ShiftEnterWalksTabsZeroOneTwoAndShowsThem) {
    frmReparto& f = arranca({}, true);
    auto& campo = f.Campo("CHOFER_Desde");
    tecla(campo, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(f.SSTab1.Tab(), 1);
    EXPECT_TRUE(f.SSTab1.TabVisible(1));
    // ActiveControl may be null after a tab change; the first field stands in then.
    tecla(f.ActiveControl() ? *f.ActiveControl() : campo, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(f.SSTab1.Tab(), 2);
    EXPECT_FALSE(f.CmdCargarCptes.Enabled()) << "the settings tab disables the load button";
    tecla(f.ActiveControl() ? *f.ActiveControl() : campo, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    tecla(f.ActiveControl() ? *f.ActiveControl() : campo, Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(f.SSTab1.Tab(), 0) << "Ctrl+Shift+Enter is no tab key";
}

TEST_F(Cabecera, TheDatePickerFillsTheDateFieldAndMovesOn) {
    frmReparto& f = arranca({}, true);
    f.DetalleOn(true);
    auto& fecha = f.Campo("Fecha");
    fecha.setText("15/03/2026");
    fecha.SetFocus();
    // The scripted picker chooses a day and presses Accept. ConsultarCampo writes it to the field
    // as day/month/year and then acts as if Enter were pressed.
    op.modal([](ui::Form& picker) {
        auto& p = dynamic_cast<Zentrax2::FrmFecha&>(picker);
        p.CalFecha.setFecha(vbrt::makeDate(2026, 3, 20));
        p.CmdAceptar.setValue(true);
    });
    f.ConsultarCampo();
    EXPECT_EQ(fecha.Text(), "20/03/2026");
    EXPECT_EQ(f.ActiveControl(), &f.Campo("CHOFER")) << "the simulated Enter moves on";
    EXPECT_TRUE(op.done());
}

TEST_F(Cabecera, ListLookupsChosenNothingLeaveTheRunNumber) {
    frmReparto& f = arranca({}, true);
    auto& numero = f.Campo("NUMERO");
    const std::string antes = numero.Text();
    numero.SetFocus();
    // The list is dismissed with Cancel, so the run number must keep its text and the focus.
    op.modal([](ui::Form& lista) { dynamic_cast<Lib_FrmCons3&>(lista).CmdCancelar_Click(); });
    f.ConsultarCampo();
    EXPECT_TRUE(op.done()) << "the open runs were offered";
    EXPECT_EQ(numero.Text(), antes);
    EXPECT_EQ(f.ActiveControl(), &numero);
    // Opening the list also depends on the lookup mask settings: masks are on, and the file lives
    // in the data folder and exists.
    EXPECT_TRUE(gConsulta().gUsarMascarasConsultas);
    EXPECT_EQ(gConsulta().gRutaMascaraConsultas, vbrt::dataDir() + "/consultas.vlm")
        << "the masks file the start-up wrote in the data folder";
    EXPECT_TRUE(vbrt::fileExists(gConsulta().gRutaMascaraConsultas));
    // A field without a lookup: nothing happens.
    f.DetalleOn(true);
    auto& obs = f.Campo("OBSERVACIONES");
    obs.setText("x");
    obs.SetFocus();
    f.ConsultarCampo();
    EXPECT_EQ(obs.Text(), "x");
}

// The lookup key of the bar ("CONSULTAR", F5) on a header field opens its
// lookup; the row the operator picks lands in the field, which is then
// checked as on Enter. Statement lookups and the
// lookup rules of a table (voucher types, business units) alike.
TEST_F(Cabecera, TheLookupKeyOpensTheFieldsLookupAndThePickedValueLandsInIt) {
    struct Caso {
        const char* campo;
        const char* elegido;  // the value of the row picked, as listed
        const char* queda;    // the field's text afterwards
        const char* columna;  // a column the list must show
    };
    const Caso casos[] = {
        {"CHOFER", "   5", "5", "APELLIDO"},
        {"VEHICULO", "AF654LM", "AF654LM", "PATENTE"},
        {"BTC", "  RM", "RM", "DESCRIPCION"},
        {"UNegocio", "   1", "1", "DESCRIPCION"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        // Each case starts a new form, so one lookup's state cannot leak into the next.
        frmReparto& f = arranca({}, true);
        f.DetalleOn(true);
        auto& campo = f.Campo(c.campo);
        campo.setText("");
        campo.SetFocus();
        bool visto = false;
        op.modal([&](ui::Form& forma) {
            auto& lista = dynamic_cast<Lib_FrmCons3&>(forma);
            // The list's widget is built before its items and columns are read.
            lista.widget();
            auto& filas = lista.ListView1.ListItems();
            bool columna = false;
            for (int k = 1; k <= lista.ListView1.ColumnHeaders().Count(); ++k)
                columna = columna || ui::equalsNoCase(vbrt::trim(lista.ListView1.ColumnHeaders()(k).Text()), c.columna);
            EXPECT_TRUE(columna) << "the list shows " << c.columna;
            // The picked value may be in any column. Cells and c.elegido are both trimmed before
            // comparing, and the first match is selected.
            for (int i = 1; i <= filas.Count() && !visto; ++i) {
                for (int k = 0; k < lista.ListView1.ColumnHeaders().Count() && !visto; ++k) {
                    const std::string v = k == 0 ? filas(i).Text() : filas(i).SubItems(k);
                    if (vbrt::trim(v) != vbrt::trim(c.elegido)) continue;
                    visto = true;
                    lista.ListView1.setSelectedItem(&filas(i));
                }
            }
            // If no row matches, the failure prints the row count and the first row joined with
            // "|" to show what the lookup did list.
            if (!visto && filas.Count() > 0) {
                std::string r = filas(1).Text();
                for (int k = 1; k < lista.ListView1.ColumnHeaders().Count(); ++k) r += "|" + filas(1).SubItems(k);
                ADD_FAILURE() << filas.Count() << " rows, first: " << r;
            } else if (!visto) ADD_FAILURE() << "no rows";
            lista.ListView1.SetFocus();
            // Enter in the list confirms the selection, as the operator would.
            QTest::keyClick(lista.ListView1.widget(), Qt::Key_Return);
        });
        f.ConsultarCampo();  // what the bar runs for its lookup key
        EXPECT_TRUE(visto) << "the row was listed " << (op.shown.empty() ? "" : op.shown.back().prompt + "/" + op.shown.back().title);
        EXPECT_TRUE(op.done());
        // The field keeps the trimmed value, so "   5" lands as "5".
        EXPECT_EQ(campo.Text(), c.queda);
    }
}

// The warning about a driver on an unfinished run: only in the order-note
// variant, never naming the run being edited, the newest run first.
TEST_F(Cabecera, DriverOnAnUnfinishedRunWarnsInTheOrderNoteVariant) {
    // Driver '   7' has open run 5, annulled run 6 and open run 9. Driver '   8' has only run 8,
    // which has a finish date.
    const std::string viajes =
        "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, chofer, ANULADO) VALUES ('VJ', '000100000005X', '   7', 0)\n"
        "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, chofer, ANULADO) VALUES ('VJ', '000100000006X', '   7', 1)\n"
        "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, chofer, ANULADO) VALUES ('VJ', '000100000009X', '   7', 0)\n"
        "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, chofer, FECHA_FINALIZACION) VALUES ('VJ', '000100000008X', "
        "'   8', '01/01/2026')\n";
    {
        frmReparto& f = arranca(viajes);
        f.Campo("CHOFER").setText("7");
        f.ValidaChoferEnViaje();
        EXPECT_TRUE(op.shown.empty()) << "ordinary variant: no warning";
        // The form and both database globals are released so the next arranca starts fresh with
        // the order-note variant added.
        LiberaFrmReparto();
        LiberaGDB();
        LiberaGDBEstadisticas();
    }
    frmReparto& f = arranca(viajes + varianteNotasPedido());
    f.Campo("CHOFER").setText("7");
    f.Campo("SUCURSAL").setText("1");
    // The run being edited is 0001 00000009 X, so run 9 is excluded. That leaves runs 5 and 6 for
    // driver 7, and the newer one, 6, is named even though it is annulled.
    f.Campo("NUMERO").setText("9");
    f.Campo("LETRA").setText("X");
    op.answer(ui::vbOK);
    f.ValidaChoferEnViaje();
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, "Aviso al Usuario");
    EXPECT_EQ(op.shown[0].prompt,
              "El chofer informado se encuentra en el reparto Nro 000100000006X que no se encuentra finalizado!!!")
        << "the newest other unfinished run, annulled ones included";
    // A finished run raises nothing; a quote in the code is only text.
    f.Campo("CHOFER").setText("8");
    f.ValidaChoferEnViaje();
    f.Campo("CHOFER").setText("7' OR '1'='1");
    f.ValidaChoferEnViaje();
    // Neither driver 8 nor the quoted code adds a message, so the count stays at one.
    EXPECT_EQ(op.shown.size(), 1u);
}

}  // namespace
}  // namespace runformtest

