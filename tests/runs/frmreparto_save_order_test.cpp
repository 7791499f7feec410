// GRABAR's order: the header is checked only when a new run is to be
// written (vouchers ticked on a new run), then the delivery dates, then the
// check that a voucher is ticked, then the save. The empty new run and the
// delivered vouchers' tab ask for no driver or vehicle, and clear the dates
// only of the unticked vouchers still on a run.
#include <QApplication>

#include "runs/other_dispatcher.h"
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

// The delivered tab loaded, two vouchers of one run unticked; meanwhile
// another dispatcher moves the first back to pending. F2 clears the date of
// the one still on its run; the one now pending keeps its delivery date.
TEST_F(OrdenAlGrabar, TheDeliveredTabLeavesTheDateOfAVoucherReturnedToPendingMeanwhile) {
    frmReparto& forma = arranca({}, true);
    db->execute("UPDATE V_MV_CPTE SET fechaentcpte = '2026-01-02 10:00:00' WHERE IDREPARTO <> -1");
    forma.Campo("Zona_Desde").SetFocus();
    f(forma, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(forma.SSTab1.Tab(), 1);
    forma.CmdCargarCptes.Click();
    // Two listed vouchers on one run, by the run's links.
    auto viajeDe = [&](const std::string& id) {
        return valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '" + id + "'");
    };
    std::string viaje;
    std::vector<int> filas;
    auto& lista = forma.ListView2.ListItems();
    for (int i = 1; i <= lista.Count() && filas.size() < 2; ++i) {
        const std::string v = viajeDe(lista(i).SubItems(2));
        if (v.size() != 13 || (!viaje.empty() && v != viaje)) continue;
        viaje = v;
        filas.push_back(i);
    }
    ASSERT_EQ(filas.size(), 2u) << "the demo day lists two vouchers of one run";
    const std::string devuelto = lista(filas[0]).SubItems(2), sigue = lista(filas[1]).SubItems(2);
    for (int i : filas) marca(forma.ListView2, i, false);

    const LoQueVio otro = otroDespachante("PENDIENTE", viaje.substr(4, 8), devuelto);
    ASSERT_TRUE(otro.termino) << "the other dispatcher's program did not end well";
    ASSERT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + devuelto + "'"), "-1")
        << "the other dispatcher moved it back to pending";

    auto fecha = [&](const std::string& id) {
        return valor("SELECT COALESCE(fechaentcpte, 'NULL') FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + id + "'");
    };
    const std::string suFecha = fecha(devuelto);
    ASSERT_NE(suFecha, "NULL");
    op.answer(ui::vbOK);
    f(forma, Qt::Key_F2);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].prompt, "Debe seleccionar al menos un Comprobante!");
    EXPECT_EQ(fecha(devuelto), suFecha) << "a voucher another dispatcher returned to pending keeps its date";
    EXPECT_EQ(fecha(sigue), "NULL") << "the unticked voucher still on its run loses its date";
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
