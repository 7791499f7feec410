// BORRAR (F8) as the operator meets it: offered only while a saved run is on
// show; after an annulment the form is ready for a new run with nothing of
// the annulled one left beside the number proposed next; a refused annulment
// leaves the form as it was, and the next GRABAR does what that mode does.
// While it runs, its progress line reads the share of the links undone.
#include <QApplication>

#include <string>
#include <vector>

#include "runs/changes_fixture.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"

namespace runformtest {
namespace {

const char* const kViaje = "000100000050X";

class BorrarDesdeLaBarra : public CambiosReparto {
protected:
    // The operator presses a key of the bar in the run number's field.
    static void f(frmReparto& forma, Qt::Key k) {
        tecla(forma.Campo("NUMERO"), k);
        QApplication::processEvents();
    }
    // Run 50 (driver 4 PEREYRA, vehicle AD789GH, remarks PRUEBA) on show.
    frmReparto& muestraViaje() {
        frmReparto& forma =
            arranca(corridaConStock("00000050", {{"FC", "000100000101A"}, {"RM", "000100000102R"}}), true);
        teclea(forma, "NUMERO", "50");
        EXPECT_TRUE(forma.mModif);
        EXPECT_EQ(forma.Campo("VEHICULO").Text(), "AD789GH");
        return forma;
    }
    // Another dispatcher annuls run 50 meanwhile.
    void anuladoPorOtro() {
        db->execute(std::string("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE = '") + kViaje + "'");
        db->execute("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE IDCOMPROBANTE IN ('000100000101A', '000100000102R')");
        db->execute(std::string("UPDATE MV_VIAJES SET ANULADO = 1 WHERE IDCOMPROBANTE = '") + kViaje + "'");
    }
    size_t preguntas() const {
        size_t n = 0;
        for (const auto& m : mensajes())
            if (m.prompt == "Confirma la baja de este Viaje?") ++n;
        return n;
    }
};

// Annulled from F8: the header, the labels and the list hold nothing of run
// 50; the number proposed is no saved run's, and F8 offers no annulment of it.
TEST_F(BorrarDesdeLaBarra, AfterAnAnnulmentTheFormIsReadyForANewRun) {
    frmReparto& forma = muestraViaje();
    ASSERT_TRUE(forma.UtilVel1.BotonHabilitado(7)) << "a saved run can be annulled";
    op.answer(ui::vbYes);
    f(forma, Qt::Key_F8);
    ASSERT_TRUE(op.done());
    ASSERT_EQ(mensajes().size(), 1u) << mensajes().back().prompt;
    EXPECT_EQ(anulado(kViaje), "-1");

    EXPECT_TRUE(forma.mAlta);
    EXPECT_FALSE(forma.mModif);
    EXPECT_FALSE(forma.mBaja);
    EXPECT_NE(forma.Campo("NUMERO").Text(), "00000050");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + forma.IdReparto() + "'"), "0");
    for (const char* campo : {"VEHICULO", "CHOFER", "NOMBRE_CHOFER", "OBSERVACIONES", "PRECINTO"})
        EXPECT_EQ(forma.Campo(campo).Text(), "") << campo;
    EXPECT_EQ(forma.LblDescVehiculo.Caption(), "...");
    EXPECT_EQ(forma.lblCapKG.Caption(), "0.00");
    EXPECT_EQ(forma.ListView1.ListItems().Count(), 0);
    EXPECT_EQ(forma.ActiveControl(), &forma.txtFields(0));
    EXPECT_FALSE(forma.Campo("VEHICULO").Enabled()) << "ready: the header waits for the number";

    // The proposed number is no saved run: F8 asks nothing, as at start-up.
    EXPECT_FALSE(forma.UtilVel1.BotonHabilitado(7));
    f(forma, Qt::Key_F8);
    EXPECT_EQ(preguntas(), 1u);
    // Nor once the number is taken up as a new run, nor after CANCELAR.
    teclea(forma, "NUMERO", forma.Campo("NUMERO").Text());
    ASSERT_TRUE(forma.mAlta);
    f(forma, Qt::Key_F8);
    f(forma, Qt::Key_F4);
    f(forma, Qt::Key_F8);
    EXPECT_EQ(preguntas(), 1u);
    EXPECT_FALSE(forma.UtilVel1.BotonHabilitado(7));
}

