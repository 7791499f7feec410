// The embedded engine running SQL Server texts: batches, transactions,
// errors as the server reports them, typed fields and updatable recordsets.
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"

namespace {

using ado::Connection;

// Each test gets a fresh connection, with name_ passed to freshConnection and later used to open a
// second connection to the same database. MV_VIAJES has an identity key, a unique pair (TC,
// IDCOMPROBANTE), a bit default and a 10-character OBS. MV_APLICACION points to it by foreign key,
// and TA_CONFIGURACION is keyed by CLAVE.
class EmbeddedExecute : public ::testing::Test {
protected:
    void SetUp() override {
        cn_ = dbtest::freshConnection("EXEC_", name_);
        cn_->Execute(
            "CREATE TABLE dbo.MV_VIAJES (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
            "TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(13) NOT NULL, FECHA datetime NULL, "
            "ANULADO bit NOT NULL DEFAULT (0), TOTAL money NULL, OBS varchar(10) NULL, "
            "CONSTRAINT UQ_VIAJE UNIQUE (TC, IDCOMPROBANTE))");
        cn_->Execute(
            "CREATE TABLE dbo.MV_APLICACION (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
            "IDVIAJE int NOT NULL, CANT int NULL, CONSTRAINT FK_APLIC_VIAJE FOREIGN KEY (IDVIAJE) "
            "REFERENCES MV_VIAJES (ID))");
        cn_->Execute("CREATE TABLE dbo.TA_CONFIGURACION (CLAVE varchar(40) NOT NULL PRIMARY KEY, "
                     "VALOR varchar(100) NULL)");
    }

    // Reads COUNT(*) from the first field and converts the Variant with clng.
    long count(const std::string& table) {
        auto rs = cn_->Execute("SELECT COUNT(*) AS N FROM " + table);
        return vbrt::clng(rs->Fields(0).Value());
    }

    // Returns the vbrt::Error number that Execute throws, or 0; the connection's Errors collection
    // stays filled for natives() to inspect.
    int32_t run(const std::string& text) {
        try {
            cn_->Execute(text);
        } catch (const vbrt::Error& e) {
            return e.number;
        }
        return 0;
    }

    // Native numbers of every entry in Errors, in collection order; tests compare the whole list,
    // so any extra entry fails them.
    std::vector<int32_t> natives() {
        std::vector<int32_t> out;
        for (const auto& e : cn_->Errors()) out.push_back(e.NativeError);
        return out;
    }

    std::string name_;
    ado::ConnectionPtr cn_;
};

TEST_F(EmbeddedExecute, BatchWithoutSeparatorsRunsInOrderInOneTransaction) {
    // Statements are separated by bare carriage returns, a blank line and one CRLF; table names
    // are in mixed case, and the date is day/month/two-digit year.
    const std::string cr = "\r";
    std::string batch = "BEGIN TRANSACTION " + cr + cr +
                        " insert into mv_VIAJES (TC,IDCOMPROBANTE,FECHA)values('VJ','000100000001X','15/03/13')" + cr +
                        " UPDATE MV_VIAJES SET TOTAL = 10.5 WHERE TC='VJ'\r\n" +
                        " insert into MV_APLICACION (IDVIAJE, CANT) values (1, 3)" + cr;
    EXPECT_EQ(run(batch), 0);
    // The batch raises nothing, and COMMIT comes in a later Execute, so the transaction spans
    // calls.
    EXPECT_EQ(cn_->Errors().Count(), 0);
    EXPECT_EQ(run("COMMIT TRANSACTION"), 0);
    EXPECT_EQ(count("MV_APLICACION"), 1);
    // '01/03/13' compares as 1 March 2013, so the row dated 15 March qualifies.
    auto rs = cn_->Execute("select * from MV_VIAJES with(nolock) where FECHA >= '01/03/13'");
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("fecha").Type(), ado::adDBTimeStamp);
    auto fecha = vbrt::cdate(rs->Fields("FECHA").Value());
    EXPECT_EQ(vbrt::day(fecha), 15);
    EXPECT_EQ(vbrt::month(fecha), 3);
    EXPECT_EQ(vbrt::year(fecha), 2013);
    // The bit default arrives as a Boolean Variant and money as a Currency field.
    EXPECT_EQ(rs->Fields("ANULADO").Value().type(), vbrt::Variant::Type::Boolean);
    EXPECT_FALSE(vbrt::cbool(rs->Fields("ANULADO").Value()));
    EXPECT_EQ(rs->Fields("TOTAL").Type(), ado::adCurrency);
    EXPECT_EQ(vbrt::ccur(rs->Fields("TOTAL").Value()), vbrt::Currency::fromDouble(10.5));
}

