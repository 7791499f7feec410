// The header check on Enter: vehicle and capacities, drivers, point of sale,
// letter, and the run number switching between a new, a saved and a finished run.
#include "runs/run_operator.h"

namespace runformtest {
namespace {

using Cabecera = OperadorReparto;

// Enter on the number of a saved run opens it in change mode. mModif is set and mAlta is cleared,
// the number is padded to eight digits, and vehicle, driver, remarks and capacity are filled from
// the saved row.
TEST_F(Cabecera, ASavedRunNumberShowsTheRunInChangeMode) {
    frmReparto& f = arranca({}, true);
    // The point of sale is padded to four digits ("1" becomes "0001") before the run number is
    // typed.
    teclea(f, "SUCURSAL", "1");
    EXPECT_EQ(f.Campo("SUCURSAL").Text(), "0001");
    teclea(f, "NUMERO", "1");
    EXPECT_FALSE(f.mError);
    EXPECT_TRUE(f.mModif);
    EXPECT_FALSE(f.mAlta);
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000001");
    EXPECT_EQ(f.Campo("VEHICULO").Text(), "AC456EF");
    EXPECT_EQ(f.Campo("NOMBRE_CHOFER").Text(), "ALVAREZ PABLO ESTEBAN");
    EXPECT_EQ(f.Campo("OBSERVACIONES").Text(), "CENTRO");
    EXPECT_EQ(f.lblCapKG.Caption(), num("3500.00"));
    EXPECT_EQ(filas(f.ListView1), (std::vector<std::string>{"RM 000100000009R", "RM 000100000010R", "RM 000100000011R"}));
    // A saved run lists its applied vouchers without checkboxes. Loading vouchers is off, while
    // delete and move stay on.
    EXPECT_FALSE(f.ListView1.Checkboxes());
    EXPECT_EQ(f.SSTab1.TabCaption(0), "Comprobantes Aplicados");
    EXPECT_FALSE(f.CmdCargarCptes.Enabled());
    EXPECT_TRUE(f.CmdBorrar.Enabled());
    EXPECT_TRUE(f.CmdMover.Enabled());
    EXPECT_FALSE(f.Campo("VEHICULO").Enabled()) << "the header is switched off";
    EXPECT_FALSE(f.LblAnulado.Visible());
    EXPECT_EQ(f.ListView1.BackColor(), 0xFFFFFFu);
}

// The finishing date is set on run 1 before the form starts. The lookup then shows exactly one
// notice and still opens the run in change mode.
TEST_F(Cabecera, AFinishedRunIsShownWithItsButtonsLocked) {
    frmReparto& f = arranca("UPDATE MV_VIAJES SET FECHA_FINALIZACION = '01/01/26' WHERE IDCOMPROBANTE = '000100000001X'",
                            true);
    // One vbOK answer is queued for the finished-run notice. op.shown records each message box's
    // prompt and title.
    op.answer(ui::vbOK);
    teclea(f, "NUMERO", "1");
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt,
              "El reparto informado se encuentra finalizado, no podrá realizar modificaciones sobre él.");
    EXPECT_EQ(op.shown[0].title, "Aviso al Usuario");
    EXPECT_TRUE(f.mModif);
    EXPECT_EQ(f.ListView1.ListItems().Count(), 3) << "shown all the same";
    // Every editing button and toolbar button 7 must be off once the run is finished.
    for (ui::CommandButton* b : {&f.CmTodos, &f.CmdBorrar, &f.cmdFinalizar, &f.CmdBuscar, &f.CmdMover, &f.CmdPendiente})
        EXPECT_FALSE(b->Enabled()) << b->Name();
    EXPECT_FALSE(f.UtilVel1.BotonHabilitado(7));
}

// No run is saved under 777, so Enter starts a new run. The reset empties filters such as
// Zona_Desde, the typed number replaces the proposed one, and the pending vouchers are loaded with
// checkboxes.
TEST_F(Cabecera, AFreeNumberStartsANewRunAndLoadsThePendingVouchers) {
    frmReparto& f = arranca({}, true);
    f.Campo("Zona_Desde").setText("CENTRO");
    teclea(f, "NUMERO", "777");
    EXPECT_EQ(f.Campo("Zona_Desde").Text(), "") << "the reset clears the zone filter";
    EXPECT_FALSE(f.mError);
    EXPECT_TRUE(f.mAlta);
    EXPECT_FALSE(f.mModif);
    EXPECT_EQ(f.Campo("NUMERO").Text(), "00000777") << "the typed number stays over the proposal";
    EXPECT_TRUE(f.ListView1.Checkboxes());
    EXPECT_EQ(f.ListView1.BackColor(), 0xFFFF00u);
    EXPECT_EQ(f.SSTab1.TabCaption(0), "Comprobantes Pendientes");
    EXPECT_TRUE(f.Campo("VEHICULO").Enabled()) << "the header is open for the new run";
    EXPECT_FALSE(f.LblAnulado.Visible());
    // The expected count comes straight from the database. It counts unassigned vouchers
    // (IDREPARTO = -1), not annulled, of the listed types, for business unit '   1'. Both the list
    // and the selected-count label must equal it.
    const int pendientes = std::stoi(valor(
        "SELECT COUNT(*) FROM V_MV_CPTE C INNER JOIN MA_CUENTASADIC A ON A.Codigo = C.Cuenta WHERE C.IDREPARTO = -1 AND "
        "C.ANULADA = 0 AND C.TC IN ('RM','FC','ND','FP','TK','TKFC','NC','NCFP') AND C.UNEGOCIO = '   1'"));
    // This keeps the test from passing with an empty list when the data has no pending vouchers.
    ASSERT_GT(pendientes, 0);
    EXPECT_EQ(f.ListView1.ListItems().Count(), pendientes);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), std::to_string(pendientes)) << "totals refreshed after the load";
}

