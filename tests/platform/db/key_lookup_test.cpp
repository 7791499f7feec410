// A statement that names one row by its key is read through the key's index,
// even where one of its conditions also fixes the first column of another
// index (a voucher's state): the engine would otherwise guess, and walk every
// voucher in that state. Statements that name no key are planned as before,
// and every statement still changes and finds the rows it did.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/tsql.h"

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
    "INSERT INTO LINEAS (TC, IDCOMPROBANTE, CANTIDAD) VALUES ('RM', '000100000001R', 3)\n";

const char* const kClaveCpte = "USING INDEX sqlite_autoindex_CPTE_1 (TC=? AND IDCOMPROBANTE=?";
const char* const kClaveViajes = "USING INDEX sqlite_autoindex_VIAJES_1 (TC=? AND IDCOMPROBANTE=?)";

class Base {
public:
    Base() {
        sqlite3_open(":memory:", &db_);
        tr_ = std::make_unique<Translator>(db_);
        tr_->setStatementCache(true);  // as a connection translates
        for (const auto& s : tr_->translateBatch(kEsquema)) {
            paso(s);
            if (s.kind == Kind::Ddl) tr_->schemaChanged();
        }
    }
    ~Base() {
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

private:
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

}  // namespace