// The first tab names the mode: "Comprobantes Aplicados" while run 50 is on
// show, "Comprobantes Pendientes" once the form is back to a new run, by an
// annulment (F8 and Yes) or by NUEVO (F3); a refused annulment keeps the run
// on show and its caption.
TEST_F(BorrarDesdeLaBarra, TheFirstTabsCaptionFollowsTheMode) {
    const struct {
        const char* que;
        Qt::Key tecla;
        bool anulado;  // the run is annulled meanwhile by another dispatcher: F8 is refused
        const char* titulo;
    } casos[] = {
        {"annulled", Qt::Key_F8, false, "Comprobantes Pendientes"},
        {"annulment refused", Qt::Key_F8, true, "Comprobantes Aplicados"},
        {"NUEVO", Qt::Key_F3, false, "Comprobantes Pendientes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        frmReparto& forma = muestraViaje();
        ASSERT_EQ(forma.SSTab1.TabCaption(0), "Comprobantes Aplicados");
        if (c.anulado) anuladoPorOtro();
        if (c.tecla == Qt::Key_F8) op.answer(ui::vbYes);
        if (c.anulado) op.answer(ui::vbOK);  // the refusal's message
        f(forma, c.tecla);
        EXPECT_TRUE(op.done());
        EXPECT_EQ(forma.mAlta, !c.anulado);
        EXPECT_EQ(forma.SSTab1.TabCaption(0), c.titulo);
        QApplication::processEvents();
        LiberaFrmReparto();
    }
}

// Another dispatcher annulled run 50 while it was on show here: the
// annulment is refused and the form stays with the run on show, so F8 asks
// again and F2 does what it does for a saved run whose rows are not ticked
// (no annulment behind it).
TEST_F(BorrarDesdeLaBarra, ARefusedAnnulmentLeavesTheFormInItsMode) {
    frmReparto& forma = muestraViaje();
    const int filas = forma.ListView1.ListItems().Count();
    anuladoPorOtro();
    op.answer(ui::vbYes).answer(ui::vbOK);
    f(forma, Qt::Key_F8);
    ASSERT_TRUE(op.done());
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].prompt, std::string("El reparto ") + kViaje +
                                         " no existe o ya se encuentra anulado o finalizado!");
    EXPECT_TRUE(forma.mModif);
    EXPECT_FALSE(forma.mAlta);
    EXPECT_FALSE(forma.mBaja);
    EXPECT_EQ(forma.Campo("NUMERO").Text(), "00000050");
    EXPECT_EQ(forma.ListView1.ListItems().Count(), filas) << "the run stays on show";
    EXPECT_TRUE(forma.UtilVel1.BotonHabilitado(7));

    // F2 on the saved run: no second annulment.
    op.answer(ui::vbOK);
    f(forma, Qt::Key_F2);
    EXPECT_TRUE(op.done());
    ASSERT_EQ(mensajes().size(), 3u);
    EXPECT_EQ(mensajes()[2].prompt, "Debe seleccionar al menos un Comprobante!");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -2 AND IDCOMPROBANTE IN ('000100000101A', "
                    "'000100000102R')"),
              "0");

    // F8 asks again; No keeps everything.
    op.answer(ui::vbNo);
    f(forma, Qt::Key_F8);
    EXPECT_EQ(preguntas(), 2u);
    EXPECT_TRUE(forma.mModif);
}

// The key raised on a new run's number that no run has (as the bar raises it):
// refused, the form keeps the new run being built, and F2 then saves it.
TEST_F(BorrarDesdeLaBarra, ARefusedAnnulmentOfAnUnsavedNumberKeepsTheNewRun) {
    frmReparto& forma = arranca({}, true);
    teclea(forma, "NUMERO", forma.Campo("NUMERO").Text());
    teclea(forma, "VEHICULO", "AE321JK");
    teclea(forma, "CHOFER", "1");
    ASSERT_TRUE(forma.mAlta);
    ASSERT_GT(forma.ListView1.ListItems().Count(), 0);
    for (int i = 1; i <= forma.ListView1.ListItems().Count(); ++i) marca(forma.ListView1, i, i == 1);
    const std::string viaje = forma.IdReparto();
    op.answer(ui::vbYes).answer(ui::vbOK);
    std::string tecla = "BORRAR";
    forma.UtilVel1_ButtonClick(tecla);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].prompt, "El reparto " + viaje + " no existe o ya se encuentra anulado o finalizado!");
    EXPECT_TRUE(forma.mAlta);
    EXPECT_FALSE(forma.mBaja);
    EXPECT_FALSE(forma.mModif);

    sinImpresion();
    f(forma, Qt::Key_F2);
    EXPECT_TRUE(op.done());
    EXPECT_EQ(mensajes().size(), 2u) << mensajes().back().prompt;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + viaje + "'"), "1")
        << "the run was saved";
}

// As each link's batch is sent, the progress line reads the share of the
// run's links undone before it: 0% at the first, never one link ahead.
TEST_F(BorrarDesdeLaBarra, TheProgressLineReadsTheShareOfTheLinksUndone) {
    frmReparto& forma = arranca(corridaConStock("00000050", {{"FC", "000100000101A"},
                                                             {"RM", "000100000102R"},
                                                             {"FC", "000100000103A"},
                                                             {"NC", "000100000104A"}}),
                                true);
    teclea(forma, "NUMERO", "50");
    ASSERT_EQ(forma.ListView1.ListItems().Count(), 4);
    struct Lotes {
        std::vector<std::string> leidas;  // the progress line as each link's batch is sent
        Lotes(frmReparto& forma) {
            ModGlobal::detalle::alEnviarLote = [this, &forma](const std::string& lote) {
                if (lote.find("DELETE FROM MV_APLICACION WHERE ID=") != std::string::npos)
                    leidas.push_back(ModGlobal::ProgresoMostrado(forma.PicMsg));
            };
        }
        ~Lotes() { ModGlobal::detalle::alEnviarLote = nullptr; }
    } lotes(forma);
    op.answer(ui::vbYes);
    f(forma, Qt::Key_F8);
    ASSERT_TRUE(op.done());
    EXPECT_EQ(anulado(kViaje), "-1");
    const std::string p = "Actualizando Datos... Espere por favor... ";
    EXPECT_EQ(lotes.leidas, (std::vector<std::string>{p + "0%", p + "25%", p + "50%", p + "75%"}));
}

}  // namespace
}  // namespace runformtest