// An annulled run still opens in change mode, with the "Anulado" label shown.
TEST_F(Cabecera, AnAnnulledRunIsShownWithItsMark) {
    frmReparto& f = arranca("UPDATE MV_VIAJES SET ANULADO = 1 WHERE IDCOMPROBANTE = '000100000001X'", true);
    teclea(f, "NUMERO", "1");
    EXPECT_TRUE(f.mModif);
    EXPECT_TRUE(f.LblAnulado.Visible());
    EXPECT_EQ(f.LblAnulado.Caption(), "Anulado");
}

// With its links deleted, the run has no vouchers. REPORTE must be off before the lookup and on
// after it, so the key follows a run being shown, not the size of its list.
TEST_F(Cabecera, ASavedRunWithoutVouchersCanStillBePrinted) {
    frmReparto& f = arranca("UPDATE MV_VIAJES SET ANULADO = 1 WHERE IDCOMPROBANTE = '000100000001X'\n"
                            "DELETE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '000100000001X'\n",
                            true);
    ASSERT_FALSE(f.UtilVel1.keyEnabled("REPORTE")) << "off while no run is shown";
    teclea(f, "NUMERO", "1");
    EXPECT_TRUE(f.mModif);
    EXPECT_EQ(f.ListView1.ListItems().Count(), 0);
    EXPECT_TRUE(f.LblAnulado.Visible());
    EXPECT_TRUE(f.UtilVel1.keyEnabled("REPORTE"));
}

