// Saving a run from the button bar: the dispatcher's road on the demo day
// (number, vehicle, driver, a zone's vouchers ticked, F2) and what the
// database then holds; the duplicate-number retry; a refused later voucher;
// a voucher that does not load; a second save of stock already issued; the
// configuration and article reads a save makes, and what it must read anew;
// the run's totals at every commit of a save, counted by the form's rule.
#include <QApplication>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/memo_lecturas.h"
#include "numbering/ast_numbering.h"
#include "platform/db/recordset.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "runs/run_operator.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"
#include "support/run_totals.h"

namespace runformtest {
namespace {

class Grabacion : public OperadorReparto {
protected:
    // A new run under the proposed number, vehicle and driver chosen, the
    // zone CENTRO loaded (all its vouchers ticked).
    frmReparto& armaReparto(std::string_view filas = {}) { return armaSiguiente(arranca(filas, true)); }

    // The next run on the form at hand, built the same way.
    frmReparto& armaSiguiente(frmReparto& f) {
        propuesto = f.Campo("NUMERO").Text();
        teclea(f, "NUMERO", propuesto);
        EXPECT_TRUE(f.mAlta);
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        EXPECT_TRUE(cargaZona(f, "CENTRO"));
        idViaje = f.IdReparto();
        return f;
    }

    static std::vector<std::string> marcados(ui::ListView& lv, bool marcado = true) {
        std::vector<std::string> r;
        for (int i = 1; i <= lv.ListItems().Count(); ++i)
            if (lv.ListItems()(i).Checked() == marcado)
                r.push_back(lv.ListItems()(i).SubItems(1) + "|" + lv.ListItems()(i).SubItems(2));
        return r;
    }
    static std::string tc(const std::string& c) { return c.substr(0, c.find('|')); }
    static std::string id(const std::string& c) { return c.substr(c.find('|') + 1); }
    std::string donde(const std::string& c) { return " WHERE TC = '" + tc(c) + "' AND IDCOMPROBANTE = '" + id(c) + "'"; }

    void grabar(frmReparto& f) {
        tecla(f.Campo("NUMERO"), Qt::Key_F2);
        QApplication::processEvents();
    }

    // "" when the run's totals are the sums of its linked vouchers' figures.
    std::string desfase() { return testsupport::desfaseTotales(db->rows(testsupport::sqlTotalesDelViaje(idViaje))); }

    std::string propuesto;
    std::string idViaje;
};

TEST_F(Grabacion, TheOperatorsRoadSavesTheTickedVouchersAndOnlyThem) {
    frmReparto& f = armaReparto();
    const int filasCargadas = f.ListView1.ListItems().Count();
    ASSERT_GE(filasCargadas, 2);
    marca(f.ListView1, filasCargadas, false);  // the last one stays behind
    const auto si = marcados(f.ListView1), no = marcados(f.ListView1, false);
    ASSERT_EQ(no.size(), 1u);
    const std::string kilos = f.LblKilosSeleccionados.Caption();
    const std::string reservasNo = valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde(no[0]));
    const std::string usados = valor("SELECT COUNT(*) FROM MV_VIAJES");
    f.Campo("OBSERVACIONES").setText("CENTRO, calle O'Higgins");

    sinImpresion();
    grabar(f);

    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_TRUE(op.done()) << "the print options were offered";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), std::to_string(std::stoi(usados) + 1));
    EXPECT_EQ(db->rows("SELECT TC, vehiculo, chofer FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"),
              (Filas{{"VJ", "AE321JK", "   1"}}));
    EXPECT_EQ(valor("SELECT Observaciones FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"),
              "CENTRO, calle O'Higgins");
    EXPECT_GT(vbrt::cdbl(kilos), 0);
    EXPECT_NEAR(vbrt::cdbl(valor("SELECT Total_kilos FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'")),
                vbrt::cdbl(kilos), 0.001);
    for (const auto& c : si) {
        SCOPED_TRACE(c);
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(c)), "-2");
        EXPECT_NE(valor("SELECT FECHAENTREGA FROM V_MV_CPTE" + donde(c)), "NULL");
        EXPECT_NE(valor("SELECT fechaentcpte FROM V_MV_CPTE" + donde(c)), "NULL");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje +
                        "' AND TCO_ORIGEN = '" + tc(c) + "' AND IDCOMPROBANTE_ORIGEN = '" + id(c) + "'"),
                  "1");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde(c)), "0");
        EXPECT_NE(valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde(c)), "0");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde(c) +
                        " AND (Tc_Origen <> 'VJ' OR IdComprobante_Origen <> '" + idViaje + "')"),
                  "0");
    }
    // The stock entry of the delivery notes, marked with the run.
    EXPECT_NE(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC_ORIGEN = '  VJ' AND CPTE_ORIGEN = '" + idViaje + "'"),
              "0");
    // The voucher left unticked is untouched.
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(no[0])), "-1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + id(no[0]) +
                    "' AND TCO_ORIGEN = '" + tc(no[0]) + "'"),
              "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde(no[0])), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde(no[0])), reservasNo);
    // The form is ready for the next run, under the next number.
    EXPECT_FALSE(f.mGrabando);
    EXPECT_EQ(std::stoi(f.Campo("NUMERO").Text()), std::stoi(propuesto) + 1);
}