TEST_F(EmbeddedExecute, TransactionsNestAsOnTheServerAndRollBackEverything) {
    // BeginTrans returns the nesting level, 1 here; the single ROLLBACK below undoes the insert
    // despite the inner COMMIT.
    EXPECT_EQ(cn_->BeginTrans(), 1);
    EXPECT_EQ(run("BEGIN TRANSACTION\r insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','A')"), 0);
    EXPECT_EQ(run("COMMIT TRANSACTION"), 0);  // inner: nothing is written yet
    EXPECT_EQ(run("ROLLBACK TRANSACTION"), 0);
    EXPECT_EQ(count("MV_VIAJES"), 0);
    // Without a transaction the server says so; the program ignores it.
    EXPECT_EQ(run("ROLLBACK TRANSACTION"), ado::err::ErrorsInCommand);
    // Each failing Execute replaces Errors: only its own native number is there, none from earlier
    // calls.
    EXPECT_EQ(natives(), std::vector<int32_t>{3903});
    EXPECT_EQ(run("COMMIT TRANSACTION"), ado::err::ErrorsInCommand);
    EXPECT_EQ(natives(), std::vector<int32_t>{3902});
    // An abandoned transaction does not stop the next BEGIN.
    EXPECT_EQ(run("BEGIN TRANSACTION "), 0);
    EXPECT_EQ(run("BEGIN TRANSACTION \r insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','B')"), 0);
    // One ROLLBACK undoes the work of both open BEGINs, so the count stays 0.
    EXPECT_EQ(run("ROLLBACK TRANSACTION"), 0);
    EXPECT_EQ(count("MV_VIAJES"), 0);
}

TEST_F(EmbeddedExecute, StatementErrorsDoNotStopTheBatchAndAreReportedAsTheServerDoes) {
    cn_->Execute("insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','1')");
    // Each case holds the statement, the vbrt number expected, the full list of native numbers,
    // and the SQLState of the first entry.
    struct Case {
        const char* text;
        int32_t number;
        std::vector<int32_t> natives;
        const char* state;
    } cases[] = {
        {"insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','1')", ado::err::IntegrityViolation, {2627, 3621}, "23000"},
        {"insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ',NULL)", ado::err::IntegrityViolation, {515, 3621}, "23000"},
        {"insert into MV_APLICACION (IDVIAJE) values (999)", ado::err::IntegrityViolation, {547, 3621}, "23000"},
        {"update MV_VIAJES set IDCOMPROBANTE = NULL where TC = 'VJ'", ado::err::IntegrityViolation, {515, 3621}, "23000"},
        {"update MV_VIAJES set OBS = 'mucho mas de diez' where TC = 'VJ'", ado::err::ErrorsInCommand, {8152, 3621}, "22001"},
        {"select * from NO_EXISTE", ado::err::NoTable, {208}, "42S02"},
        {"select NO_EXISTE from MV_VIAJES", ado::err::ErrorsInCommand, {207}, "42S22"},
        {"EXEC sp_no_existe 'x'", ado::err::ErrorsInCommand, {2812}, "42000"},
    };
    for (const auto& c : cases) {
        // The second time round the statement comes from the statement cache:
        // it is reported alike (the verb named in the message included).
        std::string first;
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_EQ(run(c.text), c.number) << c.text;
            EXPECT_EQ(natives(), c.natives) << c.text;
            ASSERT_GE(cn_->Errors().Count(), 1) << c.text;
            EXPECT_EQ(cn_->Errors()[0].SQLState, c.state) << c.text;
            EXPECT_EQ(cn_->Errors()[0].Number, c.number) << c.text;
            if (vez == 0) first = cn_->Errors()[0].Description;
            // For the NOT NULL cases the description must name the verb, chosen by the statement's
            // first letter ('u' means UPDATE). Every other case must repeat the first pass's
            // description exactly.
            if (c.natives[0] == 515) EXPECT_NE(cn_->Errors()[0].Description.find(c.text[0] == 'u' ? "UPDATE" : "INSERT"), std::string::npos);
            else EXPECT_EQ(cn_->Errors()[0].Description, first) << c.text;
        }
    }
    // A duplicate in the middle of a batch: the statements after it still run.
    std::string batch = "BEGIN TRANSACTION \r\r insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','1')\r"
                        " insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','2')\r";
    // Execute raises the duplicate's error, yet the row with '2' is inserted. The transaction
    // stays open until the explicit ROLLBACK, which leaves only the test's first row.
    EXPECT_EQ(run(batch), ado::err::IntegrityViolation);
    EXPECT_EQ(natives(), (std::vector<int32_t>{2627, 3621}));
    auto rs = cn_->Execute("select count(*) from MV_VIAJES where IDCOMPROBANTE = '2'");
    EXPECT_EQ(vbrt::clng(rs->Fields(0).Value()), 1);
    run("ROLLBACK TRANSACTION");
    EXPECT_EQ(count("MV_VIAJES"), 1);
}

