// A statement that names one row by its key is read through the key's index,
// even where one of its conditions also fixes the first column of another
// index (a voucher's state): the engine would otherwise guess, and walk every
// voucher in that state. Statements that name no key are planned as before,
// and every statement still changes and finds the rows it did.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/lock_wait.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_functions.h"
#include "platform/db/tsql.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"

using namespace ado::tsql;

namespace {

const char* const kEsquema =
    "CREATE TABLE dbo.CPTE (TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(13) NOT NULL, "
    "IDCOMPLEMENTO smallint NOT NULL DEFAULT (0), IDREPARTO int NULL, ANULADA bit NOT NULL DEFAULT (0), "
    "IDPALM varchar(30) NULL, FECHAENTCPTE datetime NULL, "
    "CONSTRAINT PK_CPTE PRIMARY KEY CLUSTERED (TC, IDCOMPROBANTE, IDCOMPLEMENTO))\n"
    "CREATE INDEX IX_CPTE_ESTADO ON dbo.CPTE (IDREPARTO, ANULADA, IDPALM, TC, IDCOMPROBANTE)\n"
    "CREATE TABLE dbo.VIAJES (ID int IDENTITY(1,1) NOT NULL, TC varchar(4) NOT NULL, "
    "IDCOMPROBANTE varchar(13) NOT NULL, ANULADO bit NOT NULL DEFAULT (0), TOTAL money NULL, "
    "CONSTRAINT PK_VIAJES PRIMARY KEY CLUSTERED (ID), CONSTRAINT UQ_VIAJES UNIQUE (TC, IDCOMPROBANTE))\n"
    "CREATE INDEX IX_VIAJES_ANULADO ON dbo.VIAJES (ANULADO)\n"
    "CREATE TABLE dbo.LINEAS (ID int IDENTITY(1,1) NOT NULL, TC varchar(4) NOT NULL, "
    "IDCOMPROBANTE varchar(13) NOT NULL, CANTIDAD int NULL, CONSTRAINT PK_LINEAS PRIMARY KEY CLUSTERED (ID))\n"
    "CREATE VIEW dbo.PENDIENTES AS SELECT TC, IDCOMPROBANTE, IDREPARTO FROM dbo.CPTE WHERE IDREPARTO = -1\n"
    "INSERT INTO CPTE (TC, IDCOMPROBANTE, IDREPARTO, IDPALM) VALUES ('RM', '000100000001R', -1, 'NORTE')\n"
    "INSERT INTO CPTE (TC, IDCOMPROBANTE, IDREPARTO, IDPALM) VALUES ('RM', '000100000002R', -2, 'NORTE')\n"
    "INSERT INTO CPTE (TC, IDCOMPROBANTE, IDREPARTO, IDPALM) VALUES ('FC', '000100000001R', -1, 'SUR')\n"
    "INSERT INTO VIAJES (TC, IDCOMPROBANTE, TOTAL) VALUES ('VJ', '000100000050X', 10)\n"
    "INSERT INTO LINEAS (TC, IDCOMPROBANTE, CANTIDAD) VALUES ('RM', '000100000001R', 3)\n"
    // A run's number has a unique index of its own (one another program may replace).
    "CREATE TABLE dbo.R (ID int IDENTITY(1,1) NOT NULL, TC varchar(4) NOT NULL, NUMERO varchar(8) NOT NULL, "
    "ESTADO int NULL, CONSTRAINT PK_R PRIMARY KEY (ID))\n"
    "CREATE UNIQUE INDEX UX_R ON dbo.R (TC, NUMERO)\n"
    "CREATE INDEX IX_R_ESTADO ON dbo.R (ESTADO)\n"
    "INSERT INTO R (TC, NUMERO, ESTADO) VALUES ('RP', '00000001', 0)\n"
    "INSERT INTO R (TC, NUMERO, ESTADO) VALUES ('RP', '00000002', 0)\n"
    // Keys of a number and of a date, beside an index on another column.
    "CREATE TABLE dbo.N (ID int NOT NULL PRIMARY KEY, X int NULL, NOMBRE varchar(20) NULL)\n"
    "CREATE INDEX IX_N_X ON dbo.N (X)\n"
    "INSERT INTO N (ID, X, NOMBRE) VALUES (5, 3, 'cinco')\n"
    "INSERT INTO N (ID, X, NOMBRE) VALUES (6, 3, 'seis')\n"
    "CREATE TABLE dbo.D (FECHA datetime NOT NULL, SUC varchar(4) NOT NULL, X int NULL, "
    "CONSTRAINT PK_D PRIMARY KEY (FECHA, SUC))\n"
    "CREATE INDEX IX_D_X ON dbo.D (X)\n"
    // (written in the stored form: the batch is translated before D is made)
    "INSERT INTO D (FECHA, SUC, X) VALUES ('2026-03-01 00:00:00.000', 'A', 3)\n"
    "INSERT INTO D (FECHA, SUC, X) VALUES ('2026-03-02 00:00:00.000', 'A', 4)\n";

const char* const kClaveCpte = "USING INDEX sqlite_autoindex_CPTE_1 (TC=? AND IDCOMPROBANTE=?";
const char* const kClaveViajes = "USING INDEX sqlite_autoindex_VIAJES_1 (TC=? AND IDCOMPROBANTE=?)";

class Base {
public:
    explicit Base(const std::string& ruta = ":memory:") {
        sqlite3_open(ruta.c_str(), &db_);
        tr_ = std::make_unique<Translator>(db_);
        tr_->setStatementCache(true);  // as a connection translates
        for (const auto& s : tr_->translateBatch(kEsquema)) {
            paso(s);
            if (s.kind == Kind::Ddl) tr_->schemaChanged();
        }
    }
    ~Base() {
        ultima_ = Statement{};  // it may hold a statement prepared on the connection
        tr_.reset();
        sqlite3_close(db_);
    }