// Every voucher line asks the configuration and the article master the same
// things: within one save each of those statements reaches the database once
// (the saved result is the road's above), and after the save nothing is kept.
// The run's totals after each voucher's transaction of a save are the sums of
// the vouchers then on it, counted as the form counts the ticked ones (the
// totals it shows before F2): no packages while the unit of packages is empty,
// nothing for a voucher whose account has no delivery data (the zone's list
// leaves it out; the operator adds it by its code).
TEST_F(Grabacion, TheRunsTotalsFollowTheFormsCountAtEveryCommit) {
    struct Caso {
        const char* nombre;
        const char* filas;
        const char* porCodigo;  // FC of point of sale 0001 added by its number, or none
    } casos[] = {
        {"the unit of packages empty", "UPDATE TA_CONFIGURACION SET Valor = '' WHERE Clave = 'UNIDADDEMEDIDA_BL'",
         nullptr},
        {"a voucher without delivery data", "DELETE FROM MA_CUENTASADIC WHERE Codigo = '000109'", "00000005"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        op.shown.clear();
        frmReparto& f = armaReparto(c.filas);
        if (c.porCodigo) {
            const std::string fc = std::string("FC|0001") + c.porCodigo + "A";
            auto listado = [&] {
                const auto v = marcados(f.ListView1);
                return std::find(v.begin(), v.end(), fc) != v.end();
            };
            ASSERT_FALSE(listado()) << "the zone's list leaves it out";
            f.Campo("BTC").setText("FC");
            f.Campo("BSUCURSAL").setText("0001");
            f.Campo("BNUMERO").setText(c.porCodigo);
            f.Campo("BLETRA").setText("A");
            f.CmdBuscar.setValue(true);
            ASSERT_TRUE(listado()) << "added by its code, ticked";
        }
        const auto si = marcados(f.ListView1);
        ASSERT_GE(si.size(), 2u);
        // The form's count of the ticked vouchers, as the run's totals are written.
        auto cifra = [](const ui::Label& l) { return testsupport::cifra(l.Caption()); };
        const std::string enElFormulario = cifra(f.LblKilosSeleccionados) + "/" + cifra(f.LblBultosSeleccionados) +
                                           "/" + cifra(f.LblM3Seleccionados);
        // Whenever a batch is about to go, all before it have committed: from
        // the run row on, its totals are looked at each time.
        std::vector<std::string> desfases;
        // The hook goes with the case, also when it fails on the way.
        struct SinGancho {
            ~SinGancho() { ModGlobal::detalle::alEnviarLote = nullptr; }
        } sinGancho;
        ModGlobal::detalle::alEnviarLote = [&](const std::string&) {
            const std::string d = desfase();
            if (d != "no run row") desfases.push_back(d);
        };
        sinImpresion();
        grabar(f);
        EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
        desfases.push_back(desfase());
        EXPECT_GE(desfases.size(), si.size()) << "looked at after each voucher's transaction";
        EXPECT_EQ(desfases, std::vector<std::string>(desfases.size(), "")) << "the totals at each commit";
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje + "'"),
                  std::to_string(si.size()));
        const auto t = db->rows("SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES WHERE IDCOMPROBANTE = '" +
                                idViaje + "'");
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(testsupport::cifra(t[0][0]) + "/" + testsupport::cifra(t[0][1]) + "/" + testsupport::cifra(t[0][2]),
                  enElFormulario);
        QApplication::processEvents();
        LiberaFrmReparto();
        LiberaGDB();
        LiberaGDBEstadisticas();
    }
}

