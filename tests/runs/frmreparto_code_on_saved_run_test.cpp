// A voucher put by its code on a saved run is on it as the save puts a ticked
// voucher there: its stock issued for the run, its reservations released, its
// entry lines, its state and delivery date, the run's totals, all in the
// transaction of its link. The run shown again lists every voucher linked to
// it, with stock movements or without, and its list, load guide, consolidated
// list and stock agree. A refused link leaves nothing of it; a move issues
// nothing twice.
#include <QApplication>
#include <functional>
#include <regex>
#include <sstream>

#include "platform/reports/DLL_Print.h"
#include "platform/reports/reporte.h"
#include "runform/reports/reportes_reparto.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "runs/changes_fixture.h"
#include "startup/ModGlobal_script.h"
#include "support/query_plan.h"

namespace runformtest {
namespace {

// The demo's pending invoice of the zone CERRO: two lines, 37 packages, 389.2 kg.
const char* const kFactura = "000300000062A";

// The voucher's lines reserved in the depot, and a reservation of another
// pending voucher that nothing here touches.
std::string reservas(const std::string& tc, const std::string& id) {
    return "INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdComplemento, IdArticulo, IdDeposito, Cantidad) SELECT TC, "
           "IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, IDDEPOSITO, CANTIDAD FROM V_MV_CPTEINSUMOS WHERE TC = '" +
           tc + "' AND IDCOMPROBANTE = '" + id +
           "'\n"
           "INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdComplemento, IdArticulo, IdDeposito, Cantidad) VALUES "
           "('RM', '000900000099R', 0, '1001', '   1', 4)\n";
}
const std::string kReservas = reservas("FC", kFactura);

class CpteEnRepartoGuardado : public CambiosReparto {
protected:
    // Types the voucher's four parts into the search fields and presses "Buscar".
    static void busca(frmReparto& f, const std::string& tc, const std::string& id) {
        f.Campo("BTC").setText(tc);
        f.Campo("BSUCURSAL").setText(id.substr(0, 4));
        f.Campo("BNUMERO").setText(id.substr(4, 8));
        f.Campo("BLETRA").setText(id.substr(12));
        f.CmdBuscar.setValue(true);
        QApplication::processEvents();
    }

    // A new run under the proposed number, of the zone's vouchers only those
    // whose id is among `ids` left ticked, saved with F2 (no printout); its id.
    std::string grabaNuevo(frmReparto& f, const std::string& zona, const std::vector<std::string>& ids) {
        teclea(f, "NUMERO", f.Campo("NUMERO").Text());
        EXPECT_TRUE(f.mAlta);
        teclea(f, "VEHICULO", "AE321JK");
        teclea(f, "CHOFER", "1");
        EXPECT_TRUE(cargaZona(f, zona));
        const std::string viaje = f.IdReparto();
        auto& filas = f.ListView1.ListItems();
        for (int i = 1; i <= filas.Count(); ++i) {
            bool queda = false;
            for (const auto& id : ids) queda = queda || filas(i).SubItems(2) == id;
            if (!queda) marca(f.ListView1, i, false);
        }
        sinImpresion();
        tecla(f.Campo("NUMERO"), Qt::Key_F2);
        QApplication::processEvents();
        return viaje;
    }

    // Shows the saved run by its number, as the operator types it.
    void muestra(frmReparto& f, const std::string& viaje) {
        teclea(f, "NUMERO", viaje.substr(4, 8));
        EXPECT_TRUE(f.mModif) << viaje;
    }

