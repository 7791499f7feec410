// A business with years of stock history: the moves back to pending, to
// another run and the annulment find each voucher's stock rows through an
// index on the voucher or on its origin, never by walking every inputs row of
// the history, and every statement they send reads the tables that grow with
// the history through an index.
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <functional>

#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "runs/changes_fixture.h"
#include "support/query_plan.h"

namespace runformtest {
namespace {

constexpr int kHistoria = 3000;  // inputs rows ("PE") of other vouchers

class PlanesConHistoria : public CambiosReparto {
protected:
    frmReparto& arrancaConHistoria() {
        frmReparto& f = arranca(corridaConStock("00000050", {{"FC", "000100000101A"}, {"NC", "000100000103A"}}) +
                                    corridaConStock("00000060", {{"RM", "000100000104R"}, {"RM", "000100000105R"}}),
                                true);
        sqlDeOtroPrograma("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(kHistoria) +
                          ") INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Cantidad, "
                          "Tc_Origen, IdComprobante_Origen) SELECT 'PE', '0002' || printf('%08d', i) || 'P', 0, "
                          "'I1', -1, CASE i % 2 WHEN 0 THEN 'RM' ELSE 'FC' END, '0800' || printf('%08d', i / 3) || "
                          "'R' FROM n");
        return f;
    }

    static std::string archivo() { return ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string(); }

    // Every text the connections execute or open while `accion` runs.
    static std::vector<std::string> enviadas(const std::function<void()>& accion) {
        std::vector<std::string> textos;
        ado::setExecuteObserver([&](const std::string& t) { textos.push_back(t); });
        ado::setQueryObserver([&](const std::string& t) { textos.push_back(t); });
        struct Quita {
            ~Quita() {
                ado::setExecuteObserver(nullptr);
                ado::setQueryObserver(nullptr);
            }
        } quita;
        accion();
        return textos;
    }
};

std::string mayusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// The tables that grow with the business's history: a voucher's rows in them
// are found through an index, however many the history holds.
constexpr const char* kTablasDeHistoria[] = {"V_MV_STOCK", "MV_ASIENTOS", "V_MV_RESERVAS", "V_MV_CPTEINSUMOS",
                                             "MV_APLICACION", "V_MV_CPTE", "V_MV_CPTEACCIONES"};

// "" when every step of the plan on a table of the history reads through an
// index, a voucher's stock rows through the voucher or its origin; else the
// step that does not.
std::string pasoSinIndice(const std::string& plan) {
    size_t inicio = 0;
    while (inicio < plan.size()) {
        size_t fin = plan.find("; ", inicio);
        if (fin == std::string::npos) fin = plan.size();
        const std::string paso = mayusculas(plan.substr(inicio, fin - inicio)) + " ";
        inicio = fin + 2;
        for (const char* tabla : kTablasDeHistoria)
            if (paso.rfind("SCAN " + std::string(tabla) + " ", 0) == 0) return paso;
        if (paso.find("V_MV_STOCK ") != std::string::npos &&
            paso.find("IX_V_MV_STOCK_CPTE (TC=? AND IDCOMPROBANTE=?") == std::string::npos &&
            paso.find("IX_V_MV_STOCK_ORIGEN (TC_ORIGEN=? AND IDCOMPROBANTE_ORIGEN=?)") == std::string::npos)
            return paso;
    }
    return {};
}

TEST_F(PlanesConHistoria, TheMovesAndTheAnnulmentReadEveryRowThroughAnIndex) {
    frmReparto& f = arrancaConHistoria();
    std::vector<std::string> textos;
    auto junta = [&](const std::function<void()>& accion) {
        for (auto& t : enviadas(accion)) textos.push_back(t);
    };
    // One voucher back to pending, one to the other run, then that run annulled.
    junta([&] {
        teclea(f, "NUMERO", "50");
        selecciona(f.ListView1, {"000100000103A"});
        f.CmdPendiente.Click();
        teclea(f, "NUMERO", "50");
        selecciona(f.ListView1, {"000100000101A"});
        eligeEnLista("000100000060X");
        op.answer(ui::vbYes);
        f.CmdMover.Click();
        teclea(f, "NUMERO", "60");
        op.answer(ui::vbYes);
        std::string borrar = "BORRAR";
        f.UtilVel1_ButtonClick(borrar);
        QApplication::processEvents();
    });
    EXPECT_EQ(estado("NC", "000100000103A"), "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0");
    EXPECT_EQ(estado("FC", "000100000101A"), "-1 links=0 vj=0 otras=0 pe=0 asvj=0 as=0");
    EXPECT_EQ(anulado("000100000060X"), "-1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE'"), std::to_string(kHistoria))
        << "the history stays whole";

    int stock = 0;
    for (const auto& texto : textos)
        for (const auto& [sentencia, plan] : testsupport::boundPlans(archivo(), texto)) {
            // A read of the first row of a table, to learn its columns, reads one row.
            if (mayusculas(sentencia).find(" WHERE ") == std::string::npos) continue;
            if (mayusculas(plan).find("V_MV_STOCK") != std::string::npos) ++stock;
            EXPECT_EQ(pasoSinIndice(plan), "") << sentencia << "\n" << plan;
        }
    EXPECT_GE(stock, 12) << "the stock statements of four vouchers";
}

}  // namespace
}  // namespace runformtest