    // The one statement of `texto` as the engine runs it.
    Statement traduce(const std::string& texto) {
        auto lote = tr_->translateBatch(texto);
        EXPECT_EQ(lote.size(), 1u) << texto;
        return lote.empty() ? Statement{} : lote[0];
    }
    // The engine's plan for it, the details joined by "; ".
    std::string plan(const std::string& texto) {
        const std::string sql = traduce(texto).sql;
        std::string r;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(db_) + " in " + sql;
        while (sqlite3_step(st) == SQLITE_ROW) r += reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + std::string("; ");
        sqlite3_finalize(st);
        return r;
    }
    // Runs it; the rows it changed, or its rows joined by '|' for a query.
    std::string corre(const std::string& texto) {
        const Statement s = traduce(texto);
        return paso(s);
    }

    // Runs a batch as a connection does (translated whole, then each statement
    // in turn); what its last statement gave. ultima() is that statement.
    std::string correLote(const std::string& texto) {
        std::vector<Statement> lote;
        try {
            lote = tr_->translateBatch(texto);
        } catch (const SyntaxError& e) {
            return "syntax: " + e.message;
        }
        std::string r;
        for (const auto& s : lote) {
            r = paso(s);
            if (s.kind == Kind::Ddl) tr_->schemaChanged();
            ultima_ = s;
        }
        return r;
    }
    const Statement& ultima() const { return ultima_; }
    sqlite3* db() const { return db_; }

    std::string paso(const Statement& s) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, s.sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(db_);
        bindValues(st, s.values);
        std::string filas;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* t = sqlite3_column_text(st, c);
                filas += (t ? reinterpret_cast<const char*>(t) : "NULL") + std::string("|");
            }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return std::string("error: ") + sqlite3_errmsg(db_);
        return s.kind == Kind::Query || s.kind == Kind::IfExists ? filas : std::to_string(sqlite3_changes(db_));
    }

    sqlite3* db_ = nullptr;
    std::unique_ptr<Translator> tr_;
    Statement ultima_;
};

struct Caso {
    const char* sentencia;
    const char* plan;       // what the plan holds
    const char* resultado;  // rows changed, or the rows found
};

class PorClave : public ::testing::TestWithParam<Caso> {};