TEST_F(EmbeddedExecute, AColumnsLengthCountsTheCharactersAfterANul) {
    cn_->Execute("insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','1')");
    // OBS holds 10 characters and every byte after the NUL counts. 'a', NUL and 8 more make 10 and
    // fit; 9 more make 11 and fail.
    const std::string nul(1, '\0');
    const struct {
        std::string obs;
        int32_t number;
    } cases[] = {
        {"a" + nul + std::string(100000, 'x'), ado::err::ErrorsInCommand},
        {"a" + nul + "123456789", ado::err::ErrorsInCommand},
        {"a" + nul + "12345678", 0},
    };
    for (const auto& c : cases) {
        const std::string sql = "update MV_VIAJES set OBS = '" + c.obs + "' where TC = 'VJ'";
        // Failures are labelled by length because the value itself holds a NUL.
        SCOPED_TRACE(c.obs.size());
        // Written in the text and bound by an updatable recordset alike.
        EXPECT_EQ(run(sql), c.number);
        if (c.number) {
            EXPECT_EQ(natives(), (std::vector<int32_t>{8152, 3621}));
        }
        // OBS is cleared, so that a NULL found after the recordset's Update means the Update
        // failed.
        run("update MV_VIAJES set OBS = NULL");
        auto rs = ado::Recordset::create();
        // A keyset, optimistic recordset makes the field writable; its Update binds the value, and
        // the length rule must judge it as in the text form.
        rs->Open("select ID, OBS from MV_VIAJES", cn_, ado::adOpenKeyset, ado::adLockOptimistic);
        rs->Fields("OBS").setValue(vbrt::Variant(c.obs));
        int32_t number = 0;
        try {
            rs->Update();
        } catch (const vbrt::Error& e) {
            number = e.number;
            // CancelUpdate drops the pending edit so the recordset can close.
            rs->CancelUpdate();
        }
        EXPECT_EQ(number, c.number);
        rs->Close();
        const auto stored = cn_->Execute("select OBS from MV_VIAJES")->Fields(0).Value();
        // After a failed Update OBS is still NULL; after a successful one it holds the value.
        EXPECT_EQ(stored.isNull(), c.number != 0);
        run("update MV_VIAJES set OBS = NULL");
    }
}

// Statements of one shape, batch after batch, each with values of its own:
// a text with a doubled quote, an empty text, dates that change along the
// batch, numbers written as texts; a duplicate in the middle fails alone.
// Every row holds its own statement's values, none of another statement's or
// of an earlier batch's.
TEST_F(EmbeddedExecute, RepeatedStatementsEachBindTheirOwnValues) {
    // Keys are 'batch-index', unique per statement except the one repeated on purpose.
    const auto id = [](int batch, int i) { return std::to_string(batch) + "-" + std::to_string(i); };
    // Cycles on (batch + i) % 4 through a text with a quote, an empty text, a number as text and a
    // text of two quotes. For example, batch 1 with i 2 gives 3, the two-quote text.
    const auto obs = [](int batch, int i) {
        switch ((batch + i) % 4) {
        case 0: return std::string("o'k") + std::to_string(i);
        case 1: return std::string();
        case 2: return "n" + std::to_string(batch * 100 + i);
        default: return std::string("''");
        }
    };
    // Writes v as a literal by doubling each quote; the two-quote text becomes six quotes.
    const auto quoted = [](const std::string& v) {
        std::string q = "'";
        for (char c : v) q += c == '\'' ? std::string("''") : std::string(1, c);
        return q + "'";
    };
    for (int b = 0; b < 3; ++b) {
        std::string batch = "BEGIN TRANSACTION \r";
        for (int i = 0; i < 12; ++i) {
            // The sixth statement of the second batch repeats a key: it alone fails.
            const std::string key = b == 1 && i == 5 ? id(1, 4) : id(b, i);
            // Each row is dated day 1 + i % 3 of month b + 1 in 2013, with total i + .5. Batch 2,
            // i 4 gives '2/03/13' and 4.5.
            batch += "insert into MV_VIAJES (TC,IDCOMPROBANTE,FECHA,TOTAL,OBS) values ('VJ'," + quoted(key) + ",'" +
                     std::to_string(1 + i % 3) + "/0" + std::to_string(1 + b) + "/13'," + std::to_string(i) + ".5," +
                     quoted(obs(b, i)) + ")\r";
            // ANULADO gets the text 'true' or 'false', which the bit column must take as a
            // Boolean.
            batch += " update MV_VIAJES set ANULADO = '" + std::string(i % 2 ? "true" : "false") +
                     "' where TC = 'VJ' and IDCOMPROBANTE = " + quoted(key) + "\r";
        }
        // Only batch 1 raises, for its duplicate; its COMMIT still runs, so its other statements
        // persist.
        EXPECT_EQ(run(batch + "COMMIT TRANSACTION"), b == 1 ? ado::err::IntegrityViolation : 0) << b;
    }
    // 12 + 11 + 12 rows: every insert but the duplicate.
    EXPECT_EQ(count("MV_VIAJES"), 35);
    auto rs = cn_->Execute("select IDCOMPROBANTE, FECHA, TOTAL, OBS, ANULADO from MV_VIAJES order by ID");
    for (int b = 0; b < 3; ++b) {
        for (int i = 0; i < 12; ++i) {
            // The duplicate has no row, and IDs follow insertion order, so the remaining rows line
            // up with b and i.
            if (b == 1 && i == 5) continue;
            ASSERT_FALSE(rs->Eof());
            const std::string what = id(b, i);
            EXPECT_EQ(vbrt::cstr(rs->Fields("IDCOMPROBANTE").Value()), what);
            const auto fecha = vbrt::cdate(rs->Fields("FECHA").Value());
            EXPECT_EQ(vbrt::day(fecha), 1 + i % 3) << what;
            EXPECT_EQ(vbrt::month(fecha), 1 + b) << what;
            EXPECT_EQ(vbrt::cdbl(rs->Fields("TOTAL").Value()), i + 0.5) << what;
            EXPECT_EQ(vbrt::cstr(rs->Fields("OBS").Value()), obs(b, i)) << what;
            // The statement after the failed one changed the row its key names.
            const bool anulado = b == 1 && i == 4 ? true : i % 2 == 1;
            // At i 5 the key is 1-4 and 5 is odd, so that update writes true over the false that
            // row 1-4's own update wrote.
            EXPECT_EQ(vbrt::cbool(rs->Fields("ANULADO").Value()), anulado) << what;
            rs->MoveNext();
        }
    }
    EXPECT_TRUE(rs->Eof());
}