TEST_F(Grabacion, ASaveAsksTheConfigurationAndTheArticleMasterOnce) {
    frmReparto& f = armaReparto();
    ASSERT_GE(f.ListView1.ListItems().Count(), 2);
    std::map<std::string, int> veces;
    int enLaGrabacion = 0;
    int cabecerasReleidas = 0;  // the loader reading a header the save has just read
    ado::setQueryObserver([&](const std::string& q) {
        if (!data::MemoLecturas::abierta()) return;  // the form's work before and after the vouchers
        ++enLaGrabacion;
        if (q.find("SELECT * FROM V_MV_CPTE  ") != std::string::npos) ++cabecerasReleidas;
        for (const char* t : {"ta_configuracion", "S_TA_EQUIV", "V_MA_INSUMOS", "VT_MA_PRECIOS_ARTICULOS",
                              "V_TA_MOTIVOSTOCK", "MA_SUBDIARIOS", "SELECT SISTEMA FROM V_TA_CPTE",
                              "V_TA_CPTE  with(nolock)  WHERE CODIGO=", "_SUC_DEFAULT = ", "' and Talonario = ",
                              "cuentacontableC"})
            if (q.find(t) != std::string::npos) ++veces[q];
    });
    struct Quita {
        ~Quita() { ado::setQueryObserver(nullptr); }
    } quita;
    sinImpresion();
    grabar(f);
    ado::setQueryObserver(nullptr);
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"), "1");
    EXPECT_GT(enLaGrabacion, 0);
    EXPECT_EQ(cabecerasReleidas, 0);
    EXPECT_FALSE(veces.empty());
    for (const auto& [consulta, n] : veces) EXPECT_EQ(n, 1) << consulta;
    EXPECT_FALSE(data::MemoLecturas::abierta());
}

// What a save keeps is kept for that save alone: the book of the inputs
// vouchers counts on, voucher after voucher (each delivery note that consumes
// cartons draws a number of its own), and an article's account changed
// between two saves, and the stock motive's, book the next save's entry on
// the new accounts.
TEST_F(Grabacion, WhatASaveKeepsNeverOutlivesItNorHidesACounter) {
    frmReparto& f = armaReparto();
    const int filas = f.ListView1.ListItems().Count();
    ASSERT_GE(filas, 3);
    int remito = filas;  // a delivery note, whose stock is booked, left for the second run
    while (remito > 1 && vbrt::trim(f.ListView1.ListItems()(remito).SubItems(1)) != "RM") --remito;
    marca(f.ListView1, remito, false);
    const auto primeros = marcados(f.ListView1);
    const std::string primero = idViaje;
    sinImpresion();
    grabar(f);
    ASSERT_TRUE(mensajes().empty()) << mensajes()[0].prompt;

    std::set<std::string> numeros;
    for (const auto& c : primeros) {
        const auto pe = db->rows("SELECT DISTINCT IdComprobante FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                 "IdComprobante_Origen = '" + id(c) + "'");
        ASSERT_LE(pe.size(), 1u) << c;
        if (pe.empty()) continue;
        EXPECT_TRUE(numeros.insert(pe[0][0]).second) << pe[0][0] << " drawn twice";
    }
    ASSERT_GE(numeros.size(), 2u) << "the zone needs two notes that consume cartons";
    EXPECT_EQ(std::stol(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = '  PE'")),
              std::stol(numeros.rbegin()->substr(4, 8)) + 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CPTE_ORIGEN = '" + primero + "' AND Cuenta = '1199999'"),
              "0");

    db->execute("UPDATE V_MA_ARTICULOS SET CuentaContableC = '1199999' WHERE CuentaContableC IS NOT NULL");
    db->execute("UPDATE V_TA_MOTIVOSTOCK SET CUENTACONTABLE = '5199999'");
    armaSiguiente(f);
    ASSERT_NE(idViaje, primero);
    ASSERT_EQ(f.ListView1.ListItems().Count(), 1);
    op.shown.clear();
    sinImpresion();
    grabar(f);
    ASSERT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"), "1");
    // Both sides of the entry on the accounts as they stand now: the motive's
    // (debit) and the articles' (credit).
    EXPECT_NE(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CPTE_ORIGEN = '" + idViaje + "' AND Cuenta = '5199999'"),
              "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CPTE_ORIGEN = '" + idViaje +
                    "' AND [DEBE-HABER] = 'D' AND Cuenta <> '5199999'"),
              "0");
    EXPECT_NE(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CPTE_ORIGEN = '" + idViaje + "' AND Cuenta = '1199999'"),
              "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CPTE_ORIGEN = '" + idViaje +
                    "' AND [DEBE-HABER] = 'H' AND Cuenta <> '1199999'"),
              "0");
}