TEST_P(PorClave, IsPlannedOnTheKeyItNamesAndChangesWhatItDid) {
    const Caso& c = GetParam();
    Base base;
    EXPECT_NE(base.plan(c.sentencia).find(c.plan), std::string::npos) << c.sentencia << "\n" << base.plan(c.sentencia);
    EXPECT_EQ(base.corre(c.sentencia), c.resultado) << c.sentencia;
}

const std::string kCpte = std::string(" ") + kClaveCpte;
const std::string kC = std::string("SEARCH C ") + kClaveCpte;
const std::string kViajes = std::string("SEARCH VIAJES ") + kClaveViajes;

INSTANTIATE_TEST_SUITE_P(
    Sentencias, PorClave,
    ::testing::Values(
        // A guarded change of one voucher, its state as expected or not.
        Caso{"update cpte set fechaentcpte = '01/03/26' where tc = 'RM' and idcomprobante = '000100000001R' "
             "and IdReparto = -1",
             kCpte.c_str(), "1"},
        Caso{" Update CPTE set IdReparto=-2 where tc = 'RM' and idcomprobante = '000100000002R' and IdReparto = -1",
             kCpte.c_str(), "0"},
        Caso{"UPDATE dbo.CPTE SET IDREPARTO = -1 WHERE TC='RM' AND IDCOMPROBANTE='000100000002R' AND IDCOMPLEMENTO=0 "
             "AND IDREPARTO = -2",
             kCpte.c_str(), "1"},
        Caso{"update cpte set idpalm = 'SUR' where idcomprobante = '000100000001R' and tc = 'RM' and "
             "IdReparto <> -2 and ANULADA = 0",
             kCpte.c_str(), "1"},
        Caso{"DELETE CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000001R' AND IDREPARTO = -1",
             kCpte.c_str(), "1"},
        // Reads of one voucher, alone, with an alias and a join, or in a test.
        Caso{"SELECT IDPALM FROM CPTE with(nolock) WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000001R' AND "
             "IDREPARTO = -1",
             kCpte.c_str(), "NORTE|"},
        Caso{"SELECT C.IDPALM, L.CANTIDAD FROM dbo.CPTE AS C INNER JOIN LINEAS L ON L.TC = C.TC AND "
             "L.IDCOMPROBANTE = C.IDCOMPROBANTE WHERE C.TC = 'RM' AND C.IDCOMPROBANTE = '000100000001R' AND "
             "C.IDREPARTO = -1",
             kC.c_str(), "NORTE|3|"},
        Caso{"IF EXISTS (SELECT 1 FROM CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000002R' AND IDREPARTO = -2) "
             "SELECT 1",
             kCpte.c_str(), "1|"},
        // A run by its unique type and number.
        Caso{" UPDATE VIAJES SET ANULADO = 0 WHERE TC = 'VJ' AND IDCOMPROBANTE = '000100000050X' AND ANULADO = 0",
             kViajes.c_str(), "1"},
        // No key named: the engine's own choice.
        Caso{"SELECT IDCOMPROBANTE FROM CPTE WHERE TC = 'RM' AND IDREPARTO = -2", "SEARCH CPTE USING COVERING INDEX "
             "IX_CPTE_ESTADO (IDREPARTO=?)", "000100000002R|"},
        Caso{"SELECT IDCOMPROBANTE FROM CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000002R' OR IDREPARTO = -3",
             "MULTI-INDEX OR", "000100000002R|"},
        Caso{"SELECT TC FROM PENDIENTES WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000001R'",
             "SEARCH CPTE USING COVERING INDEX IX_CPTE_ESTADO", "FC|"}));

TEST(PorClaveTexto, TheKeysIndexIsNamedAfterTheTableItReads) {
    Base base;
    EXPECT_EQ(base.traduce("update cpte set IdReparto = -2 where tc = 'RM' and idcomprobante = '1' and "
                           "IdReparto = -1")
                  .sql,
              "update cpte INDEXED BY \"sqlite_autoindex_CPTE_1\" set IdReparto = -?1 where tc = ?2 COLLATE RZ_CI "
              "and idcomprobante = ?3 COLLATE RZ_CI and IdReparto = -?4");
}