TEST_F(EmbeddedExecute, SyntaxErrorRunsNothingOfTheBatch) {
    // The second insert lacks its closing parenthesis; the count below shows that the complete
    // first insert did not run either.
    EXPECT_EQ(run("insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','1')\r"
                  "insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','2'"),
              ado::err::ErrorsInCommand);
    ASSERT_GE(cn_->Errors().Count(), 1);
    // Either of two native numbers is accepted for the syntax error.
    EXPECT_TRUE(cn_->Errors()[0].NativeError == 102 || cn_->Errors()[0].NativeError == 156);
    EXPECT_EQ(count("MV_VIAJES"), 0);
    // An unterminated quoted literal also fails as a command error.
    EXPECT_EQ(run("select * from MV_VIAJES where TC = 'VJ"), ado::err::ErrorsInCommand);
}

// A text nested deeper than the translator walks, or than the engine's parser
// reads, fails with the server's 191, runs nothing, and the connection goes on
// working; each statement is sent twice, the second time through the
// connection's statement cache.
TEST_F(EmbeddedExecute, ParenthesesNestedTooDeeplyAreRefused) {
    // Builds 'ID = ' with levels opening parentheses, then 1, then as many closing ones; 8 levels
    // must still pass below.
    const auto nested = [](int levels) {
        return "select TC from MV_VIAJES where ID = " + std::string(static_cast<size_t>(levels), '(') + "1" +
               std::string(static_cast<size_t>(levels), ')');
    };
    for (const int levels : {200, 1001, 48000}) {
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(run("insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','1')\r" + nested(levels)),
                      ado::err::ErrorsInCommand)
                << levels;
            // Only the nesting error is reported, with no entry for the insert ahead of it, which
            // did not run.
            EXPECT_EQ(natives(), std::vector<int32_t>{191}) << levels;
            ASSERT_GE(cn_->Errors().Count(), 1);
            EXPECT_EQ(cn_->Errors()[0].Description,
                      "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into "
                      "smaller queries.");
        }
    }
    // None of the rejected batches' inserts ran.
    EXPECT_EQ(count("MV_VIAJES"), 0);
    EXPECT_EQ(run("insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','1')\r" + nested(8)), 0);
    EXPECT_EQ(count("MV_VIAJES"), 1);
}

// A NUL byte outside quoted values is a stray character: the batch fails with
// 102 at once, runs nothing, and the connection goes on working.
TEST_F(EmbeddedExecute, NulByteOutsideQuotesIsASyntaxError) {
    using std::string_literals::operator""s;
    // The s suffix keeps the NUL and what follows it in each std::string. The NUL sits at the end,
    // before a comment, alone, doubled between statements, and before a semicolon.
    const std::string cases[] = {
        "SELECT 1\0"s,
        "SELECT 1\0 -- comment"s,
        "\0"s,
        "insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','1')\0\0 SELECT 2"s,
        "insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','1') \0;"s,
    };
    for (const auto& text : cases) {
        EXPECT_EQ(run(text), ado::err::ErrorsInCommand) << text.size();
        EXPECT_EQ(natives(), std::vector<int32_t>{102}) << text.size();
    }
    EXPECT_EQ(count("MV_VIAJES"), 0);
    // Inside a quoted value it is part of the value.
    EXPECT_EQ(run("insert into MV_VIAJES (TC,IDCOMPROBANTE,OBS) values ('VJ','2','a\0b')"s), 0);
    auto rs = cn_->Execute("select OBS from MV_VIAJES where IDCOMPROBANTE = '2'");
    EXPECT_EQ(rs->Fields(0).Value().asString(), "a\0b"s);
    // Concatenation and comparison keep the NUL: 'x\0y' plus 'a\0b' is six characters.
    rs = cn_->Execute("select 'x\0y' + OBS AS V from MV_VIAJES where OBS = 'a\0b'"s);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().asString(), "x\0ya\0b"s);
}