    // What the database holds that a voucher's going onto the run writes: the
    // stock rows (the inputs' too), the reservations, the entry lines, the
    // run's links (with their accounts and origins) and totals, the voucher's
    // state and delivery dates (the hand-over by its day).
    std::vector<std::string> loQueQueda(const std::string& viaje, const std::string& tc, const std::string& id) {
        std::vector<std::string> r;
        auto agrega = [&](const std::string& titulo, const std::vector<std::string>& filas) {
            r.push_back("== " + titulo);
            r.insert(r.end(), filas.begin(), filas.end());
        };
        agrega("V_MV_STOCK", foto("V_MV_STOCK", {"ID"}));
        agrega("V_MV_RESERVAS", foto("V_MV_RESERVAS", {"ID"}));
        agrega("MV_ASIENTOS", foto("MV_ASIENTOS", {"ID", "FECHAHORA_GRABACION"}));
        agrega("MV_APLICACION", foto("MV_APLICACION", {"ID", "IMPORTE"}));
        for (const auto& f : db->rows("SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES WHERE IDCOMPROBANTE = '" +
                                      viaje + "'"))
            r.push_back("viaje " + f[0] + "|" + f[1] + "|" + f[2]);
        const std::string c = " FROM V_MV_CPTE WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + id + "'";
        r.push_back("estado " + valor("SELECT IDREPARTO" + c) + " entrega " + valor("SELECT FECHAENTREGA" + c) +
                    " entregado " + valor("SELECT FECHAENTCPTE" + c).substr(0, 10));
        return r;
    }

    // The line of a report's dump that starts with `inicio`.
    static std::string lineaDe(const std::string& volcado, const std::string& inicio) {
        std::istringstream in(volcado);
        for (std::string l; std::getline(in, l);)
            if (l.rfind(inicio, 0) == 0) return l;
        return {};
    }
    // A report of the run as the print options build it, dumped.
    static std::string reporte(const char* nombre, const std::string& viaje) {
        reportesreparto::Registra();
        DLL_Print& rep = gReportes();
        rep.Inicializa(0);
        rep.Formulas({"", "parametros= ' '", "", "", "", ""}, 5);
        return reportes::Volcado(rep.Construye(nombre, "{mv_viajes.Idcomprobante} ='" + viaje + "'", {}));
    }
};

// The same voucher put on the same run number of the same day, once by its
// code onto the saved run and once ticked in the new run's save, leaves the
// same rows, each on its copy of the database: the demo's invoice, and a
// delivery note, whose stock has entry lines.
TEST_F(CpteEnRepartoGuardado, ByItsCodeItLeavesTheRowsTheSaveLeaves) {
    // Another voucher of the zone, saved on the run first.
    const std::string otro = "000300000047A";
    struct Caso {
        std::string tc, id;
        int cantidad;   // the packages its stock takes out
        bool asientos;  // its stock has entry lines
    } casos[] = {{"FC", kFactura, 37, false}, {"RM", "000300000069R", 27, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tc + " " + k.id);
        const std::string filas = reservas(k.tc, k.id);
        std::vector<std::string> porCodigo, enLaGrabacion;
        std::string viaje;
        {
            frmReparto& f = arranca(filas, true);
            op.shown.clear();
            viaje = grabaNuevo(f, "CERRO", {otro});
            ASSERT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
            ASSERT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '" + otro + "'"), "-2");
            muestra(f, viaje);
            busca(f, k.tc, k.id);
            EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
            porCodigo = loQueQueda(viaje, k.tc, k.id);
            otroCaso();
        }
        frmReparto& f = arranca(filas, true);
        op.shown.clear();
        ASSERT_EQ(grabaNuevo(f, "CERRO", {otro, k.id}), viaje);
        ASSERT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
        enLaGrabacion = loQueQueda(viaje, k.tc, k.id);
        EXPECT_EQ(porCodigo, enLaGrabacion);
        // What both leave: the voucher issued for the run, its reservations
        // released, its delivery date the run's.
        const std::string c = " WHERE TC = '" + k.tc + "' AND IdComprobante = '" + k.id + "'";
        EXPECT_EQ(valor("SELECT CAST(SUM(ABS(Cantidad)) AS int) FROM V_MV_STOCK" + c +
                        " AND Tc_Origen = 'VJ' AND IdComprobante_Origen = '" + viaje + "'"),
                  std::to_string(k.cantidad));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS" + c), "0");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_RESERVAS"), "1") << "another voucher's reservation stays";
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC_ORIGEN = '  VJ' AND CPTE_ORIGEN = '" + viaje +
                        "' AND NUMERO = '" + k.id.substr(4, 8) + "'") != "0",
                  k.asientos);
        EXPECT_NE(valor("SELECT FECHAENTREGA FROM V_MV_CPTE" + c), "NULL");
        EXPECT_EQ(valor("SELECT FECHAENTREGA FROM V_MV_CPTE" + c),
                  valor("SELECT fecha FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'"));
        EXPECT_NE(valor("SELECT FECHAENTCPTE FROM V_MV_CPTE" + c), "NULL");
        otroCaso();
    }
}

