// The button bar's commands on the run form: keys and mode flags, the tick
// check, the delivery dates recorded before the save (after a new run's
// header check), keys pressed during a save, and the voucher header hand-over
// the save uses.
#include <sqlite3.h>
#include <QApplication>

#include "runs/run_operator.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/process.h"
#include "platform/runtime/format.h"
#include "startup/ModGlobal.h"

namespace runformtest {
namespace {

class Barra : public OperadorReparto {
protected:
    static void pulsa(frmReparto& f, std::string key) { f.UtilVel1_ButtonClick(key); }

    // Pending vouchers of the demo day, "TC|id".
    std::vector<std::string> pendientes(int cuantos) {
        std::vector<std::string> r;
        for (const auto& fila : db->rows("SELECT TOP " + std::to_string(cuantos) +
                                         " TC, IDCOMPROBANTE FROM V_MV_CPTE WHERE IDREPARTO = -1 AND TC = 'RM' "
                                         "ORDER BY IDCOMPROBANTE"))
            r.push_back(fila[0] + "|" + fila[1]);
        return r;
    }
    // Runs SQLite's own text on the database file, as another program would
    // (a trigger that makes the database refuse a change).
    void sqlDeOtroPrograma(const std::string& sql) {
        sqlite3* h = nullptr;
        const std::string archivo = vbrt::dataDir() + "/" + testsupport::EmbeddedDb::kName + ".sqlite";
        ASSERT_EQ(sqlite3_open_v2(archivo.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ado::tsql::installFunctions(h, false);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(h);
    }
    static std::string donde(const std::string& c) {
        return " WHERE TC = '" + c.substr(0, c.find('|')) + "' AND IDCOMPROBANTE = '" + c.substr(c.find('|') + 1) + "'";
    }
    // The voucher ("TC|id") on the run the header names, as a save leaves it.
    void enElViaje(frmReparto& f, const std::string& c) {
        db->execute("UPDATE V_MV_CPTE SET IDREPARTO = -2" + donde(c));
        db->execute("INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES ('VJ', '" +
                    f.IdReparto() + "', '" + c.substr(0, c.find('|')) + "', '" + c.substr(c.find('|') + 1) + "')");
    }
};

TEST_F(Barra, KeysAndModeFlags) {
    frmReparto& f = arranca({}, true);
    // Unknown keys and PLANILLA do nothing.
    for (const char* k : {"PLANILLA", "planilla", "OTRA", ""}) {
        pulsa(f, k);
        EXPECT_TRUE(op.shown.empty()) << k;
    }
    // NUEVO opens the header for a new run, the first field focused.
    pulsa(f, "nuevo");
    EXPECT_TRUE(f.mAlta);
    EXPECT_FALSE(f.mBaja);
    EXPECT_FALSE(f.mModif);
    EXPECT_TRUE(f.Campo("VEHICULO").Enabled());
    EXPECT_EQ(f.ActiveControl(), &f.txtFields(0));
    // BORRAR answered No changes nothing.
    op.answer(ui::vbNo);
    pulsa(f, "BORRAR");
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, "Confirma la baja de este Viaje?");
    EXPECT_EQ(op.shown[0].title, "Atención!");
    EXPECT_EQ(op.shown[0].buttons, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
    EXPECT_TRUE(f.mAlta);
    EXPECT_FALSE(f.mBaja);
    // Answered Yes: the save runs in annul mode; a run that was never saved
    // is told as not annulled.
    op.answer(ui::vbYes).answer(ui::vbOK);
    pulsa(f, "Borrar");
    EXPECT_FALSE(f.mModif);
    ASSERT_EQ(op.shown.size(), 3u);
    EXPECT_EQ(op.shown[2].prompt.substr(op.shown[2].prompt.size() - 49),
              "no existe o ya se encuentra anulado o finalizado!");
    // CANCELAR: the header closes again.
    pulsa(f, "NUEVO");
    pulsa(f, "CANCELAR");
    EXPECT_FALSE(f.Campo("VEHICULO").Enabled());
    EXPECT_FALSE(f.mGrabando);
    // CERRAR ends the program.
    pulsa(f, "CERRAR");
    EXPECT_EQ(finPrograma.size(), 1u);
}

TEST_F(Barra, GrabarWithoutATickedVoucherSavesNothing) {
    frmReparto& f = arranca({}, true);
    pulsa(f, "NUEVO");
    f.Campo("Fecha").setText(vbrt::format(vbrt::today(), "dd/mm/yyyy"));
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) f.ListView1.ListItems()(i).setChecked(false);
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    op.answer(ui::vbOK);
    pulsa(f, "grabar");
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, "Debe seleccionar al menos un Comprobante!");
    EXPECT_EQ(op.shown[0].buttons, ui::vbInformation);
    EXPECT_FALSE(f.mGrabando);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), viajes);
}

