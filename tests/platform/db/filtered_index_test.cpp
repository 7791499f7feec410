// A filtered index and the query it is made for: the index's condition is
// written as a query writes its own, a query opened with its literals as
// written is read through the index, and it finds the same rows as the same
// text read with its values bound (which reads another way).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/tsql.h"
#include "platform/runtime/process.h"
#include "support/query_plan.h"
#include "support/given_back.h"

namespace {

using ado::Connection;

const char* const kIndice =
    "CREATE INDEX IX_CPTE_PENDIENTES ON dbo.CPTE (IDREPARTO, IDPALM, TC, IDCOMPROBANTE) "
    "WHERE IDREPARTO = -1 AND TC IN ('RM', 'FC') AND IDPALM <> ''";
const char* const kConsulta =
    "SELECT IdPalm, COUNT(IDCOMPROBANTE) AS N FROM CPTE WHERE (IdReparto = - 1) AND (TC IN ('RM', 'FC')) "
    "AND (IdPalm <> '') GROUP BY IdPalm";

class FilteredIndex : public ::testing::Test {
protected:
    void SetUp() override {
        cn_ = dbtest::freshConnection("FIDX_", name_);
        cn_->Execute("CREATE TABLE dbo.CPTE (TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(13) NOT NULL, "
                     "IDPALM varchar(30) NULL, IDREPARTO smallint NULL)");
        cn_->Execute(kIndice);
    }

    // The query's rows as "zone:count", opened with the given options.
    std::vector<std::string> filas(long opciones) {
        auto rs = ado::Recordset::create();
        rs->Open(kConsulta, cn_, ado::adOpenForwardOnly, ado::adLockReadOnly, opciones);
        std::vector<std::string> out;
        for (; !rs->Eof(); rs->MoveNext())
            out.push_back(vbrt::cstr(rs->Fields(0).Value()) + ":" + vbrt::cstr(rs->Fields(1).Value()));
        return out;
    }

    // The engine's plan for the text a recordset opens with its literals as
    // written (as the connection translates it), that text as the recordset
    // was given it.
    std::string plan() {
        std::vector<std::string> abiertas;
        {
            ado::setQueryObserver([&](const std::string& texto) { abiertas.push_back(texto); });
            const testsupport::OnExit sinObservador{[] { ado::setQueryObserver(nullptr); }};
            filas(ado::kLiteralsAsWritten);
        }
        EXPECT_EQ(abiertas.size(), 1u);
        if (abiertas.size() != 1) return {};
        return testsupport::literalsAsWrittenPlan(vbrt::dataDir() + "/" + name_ + ".sqlite", abiertas[0]);
    }

    std::string name_;
    ado::ConnectionPtr cn_;
};

TEST_F(FilteredIndex, ItsTextsCarryTheCollationAQueryGivesThem) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    {
        ado::tsql::Translator t(db);
        t.setValidation(false);
        const auto lote = t.translateBatch(std::string(kIndice) + " WITH (FILLFACTOR = 90)");
        ASSERT_EQ(lote.size(), 1u);
        EXPECT_EQ(lote[0].sql,
                  "CREATE INDEX IX_CPTE_PENDIENTES ON CPTE (IDREPARTO, IDPALM, TC, IDCOMPROBANTE) WHERE IDREPARTO = -1 "
                  "AND TC IN ('RM' COLLATE RZ_CI, 'FC' COLLATE RZ_CI) AND IDPALM <> '' COLLATE RZ_CI");
    }
    sqlite3_close(db);
}

TEST_F(FilteredIndex, AQueryWithItsLiteralsAsWrittenReadsTheIndex) {
    const std::string p = plan();
    EXPECT_NE(p.find("IX_CPTE_PENDIENTES"), std::string::npos) << p;
}

TEST_F(FilteredIndex, BothWaysFindTheSameRowsAsTheyChange) {
    // Case and trailing blanks do not count; a blank zone is no zone.
    cn_->Execute(
        "INSERT INTO CPTE VALUES ('RM', '1', 'NORTE', -1)\r"
        "INSERT INTO CPTE VALUES ('rm', '2', 'NORTE', -1)\r"
        "INSERT INTO CPTE VALUES ('FC  ', '3', 'NORTE', -1)\r"
        "INSERT INTO CPTE VALUES ('RM', '4', '   ', -1)\r"
        "INSERT INTO CPTE VALUES ('RM', '5', NULL, -1)\r"
        "INSERT INTO CPTE VALUES ('NP', '6', 'SUR', -1)\r"
        "INSERT INTO CPTE VALUES ('RM', '7', 'SUR', 3)\r"
        "INSERT INTO CPTE VALUES ('FC', '8', 'SUR', -1)\r"
        "INSERT INTO CPTE VALUES ('FC', '9', 'OESTE', -2)");
    struct Paso {
        const char* cambio;
        std::vector<std::string> filas;
    } pasos[] = {
        {"", {"NORTE:3", "SUR:1"}},
        {"UPDATE CPTE SET IDREPARTO = 4 WHERE IDCOMPROBANTE IN ('1', '8')", {"NORTE:2"}},
        {"UPDATE CPTE SET IDREPARTO = -1 WHERE IDCOMPROBANTE IN ('7', '9')", {"NORTE:2", "OESTE:1", "SUR:1"}},
        {"UPDATE CPTE SET TC = 'NP' WHERE IDCOMPROBANTE = '2'", {"NORTE:1", "OESTE:1", "SUR:1"}},
        {"UPDATE CPTE SET IDPALM = '' WHERE IDCOMPROBANTE = '9'", {"NORTE:1", "SUR:1"}},
        {"DELETE FROM CPTE WHERE IDCOMPROBANTE = '3'", {"SUR:1"}},
    };
    for (const auto& p : pasos) {
        if (*p.cambio) cn_->Execute(p.cambio);
        EXPECT_EQ(filas(ado::kLiteralsAsWritten), p.filas) << p.cambio;
        EXPECT_EQ(filas(-1), p.filas) << p.cambio;
    }
}

}  // namespace