// Another workstation saved a run under the proposed number first: the save
// takes the next number without showing the database's refusal, and tells
// the operator the number used.
TEST_F(Grabacion, ANumberTakenMeanwhileIsReplacedByTheNextOne) {
    frmReparto& f = armaReparto();
    const auto si = marcados(f.ListView1);
    ASSERT_FALSE(si.empty());
    db->execute("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, vehiculo) VALUES ('VJ', '" + idViaje + "', 'OTRO')");
    std::string letra = "X", sql;
    ast::ActualizaNumeracion("VJ", "ventas", idViaje.substr(0, 4), std::to_string(std::stoi(propuesto) + 1), letra, 0,
                             sql);
    sinImpresion();
    op.answer(ui::vbOK);  // the number used
    grabar(f);
    ASSERT_EQ(mensajes().size(), 1u) << mensajes()[0].prompt;
    const std::string siguiente = vbrt::format(std::stoi(propuesto) + 1, "00000000");
    EXPECT_EQ(mensajes()[0].prompt, "El numero asignado es: 0001 " + siguiente + "X");
    EXPECT_EQ(mensajes()[0].title, "Aviso al Operador");
    // The refused first batch is on record all the same.
    EXPECT_NE(valor("SELECT COUNT(*) FROM AUX_ERR WHERE Error = 2627"), "0");
    const std::string nuevo = "0001" + siguiente + "X";
    EXPECT_EQ(valor("SELECT vehiculo FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"), "OTRO");
    EXPECT_EQ(valor("SELECT vehiculo FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + nuevo + "'"), "AE321JK");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '" + nuevo + "'"),
              std::to_string(si.size()));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '" + idViaje + "'"), "0");
    EXPECT_FALSE(f.mGrabando);
    EXPECT_TRUE(f.mNroAsignado.empty());
}

// The first voucher's link meets a duplicate key and the number proposed stays
// the same (nothing was saved under it): six silent attempts, as for a number
// taken meanwhile, then the operator is told and the form keeps the run being
// built.
TEST_F(Grabacion, SixRefusedAttemptsEndTheSaveWithoutReset) {
    frmReparto& f = armaReparto();
    const int filas = f.ListView1.ListItems().Count();
    const auto si = marcados(f.ListView1);
    const std::string viajes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    // A link of the first voucher to this very run number already exists.
    db->execute("CREATE UNIQUE INDEX UQ_PRUEBA ON MV_APLICACION (IDCOMPROBANTE_ORIGEN, IDCOMPROBANTE)");
    db->execute("INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES ('VJ', '" +
                idViaje + "', '" + tc(si[0]) + "', '" + id(si[0]) + "')");
    op.answer(ui::vbOK);
    grabar(f);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt, "Comprobante ya cargado");
    EXPECT_EQ(op.shown[0].title, "Atencion");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_ERR WHERE Error = 2627"), "6");
    EXPECT_EQ(f.ListView1.ListItems().Count(), filas);
    EXPECT_TRUE(f.mAlta);
    EXPECT_FALSE(f.mGrabando);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES"), viajes);
}

// The second voucher's batch is refused: the run stays saved with the first,
// the operator is told which vouchers were left out (the refused one and every
// one after it, never tried), and the form shows the run.
TEST_F(Grabacion, ARefusedLaterVoucherStopsTheSaveAndTheSavedRunIsShown) {
    frmReparto& f = armaReparto();
    const auto si = marcados(f.ListView1);
    ASSERT_GE(si.size(), 3u);
    int lotes = 0;
    bool fallado = false;
    ModGlobal::detalle::alEnviarLote = [&](const std::string&) { ++lotes; };
    ModGlobal::detalle::alLeerErroresDelLote = [&] {
        if (lotes == 2 && !fallado) {
            fallado = true;
            vbrt::raise(vbrt::err::InvalidCall);
        }
    };
    op.answer(ui::vbAbort);  // the runner's report of the failure
    op.answer(ui::vbOK);     // the vouchers left out
    grabar(f);
    ModGlobal::detalle::alEnviarLote = nullptr;
    ModGlobal::detalle::alLeerErroresDelLote = nullptr;
    ASSERT_EQ(op.shown.size(), 2u);
    std::string pendientes;
    for (size_t i = 1; i < si.size(); ++i) pendientes += "\r\n" + tc(si[i]) + " " + id(si[i]);
    // A long list is named in full in the box's detail.
    const auto& aviso = op.shown[1];
    EXPECT_EQ(aviso.detail.empty() ? aviso.prompt : aviso.detail,
              "El viaje se grabó sin los siguientes comprobantes, que quedan pendientes:" + pendientes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"), "1");
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(si[0])), "-2");
    for (size_t i = 1; i < si.size(); ++i) {
        EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(si[i])), "-1");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK" + donde(si[i])), "0");
    }
    // The saved run on show, as when its number is typed.
    EXPECT_TRUE(f.mModif);
    EXPECT_FALSE(f.mAlta);
    EXPECT_EQ(f.IdReparto(), idViaje);
    EXPECT_EQ(filas(f.ListView1), (std::vector<std::string>{tc(si[0]) + " " + id(si[0])}));
    EXPECT_FALSE(f.mGrabando);
}

