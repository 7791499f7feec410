// GRABAR checks a new run's header again before anything is written, however
// the operator reached the fields (Enter, a mouse click, Tab): the point of
// sale, number, letter, date, driver and vehicle, with Enter's messages, and a
// driver and a vehicle required. A refused field takes the focus; the run, its
// links, stock, entries and the delivery dates stay as they were.
#include <QApplication>
#include <QTest>

#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "runs/run_operator.h"

namespace runformtest {
namespace {

class CabeceraAlGrabar : public OperadorReparto {
protected:
    // A new run under the proposed number, its pending vouchers loaded, only
    // the first one ticked.
    frmReparto& armaReparto() {
        frmReparto& f = arranca({}, true);
        teclea(f, "NUMERO", f.Campo("NUMERO").Text());
        EXPECT_TRUE(f.mAlta);
        EXPECT_GT(f.ListView1.ListItems().Count(), 1);
        for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) marca(f.ListView1, i, i == 1);
        return f;
    }

    // What a save would change: runs, links, stock, entries, the run counter,
    // vouchers on a run and the delivery dates recorded.
    std::string huella() {
        return valor("SELECT COUNT(*) FROM MV_VIAJES") + "|" + valor("SELECT COUNT(*) FROM MV_APLICACION") + "|" +
               valor("SELECT COUNT(*) FROM V_MV_STOCK") + "|" + valor("SELECT COUNT(*) FROM MV_ASIENTOS") + "|" +
               valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  VJ'") + "|" +
               valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -2") + "|" +
               valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE fechaentcpte IS NOT NULL");
    }
};

// The road of the fault: Enter on driver 99 is refused; the operator clicks
// into the vehicle, types a plate that does not exist, leaves with Tab, ticks
// a voucher and presses F2. Each field is refused in turn until both are
// right; then the run is saved with the driver's name from the master.
TEST_F(CabeceraAlGrabar, FieldsLeftWithoutEnterAreCheckedByTheSave) {
    frmReparto& f = armaReparto();
    op.answer(ui::vbOK);
    teclea(f, "CHOFER", "99");
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].prompt, "El Chofer Informado no Existe");
    EXPECT_EQ(f.ActiveControl(), &f.Campo("CHOFER"));

    escribe(f.Campo("VEHICULO"), "ZZ999ZZ");
    tecla(f.Campo("VEHICULO"), Qt::Key_Tab);
    EXPECT_NE(f.ActiveControl(), &f.Campo("VEHICULO"));
    EXPECT_EQ(mensajes().size(), 1u) << "Tab checks nothing";
    marca(f.ListView1, 2);
    const std::string antes = huella();

    op.answer(ui::vbOK);
    f2(f);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].prompt, "El Chofer Informado no Existe");
    EXPECT_EQ(mensajes()[1].title, "Aviso al operador...");
    EXPECT_EQ(f.ActiveControl(), &f.Campo("CHOFER"));
    EXPECT_EQ(huella(), antes);
    EXPECT_FALSE(f.mGrabando);

    // The driver typed over with the mouse road too: now the plate is refused.
    escribe(f.Campo("CHOFER"), "4");
    tecla(f.Campo("CHOFER"), Qt::Key_Tab);
    op.answer(ui::vbOK);
    f2(f);
    ASSERT_EQ(mensajes().size(), 3u);
    EXPECT_EQ(mensajes()[2].prompt, "La Patente Informada no Existe");
    EXPECT_EQ(f.ActiveControl(), &f.Campo("VEHICULO"));
    EXPECT_EQ(f.LblDescVehiculo.Caption(), "...");
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(f.ListView1.ListItems()(2).Checked(), true) << "the run being built is kept";

    // A plate that exists, typed and left with Tab: saved.
    const std::string viaje = f.IdReparto();
    escribe(f.Campo("VEHICULO"), "AE321JK");
    tecla(f.Campo("VEHICULO"), Qt::Key_Tab);
    sinImpresion();
    f2(f);
    EXPECT_EQ(mensajes().size(), 3u) << mensajes().back().prompt;
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_EQ(db->rows("SELECT vehiculo, chofer, Nombre_chofer FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"),
              (Filas{{"AE321JK", "   4", "PEREYRA"}}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + viaje + "'"), "2");
}

// Every header field that Enter checks, given a bad value without Enter, and
// the driver and vehicle left empty: the message Enter gives (or ours for an
// empty driver or vehicle), the focus in the field, nothing written.
TEST_F(CabeceraAlGrabar, EachRefusedFieldTakesTheFocusAndNothingIsWritten) {
    frmReparto& f = armaReparto();
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    f.Campo("Fecha").setText(vbrt::format(vbrt::today(), "dd/mm/yyyy"));
    const std::string numero = f.Campo("NUMERO").Text();
    const std::string fecha = f.Campo("Fecha").Text();
    struct Caso {
        const char* campo;
        const char* valor;
        const char* bueno;
        const char* mensaje;
        const char* titulo;
    };
    const Caso casos[] = {
        {"SUCURSAL", "9", "0001",
         "El punto de venta informado no corresponde con la configuración del comprobante ingresado.\r\n"
         "Verifique las Tablas de Comprobantes",
         "Aviso al operador..."},
        {"NUMERO", "", numero.c_str(), " Debe informar el Numero!", "Aviso al operador..."},
        {"LETRA", "", "X", "Debe Informar la letra del Comprobante", "Aviso al operador..."},
        {"LETRA", "R", "X", "La Letra Informada es Incorrecta, debe ser X", "Aviso al operador..."},
        {"Fecha", "31/02/2026", nullptr, "Debe informar una Fecha de Reparto Valida", "Aviso al Operador"},
        {"Fecha", "", nullptr, "Debe informar una Fecha de Reparto Valida", "Aviso al Operador"},
        {"CHOFER", "", "1", "Debe informar el Chofer!", "Aviso al operador..."},
        {"CHOFER", "99", "1", "El Chofer Informado no Existe", "Aviso al operador..."},
        {"VEHICULO", "", "AE321JK", "Debe informar el Vehiculo!", "Aviso al operador..."},
        {"VEHICULO", "ZZ999ZZ", "AE321JK", "La Patente Informada no Existe", "Aviso al operador..."},
    };
    const std::string antes = huella();
    const int filas = f.ListView1.ListItems().Count();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " [" + c.valor + "]");
        auto& t = f.Campo(c.campo);
        const std::string bueno = c.bueno ? std::string(c.bueno) : fecha;
        t.setText(c.valor);
        f.Campo("OBSERVACIONES").SetFocus();  // the focus elsewhere, as after a click
        const size_t vistos = mensajes().size();
        op.answer(ui::vbOK);
        f.UtilVel1.pressButton("GRABAR");
        QApplication::processEvents();
        ASSERT_EQ(mensajes().size(), vistos + 1);
        EXPECT_EQ(mensajes().back().prompt, c.mensaje);
        EXPECT_EQ(mensajes().back().title, c.titulo);
        EXPECT_EQ(f.ActiveControl(), &t);
        EXPECT_TRUE(f.mError);
        EXPECT_FALSE(f.mGrabando);
        EXPECT_EQ(huella(), antes);
        EXPECT_EQ(f.ListView1.ListItems().Count(), filas);
        EXPECT_EQ(f.Campo("NUMERO").Text(), c.campo == std::string("NUMERO") ? "" : numero)
            << "the proposed number is neither looked up nor replaced";
        t.setText(bueno);
    }
    EXPECT_TRUE(op.done());
}

}  // namespace
}  // namespace runformtest