TEST_F(EmbeddedExecute, LoginProceduresAnswerAsAServerWhereTheLoginStands) {
    // Four EXEC calls in one batch, each naming its role unquoted, the last with a leading space.
    std::string batch;
    for (const char* role : {"sysadmin", "securityadmin", "serveradmin", " setupadmin"})
        batch += std::string(" EXEC sp_addsrvrolemember N'ZO_X', ") + role;
    EXPECT_EQ(run("EXEC  sp_addlogin N'ZO_X', 'clave', 'ZO_X','Spanish'"), 0);
    EXPECT_EQ(run(batch), 0);
    EXPECT_EQ(run(" EXEC sp_grantdbaccess @loginame = 'ZO_X' , @name_in_db ='ZO_X'"), 0);
    EXPECT_EQ(run(" EXEC sp_addrolemember N'db_datareader', N'ZO_X' EXEC sp_addrolemember N'db_owner', N'ZO_X'"), 0);
    // None of the login procedures leaves an entry in Errors.
    EXPECT_EQ(cn_->Errors().Count(), 0);
}

TEST_F(EmbeddedExecute, IfExistsRunsTheGuardedStatementOnlyWhenItShould) {
    const char* guarded =
        "if not exists(select * from TA_CONFIGURACION where CLAVE = 'K') "
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) values ('K', 'uno')";
    EXPECT_EQ(run(guarded), 0);
    // The guard skips the second insert, so there is one row and no key conflict.
    EXPECT_EQ(run(guarded), 0);
    EXPECT_EQ(count("TA_CONFIGURACION"), 1);
    EXPECT_EQ(run("if exists(select * from TA_CONFIGURACION  with(nolock)  where CLAVE='K') "
                  "UPDATE TA_CONFIGURACION set VALOR='dos' where CLAVE='K'"),
              0);
    auto rs = cn_->Execute("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'K'");
    EXPECT_EQ(vbrt::cstr(rs->Fields("VALOR").Value()), "dos");
}

TEST_F(EmbeddedExecute, UpdatableRecordsetsWriteBackThroughTheirTable) {
    cn_->Execute("insert into MV_VIAJES (TC,IDCOMPROBANTE,FECHA) values ('VJ','000100000007X','15/03/13')");
    auto rs = ado::Recordset::create();
    rs->Open("select FECHA from mv_viajes where tc = 'VJ' and idcomprobante = '000100000007X'", cn_,
             ado::adOpenDynamic, ado::adLockOptimistic);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields().Count(), 1);
    // The field is named in lower case; Update writes the edit back to the table the SELECT reads.
    rs->Fields("fecha") = vbrt::Variant(vbrt::makeDate(2013, 4, 1, 8, 30));
    rs->Update();
    rs->Close();
    // The literal is day/month, so this finds 1 April 2013 08:30.
    auto check = cn_->Execute("select * from MV_VIAJES where FECHA = '01/04/2013 08:30:00'");
    EXPECT_FALSE(check->Eof());

    // A new configuration key, then an edit of it.
    rs->Open("SELECT * FROM ta_configuracion with(nolock)  WHERE CLAVE = 'NUEVA'", cn_, ado::adOpenDynamic,
             ado::adLockOptimistic);
    EXPECT_TRUE(rs->Eof());
    // AddNew on an empty result; the second Update then edits the row just added rather than
    // adding another.
    rs->AddNew();
    rs->Fields("CLAVE") = vbrt::Variant("NUEVA");
    rs->Fields("VALOR") = vbrt::Variant("1");
    rs->Update();
    rs->Fields("VALOR") = vbrt::Variant("2");
    rs->Update();
    rs->Close();
    auto k = cn_->Execute("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'");
    EXPECT_EQ(vbrt::cstr(k->Fields(0).Value()), "2");

    // The engine's identity reaches the new row.
    rs->Open("select  top 1 * from MV_VIAJES  with(nolock) ", cn_, ado::adOpenDynamic, ado::adLockOptimistic);
    rs->AddNew();
    rs->Fields("TC") = vbrt::Variant("VJ");
    rs->Fields("IDCOMPROBANTE") = vbrt::Variant("000100000008X");
    rs->Update();
    // ID was never assigned; the engine gives identity 2, and the recordset shows it after Update.
    EXPECT_EQ(vbrt::clng(rs->Fields("ID").Value()), 2);
    rs->Close();
}