TEST(PorClaveTexto, AConditionCutShortIsASyntaxErrorAsBefore) {
    Base base;
    for (const char* texto : {"SELECT * FROM CPTE WHERE TC =", "UPDATE CPTE SET IDREPARTO = 1 WHERE TC = 'RM' AND =",
                              "DELETE CPTE WHERE = 'RM' AND IDCOMPROBANTE"})
        EXPECT_THROW(base.traduce(texto), SyntaxError) << texto;
}

// ---- Key hints on a file that other programs share

// The file of a case, on disk so that another connection can open it; removed
// with its journals when the case ends, passed or not.
class Archivo {
public:
    Archivo() : ruta_(nuevaRuta()) { base_ = std::make_unique<Base>(ruta_); }
    ~Archivo() {
        base_.reset();
        for (const char* cola : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(ruta_ + cola);
    }
    Base& base() { return *base_; }
    // Runs sql on another connection to the file, as another program would.
    std::string otro(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(ruta_.c_str(), &db);
        installFunctions(db, false);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string r = rc == SQLITE_OK ? "" : std::string(error ? error : "error");
        sqlite3_free(error);
        sqlite3_close(db);
        return r;
    }

private:
    static std::string nuevaRuta() {
        static int n = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nombre = std::string(info->name()) + "_" + std::to_string(++n);
        for (char& c : nombre)
            if (c == '/') c = '_';
        return (std::filesystem::path(::testing::TempDir()) / ("claves_" + nombre + ".db")).string();
    }
    std::string ruta_;
    std::unique_ptr<Base> base_;
};

// The text without its key hint.
std::string sinIndicacion(std::string sql) {
    const std::string marca = " INDEXED BY \"";
    const auto at = sql.find(marca);
    if (at == std::string::npos) return sql;
    const auto fin = sql.find('"', at + marca.size());
    return sql.erase(at, fin + 1 - at);
}

// The tables a plan reads whole.
std::set<std::string> leidasEnteras(sqlite3* db, const Statement& s) {
    std::set<std::string> r;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + s.sql).c_str(), -1, &st, nullptr) != SQLITE_OK) {
        r.insert(std::string("error: ") + sqlite3_errmsg(db));
        return r;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string linea = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        if (linea.rfind("SCAN ", 0) == 0) r.insert(linea.substr(5, linea.find(' ', 5) - 5));
    }
    sqlite3_finalize(st);
    return r;
}

struct CasoCompartido {
    const char* nombre;
    const char* antes;      // run first by this connection (its catalog and cache then know the keys), or null
    const char* otro;       // then run by another program on the file, or null
    const char* lote;       // the batch; its last statement is the one the case is about
    const char* indice;     // the index that statement names ("": none)
    const char* resultado;  // what that statement gave
};

class Compartido : public ::testing::TestWithParam<CasoCompartido> {};

