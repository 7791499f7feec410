// The demo databases that the run command creates.
#include "demo_database.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/db/connection.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "support/db_fixture.h"

namespace {
using Rows = std::vector<std::vector<std::string>>;

// A fixed day is given to createDemoDatabases in the modes test, so the demo dates there do not
// follow the clock.
const vbrt::DateTime kToday = vbrt::makeDate(2026, 3, 2);

// The name resolves to a file in the folder of whichever TempDataDir is alive, so a caller must
// open it and close it within that object's lifetime.
ado::ConnectionPtr open(const std::string& name) {
    ado::ConnectionPtr c = ado::Connection::create();
    c->Open(ado::embeddedConnectionText(name));
    return c;
}

// Every cell comes back as text, so counts are compared with strings such as "0".
Rows rows(const ado::ConnectionPtr& c, const std::string& sql) { return testsupport::queryRows(*c, sql); }

// One set of demo databases is built for the whole suite and shared by every TEST_F below, all of
// which only read. Each test gets its own connection to the business database.
class DemoDatabase : public ::testing::Test {
protected:
    // dir_ lives on the heap, so the folder outlives every test and is removed only in
    // TearDownTestSuite. It must exist before createDemoDatabases so the files land in it. No day
    // is passed here, so the data follows the clock, which PendingVouchersAreConsistentAndRecent
    // compares against vbrt::today().
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDataDir();
        demo::createDemoDatabases(demo::Mode::Create);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { db_ = open(demo::kBusinessDatabase); }
    // TearDown runs even after a failed ASSERT, so each test's connection is closed before the
    // next test opens one.
    void TearDown() override { db_->Close(); }