TEST_F(EmbeddedExecute, AClonesRowsStayAsTheyWereWhenTheOriginalChangesOrCloses) {
    cn_->Execute("insert into MV_VIAJES (TC,IDCOMPROBANTE,OBS) values ('VJ','000100000001X','primera')");
    cn_->Execute("insert into MV_VIAJES (TC,IDCOMPROBANTE,OBS) values ('VJ','000100000002X','segunda')");
    auto rs = ado::Recordset::create();
    rs->Open("select * from MV_VIAJES order by ID", cn_, ado::adOpenDynamic, ado::adLockOptimistic);
    auto copia = rs->Clone();
    const vbrt::Variant antes = rs->Fields("OBS").Value();

    // An edit and an addition through the original show in it alone.
    rs->Fields("OBS") = vbrt::Variant("cambiada");
    rs->Update();
    EXPECT_EQ(vbrt::cstr(rs->Fields("OBS").Value()), "cambiada");
    rs->AddNew();
    rs->Fields("TC") = vbrt::Variant("VJ");
    rs->Fields("IDCOMPROBANTE") = vbrt::Variant("000100000003X");
    rs->Fields("OBS") = vbrt::Variant("tercera123");
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(vbrt::cstr(rs->Fields("OBS").Value()), "tercera123");
    // The clone taken before the changes keeps two rows and the old OBS of its current row.
    EXPECT_EQ(copia->RecordCount(), 2);
    EXPECT_EQ(copia->Fields("OBS").Value(), antes);

    // A clone taken now sees the rows as they stand, and outlives the original.
    auto segunda = rs->Clone();
    rs->Close();
    copia->MoveNext();
    EXPECT_EQ(vbrt::cstr(copia->Fields("OBS").Value()), "segunda");
    EXPECT_EQ(segunda->RecordCount(), 3);
    EXPECT_EQ(vbrt::cstr(segunda->Fields("OBS").Value()), "cambiada");
    segunda->MoveLast();
    EXPECT_EQ(vbrt::cstr(segunda->Fields("IDCOMPROBANTE").Value()), "000100000003X");
    // The added row's identity, 3, is visible in a clone taken after its Update.
    EXPECT_EQ(vbrt::clng(segunda->Fields("ID").Value()), 3);
    // Clones stay read-only.
    EXPECT_THROW(segunda->Fields("OBS") = vbrt::Variant("x"), vbrt::Error);
}

TEST_F(EmbeddedExecute, ManyRowsComeBackWithTheirTypesAndTheirValuesFollowTheCursor) {
    std::string lote = "BEGIN TRANSACTION\n";
    // TOTAL is NULL on every seventh row and OBS on every even one. Row 14 has both NULL; row 15
    // has 15.5 and 'obs 15'.
    for (int i = 1; i <= 3000; ++i)
        lote += "insert into MV_VIAJES (TC,IDCOMPROBANTE,FECHA,TOTAL,OBS) values ('VJ','" + std::to_string(i) +
                "','15/03/13'," + (i % 7 ? std::to_string(i) + ".5" : std::string("NULL")) + "," +
                (i % 2 ? "'obs " + std::to_string(i) + "'" : std::string("NULL")) + ")\n";
    lote += "COMMIT TRANSACTION";
    cn_->Execute(lote);
    auto rs = cn_->Execute("select ID, IDCOMPROBANTE + ' nro' AS NRO, FECHA, TOTAL, OBS, TOTAL * 2 AS DOBLE "
                           "from MV_VIAJES order by ID");
    // The original closes before the clone is read, so every value comes from the clone.
    auto copia = rs->Clone();
    rs->Close();
    long n = 0;
    for (; !copia->Eof(); copia->MoveNext()) {
        ++n;
        const vbrt::Variant& total = copia->Fields("TOTAL").Value();
        // IDs run 1 to 3000 in order, matching n.
        ASSERT_EQ(vbrt::clng(copia->Fields("ID").Value()), n);
        ASSERT_EQ(vbrt::cstr(copia->Fields("NRO").Value()), std::to_string(n) + " nro");
        ASSERT_EQ(copia->Fields("FECHA").Value().type(), vbrt::Variant::Type::Date);
        if (n % 7) {
            ASSERT_EQ(total.type(), vbrt::Variant::Type::Currency);
            ASSERT_EQ(vbrt::cdbl(total), n + 0.5);
            ASSERT_EQ(vbrt::cdbl(copia->Fields("DOBLE").Value()), 2 * n + 1.0);
        } else {
            ASSERT_TRUE(total.isNull());
        }
        ASSERT_EQ(copia->Fields("OBS").Value().isNull(), n % 2 == 0);
        // The test requires Value() to hand back the same object when the same row is read again.
        ASSERT_EQ(&copia->Fields("TOTAL").Value(), &total);  // read again, the same value
    }
    EXPECT_EQ(n, 3000);
    EXPECT_EQ(copia->Fields("DOBLE").Type(), ado::adDouble);
    // NRO is sized by its widest value: '3000' plus ' nro' is 8 characters, not the column's 13
    // plus 4.
    EXPECT_EQ(copia->Fields("NRO").DefinedSize(), 8);
    copia->MoveFirst();
    // GetRows(2) is [field][row], so filas[1][1] is the second row's NRO; the cursor moves past
    // both rows to ID 3.
    auto filas = copia->GetRows(2);
    EXPECT_EQ(vbrt::cstr(filas[1][1]), "2 nro");
    EXPECT_EQ(vbrt::clng(copia->Fields("ID").Value()), 3);
}