TEST_P(Compartido, GivesTheSameRowsAndAPlanNeverWorseThanWithoutTheHint) {
    const CasoCompartido& c = GetParam();
    Archivo archivo;
    Base& base = archivo.base();
    if (c.antes) base.correLote(c.antes);
    if (c.otro) {
        ASSERT_EQ(archivo.otro(c.otro), "");
    }
    EXPECT_EQ(base.correLote(c.lote), c.resultado) << c.lote;
    const Statement hecha = base.ultima();
    if (*c.indice) {
        EXPECT_NE(hecha.sql.find(std::string(" INDEXED BY \"") + c.indice + "\""), std::string::npos) << hecha.sql;
    } else {
        EXPECT_EQ(hecha.sql.find("INDEXED BY"), std::string::npos) << hecha.sql;
    }
    // Without the hint: the same rows, and no table read whole that the hint's plan does not read whole.
    Statement sin = hecha;
    sin.sql = sinIndicacion(hecha.sql);
    if (hecha.kind == Kind::Query) {
        EXPECT_EQ(base.paso(sin), c.resultado) << sin.sql;
    }
    const auto con = leidasEnteras(base.db(), hecha);
    const auto libre = leidasEnteras(base.db(), sin);
    for (const auto& t : con) EXPECT_TRUE(libre.count(t)) << t << " read whole with the hint: " << hecha.sql;
    // Nothing the layer wrote into the file names an index.
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(base.db(), "SELECT name FROM sqlite_schema WHERE sql LIKE '%INDEXED BY%'", -1, &st,
                                 nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
        ADD_FAILURE() << reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) << " names an index";
    sqlite3_finalize(st);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Compartido,
    ::testing::Values(
        // Another program replaces the run's unique index after this connection used it.
        CasoCompartido{"OtroProgramaCambiaElIndice",
                       "UPDATE R SET ESTADO = 1 WHERE TC = 'RP' AND NUMERO = '00000001' AND ESTADO = 0",
                       "DROP INDEX UX_R; CREATE UNIQUE INDEX UX_R_NUEVO ON R (TC, NUMERO)",
                       "UPDATE R SET ESTADO = 2 WHERE TC = 'RP' AND NUMERO = '00000001' AND ESTADO = 1",
                       "UX_R_NUEVO", "1"},
        CasoCompartido{"OtroProgramaQuitaElIndice",
                       "SELECT ESTADO FROM R WHERE TC = 'RP' AND NUMERO = '00000002' AND ESTADO = 0",
                       "DROP INDEX UX_R",
                       "SELECT ESTADO FROM R WHERE TC = 'RP' AND NUMERO = '00000002' AND ESTADO = 0", "", "0|"},
        // The batch's own DDL comes before the statement that would name the index.
        CasoCompartido{"ElLoteQuitaElIndice", nullptr, nullptr,
                       "DROP INDEX UX_R ON R\rUPDATE R SET ESTADO = 2 WHERE TC = 'RP' AND NUMERO = '00000001' "
                       "AND ESTADO = 0",
                       "", "1"},
        CasoCompartido{"ElLoteCambiaElIndice", nullptr, nullptr,
                       "DROP INDEX R.UX_R\rCREATE UNIQUE INDEX UX_R_NUEVO ON R (TC, NUMERO);\r"
                       "SELECT ESTADO FROM R WHERE TC = 'RP' AND NUMERO = '00000001' AND ESTADO = 0",
                       "", "0|"},
        // A view's text stays in the file: it names no index, and another
        // program may replace the index the view reads through.
        CasoCompartido{"UnaVistaNoGuardaElIndice",
                       "CREATE VIEW VR AS SELECT NUMERO FROM R WHERE TC = 'RP' AND NUMERO = '00000001' AND "
                       "ESTADO = 0",
                       "DROP INDEX UX_R; CREATE UNIQUE INDEX UX_R_NUEVO ON R (TC, NUMERO)",
                       "SELECT NUMERO FROM VR", "", "00000001|"},
        // A number or a date key compared with a quoted value: its index does not serve the comparison.
        CasoCompartido{"NumeroEntreComillas", nullptr, nullptr, "SELECT NOMBRE FROM N WHERE ID = '5' AND X = 3", "",
                       "cinco|"},
        CasoCompartido{"FechaEntreComillas", nullptr, nullptr,
                       "SELECT X FROM D WHERE FECHA = '01/03/26' AND SUC = 'A' AND X = 3", "", "3|"},
        // Each rule of the index serving a comparison, failed alone: the
        // collation (a text key whose index is in BINARY, a quoted value in
        // the server's collation), the kind (a number key whose index is in
        // the server's collation, a quoted value) and the plain column (a
        // column the translator reads as text and the engine's affinity as a
        // number: the number it meets is compared with tsql_num(K)).
        CasoCompartido{"TextoConIndiceBinario", nullptr,
                       "CREATE TABLE B (K TEXT NOT NULL, X INTEGER); CREATE UNIQUE INDEX UX_B ON B (K); "
                       "CREATE INDEX IX_B_X ON B (X); INSERT INTO B VALUES ('k1', 3), ('k2', 3)",
                       "SELECT K FROM B WHERE K = 'k1' AND X = 3", "", "k1|"},
        CasoCompartido{"NumeroConIndiceDelServidor", nullptr,
                       "CREATE TABLE NK (ID INTEGER NOT NULL, X INTEGER); "
                       "CREATE UNIQUE INDEX UX_NK ON NK (ID COLLATE RZ_CI); CREATE INDEX IX_NK_X ON NK (X); "
                       "INSERT INTO NK VALUES (5, 3), (6, 3)",
                       "SELECT ID FROM NK WHERE ID = '5' AND X = 3", "", "5|"},
        CasoCompartido{"ColumnaConvertida", nullptr,
                       "CREATE TABLE P (K CHARINT NOT NULL, X INTEGER); CREATE UNIQUE INDEX UX_P ON P (K); "
                       "CREATE INDEX IX_P_X ON P (X); INSERT INTO P VALUES (5, 3), (6, 3)",
                       "SELECT X FROM P WHERE K = 5 AND X = 3", "", "3|"},
        CasoCompartido{"NumeroSinComillas", nullptr, nullptr, "SELECT NOMBRE FROM N WHERE ID = 5 AND X = 3",
                       "sqlite_autoindex_N_1", "cinco|"},
        // The table's own name is another table's alias: the key is not the first table's.
        CasoCompartido{"ElNombreDeLaTablaEsElAliasDeOtra", nullptr, nullptr,
                       "SELECT x.IDPALM FROM CPTE x JOIN VIAJES cpte ON cpte.ANULADO = x.ANULADA WHERE "
                       "cpte.TC = 'VJ' AND cpte.IDCOMPROBANTE = '000100000050X' AND x.IDREPARTO = -2",
                       "", "NORTE|"},
        CasoCompartido{"ElAliasDeLaTabla", nullptr, nullptr,
                       "SELECT x.IDPALM FROM CPTE x WHERE x.TC = 'RM' AND x.IDCOMPROBANTE = '000100000001R' AND "
                       "x.IDREPARTO = -1",
                       "sqlite_autoindex_CPTE_1", "NORTE|"},
        CasoCompartido{"ElNombreDeLaTablaSinAlias", nullptr, nullptr,
                       "SELECT cpte.IDPALM FROM CPTE WHERE cpte.TC = 'RM' AND cpte.IDCOMPROBANTE = '000100000001R' "
                       "AND IDREPARTO = -1",
                       "sqlite_autoindex_CPTE_1", "NORTE|"},
        CasoCompartido{"UnCambioGuardado", nullptr, nullptr,
                       "UPDATE CPTE SET ANULADA = 0 WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000001R' AND "
                       "IDREPARTO = -1",
                       "sqlite_autoindex_CPTE_1", "1"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A connection to a fresh file whose table R has a unique key (TC, NUMERO)
// beside an index on its state, and one row in state 0.
class PorClaveConexion : public ::testing::Test {
protected:
    void SetUp() override {
        cn = dbtest::freshConnection("CLAVES_", nombre);
        cn->Execute("CREATE TABLE dbo.R (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, TC varchar(4) NOT NULL, "
                    "NUMERO varchar(8) NOT NULL, ESTADO int NULL)");
        cn->Execute("CREATE UNIQUE INDEX UX_R ON dbo.R (TC, NUMERO)");
        cn->Execute("CREATE INDEX IX_R_ESTADO ON dbo.R (ESTADO)");
        cn->Execute("INSERT INTO R (TC, NUMERO, ESTADO) VALUES ('RP', '00000001', 0)");
    }
    void TearDown() override {
        if (cn) cn->Close();
    }

    std::string nombre;
    ado::ConnectionPtr cn;
};

// The same through a connection, whose statements come prepared from its
// statement cache: another program's new index, then the batch's own.
TEST_F(PorClaveConexion, AnotherProgramsOrTheBatchsIndexChangeBreaksNoStatement) {
    const std::string avanza =
        "UPDATE R SET ESTADO = ESTADO + 1 WHERE TC = 'RP' AND NUMERO = '00000001' AND ESTADO = ";
    auto estado = [&] {
        return vbrt::clng(cn->Execute("SELECT ESTADO FROM R WHERE NUMERO = '00000001'")->Fields(0).Value());
    };
    auto corre = [&](const std::string& texto) {
        try {
            cn->Execute(texto);
        } catch (const vbrt::Error& e) {
            return e.description;
        }
        return std::string();
    };
    EXPECT_EQ(corre(avanza + "0"), "");

    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open((vbrt::dataDir() + "/" + nombre + ".sqlite").c_str(), &otro), SQLITE_OK);
    installFunctions(otro, false);
    const int rc = sqlite3_exec(otro, "DROP INDEX UX_R; CREATE UNIQUE INDEX UX_R_NUEVO ON R (TC, NUMERO)", nullptr,
                                nullptr, nullptr);
    sqlite3_close(otro);
    ASSERT_EQ(rc, SQLITE_OK);
    EXPECT_EQ(corre(avanza + "1"), "");
    EXPECT_EQ(estado(), 2);

    EXPECT_EQ(corre("DROP INDEX UX_R_NUEVO ON R\r" + avanza + "2"), "");
    EXPECT_EQ(estado(), 3);
    EXPECT_EQ(corre(avanza + "3"), "");
    EXPECT_EQ(estado(), 4);
}


// Another program changes the index between the batch's translation and one
// of its statements: here while the batch's first statement waits for the
// write lock that program holds. The statement after it, translated with the
// index that is gone, still runs, once, on the schema as it is now: whether
// the index is named by the statement, by an IF's condition, or by the
// statement an IF guards once its condition ran.
TEST_F(PorClaveConexion, AnIndexChangedWhileTheBatchWaitsBreaksNoStatement) {
    cn->Execute("CREATE TABLE dbo.S (A int NULL)");
    const std::string avanza =
        "UPDATE R SET ESTADO = ESTADO + 1 WHERE TC = 'RP' AND NUMERO = '00000001' AND ESTADO = ";
    // Once through, so that the statement comes from the cache prepared too.
    cn->Execute("INSERT INTO S (A) VALUES (0)\r" + avanza + "0");

    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open((vbrt::dataDir() + "/" + nombre + ".sqlite").c_str(), &otro), SQLITE_OK);
    struct CierraOtro {
        sqlite3* db;
        ~CierraOtro() {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    } cierraOtro{otro};
    installFunctions(otro, false);
    int cambios = 0;
    const auto antes = ado::setLockWaitNotice([&](bool esperando, const std::string&) {
        if (!esperando || cambios++) return;
        sqlite3_exec(otro, "DROP INDEX UX_R; CREATE UNIQUE INDEX UX_R_NUEVO ON R (TC, NUMERO); COMMIT", nullptr,
                     nullptr, nullptr);
    });
    const auto demora = ado::lockWaitNoticeDelay();
    ado::setLockWaitNoticeDelay(std::chrono::milliseconds(50));
    struct Restaura {
        ado::LockWaitNotice antes;
        std::chrono::milliseconds demora;
        ~Restaura() {
            ado::setLockWaitNotice(antes);
            ado::setLockWaitNoticeDelay(demora);
        }
    } restaura{antes, demora};

    const std::string condicion = "IF EXISTS (SELECT 1 FROM R WHERE TC = 'RP' AND NUMERO = '00000001') ";
    for (const std::string& lote :
         {"INSERT INTO S (A) VALUES (1)\r" + avanza + "1", "INSERT INTO S (A) VALUES (2)\r" + condicion + avanza + "2",
          "INSERT INTO S (A) VALUES (3)\rIF EXISTS (SELECT 1 FROM S WHERE A = 3) " + avanza + "3"}) {
        SCOPED_TRACE(lote);
        ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        cambios = 0;
        std::string error;
        try {
            cn->Execute(lote);
        } catch (const vbrt::Error& e) {
            error = e.description;
        }
        EXPECT_EQ(error, "");
        EXPECT_EQ(cambios, 1) << "the other program changed the index while the batch waited";
        sqlite3_exec(otro, "DROP INDEX UX_R_NUEVO; CREATE UNIQUE INDEX UX_R ON R (TC, NUMERO)", nullptr, nullptr,
                     nullptr);
    }
    EXPECT_EQ(vbrt::clng(cn->Execute("SELECT ESTADO FROM R WHERE NUMERO = '00000001'")->Fields(0).Value()), 4)
        << "each guarded change made once";
    EXPECT_EQ(vbrt::clng(cn->Execute("SELECT COUNT(*) FROM S")->Fields(0).Value()), 4);
}

}  // namespace