    static testsupport::TempDataDir* dir_;
    ado::ConnectionPtr db_;
};
// The static member is defined outside the class and stays null outside a suite run.
testsupport::TempDataDir* DemoDatabase::dir_ = nullptr;

TEST_F(DemoDatabase, HasTheBusinessOfASmallDistributor) {
    // Each of these master tables must have at least one demo row; a count of "0" fails and names
    // the table.
    for (const char* table : {"MA_CLIENTES", "MA_CUENTASADIC", "MA_VEHICULOS", "MA_CHOFERES", "V_MA_ARTICULOS",
                              "V_TA_CAJAS", "V_TA_VENDEDORES", "V_TA_DEPOSITO", "MA_CUENTAS", "TA_COTIZACION"}) {
        EXPECT_NE(rows(db_, std::string("SELECT COUNT(*) FROM ") + table), (Rows{{"0"}})) << table;
    }
    EXPECT_EQ(rows(db_, "SELECT Nombre FROM TA_USUARIOS WHERE Administrador = 1"), (Rows{{"sa"}}));
    EXPECT_EQ(rows(db_, "SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'TransporteCombustibles'"), (Rows{{"NO"}}));
    EXPECT_EQ(rows(db_, "SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'piva'"), (Rows{{"21"}}));
    EXPECT_EQ(rows(db_, "SELECT DESCRIPCION FROM V_TA_CAJAS WHERE IDCAJAS = '   1'"), (Rows{{"CAJA 1"}}));
    // Each voucher type must have exactly one book in V_TA_CPTE, looked up by its code padded on
    // the left to four characters.
    for (const char* type : {"  VJ", "  RM", "  FC", "  NP", "  TK", "  ND", "  NC", "  FP", "TKFC", "NCFP", "  OC",
                             " FCC", " RMC", " CMV", " AJP"}) {
        EXPECT_EQ(rows(db_, std::string("SELECT COUNT(*) FROM V_TA_CPTE WHERE CODIGO = '") + type + "'"), (Rows{{"1"}}))
            << "voucher book of '" << type << "'";
    }
    EXPECT_EQ(rows(db_, "SELECT X_ULTIMO_NRO, X_NRO_HASTA FROM V_TA_CPTE WHERE CODIGO = '  VJ' and a_suc_default =1"),
              (Rows{{"2", "99999999"}}))
        << "the saved run 0001 00000001 X used the first number";

    // The statistics database is created alongside the business one and carries the TimeOut
    // setting.
    ado::ConnectionPtr stats = open(ado::kStatsDatabase);
    EXPECT_EQ(rows(stats, "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'"), (Rows{{"360"}}));
}

// Voucher books, used numbers and the action log hold the type fitted to four
// characters; vouchers, their lines, runs, links and stock hold it bare.
// Other programs open the same file and may replace an index: no view or
// trigger the demo's schema made names one.
TEST_F(DemoDatabase, NoViewOrTriggerNamesAnIndex) {
    // This query first confirms that a known view exists, so the empty result of the next query
    // cannot come from a schema that has no views at all.
    EXPECT_EQ(rows(db_, "SELECT COUNT(*) FROM sqlite_schema WHERE name = 'VT_MA_ARTICULOS' AND type = 'view'"),
              (Rows{{"1"}}));
    // SQLite's LIKE ignores case for ASCII letters, so an INDEXED clause written in any case is
    // found.
    EXPECT_EQ(rows(db_, "SELECT name FROM sqlite_schema WHERE type IN ('view', 'trigger') AND sql LIKE '%INDEXED%'"),
              Rows{});
}

TEST_F(DemoDatabase, VoucherTypesFollowThePaddingRule) {
    // The lambda collects the distinct values of the first column, so each type is checked once
    // however many rows hold it.
    const auto values = [&](const std::string& sql) {
        std::set<std::string> out;
        for (const auto& r : rows(db_, sql)) out.insert(r.at(0));
        return out;
    };
    // In these tables the type is padded on the left to four characters, so its last character is
    // never a blank: "  VJ" passes, "VJ  " fails.
    for (const char* sql : {"SELECT CODIGO FROM V_TA_CPTE", "SELECT CODIGO FROM TA_COMPROBANTES",
                            "SELECT TC FROM V_MV_CTROL_CPTE", "SELECT TC FROM V_MV_CPTEACCIONES",
                            "SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES"}) {
        const std::set<std::string> types = values(sql);
        EXPECT_FALSE(types.empty()) << sql;
        for (const std::string& tc : types) {
            EXPECT_EQ(tc.size(), 4u) << sql << ": '" << tc << "'";
            EXPECT_NE(tc.back(), ' ') << sql << ": '" << tc << "'";
        }
    }
    // In these tables the type is stored bare, so no blank may appear anywhere in it: "VJ" or
    // "TKFC".
    for (const char* sql : {"SELECT TC FROM V_MV_CPTE", "SELECT TC FROM V_MV_CPTEINSUMOS", "SELECT TC FROM V_MV_STOCK",
                            "SELECT TC FROM V_MV_CPTE_OBSERV"}) {
        const std::set<std::string> types = values(sql);
        EXPECT_FALSE(types.empty()) << sql;
        for (const std::string& tc : types) EXPECT_EQ(tc.find(' '), std::string::npos) << sql << ": '" << tc << "'";
    }
    // Every voucher's and run's used number is recorded under its fitted type.
    const auto count = [&](const std::string& sql) { return std::stoi(rows(db_, sql).at(0).at(0)); };
    // Each voucher must match one used-number row by its type with two blanks in front, and each
    // run must match one '  VJ' row. Two blanks fit only a two-letter type, so this equality also
    // requires every demo voucher to have a two-letter type.
    EXPECT_EQ(count("SELECT COUNT(*) FROM V_MV_CPTE") + count("SELECT COUNT(*) FROM MV_VIAJES"),
              count("SELECT COUNT(*) FROM V_MV_CPTE C INNER JOIN V_MV_CTROL_CPTE U ON U.TC = '  ' + C.TC AND "
                    "U.SUCURSAL = C.SUCURSAL AND U.NUMERO = C.NUMERO AND U.LETRA = C.LETRA") +
                  count("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = '  VJ'"));
}

TEST_F(DemoDatabase, PendingVouchersAreConsistentAndRecent) {
    // Totals of the header are the sums of its lines.
    EXPECT_EQ(rows(db_, "SELECT COUNT(*) FROM V_MV_CPTE C WHERE C.TC <> 'CB' AND NOT EXISTS (SELECT * FROM "
                        "V_MV_CPTEINSUMOS I WHERE I.TC = C.TC AND I.IDCOMPROBANTE = C.IDCOMPROBANTE)"),
              (Rows{{"0"}}));
    // For each voucher with lines, the header's KG must equal the sum of its lines' KG. The
    // tolerance of 0.001 absorbs floating-point rounding in the sum.
    for (const auto& r : rows(db_, "SELECT C.TC, C.IDCOMPROBANTE, C.KG, SUM(I.KG) FROM V_MV_CPTE C INNER JOIN "
                                   "V_MV_CPTEINSUMOS I ON I.TC = C.TC AND I.IDCOMPROBANTE = C.IDCOMPROBANTE "
                                   "GROUP BY C.TC, C.IDCOMPROBANTE, C.KG")) {
        EXPECT_NEAR(std::stod(r[2]), std::stod(r[3]), 0.001) << r[0] << " " << r[1];
    }
    // Identity parts repeat the identity.
    for (const auto& r : rows(db_, "SELECT IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA FROM V_MV_CPTE")) {
        // IDCOMPROBANTE is SUCURSAL, NUMERO and LETRA joined together, e.g. "0001" + "00000009" +
        // "R" gives "000100000009R".
        EXPECT_EQ(r[0], r[1] + r[2] + r[3]);
    }
    // Dated around the day of loading, so the run form's default filter (from
    // the first of the month two months back) shows them.
    EXPECT_EQ(rows(db_, ado::expandDateMarks("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -1 AND (FECHA > '{HOY}' "
                                          "OR FECHA < '{HOY-30}' OR FECHAESTINICIO < '{HOY}')",
                                          vbrt::today())),
              (Rows{{"0"}}));
}

// The run form's own statements, as it writes them, on the demo data: the
// schema must let their unqualified columns resolve.
TEST_F(DemoDatabase, RunFormQueriesFindThePendingVouchers) {
    // The query groups pending vouchers by zone (IdPalm), so 12 rows means the demo data has 12
    // distinct non-empty zones among vouchers of these types. "- 1" with a space still parses as
    // -1.
    const Rows zones = rows(db_,
                            "SELECT     IdPalm, IdReparto, COUNT(IDCOMPROBANTE) AS CPTE FROM V_MV_CPTE "
                            " WHERE     (IdReparto = - 1) AND (TC IN ('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP')) "
                            "AND (ANULADA = 0) AND (IdPalm <> '') "
                            " GROUP BY IdPalm, IdReparto ");
    EXPECT_EQ(zones.size(), 12u);

    // head and group are shared by both queries below. group repeats every column of head except
    // the constant Pendiente, because a GROUP BY must name each selected column that is not
    // aggregated.
    const std::string head =
        "SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
        "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio"
        ", 0 as Pendiente, CPTE.IDDeposito, CPTE.Unegocio_Destino, CPTE.IDPALM ";
    const std::string group =
        " group by CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
        "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,CPTE.IDDeposito, "
        "CPTE.Unegocio_Destino,CPTE.IDPALM ORDER BY  CPTE.IDPALM";
    // This query lists pending vouchers of business unit '   1' dated on or after 1 January 2013.
    // Columns such as UNegocio and ANULADA are unqualified, so each must exist in only one of the
    // joined objects; otherwise SQLite refuses the query as ambiguous.
    const Rows pending = rows(db_, head + " FROM  v_mv_cpte CPTE inner join MA_CUENTASADIC on " +
                                       "CPTE.Cuenta = MA_CUENTASADIC.Codigo " +
                                       " WHERE  CPTE.FechaEstInicio >=  '01/01/13'  AND UNegocio =  '   1' " +
                                       " and (CPTE.idreparto = -1 ) and CPTE.tc in('RM','FC','ND','FP','TK','TKFC',"
                                       "'NC','NCFP') AND ANULADA = 0" +
                                       group);
    // The exact count ties the test to the generated demo vouchers, so it changes whenever they
    // change.
    EXPECT_EQ(pending.size(), 315u);
    // This query lists order notes (NP) found in V_NP_Pendientes whose idreparto is not -2. For an
    // inner join, conditions in the ON clause give the same rows as a WHERE would.
    const Rows notes = rows(db_, head + " FROM  v_mv_cpte CPTE inner join V_NP_Pendientes" +
                                     " on cpte.tc = V_NP_Pendientes.tc and cpte.idcomprobante = "
                                     "V_NP_Pendientes.idcomprobante " +
                                     " inner join MA_CUENTASADIC on CPTE.Cuenta = MA_CUENTASADIC.Codigo " +
                                     " and cpte.idreparto <> -2 and CPTE.tc ='NP' AND CPTE.ANULADA = 0" + group);
    // The demo data must hold exactly 3 such notes.
    EXPECT_EQ(notes.size(), 3u);
}

// The saved run shows its three vouchers through the run display's
// query, which joins links to stock rows by the joined parts of the identity.
TEST_F(DemoDatabase, SavedRunShowsItsVouchers) {
    // The run is stored with its vehicle and driver, and its annulled flag reads 0.
    EXPECT_EQ(rows(db_, "SELECT ANULADO, vehiculo, chofer FROM MV_VIAJES WHERE TC='VJ' AND IDCOMPROBANTE='000100000001X'"),
              (Rows{{"0", "AC456EF", "   2"}}));
    // MV_APLICACION links the run to its origin vouchers. The query rebuilds each origin's
    // identity by joining SUCURSAL_ORIGEN, NUMERO_ORIGEN and LETRA_ORIGEN, and compares it with
    // the stock row's IdComprobante and tco_origen with the stock row's TC. That is why links and
    // stock hold the type bare.
    const Rows shown = rows(
        db_,
        "SELECT  stk.idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre, "
        " cpte.domicilio, cpte.localidad, cpte.FechaEstInicio, cpte.kg, sum(abs(stk.cantidad)) as Cantidad, cpte.m3, "
        "cpte.importe, cpte.idvendedor, cpte.iddeposito, cpte.idpalm as Zona "
        " FROM MV_APLICACION  aplic INNER JOIN  v_mv_stock stk ON "
        "APLIC.SUCURSAL_ORIGEN+APLIC.NUMERO_ORIGEN+APLIC.LETRA_ORIGEN = stk.IdComprobante "
        " and APLIC.tco_origen = stk.TC "
        " inner join v_mv_cpte cpte on stk.tc = cpte.tc and stk.IdComprobante = cpte.IdComprobante inner join "
        "MA_CUENTASADIC on MA_CUENTASADIC.Codigo = cpte.Cuenta "
        " WHERE APLIC.TC = 'VJ' AND APLIC.IDCOMPROBANTE = '000100000001X' "
        " group by stk.idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre,"
        " cpte.domicilio, cpte.localidad, cpte.FechaEstInicio,cpte.kg, cpte.m3, cpte.importe, cpte.idvendedor, "
        "cpte.iddeposito, cpte.idpalm");
    // ASSERT stops here when the count differs, before the identities are gathered.
    ASSERT_EQ(shown.size(), 3u);
    std::set<std::string> ids;
    for (const auto& r : shown) ids.insert(r[2]);
    EXPECT_EQ(ids, (std::set<std::string>{"000100000009R", "000100000010R", "000100000011R"}));
    // The links' package counts are the packages the stock rows moved.
    EXPECT_EQ(rows(db_, "SELECT SUM(IMPORTE) FROM MV_APLICACION WHERE TC = 'VJ'"),
              rows(db_, "SELECT SUM(ABS(Cantidad)) FROM V_MV_STOCK WHERE TC = 'RM'"));
}

// All three modes run in one folder. IfMissing creates and then keeps the databases, Create raises
// an error and changes nothing, and Force rebuilds them, dropping the vehicle added here.
TEST(DemoDatabaseModes, IfMissingKeepsForceReplacesCreateRefuses) {
    testsupport::TempDataDir dir;
    EXPECT_EQ(demo::createDemoDatabases(demo::Mode::IfMissing, kToday), demo::Outcome::Created);
    {
        ado::ConnectionPtr db = open(demo::kBusinessDatabase);
        // The marker vehicle shows whether a later call replaced the file.
        db->Execute("INSERT INTO MA_VEHICULOS (PATENTE) VALUES ('ZZ999ZZ')");
        db->Close();
    }
    // A second IfMissing leaves the files as they were, so the marker survives.
    EXPECT_EQ(demo::createDemoDatabases(demo::Mode::IfMissing, kToday), demo::Outcome::LeftAsItWas);
    try {
        demo::createDemoDatabases(demo::Mode::Create, kToday);
        ADD_FAILURE() << "an existing demo database was overwritten";
    } catch (const vbrt::Error& e) {
        // This is the same number createEmbeddedDatabase raises in schema_loader_test when the
        // file already exists.
        EXPECT_EQ(e.number, 58);
    }
    const auto plates = [] {
        ado::ConnectionPtr db = open(demo::kBusinessDatabase);
        Rows r = rows(db, "SELECT COUNT(*) FROM MA_VEHICULOS WHERE PATENTE = 'ZZ999ZZ'");
        db->Close();
        return r;
    };
    // Create refused, so the marker is still there.
    EXPECT_EQ(plates(), (Rows{{"1"}}));
    EXPECT_EQ(demo::createDemoDatabases(demo::Mode::Force, kToday), demo::Outcome::Created);
    // Force rebuilt the business database from scratch, so the marker is gone.
    EXPECT_EQ(plates(), (Rows{{"0"}}));
    // After Force, no database named RIVEDEMO_NUEVA remains in the folder.
    EXPECT_FALSE(ado::embeddedDatabaseExists("RIVEDEMO_NUEVA"));
}

}  // namespace

namespace {

// This test reuses the DemoDatabase fixture and its suite-wide databases. It checks by name that
// the business database has the index on stock rows by origin.
TEST_F(DemoDatabase, FindsAVouchersStockRowsByTheirOrigin) {
    EXPECT_TRUE(ado::hasIndex(*db_, "IX_V_MV_STOCK_ORIGEN"));
}

}  // namespace