TEST_F(EmbeddedExecute, PendingAdditionsAndWrongValues) {
    auto rs = ado::Recordset::create();
    rs->Open("select  top 1 * from MV_VIAJES  with(nolock) ", cn_, ado::adOpenDynamic, ado::adLockOptimistic);
    rs->AddNew();
    rs->Fields("TC") = vbrt::Variant("VJ");
    try {
        rs->Close();
        FAIL() << "closed with a pending addition";
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, ado::err::OperationNotAllowedInContext);
    }
    rs->CancelUpdate();
    rs->Close();
    EXPECT_EQ(count("MV_VIAJES"), 0);

    rs->Open("select * from MV_VIAJES", cn_, ado::adOpenDynamic, ado::adLockOptimistic);
    rs->AddNew();
    try {
        // A text that is not a date is refused at assignment, before any write.
        rs->Fields("FECHA") = vbrt::Variant("no es fecha");
        FAIL();
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, ado::err::WrongValueType);
    }
    // A failed write leaves the addition pending and the error in the collection.
    rs->Fields("TC") = vbrt::Variant("VJ");
    // IDCOMPROBANTE is NOT NULL and was left unset, so the engine refuses the row.
    EXPECT_THROW(rs->Update(), vbrt::Error);
    EXPECT_EQ(cn_->Errors()[0].NativeError, 515);
    EXPECT_EQ(rs->EditMode(), ado::adEditAdd);
    rs->CancelUpdate();
    rs->Close();

    // Read-only recordsets refuse edits.
    auto ro = cn_->Execute("select * from TA_CONFIGURACION");
    // Execute returns a read-only recordset.
    EXPECT_THROW(ro->AddNew(), vbrt::Error);
}

TEST_F(EmbeddedExecute, FieldsByNameFirstMatchWinsAndMissingNamesRaise3265) {
    cn_->Execute("insert into MV_VIAJES (TC,IDCOMPROBANTE) values ('VJ','X1')");
    // Both columns are named TC: by name the first wins, and the second is reached only by index.
    auto rs = cn_->Execute("select TC, IDCOMPROBANTE AS TC from MV_VIAJES");
    EXPECT_EQ(vbrt::cstr(rs->Fields("tc").Value()), "VJ");
    EXPECT_EQ(vbrt::cstr(rs->Fields(1).Value()), "X1");
    try {
        rs->Fields("NOPE");
        FAIL();
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, ado::err::ItemNotFound);
    }
    // Index 5 is past the two fields.
    EXPECT_THROW(rs->Fields(5), vbrt::Error);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    // MoveNext at EOF raises.
    EXPECT_THROW(rs->MoveNext(), vbrt::Error);
    rs->MoveFirst();
    // With no count, GetRows reads from the current row to the end and leaves the cursor at EOF.
    auto all = rs->GetRows();
    ASSERT_EQ(all.size(), 2u);  // [field][row]
    EXPECT_EQ(vbrt::cstr(all[1][0]), "X1");
    EXPECT_TRUE(rs->Eof());
    auto empty = cn_->Execute("select * from MV_VIAJES where 1 = 0");
    // An empty result refuses GetRows and MoveFirst instead of returning nothing.
    EXPECT_THROW(empty->GetRows(), vbrt::Error);
    EXPECT_TRUE(empty->Eof() && empty->Bof());
    EXPECT_THROW(empty->MoveFirst(), vbrt::Error);
}

// The columns of a statement kept prepared are made once and reused: a
// change of the table's columns, here or from another connection, must show
// at once, and each result keeps its own fields.
TEST_F(EmbeddedExecute, AKeptStatementShowsTheColumnsTheTableHasNow) {
    cn_->Execute("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('A', '12')");
    // Describes each field as Name:Type=Value, with an empty value at EOF or for NULL, so one
    // string compares the whole column set and first row.
    auto campos = [&](const std::string& texto) {
        auto rs = ado::Recordset::create();
        rs->Open(texto, cn_);
        std::string s;
        for (long i = 0; i < rs->Fields().Count(); ++i)
            s += rs->Fields(i).Name() + ":" + std::to_string(rs->Fields(i).Type()) + "=" +
                 (rs->Eof() || rs->Fields(i).Value().isNull() ? "" : vbrt::cstr(rs->Fields(i).Value())) + " ";
        return s;
    };
    const std::string texto = "SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'A'";
    const std::string antes = campos(texto);
    EXPECT_EQ(antes, "CLAVE:200=A VALOR:200=12 ");
    // The same text runs through the kept statement and must describe alike.
    EXPECT_EQ(campos(texto), antes);
    // A WHERE matching nothing still gives both columns, with empty values.
    EXPECT_EQ(campos("SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'B'"), "CLAVE:200= VALOR:200= ");

    // A column added on this connection shows on the very next run of the kept text.
    cn_->Execute("ALTER TABLE TA_CONFIGURACION ADD EXTRA int NULL");
    EXPECT_EQ(campos(texto), "CLAVE:200=A VALOR:200=12 EXTRA:3= ");

    // Another connection recreates the table with as many columns, other types.
    auto otra = Connection::create();
    otra->Open(dbtest::embeddedText(name_));
    otra->Execute("DROP TABLE TA_CONFIGURACION");
    otra->Execute("CREATE TABLE TA_CONFIGURACION (CLAVE varchar(40) NOT NULL PRIMARY KEY, VALOR int NULL, "
                  "EXTRA datetime NULL)");
    otra->Execute("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('A', 12)");
    otra->Close();
    // This run's result is not checked; the next run must show VALOR's and EXTRA's new types.
    campos(texto);  // the engine finds the change as it steps the statement
    EXPECT_EQ(campos(texto), "CLAVE:200=A VALOR:3=12 EXTRA:135= ");
}

}  // namespace