// The first voucher no longer loads: it is left out and stays pending, the run
// and the other vouchers are saved, the operator is told.
TEST_F(Grabacion, AVoucherThatDoesNotLoadIsLeftOutAndNamed) {
    frmReparto& f = armaReparto();
    const auto si = marcados(f.ListView1);
    ASSERT_GE(si.size(), 2u);
    db->execute("UPDATE V_MV_CPTE SET IDCOMPLEMENTO = 1" + donde(si[0]));
    op.answer(ui::vbOK);
    sinImpresion();  // a consistent run prints as after a full save
    grabar(f);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_TRUE(op.done());
    EXPECT_EQ(mensajes()[0].prompt, "El viaje se grabó sin los siguientes comprobantes, que quedan pendientes:\r\n" +
                                      tc(si[0]) + " " + id(si[0]));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + idViaje + "'"), "1");
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(si[0])), "-1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + id(si[0]) + "'"), "0");
    for (size_t i = 1; i < si.size(); ++i) EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(si[i])), "-2");
    EXPECT_TRUE(f.mAlta) << "a consistent run: the form is reset for the next one";
}

// A voucher back to pending after its run was saved keeps its stock rows: a
// second save links it again and issues nothing twice.
TEST_F(Grabacion, ASecondSaveFindsTheStockAlreadyIssued) {
    frmReparto& f = armaReparto();
    const auto si = marcados(f.ListView1);
    sinImpresion();
    grabar(f);
    ASSERT_TRUE(mensajes().empty());
    const std::string stock = valor("SELECT COUNT(*) FROM V_MV_STOCK"), asientos = valor("SELECT COUNT(*) FROM MV_ASIENTOS");
    db->execute("UPDATE V_MV_CPTE SET IDREPARTO = -1" + donde(si[0]));
    const std::string primero = idViaje;

    propuesto = f.Campo("NUMERO").Text();
    teclea(f, "NUMERO", propuesto);
    ASSERT_TRUE(f.mAlta);
    teclea(f, "VEHICULO", "AE321JK");
    teclea(f, "CHOFER", "1");
    idViaje = f.IdReparto();
    ASSERT_NE(idViaje, primero);
    bool hallado = false;
    for (int i = 1; i <= f.ListView1.ListItems().Count(); ++i) {
        auto& fila = f.ListView1.ListItems()(i);
        const bool es = fila.SubItems(1) + "|" + fila.SubItems(2) == si[0];
        fila.setChecked(es);
        hallado = hallado || es;
    }
    ASSERT_TRUE(hallado);
    f.ObtenerSeleccionados(f.ListView1);
    sinImpresion();
    grabar(f);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK"), stock);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_ASIENTOS"), asientos);
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + donde(si[0])), "-2");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '" + idViaje + "'"), "1");
}

// A ticked order note is linked and marked like any voucher, and moves no stock.
TEST_F(Grabacion, AnOrderNoteIsLinkedWithoutStock) {
    frmReparto& f = armaReparto();
    f.CargarList1(comprobante("NP", "000100000002X"), true);
    ASSERT_EQ(f.ListView1.ListItems()(f.ListView1.ListItems().Count()).SubItems(1), "NP");
    ASSERT_TRUE(f.ListView1.ListItems()(f.ListView1.ListItems().Count()).Checked());
    sinImpresion();
    grabar(f);
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    const std::string np = donde("NP|000100000002X");
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + np), "-2");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '" + idViaje +
                    "' AND TCO_ORIGEN = 'NP' AND IDCOMPROBANTE_ORIGEN = '000100000002X'"),
              "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK" + np), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + np), "0");
}

}  // namespace
}  // namespace runformtest
