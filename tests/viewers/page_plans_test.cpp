// A voucher's page on a business with years of stock history: the stock rows
// of the voucher's origin (its reception reports) are found through an index
// on the origin, not by reading every stock row.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "support/query_plan.h"
#include "viewers/pagina_comprobante.h"
#include "viewers_fixture.h"

namespace {

// Each generated row points at a different RM origin, none of them the one under test, so a full
// scan would have to visit all of them.
constexpr int kHistoria = 3000;  // inputs rows ("PE") of other vouchers

class PaginaConHistoria : public viewtest::Base {
public:
    PaginaConHistoria()
        : viewtest::Base(R"(
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, IMPORTE, ANULADA) VALUES ('RM', '000100000009R', 0, '0001', '00000009', 'R', '000108', 'Lopez', 10, 0)
INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, Fecha, IdArticulo, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES ('IR', '000100000005X', 1, '08/03/2026', 'A001', 'RM', '000100000009R')
)") {
        // Opens the embedded database file with the SQLite API directly, to bulk-insert the
        // history before any test runs.
        sqlite3* h = nullptr;
        EXPECT_EQ(sqlite3_open_v2(archivo().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Must run before the insert: SQLite refuses to write rows into an index whose collation
        // is not registered.
        ado::tsql::installFunctions(h, false);  // the indexes' collation
        char* error = nullptr;
        // The recursive CTE counts i from 1 to kHistoria; for i = 7 it inserts PE '000200000007P'
        // with origin RM '080000000007R'.
        EXPECT_EQ(sqlite3_exec(h,
                               ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                std::to_string(kHistoria) +
                                ") INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, "
                                "Cantidad, Tc_Origen, IdComprobante_Origen) SELECT 'PE', '0002' || printf('%08d', i) "
                                "|| 'P', 0, 1, 'I1', -1, 'RM', '0800' || printf('%08d', i) || 'R' FROM n")
                                   .c_str(),
                               nullptr, nullptr, &error),
                  SQLITE_OK)
            << (error ? error : "");
        // sqlite3_free does nothing when error is still null.
        sqlite3_free(error);
        sqlite3_close(h);
    }

    static std::string archivo() { return ado::embeddedDatabasePath(testsupport::EmbeddedDb::kName).string(); }
};

TEST_F(PaginaConHistoria, TheReceptionReportsOfADeliveryNoteAreFoundByTheirOrigin) {
    std::vector<std::string> textos;
    // Both observers record every SQL text the page runs; they are cleared right after, so later
    // code is not recorded.
    ado::setQueryObserver([&](const std::string& t) { textos.push_back(t); });
    ado::setExecuteObserver([&](const std::string& t) { textos.push_back(t); });
    const auto l = viewtest::lineas(viewers::PaginaComprobante({"RM", "0001", "00000009", "R", true}));
    ado::setQueryObserver(nullptr);
    ado::setExecuteObserver(nullptr);
    EXPECT_TRUE(std::any_of(l.begin(), l.end(), [](const std::string& s) { return s.find("IR 000100000005X") != std::string::npos; }));

    int stock = 0;
    // boundPlans pairs each statement with its plan; the plans are uppercased so the checks ignore
    // case, and only plans that touch V_MV_STOCK are checked.
    for (const auto& texto : textos)
        for (const auto& [sentencia, plan] : testsupport::boundPlans(archivo(), texto)) {
            std::string p = plan;
            std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return std::toupper(c); });
            if (p.find("V_MV_STOCK") == std::string::npos) continue;
            ++stock;
            EXPECT_EQ(p.find("SCAN V_MV_STOCK"), std::string::npos) << sentencia << "\n" << plan;
            EXPECT_NE(p.find("USING INDEX IX_V_MV_STOCK_ORIGEN (TC_ORIGEN=? AND IDCOMPROBANTE_ORIGEN=?)"),
                      std::string::npos)
                << sentencia << "\n" << plan;
        }
    // Without at least one stock plan, the loop above would pass without checking anything.
    EXPECT_GE(stock, 1) << "the page reads the stock by origin";
}

}  // namespace
