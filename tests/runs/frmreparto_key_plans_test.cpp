// The save and the moves on a day with many pending vouchers: every statement
// they send that changes a voucher or a run names it by its key, and the
// engine reads it through that key's index, not through an index on the state
// that holds every pending voucher.
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <sstream>

#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "runs/changes_fixture.h"
#include "support/pending_run_notes.h"
#include "support/query_plan.h"

namespace runformtest {
namespace {

constexpr int kPendientes = 5000;

class PlanesPorClave : public CambiosReparto {
protected:
    // The demo day with two saved runs, plus kPendientes pending delivery
    // notes over 60 zones written straight into the file.
    frmReparto& arrancaConPendientes() {
        frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A"}, {"NC", "000100000103A"}}) +
                                    corridaConStock("00000060", {{"RM", "000100000104R"}}),
                                true);
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(archivo().c_str(), &raw), SQLITE_OK);
        ado::tsql::installFunctions(raw, false);
        char* error = nullptr;
        const int rc = sqlite3_exec(
            raw,
            ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(kPendientes) +
             ") INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
             "NOMBRE, IDDEPOSITO, IDPALM, IDREPARTO, FECHAESTINICIO, KG, BL, M3, IMPORTE, ANULADA) "
             "SELECT 'RM', '0900' || printf('%08d', i) || 'R', 0, '0900', printf('%08d', i), 'R', d.FECHA, d.CUENTA, "
             "'CLIENTE ' || i, d.IDDEPOSITO, 'MASIVA ' || (i % 60), -1, d.FECHAESTINICIO, d.KG, d.BL, d.M3, "
             "d.IMPORTE, 0 FROM n, (SELECT * FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000001R') d")
                .c_str(),
            nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
        return f;
    }

    static std::string archivo() { return ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string(); }

    // Every text the connections execute while `accion` runs.
    static std::vector<std::string> enviadas(const std::function<void()>& accion) {
        std::vector<std::string> textos;
        ado::setExecuteObserver([&](const std::string& t) { textos.push_back(t); });
        struct Quita {
            ~Quita() { ado::setExecuteObserver(nullptr); }
        } quita;
        accion();
        return textos;
    }
};

std::string minusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The table a statement changes ("" for anything else than UPDATE or DELETE),
// lower case.
std::string tablaQueCambia(const std::string& sentencia) {
    std::istringstream in(minusculas(sentencia));
    std::string verbo, t;
    in >> verbo;
    if (verbo != "update" && verbo != "delete") return {};
    in >> t;
    if (t == "from") in >> t;
    return t;
}

TEST_F(PlanesPorClave, TheSaveAndTheMovesChangeEachVoucherAndRunThroughItsKey) {
    frmReparto& f = arrancaConPendientes();
    std::vector<std::string> textos;
    // The save of a new run of a demo zone.
    for (auto& t : enviadas([&] {
             std::string nuevo = "NUEVO";
             f.UtilVel1_ButtonClick(nuevo);
             QApplication::processEvents();
             testsupport::armaRepartoDeZona(f, "CENTRO");
             QApplication::processEvents();
             ASSERT_GE(f.ListView1.ListItems().Count(), 1);
             sinImpresion();
             std::string grabar = "GRABAR";
             f.UtilVel1_ButtonClick(grabar);
             QApplication::processEvents();
         }))
        textos.push_back(t);
    // A pending voucher put on a saved run by its code, a voucher moved to
    // another run, and one back to pending.
    for (auto& t : enviadas([&] {
             teclea(f, "NUMERO", "50");
             teclea(f, "BNUMERO", "RM090000000077R");
             teclea(f, "NUMERO", "50");
             selecciona(f.ListView1, {"000100000101A"});
             eligeEnLista("000100000060X");
             op.answer(ui::vbYes);
             f.CmdMover.Click();
             teclea(f, "NUMERO", "50");
             selecciona(f.ListView1, {"000100000103A"});
             f.CmdPendiente.Click();
         }))
        textos.push_back(t);
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000103A'"), "-1");
    EXPECT_EQ(valor("SELECT IDREPARTO FROM V_MV_CPTE WHERE IDCOMPROBANTE = '090000000077R'"), "-2");
    EXPECT_EQ(valor("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = "
                    "'000100000101A'"),
              "000100000060X");

    int cambiosDeEstado = 0;
    for (const auto& texto : textos)
        for (const auto& [sentencia, plan] : testsupport::boundPlans(archivo(), texto)) {
            const std::string tabla = tablaQueCambia(sentencia);
            if (tabla != "v_mv_cpte" && tabla != "mv_viajes") continue;
            ++cambiosDeEstado;
            const std::string clave = tabla == "v_mv_cpte" ? "USING INDEX sqlite_autoindex_V_MV_CPTE_1 (TC=? AND IDCOMPROBANTE=?"
                                                           : "USING INDEX sqlite_autoindex_MV_VIAJES_1 (TC=? AND IDCOMPROBANTE=?)";
            EXPECT_EQ(minusculas(plan).rfind(minusculas("SEARCH " + tabla + " " + clave), 0), 0u) << sentencia << "\n"
                                                                                              << plan;
        }
    EXPECT_GE(cambiosDeEstado, 4);
}

}  // namespace
}  // namespace runformtest