// The dispatcher's road on the demo day: the saved run shown again, the
// invoice typed into the search fields and "Buscar". Shown again, the run
// lists it; its list, its row, its load guide, its consolidated list and the
// stock issued tell the same vouchers, kilos and packages.
TEST_F(CpteEnRepartoGuardado, TheRunShownAgainListsItAndItsPrintoutsAndStockAgree) {
    const std::string viaje = "000100000001X";
    frmReparto& f = arranca({}, true);
    muestra(f, viaje);
    ASSERT_EQ(f.LblCpteSeleccionados.Caption(), "3");
    busca(f, "FC", kFactura);
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    muestra(f, viaje);
    bool listada = false;
    for (const auto& fila : filas(f.ListView1)) listada = listada || fila == "FC " + std::string(kFactura);
    EXPECT_TRUE(listada);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "4");
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), num("770.9"));
    EXPECT_EQ(f.LblBultosSeleccionados.Caption(), "68");
    EXPECT_EQ(desfase(viaje), "");
    EXPECT_EQ(kilos(viaje), "770.9");

    const std::string guia = reporte("V_MV_Viaje", viaje);
    EXPECT_EQ(std::regex_replace(lineaDe(guia, "== Total viaje"), std::regex(R"((\d),(\d))"), "$1.$2"),
              "== Total viaje |  |  | 4 comprobantes |  |  |  |  |  | 770.90 | 68.00 | 1.210 | 1283235.00");
    const std::string consolidado = reporte("V_MV_Viaje_consolidado", viaje);
    EXPECT_EQ(std::regex_replace(lineaDe(consolidado, "== Total viaje"), std::regex(R"((\d),(\d))"), "$1.$2"),
              "== Total viaje | 5 lineas |  | 68.00 | ");
    // The packages the run's vouchers took out of the depot.
    EXPECT_EQ(valor("SELECT CAST(SUM(ABS(S.Cantidad)) AS int) FROM V_MV_STOCK S INNER JOIN MV_APLICACION A ON "
                    "A.TCO_ORIGEN = S.TC AND A.IDCOMPROBANTE_ORIGEN = S.IdComprobante WHERE A.TC = 'VJ' AND "
                    "A.IDCOMPROBANTE = '" + viaje + "'"),
              "68");
}

// Every voucher linked to the run is listed, one that moves no stock with a
// quantity of 0: one linked before its stock was issued on a link, and one
// whose lines move none, put on by its code.
TEST_F(CpteEnRepartoGuardado, AVoucherWithoutStockMovementsIsListedWithAQuantityOfZero) {
    const std::string sinLineas =
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, NOMBRE, IDPALM, IDREPARTO, KG, BL, M3, "
        "IMPORTE, ANULADA) VALUES ('FC', '000900000007A', 0, 'T001', 'SIN LINEAS', 'PRUEBA', -1, 10, 1, 1, 100, 0)\n";
    frmReparto& f = arranca(corridaConStock("00000050", {{"RM", "000100000101R"}, {"RM", "000100000102R", false}}) +
                                sinLineas,
                            true);
    muestra(f, "000100000050X");
    teclea(f, "BNUMERO", "FC000900000007A");  // scanned
    EXPECT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    muestra(f, "000100000050X");
    struct Caso {
        const char* cpte;
        const char* cantidad;
    } casos[] = {{"RM 000100000101R", "3"}, {"RM 000100000102R", "0"}, {"FC 000900000007A", "0"}};
    auto& items = f.ListView1.ListItems();
    ASSERT_EQ(items.Count(), 3);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cpte);
        bool hallado = false;
        for (int i = 1; i <= items.Count(); ++i) {
            if (items(i).SubItems(1) + " " + items(i).SubItems(2) != c.cpte) continue;
            hallado = true;
            EXPECT_EQ(vbrt::trim(items(i).SubItems(6)), c.cantidad);
        }
        EXPECT_TRUE(hallado);
    }
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "3");
    EXPECT_EQ(f.LblKilosSeleccionados.Caption(), "30");
    EXPECT_EQ(desfase("000100000050X"), "");
}