namespace {

// writer_ and reader_ are two connections on the same file; their names only mark the role each
// test gives them.
class EmbeddedSharing : public ::testing::Test {
protected:
    void SetUp() override {
        // One file per test: tests may run side by side in one data folder.
        const std::string name =
            std::string("SHARED_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dbtest::makeEmbeddedFile(name, "CREATE TABLE T (A int PRIMARY KEY, FECHA datetime);");
        for (auto* cn : {&writer_, &reader_}) {
            *cn = ado::Connection::create();
            (*cn)->Open(dbtest::embeddedText(name));
        }
    }
    ado::ConnectionPtr writer_, reader_;
};

TEST_F(EmbeddedSharing, ReadersDoNotWaitForAWriterAndWritersWaitOnlyTheCommandTimeOut) {
    // The open transaction holds the write across Execute calls until COMMIT.
    writer_->Execute("BEGIN TRANSACTION\r insert into T (A) values (1)");
    auto rs = reader_->Execute("select count(*) from T with(nolock)");
    EXPECT_EQ(vbrt::clng(rs->Fields(0).Value()), 0);  // committed rows only, without waiting
    // CommandTimeout is in seconds; 1 keeps the wait short while the writer holds the lock.
    reader_->CommandTimeout = 1;
    try {
        reader_->Execute("insert into T (A) values (2)");
        FAIL() << "a second writer went through";
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, ado::err::Timeout);
    }
    writer_->Execute("COMMIT TRANSACTION");
    // After the COMMIT the same insert goes through, and both rows count.
    reader_->Execute("insert into T (A) values (2)");
    EXPECT_EQ(vbrt::clng(reader_->Execute("select count(*) from T")->Fields(0).Value()), 2);
}

TEST_F(EmbeddedSharing, ClosingRollsBackAnOpenTransaction) {
    writer_->Execute("BEGIN TRANSACTION\r insert into T (A) values (1)");
    // Closing with the transaction open discards its insert.
    writer_->Close();
    EXPECT_EQ(vbrt::clng(reader_->Execute("select count(*) from T")->Fields(0).Value()), 0);
    reader_->Execute("insert into T (A) values (1)");  // and the lock is gone
}

TEST_F(EmbeddedSharing, ServerDateAndDateAggregatesComeBackAsDates) {
    writer_->Execute("insert into T (A, FECHA) values (1, '15/03/13 10:20')");
    // getDate in any letter case is the server's date function.
    auto now = writer_->Execute("select getDate() as fecha");
    EXPECT_EQ(now->Fields("fecha").Type(), ado::adDBTimeStamp);
    EXPECT_EQ(now->Fields("fecha").Value().type(), vbrt::Variant::Type::Date);
    auto max = writer_->Execute("SELECT MAX(FECHA) AS ULTIMA FROM T");
    ASSERT_EQ(max->Fields(0).Value().type(), vbrt::Variant::Type::Date);
    EXPECT_EQ(vbrt::minute(vbrt::cdate(max->Fields(0).Value())), 20);
    long affected = 0;
    // A SELECT reports -1 records affected.
    writer_->Execute("select * from T", &affected);
    EXPECT_EQ(affected, -1);
}

}  // namespace

namespace {

TEST(EmbeddedComputedColumns, TextExpressionsAreSizedByTheirValues) {
    dbtest::makeEmbeddedFile("COMPUTED", "CREATE TABLE V (IDCOMPROBANTE varchar(13), OBS varchar(40));"
                                         "INSERT INTO V VALUES ('000100000001X', 'x');");
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("COMPUTED"));
    // The expression is sized by its values: 13 characters plus four spaces give 17, while OBS
    // keeps its declared 40.
    auto rs = cn->Execute("select IDCOMPROBANTE + '    ' as NroViaje, OBS from V");
    EXPECT_EQ(vbrt::cstr(rs->Fields("NroViaje").Value()), "000100000001X    ");
    EXPECT_EQ(rs->Fields("NroViaje").Type(), ado::adVarChar);
    EXPECT_EQ(rs->Fields("NroViaje").DefinedSize(), 17);
    EXPECT_EQ(rs->Fields("OBS").DefinedSize(), 40);
}

}  // namespace
