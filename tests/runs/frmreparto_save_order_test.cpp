// GRABAR's order: the header is checked only when a new run is to be
// written (vouchers ticked on a new run), then the delivery dates, then the
// check that a voucher is ticked, then the save. The empty new run and the
// delivered vouchers' tab ask for no driver or vehicle.
#include <QApplication>

#include "runs/run_operator.h"

namespace runformtest {
namespace {

class OrdenAlGrabar : public OperadorReparto {
protected:
    static void f(frmReparto& forma, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        tecla(forma.ActiveControl() ? *forma.ActiveControl() : forma.Campo("NUMERO"), k, m);
        QApplication::processEvents();
    }
    // What a save writes: runs, links, vouchers on a run, the run counter.
    std::string huella() {
        return valor("SELECT COUNT(*) FROM MV_VIAJES") + "|" + valor("SELECT COUNT(*) FROM MV_APLICACION") + "|" +
               valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -2") + "|" +
               valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'");
    }
    static std::vector<std::string> ticked(ui::ListView& lv, bool marcadas) {
        std::vector<std::string> r;
        for (int i = 1; i <= lv.ListItems().Count(); ++i)
            if (lv.ListItems()(i).Checked() == marcadas) r.push_back(lv.ListItems()(i).SubItems(2));
        return r;
    }
};

// F3 then F2 on the empty new run: the tick check's message, nothing else.
TEST_F(OrdenAlGrabar, AnEmptyNewRunIsToldToTickAVoucher) {
    frmReparto& forma = arranca({}, true);
    f(forma, Qt::Key_F3);
    ASSERT_TRUE(forma.mAlta);
    ASSERT_EQ(forma.ListView1.ListItems().Count(), 0);
    const std::string antes = huella();
    op.answer(ui::vbOK);
    f(forma, Qt::Key_F2);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].prompt, "Debe seleccionar al menos un Comprobante!");
    EXPECT_FALSE(forma.mGrabando);
    EXPECT_EQ(huella(), antes);
}

// The delivered vouchers' tab (Shift+Enter), loaded, one unticked: F2 clears
// that voucher's delivery date, keeps the others', and asks for no driver.
TEST_F(OrdenAlGrabar, TheDeliveredTabOnlyRecordsDates) {
    frmReparto& forma = arranca({}, true);
    db->execute("UPDATE V_MV_CPTE SET fechaentcpte = '2026-01-02 10:00:00' WHERE IDREPARTO <> -1");
    forma.Campo("Zona_Desde").SetFocus();
    f(forma, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(forma.SSTab1.Tab(), 1);
    forma.CmdCargarCptes.Click();
    ASSERT_GT(forma.ListView2.ListItems().Count(), 1);
    EXPECT_EQ(forma.ListView1.ListItems().Count(), 0);
    EXPECT_FALSE(forma.Campo("CHOFER").Enabled());
    marca(forma.ListView2, 1, false);
    const auto sinFecha = ticked(forma.ListView2, false), conFecha = ticked(forma.ListView2, true);
    const std::string antes = huella();
    op.answer(ui::vbOK);
    f(forma, Qt::Key_F2);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].prompt, "Debe seleccionar al menos un Comprobante!");
    for (const auto& id : sinFecha)
        EXPECT_EQ(valor("SELECT COALESCE(fechaentcpte, 'NULL') FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id + "'"),
                  "NULL")
            << id;
    for (const auto& id : conFecha)
        EXPECT_NE(valor("SELECT COALESCE(fechaentcpte, 'NULL') FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id + "'"),
                  "NULL")
            << id;
    EXPECT_EQ(huella(), antes);
}

// Vouchers loaded by a zone's double-click while the header is still closed:
// F2 opens the header and asks for the driver in a field that takes input;
// once driver and vehicle are typed, F2 saves the run.
TEST_F(OrdenAlGrabar, VouchersLoadedWithTheHeaderClosedOpenItForTheCheck) {
    frmReparto& forma = arranca({}, true);
    ASSERT_GT(forma.LstZonaPendiente.ListItems().Count(), 0);
    forma.LstZonaPendiente.setSelectedItem(&forma.LstZonaPendiente.ListItems()(1));
    forma.LstZonaPendiente.DblClick();
    ASSERT_GT(ticked(forma.ListView1, true).size(), 0u);
    ASSERT_FALSE(forma.Campo("CHOFER").Enabled());
    const std::string antes = huella();
    const std::string fechas = valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE fechaentcpte IS NOT NULL");
    op.answer(ui::vbOK);
    f(forma, Qt::Key_F2);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].prompt, "Debe informar el Chofer!");
    EXPECT_TRUE(forma.Campo("CHOFER").Enabled());
    EXPECT_EQ(forma.ActiveControl(), &forma.Campo("CHOFER"));
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE fechaentcpte IS NOT NULL"), fechas)
        << "no date before the header passed";

    teclea(forma, "CHOFER", "1");
    teclea(forma, "VEHICULO", "AE321JK");
    const std::string viaje = forma.IdReparto();
    const size_t marcadas = ticked(forma.ListView1, true).size();
    sinImpresion();
    f(forma, Qt::Key_F2);
    EXPECT_TRUE(op.done());
    EXPECT_EQ(mensajes().size(), 1u) << mensajes().back().prompt;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + viaje + "'"),
              std::to_string(marcadas));
    EXPECT_EQ(valor("SELECT chofer FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"), "   1");
}

}  // namespace
}  // namespace runformtest