// A link refused, whatever refused it, leaves nothing of the voucher written:
// no stock issued, its reservations, no link, pending, no delivery date, the
// run's totals as they were; the operator is told.
TEST_F(CpteEnRepartoGuardado, ARefusedLinkLeavesNothingOfIt) {
    const std::string viaje = "000100000001X";
    const std::string c = " WHERE TC = 'FC' AND IDCOMPROBANTE = '" + std::string(kFactura) + "'";
    struct Caso {
        const char* nombre;
        std::function<void()> antes;     // before the search
        std::function<void()> alEnviar;  // as its batch goes out
        const char* aviso;
    } casos[] = {
        {"the database refuses the link",
         [this] {
             sqlDeOtroPrograma("CREATE TRIGGER NO_LINK BEFORE INSERT ON MV_APLICACION BEGIN "
                                 "SELECT RAISE(ABORT, 'refused'); END");
         },
         {}, nullptr},
        {"another dispatcher took it as it went out", {},
         [this, c] { sqlDeOtroPrograma("UPDATE V_MV_CPTE SET IDREPARTO = -2" + c); },
         "El comprobante FC 000300000062A ya no está pendiente de reparto!"},
        {"it does not load", [this, c] { db->execute("UPDATE V_MV_CPTE SET IDCOMPLEMENTO = 1" + c); },
         {}, "El comprobante FC 000300000062A no pudo ir al reparto 000100000001X: su stock no pudo emitirse!"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        frmReparto& f = arranca(kReservas, true);
        op.shown.clear();
        muestra(f, viaje);
        if (k.antes) k.antes();
        const auto stock = foto("V_MV_STOCK"), asientos = foto("MV_ASIENTOS"), reservas = foto("V_MV_RESERVAS");
        const auto totales = db->rows("SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES");
        bool enviado = false;
        ModGlobal::detalle::alEnviarLote = [&](const std::string&) {
            if (k.alEnviar && !enviado) k.alEnviar();
            enviado = true;
        };
        op.answer(ui::vbOK);
        busca(f, "FC", kFactura);
        ModGlobal::detalle::alEnviarLote = nullptr;
        EXPECT_TRUE(op.done());
        std::string dichos;
        for (const auto& m : mensajes()) dichos += m.title + ": " + m.prompt + "\n";
        ASSERT_EQ(mensajes().size(), 1u) << dichos;
        if (k.aviso) {
            EXPECT_EQ(mensajes()[0].prompt, k.aviso);
        } else {
            EXPECT_EQ(mensajes()[0].title, "Aviso al Operador!");
        }
        EXPECT_EQ(foto("V_MV_STOCK"), stock);
        EXPECT_EQ(foto("MV_ASIENTOS"), asientos);
        EXPECT_EQ(foto("V_MV_RESERVAS"), reservas);
        EXPECT_EQ(db->rows("SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES"), totales);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE_ORIGEN = '" + std::string(kFactura) +
                        "'"),
                  "0");
        EXPECT_EQ(valor("SELECT FECHAENTREGA FROM V_MV_CPTE" + c), "NULL");
        EXPECT_EQ(valor("SELECT FECHAENTCPTE FROM V_MV_CPTE" + c), "NULL");
        if (!k.alEnviar) {
            EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE" + c), "-1");
        }
        otroCaso();
    }
}