TEST_F(Barra, AnInvalidRunDateRefusesTheSave) {
    frmReparto& f = arranca({}, true);
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    ASSERT_TRUE(f.mAlta);
    ASSERT_GT(f.ListView1.ListItems().Count(), 0);
    f.ListView1.ListItems()(1).setChecked(true);
    f.Campo("Fecha").setText("31/02/2026");
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    const int filas = f.ListView1.ListItems().Count();
    op.answer(ui::vbOK);
    pulsa(f, "GRABAR");
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, "Debe informar una Fecha de Reparto Valida");
    EXPECT_EQ(op.shown[0].title, "Aviso al Operador");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), viajes);
    EXPECT_EQ(f.ListView1.ListItems().Count(), filas) << "the form keeps the run being built";
    EXPECT_FALSE(f.mGrabando);
}

// The first tab stamps the ticked vouchers; the delivered tab clears the
// unticked ones; any other tab writes nothing. Dates are written even when
// the save is then refused for want of a ticked voucher, but not when a new
// run's header is refused.
TEST_F(Barra, DeliveryDatesAreRecordedFirst) {
    frmReparto& f = arranca({}, true);
    // A saved run on show: its header is not checked again.
    f.mAlta = false;
    f.mModif = true;
    const auto v = pendientes(3);
    ASSERT_EQ(v.size(), 3u);
    for (const auto& c : v) enElViaje(f, c);
    db->execute("UPDATE V_MV_CPTE SET fechaentcpte = '2020-01-01'" + donde(v[0]));
    db->execute("UPDATE V_MV_CPTE SET fechaentcpte = '2020-01-01'" + donde(v[1]));
    db->execute("UPDATE V_MV_CPTE SET fechaentcpte = NULL" + donde(v[2]));
    // Rows as the lists hold them: type in sub-item 1, id in sub-item 2.
    auto lista = [&](ui::ListView& lv) {
        lv.ListItems().Clear();
        for (const auto& c : v) {
            auto& item = lv.ListItems().Add(-1, "");
            item.setSubItems(1, c.substr(0, c.find('|')));
            item.setSubItems(2, c.substr(c.find('|') + 1));
        }
    };
    auto fecha = [&](const std::string& c) { return valor("SELECT fechaentcpte FROM V_MV_CPTE" + donde(c)); };

    // Delivered tab: the unticked lose their date, the ticked keep it.
    f.SSTab1.setTab(1);
    f.ListView1.ListItems().Clear();
    lista(f.ListView2);
    ASSERT_EQ(f.ListView2.ListItems().Count(), 3);
    f.ListView2.ListItems()(1).setChecked(true);
    op.answer(ui::vbOK);
    pulsa(f, "GRABAR");
    EXPECT_EQ(op.shown.back().prompt, "Debe seleccionar al menos un Comprobante!");
    EXPECT_NE(fecha(v[0]), "NULL");
    EXPECT_EQ(fecha(v[1]), "NULL");

    // Another tab: nothing.
    db->execute("UPDATE V_MV_CPTE SET fechaentcpte = '2020-01-01'" + donde(v[1]));
    f.SSTab1.setTab(2);
    op.answer(ui::vbOK);
    pulsa(f, "GRABAR");
    EXPECT_EQ(fecha(v[1]), fecha(v[0]));

    // First tab of a new run whose header is refused (it has no date yet):
    // nothing is recorded.
    f.SSTab1.setTab(0);
    lista(f.ListView1);
    ASSERT_EQ(f.ListView1.ListItems().Count(), 3);
    f.ListView1.ListItems()(3).setChecked(true);
    const std::string antes = fecha(v[0]);
    f.mAlta = true;
    f.mModif = false;
    op.answer(ui::vbOK);
    pulsa(f, "GRABAR");
    EXPECT_EQ(op.shown.back().prompt, "Debe informar una Fecha de Reparto Valida");
    EXPECT_EQ(fecha(v[2]), "NULL");

    // First tab of a saved run on show: the ticked get the current date and
    // time, the unticked stay.
    f.mAlta = false;
    f.mModif = true;
    {
        vbrt::ScopedNow ahora(vbrt::makeDate(2026, 12, 12, 10, 30, 0));
        sinImpresion();
        pulsa(f, "GRABAR");
        EXPECT_TRUE(op.done()) << "a saved run's GRABAR offers the printouts";
    }
    EXPECT_EQ(fecha(v[0]), antes);
    EXPECT_NE(fecha(v[2]), "NULL");
    EXPECT_EQ(fecha(v[2]).substr(0, 10), "12/12/2026");
}