// Each bad value must show exactly one notice with the field's message, set mError and keep the
// focus in that field. All cases run in one form, one after another.
TEST_F(Cabecera, RefusedFieldsTellTheOperatorAndKeepTheFocus) {
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensaje;
    };
    // Codes with a quote (AB'1, 9'9) get the same message as any unknown code.
    const Caso casos[] = {
        {"VEHICULO", "ZZ999ZZ", "La Patente Informada no Existe"},
        {"VEHICULO", "AB'1", "La Patente Informada no Existe"},
        {"CHOFER", "99", "El Chofer Informado no Existe"},
        {"CHOFER_Desde", "9'9", "El Chofer Informado no Existe"},
        {"NUMERO", "", " Debe informar el Numero!"},
        {"LETRA", "", "Debe Informar la letra del Comprobante"},
        {"LETRA", "Y", "La Letra Informada es Incorrecta, debe ser X"},
        {"LETRA", "AX", "La Letra Informada es Incorrecta, debe ser X"},
        {"SUCURSAL", "7", "El punto de venta informado no corresponde con la configuración del comprobante "
                          "ingresado.\r\nVerifique las Tablas de Comprobantes"},
    };
    frmReparto& f = arranca({}, true);
    f.DetalleOn(true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        op.shown.clear();
        // A fresh answer is queued for each case because each refusal uses up one.
        op.answer(ui::vbOK);
        teclea(f, c.campo, c.texto);
        EXPECT_TRUE(f.mError);
        ASSERT_EQ(op.shown.size(), 1u);
        EXPECT_EQ(op.shown[0].prompt, c.mensaje);
        EXPECT_EQ(op.shown[0].title, "Aviso al operador...");
        EXPECT_EQ(f.ActiveControl(), &f.Campo(c.campo));
    }
    // After all the refusals, the vehicle and driver description labels still show their "..."
    // placeholder.
    EXPECT_EQ(f.LblDescVehiculo.Caption(), "...");
    EXPECT_EQ(f.lblDescChofer.Caption(), "...");
}

// The plate is trimmed before the lookup. The capacities come from that vehicle, and with nothing
// ticked the kg difference equals the kg capacity.
TEST_F(Cabecera, AcceptedFieldsFillTheirLabels) {
    frmReparto& f = arranca({}, true);
    f.DetalleOn(true);
    teclea(f, "VEHICULO", " AF654LM ");
    EXPECT_FALSE(f.mError);
    EXPECT_EQ(f.LblDescVehiculo.Caption(), "AF654LM");
    EXPECT_EQ(f.lblCapKG.Caption(), num("4500.00"));
    EXPECT_EQ(f.lblCapM3.Caption(), num("18.00"));
    EXPECT_EQ(f.lblDifKg.Caption(), num("4500.00")) << "the differences follow the capacities at once";
    teclea(f, "CHOFER", "5");
    EXPECT_FALSE(f.mError);
    EXPECT_EQ(f.Campo("NOMBRE_CHOFER").Text(), "LOPEZ");
    teclea(f, "CHOFER_Desde", "6");
    EXPECT_EQ(f.lblDescChofer.Caption(), "FERNANDEZ");
    teclea(f, "LETRA", "x");
    EXPECT_FALSE(f.mError);
    EXPECT_EQ(f.Campo("LETRA").Text(), "x") << "a lower-case x passes as typed";
    // Empty vehicle and drivers pass without a lookup; the capacities go back to 0.
    for (const char* c : {"VEHICULO", "CHOFER", "CHOFER_Desde"}) {
        teclea(f, c, "");
        EXPECT_FALSE(f.mError) << c;
    }
    // Emptying the vehicle brings the kg capacity back to "0.00", and no message box is shown.
    EXPECT_EQ(f.lblCapKG.Caption(), "0.00");
    EXPECT_TRUE(op.shown.empty());
}

// While mGrabando is set, Enter on the number neither looks it up nor pads it. The text stays "1",
// the mode is unchanged, and IdReparto still gives the run-1 id used above: 0001, then 00000001,
// then X.
TEST_F(Cabecera, DuringASaveTheNumberIsNeitherLookedUpNorPadded) {
    frmReparto& f = arranca({}, true);
    f.mGrabando = true;
    teclea(f, "NUMERO", "1");
    EXPECT_FALSE(f.mError);
    EXPECT_EQ(f.Campo("NUMERO").Text(), "1");
    EXPECT_FALSE(f.mModif);
    EXPECT_EQ(f.IdReparto(), "000100000001X");
}

}  // namespace
}  // namespace runformtest