// A move to another run links through the same operation: a voucher that
// carries its stock keeps it and issues nothing again, whether the run's save
// or its link by code issued it.
TEST_F(CpteEnRepartoGuardado, AMoveToAnotherRunIssuesNothingTwice) {
    frmReparto& f = arranca(corridaConStock("00000050", {{"RM", "000100000101R"}}) +
                                corridaConStock("00000060", {{"RM", "000100000104R"}}) + kReservas,
                            true);
    muestra(f, "000100000050X");
    busca(f, "FC", kFactura);
    ASSERT_TRUE(mensajes().empty()) << mensajes()[0].prompt;
    ASSERT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE IdComprobante = '" + std::string(kFactura) + "'"), "2");
    for (const char* id : {"000100000101R", kFactura}) {
        SCOPED_TRACE(id);
        muestra(f, "000100000050X");
        const auto stock = foto("V_MV_STOCK"), asientos = foto("MV_ASIENTOS"), reservas = foto("V_MV_RESERVAS");
        selecciona(f.ListView1, {id});
        eligeEnLista("000100000060X");
        op.answer(ui::vbYes);
        f.CmdMover.Click();
        EXPECT_TRUE(op.done());
        EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '" +
                        std::string(id) + "'"),
                  "000100000060X");
        EXPECT_EQ(foto("V_MV_STOCK"), stock);
        EXPECT_EQ(foto("MV_ASIENTOS"), asientos);
        EXPECT_EQ(foto("V_MV_RESERVAS"), reservas);
    }
    EXPECT_EQ(desfase("000100000050X"), "");
    EXPECT_EQ(desfase("000100000060X"), "");
}

// Shown among 200,000 pending vouchers, the run's list reads the run's links
// through the run's key, and each voucher and its stock rows through theirs.
TEST_F(CpteEnRepartoGuardado, TheRunsListIsReadThroughTheRunsKeyAmongManyPendingVouchers) {
    frmReparto& f = arranca({}, true);
    const std::string archivo = ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string();
    sqlDeOtroPrograma(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, "
        "IDDEPOSITO, IDPALM, IDREPARTO, KG, BL, M3, IMPORTE, ANULADA) SELECT 'RM', '0900' || printf('%08d', i) || 'R', "
        "0, '0900', printf('%08d', i), 'R', d.FECHA, d.CUENTA, 'CLIENTE ' || i, d.IDDEPOSITO, 'MASIVA ' || (i % 60), "
        "-1, d.KG, d.BL, d.M3, d.IMPORTE, 0 FROM n, (SELECT * FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = "
        "'000100000001R') d");
    std::vector<std::string> leidas;
    ado::setQueryObserver([&](const std::string& q) { leidas.push_back(q); });
    muestra(f, "000100000001X");
    ado::setQueryObserver(nullptr);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "3");
    std::string lista;
    for (const auto& q : leidas)
        if (q.find("MV_APLICACION  aplic") != std::string::npos) lista = q;
    ASSERT_FALSE(lista.empty());
    const std::string plan = testsupport::literalsAsWrittenPlan(archivo, lista);
    EXPECT_EQ(plan,
              "SEARCH aplic USING INDEX IX_MV_APLICACION_VIAJE (TC=? AND SUCURSAL=? AND NUMERO=? AND LETRA=?)"
              "SEARCH cpte USING INDEX sqlite_autoindex_V_MV_CPTE_1 (TC=? AND IDCOMPROBANTE=?)"
              "SEARCH MA_CUENTASADIC USING COVERING INDEX sqlite_autoindex_MA_CUENTASADIC_1 (Codigo=?)"
              "SEARCH stk USING INDEX IX_V_MV_STOCK_CPTE (TC=? AND IdComprobante=?) LEFT-JOIN"
              "USE TEMP B-TREE FOR GROUP BY")
        << lista;
}

}  // namespace
}  // namespace runformtest