// The dates of all ticked vouchers stand or fall together: the database
// refusing the last one leaves none written, and the save does not start.
TEST_F(Barra, DeliveryDatesAreOneTransaction) {
    frmReparto& f = arranca({}, true);
    f.mAlta = false;
    f.mModif = true;
    const auto v = pendientes(4);
    ASSERT_EQ(v.size(), 4u);
    for (const auto& c : v) enElViaje(f, c);
    f.SSTab1.setTab(0);
    f.ListView2.ListItems().Clear();
    f.ListView1.ListItems().Clear();
    for (const auto& c : v) {
        db->execute("UPDATE V_MV_CPTE SET fechaentcpte = NULL" + donde(c));
        auto& item = f.ListView1.ListItems().Add(-1, "");
        item.setSubItems(1, c.substr(0, c.find('|')));
        item.setSubItems(2, c.substr(c.find('|') + 1));
        item.setChecked(true);
    }
    auto fechas = [&] {
        return valor("SELECT COUNT(*) FROM V_MV_CPTE WHERE fechaentcpte IS NOT NULL AND (" + donde(v[0]).substr(7) +
                     " OR " + donde(v[1]).substr(7) + " OR " + donde(v[2]).substr(7) + " OR " +
                     donde(v[3]).substr(7) + ")");
    };
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    const std::string ultimo = v[3].substr(v[3].find('|') + 1);
    sqlDeOtroPrograma("CREATE TRIGGER rehusa_fecha BEFORE UPDATE OF fechaentcpte ON V_MV_CPTE WHEN "
                      "NEW.IdComprobante = '" + ultimo + "' BEGIN SELECT RAISE(ABORT, 'fecha rechazada'); END");
    op.answer(ui::vbAbort);
    pulsa(f, "GRABAR");
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].prompt.find("fecha rechazada"), std::string::npos) << op.shown[0].prompt;
    EXPECT_EQ(fechas(), "0") << "the first three rolled back with the last";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), viajes);
    EXPECT_FALSE(f.mGrabando);
    sqlDeOtroPrograma("DROP TRIGGER rehusa_fecha");
}

// NUEVO pressed while a save runs waits until it ends; a second GRABAR is ignored.
TEST_F(Barra, KeysPressedDuringASave) {
    frmReparto& f = arranca({}, true);
    teclea(f, "NUMERO", f.Campo("NUMERO").Text());
    ASSERT_TRUE(f.mAlta);
    ASSERT_GT(f.ListView1.ListItems().Count(), 0);
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) f.ListView1.ListItems()(i).setChecked(i == 1);
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    bool alta = true;
    int lotes = 0;
    ModGlobal::detalle::alLeerErroresDelLote = [&] {
        if (++lotes > 1) return;
        pulsa(f, "GRABAR");
        pulsa(f, "REPORTE");
        pulsa(f, "BORRAR");
        pulsa(f, "NUEVO");
        alta = f.mAlta && f.ListView1.ListItems().Count() > 0;
    };
    sinImpresion();
    pulsa(f, "GRABAR");
    ModGlobal::detalle::alLeerErroresDelLote = nullptr;
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_EQ(lotes, 1);
    EXPECT_TRUE(alta) << "the list was not emptied under the save";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(std::stoi(viajes) + 1));
    // The deferred NUEVO ran afterwards: the header is open for the next run.
    EXPECT_TRUE(f.mAlta);
    EXPECT_TRUE(f.Campo("VEHICULO").Enabled());
    EXPECT_FALSE(f.mGrabando);
}

// The hand-over fills the hidden voucher header; some fields keep an earlier value.
TEST_F(Barra, VoucherHeaderHandOver) {
    frmReparto& f = arranca({}, true);
    const auto v = pendientes(2);
    ASSERT_EQ(v.size(), 2u);
    db->execute("UPDATE V_MV_CPTE SET DocumentoTipo = NULL, IdDeposito = '  7 ', Nombre = ' Ana '" + donde(v[0]));
    db->execute("UPDATE V_MV_CPTE SET DocumentoTipo = 'DNI', IdDeposito = NULL" + donde(v[1]));
    const std::string tc0 = v[0].substr(0, v[0].find('|')), id0 = v[0].substr(v[0].find('|') + 1);
    const std::string tc1 = v[1].substr(0, v[1].find('|')), id1 = v[1].substr(v[1].find('|') + 1);
    f.Campo("DOCUMENTOTIPO").setText("");
    f.AsignaDatosEncabezadoCpte(comprobante(tc0, id0));
    EXPECT_EQ(f.Campo("Comprobante").Text(), tc0 + " " + id0);
    EXPECT_EQ(f.Campo("Nombre").Text(), "Ana");
    EXPECT_EQ(f.Campo("CUENTA").Text(), valor("SELECT LTRIM(RTRIM(Cuenta)) FROM V_MV_CPTE" + donde(v[0])));
    EXPECT_EQ(f.Campo("DOCUMENTOTIPO").Text(), "");
    EXPECT_EQ(f.Campo("IDDEPOSITO").Text(), "7");
    f.AsignaDatosEncabezadoCpte(comprobante(tc1, id1));
    EXPECT_EQ(f.Campo("Comprobante").Text(), tc1 + " " + id1);
    EXPECT_EQ(f.Campo("DOCUMENTOTIPO").Text(), "DNI") << "an empty field is filled";
    EXPECT_EQ(f.Campo("IDDEPOSITO").Text(), "7") << "a Null depot keeps the earlier voucher's";
    db->execute("UPDATE V_MV_CPTE SET DocumentoTipo = 'CUIT'" + donde(v[0]));
    f.AsignaDatosEncabezadoCpte(comprobante(tc0, id0));
    EXPECT_EQ(f.Campo("DOCUMENTOTIPO").Text(), "DNI") << "a text already there stays";
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
}  // namespace runformtest
