// The business database's `-wal` removed while another program (a process of
// its own on the engine, in the write-ahead log) still holds the file with
// rows it wrote there. The shared index, which that program keeps mapped, still
// names the removed log's frames, and every connection of this program opened
// meanwhile shares it. Where the removed log held the file's first page (that
// program made a table, or the file grew), the open itself fails as a failed
// read (823, "could not be read (disk I/O error)") until that program closed.
// Otherwise the connection opens, and a read of a page the removed log held
// (the table that program wrote) fails so; pages the log did not hold read
// fine. A write on it is refused before anything is written, its check of the
// file failing on the same pages (823, "could not be checked (disk I/O
// error). Nothing was written to it."). Those reads and writes keep failing
// after that program closes, for the connections opened before and after,
// and come back only once every connection of this program on the file has
// closed and the file is opened again.
//
// What went to the removed log (that program's rows, and this program's own
// told done before the removal) is folded into the file by the engine of that
// program as it closes while no connection of this program has the file open;
// when one has, it is lost. A connection of this program opened before the
// removal refuses everything as its file replaced, and lets go of the file at
// the program's next open of it (embedded_open_file.h).
//
// The data layer (gDB) reopens its connection after a failed read: while that
// program holds the file, or while another connection of this program still
// has it open, the reopened connection fails again and the operator gets the
// error box (the read counted as failed); once it is the last connection of
// this program on the file and that program has closed, its reopen reads the
// file as it stands, without that program's rows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "data/lecturas_fallidas.h"
#include "data_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "platform/ui/answerer.h"
#include "platform/ui/scripted_answerer.h"
#include "support/child_pipes.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace embeddedwalremoved {
namespace {

namespace fs = std::filesystem;

fs::path fileOf() { return fs::path(vbrt::dataDir()) / (std::string(testsupport::EmbeddedDb::kName) + ".sqlite"); }

// The words of a read of the file that failed.
std::string failedRead() {
    return "823 The file '" + fileOf().string() + "' of database \"" + testsupport::EmbeddedDb::kName +
           "\" could not be read (disk I/O error).";
}

// The words of a write refused because its check of the file could not read it.
std::string notChecked() {
    return "823 The file '" + fileOf().string() + "' of database \"" + testsupport::EmbeddedDb::kName +
           "\" could not be checked (disk I/O error). Nothing was written to it.";
}

// The words of a call refused on a connection whose file was replaced (its
// log removed) while it had it open.
std::string replaced() {
    return "823 The file '" + fileOf().string() + "' of database \"" + testsupport::EmbeddedDb::kName +
           "\" was replaced while the program had it open (a copy put in its place, or its log or shared index "
           "removed). Nothing more was read from it or written to it: close the program and open it again.";
}

// The natives of the errors on `cn` and the first one's words.
std::string errorsOn(ado::Connection& cn, const vbrt::Error& e) {
    std::string out;
    for (int i = 0; i < cn.Errors().Count(); ++i) out += std::to_string(cn.Errors()[i].NativeError) + " ";
    return cn.Errors().Count() > 0 ? out + cn.Errors()[0].Description : "? " + e.description;
}

// What `sql` (a count) gives on `cn`: the count, or the natives of its errors
// and the first one's words.
std::string countOn(ado::Connection& cn, const char* sql) {
    try {
        auto rs = cn.Execute(sql);
        return vbrt::cstr(rs->Fields(0).Value());
    } catch (const vbrt::Error& e) {
        return errorsOn(cn, e);
    }
}
// The vehicles: the table the other program wrote, its pages in the log.
std::string vehiclesOn(ado::Connection& cn) { return countOn(cn, "SELECT COUNT(*) FROM MA_VEHICULOS"); }
// The drivers: a table it did not touch.
std::string driversOn(ado::Connection& cn) { return countOn(cn, "SELECT COUNT(*) FROM MA_CHOFERES"); }

// A driver written on `cn`: "done", or the natives of its errors and the
// first one's words.
std::string driverWrittenOn(ado::Connection& cn, const std::string& code) {
    try {
        cn.Execute("INSERT INTO MA_CHOFERES (CODIGO, APELLIDO) VALUES ('" + code + "', 'PEREZ')");
        return "done";
    } catch (const vbrt::Error& e) {
        return errorsOn(cn, e);
    }
}

// A connection opened into `cn`: "open", or the natives of its errors and the
// first one's words.
std::string openedOn(ado::ConnectionPtr& cn) {
    cn = ado::Connection::create();
    try {
        cn->Open(ado::embeddedConnectionText(testsupport::EmbeddedDb::kName));
        return "open";
    } catch (const vbrt::Error& e) {
        return errorsOn(*cn, e);
    }
}

ado::ConnectionPtr opened() {
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(testsupport::EmbeddedDb::kName));
    return cn;
}

// What the other program writes to the log, by the word in RIVE_WALGONE_DOES:
// a vehicle (the pages of its table and index only), or that and a table of
// its own, or that and vehicles enough to grow the file: the file's first page
// is then in the log too (it names the tables and the file's size).
enum class Writes { AVehicle, ATable, MorePages };
const char* wordOf(Writes w) {
    switch (w) {
        case Writes::AVehicle: return "vehicle";
        case Writes::ATable: return "table";
        case Writes::MorePages: return "pages";
    }
    return "";
}

// The other program: the engine on its own, as any program opens the file. It
// writes (in the log) what RIVE_WALGONE_DOES says, says so through
// RIVE_WALGONE_READY, holds the file until a byte comes through
// RIVE_WALGONE_GO, and closes it.
TEST(EmbeddedWalRemovedOther, DISABLED_WritesAndHoldsTheFile) {
    const char* ready = std::getenv("RIVE_WALGONE_READY");
    const char* go = std::getenv("RIVE_WALGONE_GO");
    const char* does = std::getenv("RIVE_WALGONE_DOES");
    ASSERT_TRUE(ready && go && does) << "the part of a child started by a test of a removed log";
    std::string sql = "PRAGMA journal_mode=WAL; INSERT INTO MA_VEHICULOS (PATENTE, cap_kilos, cap_m3) "
                      "VALUES ('AB123CD', 8000, 30);";
    if (std::string(does) == wordOf(Writes::ATable)) sql += "CREATE TABLE OTRA_TABLA (A INTEGER);";
    else if (std::string(does) == wordOf(Writes::MorePages))
        sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
               "INSERT INTO MA_VEHICULOS (PATENTE, MODELO) SELECT 'P' || i, printf('%.28c', 'x') FROM n;";
    else ASSERT_EQ(std::string(does), wordOf(Writes::AVehicle)) << "RIVE_WALGONE_DOES";
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(fileOf().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ado::tsql::installFunctions(h, false);  // the indexes' collation
    const auto pages = [h] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "PRAGMA page_count", -1, &s, nullptr);
        const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    };
    const int pagesBefore = pages();
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    // The file grew, but for a vehicle alone (a new table takes a page of its own).
    EXPECT_EQ(pages() > pagesBefore, std::string(does) != wordOf(Writes::AVehicle)) << pagesBefore;
    ASSERT_TRUE(testsupport::avisaListo(ready));
    ASSERT_TRUE(testsupport::esperaSigue(go));
    EXPECT_EQ(sqlite3_close(h), SQLITE_OK);
}

// The other program started, ended with the test whatever it gives.
class OtherProgram {
public:
    explicit OtherProgram(Writes writes = Writes::AVehicle)
        : pipes_(vbrt::dataDir()), log_(fs::path(vbrt::dataDir()) / "other.log") {
        pid_ = testsupport::lanzaHijo("EmbeddedWalRemovedOther.DISABLED_WritesAndHoldsTheFile",
                                      {"RIVE_WALGONE_READY=" + pipes_.listo().string(),
                                       "RIVE_WALGONE_GO=" + pipes_.sigue().string(),
                                       std::string("RIVE_WALGONE_DOES=") + wordOf(writes)},
                                      log_.string());
    }
    ~OtherProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            testsupport::esperaHijo(pid_);
        }
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Waits until it holds the file with what it writes written; false (a
    // failure of the test that tells how it ended) when it ended first.
    bool holding() { return pipes_.esperaListo(pid_, log_); }
    // Lets it close the file, and waits for its end.
    void closes() {
        const int status = pipes_.dejaSeguir(pid_);
        std::ifstream in(log_);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << status << "\n" << std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    testsupport::TubosDelHijo pipes_;  // removed after the child is ended
    fs::path log_;
    pid_t pid_ = -1;
};

// The operator removes the log of the file that program holds.
void removeTheLog() { ASSERT_TRUE(fs::remove(fileOf().string() + "-wal")); }

struct PageChecksEnded {
    ~PageChecksEnded() { ado::endPageChecks(); }
};

TEST(EmbeddedWalRemoved, WhatTheRemovedLogHeldIsAFailedReadUntilNoConnectionOfTheProgramHoldsTheFile) {
    testsupport::EmbeddedDb db;
    const PageChecksEnded checksEnded;
    OtherProgram other;
    ASSERT_TRUE(other.holding());
    removeTheLog();
    // Opened meanwhile: it opens, reads what the log did not hold, and fails
    // on what it held.
    auto first = opened();
    EXPECT_EQ(vehiclesOn(*first), failedRead());
    EXPECT_EQ(driversOn(*first), "0");
    // A second connection of the program, the same.
    auto second = opened();
    EXPECT_EQ(vehiclesOn(*second), failedRead());
    // Every one of them closed and opened again while that program holds the
    // file: the same.
    first->Close();
    second->Close();
    ado::endPageChecks();
    first = opened();
    second = opened();
    EXPECT_EQ(vehiclesOn(*first), failedRead());
    EXPECT_EQ(vehiclesOn(*second), failedRead());
    // That program closes: the reads still fail, on a connection opened now too.
    other.closes();
    EXPECT_EQ(vehiclesOn(*first), failedRead());
    EXPECT_EQ(vehiclesOn(*second), failedRead());
    auto third = opened();
    EXPECT_EQ(vehiclesOn(*third), failedRead());
    // All but one closed: it still fails.
    first->Close();
    third->Close();
    EXPECT_EQ(vehiclesOn(*second), failedRead());
    // The last one closed, the file opened again: it reads, without the
    // vehicle that program wrote.
    second->Close();
    ado::awaitPageChecks();
    auto again = opened();
    EXPECT_EQ(vehiclesOn(*again), "0");
    again->Close();
    EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
}

// What went to the removed log, that program's vehicle and a driver this
// program wrote before the removal (told done), is lost when that program
// closes while a connection of this program has the file open (its engine
// cannot fold the log into the file then); kept when none has (it folds it as
// it closes). The connection that wrote it refuses everything from the
// removal on, and lets go of the file at the program's next open of it.
TEST(EmbeddedWalRemoved, WhatWentToTheRemovedLogIsLostWhenThatProgramClosesWhileTheProgramHoldsTheFile) {
    enum class Before { WriterOpen, OpenedMeanwhileOpen, AllClosed, WriterLetGoByAnOpen };
    const struct {
        const char* name;
        Before before;  // what this program did before that program closes
        const char* rows;  // vehicles and drivers, once every connection closed and the file opened again
    } cases[] = {
        {"the connection that wrote still open as that program closes", Before::WriterOpen, "0 0"},
        {"a connection opened meanwhile open as that program closes", Before::OpenedMeanwhileOpen, "0 0"},
        {"every connection of the program closed before that program closes", Before::AllClosed, "1 1"},
        {"the connection that wrote still open, but let go of the file by an open meanwhile",
         Before::WriterLetGoByAnOpen, "1 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::EmbeddedDb db;
        const PageChecksEnded checksEnded;
        OtherProgram other;
        ASSERT_TRUE(other.holding());
        auto writer = opened();
        EXPECT_EQ(driverWrittenOn(*writer, "C1"), "done");
        EXPECT_EQ(driversOn(*writer), "1");
        removeTheLog();
        EXPECT_EQ(driversOn(*writer), replaced());
        EXPECT_EQ(driverWrittenOn(*writer, "C2"), replaced());
        ado::ConnectionPtr meanwhile;
        if (c.before != Before::WriterOpen) {
            meanwhile = opened();
            // The driver's pages were in the removed log too.
            EXPECT_EQ(vehiclesOn(*meanwhile), failedRead());
            EXPECT_EQ(driversOn(*meanwhile), failedRead());
        }
        if (c.before == Before::AllClosed) writer->Close();
        if (c.before != Before::WriterOpen && c.before != Before::OpenedMeanwhileOpen) {
            meanwhile->Close();
            ado::endPageChecks();
        }
        other.closes();
        if (writer->State() != ado::adStateClosed) writer->Close();
        if (meanwhile && meanwhile->State() != ado::adStateClosed) meanwhile->Close();
        ado::awaitPageChecks();
        auto again = opened();
        EXPECT_EQ(vehiclesOn(*again) + " " + driversOn(*again), c.rows);
        again->Close();
        EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
    }
}

// Where the removed log held the file's first page (it names the tables and
// the file's size), a connection opened meanwhile cannot read it: the open
// itself fails, until that program closed. With nothing of this program on
// the file then, that program folds its log into the file as it closes, and
// the file opens with what it wrote.
TEST(EmbeddedWalRemoved, AnOpenFailsWhileThatProgramHoldsTheFileWhereTheRemovedLogHeldItsFirstPage) {
    const struct {
        const char* name;
        Writes writes;
        const char* vehicles;  // read once that program closed
        bool madeItsTable;
    } cases[] = {
        {"that program made a table", Writes::ATable, "1", true},
        {"that program grew the file", Writes::MorePages, "301", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::EmbeddedDb db;
        const PageChecksEnded checksEnded;
        OtherProgram other(c.writes);
        ASSERT_TRUE(other.holding());
        removeTheLog();
        ado::ConnectionPtr cn;
        EXPECT_EQ(openedOn(cn), failedRead());
        EXPECT_EQ(openedOn(cn), failedRead());
        other.closes();
        ASSERT_EQ(openedOn(cn), "open");
        EXPECT_EQ(vehiclesOn(*cn), c.vehicles);
        if (c.madeItsTable) {
            EXPECT_EQ(countOn(*cn, "SELECT COUNT(*) FROM OTRA_TABLA"), "0");
        }
        EXPECT_EQ(driverWrittenOn(*cn, "C1"), "done");
        cn->Close();
        EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
    }
}

// A write on a connection opened meanwhile is refused before anything is
// written: its check of the file reads the pages the removed log held. So
// while that program holds the file, and after it closed, on that connection
// and on one opened then, until every connection of this program on the file
// closed and the file is opened again.
TEST(EmbeddedWalRemoved, AWriteOnAConnectionOpenedMeanwhileIsRefusedUncheckedAndWritesNothing) {
    const struct {
        const char* name;
        bool heldWhenItCloses;
        const char* rows;  // vehicles and drivers, once every connection closed and the file opened again
    } cases[] = {
        {"closed before that program closes", false, "1 0"},
        {"open as that program closes", true, "0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::EmbeddedDb db;
        const PageChecksEnded checksEnded;
        OtherProgram other;
        ASSERT_TRUE(other.holding());
        removeTheLog();
        auto cn = opened();
        EXPECT_EQ(driverWrittenOn(*cn, "C1"), notChecked());
        EXPECT_EQ(driversOn(*cn), "0");
        if (!c.heldWhenItCloses) {
            cn->Close();
            ado::endPageChecks();
        }
        other.closes();
        if (c.heldWhenItCloses) {
            EXPECT_EQ(driverWrittenOn(*cn, "C2"), notChecked());
            auto then = opened();
            EXPECT_EQ(driverWrittenOn(*then, "C3"), notChecked());
            then->Close();
            cn->Close();
        }
        ado::awaitPageChecks();
        auto again = opened();
        EXPECT_EQ(vehiclesOn(*again) + " " + driversOn(*again), c.rows);
        EXPECT_EQ(driverWrittenOn(*again, "C4"), "done");
        EXPECT_EQ(driversOn(*again), "1");
        again->Close();
        EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
    }
}

// What the operator sees of a read of gDB: the count, or "closed" (the
// recordset came back closed), with the error boxes shown and whether the
// read was counted as failed.
struct GdbRead {
    std::string got;
    std::vector<std::string> boxes;
    long countedFailed = 0;
};
GdbRead readOfGdb(ui::ScriptedAnswerer& op) {
    GdbRead r;
    const size_t shown = op.shown.size();
    const long failed = data::lecturasFallidas();
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("SELECT COUNT(*) AS N FROM MA_VEHICULOS", rs);
    r.got = rs->State() != ado::adStateClosed ? vbrt::cstr(rs->Fields(0).Value()) : "closed";
    for (size_t i = shown; i < op.shown.size(); ++i) r.boxes.push_back(op.shown[i].prompt);
    r.countedFailed = data::lecturasFallidas() - failed;
    return r;
}

TEST(EmbeddedWalRemoved, TheDataLayersReopenReadsAgainOnlyAsTheLastConnectionOnTheFileOnceThatProgramClosed) {
    testsupport::EmbeddedDb db;
    const PageChecksEnded checksEnded;
    LiberaGDB();
    const testsupport::OnExit freed{[] { LiberaGDB(); }};
    ui::ScriptedAnswerer op;
    OtherProgram other;
    ASSERT_TRUE(other.holding());
    removeTheLog();
    datatest::BaseDePrueba::prepara(gDB(), "ana");
    gDB().OpenServerADODB(false, 3, "", true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    const std::string box = "Ha ocurrido el Siguiente Error (-2147467259) " + failedRead().substr(4);
    // gDB alone while that program holds the file: its reopen fails again,
    // and the operator is told; he goes on (Ignorar), the read counted failed.
    op.answer(ui::vbIgnore);
    GdbRead r = readOfGdb(op);
    EXPECT_EQ(r.got, "closed");
    EXPECT_EQ(r.boxes, std::vector<std::string>{box});
    EXPECT_EQ(r.countedFailed, 1);
    // Another connection of the program opened; that program closes: the
    // same, that connection still holding the file.
    auto part = opened();
    other.closes();
    op.answer(ui::vbIgnore);
    r = readOfGdb(op);
    EXPECT_EQ(r.got, "closed");
    EXPECT_EQ(r.boxes, std::vector<std::string>{box});
    EXPECT_EQ(r.countedFailed, 1);
    EXPECT_EQ(vehiclesOn(*part), failedRead());
    // That one closed: gDB's own connection still fails, and the read's
    // reopen, now the last connection on the file, reads it without that
    // program's vehicle; no box, nothing counted.
    part->Close();
    ado::awaitPageChecks();
    EXPECT_EQ(vehiclesOn(*gDB().gCnn), failedRead());
    r = readOfGdb(op);
    EXPECT_EQ(r.got, "0");
    EXPECT_EQ(r.boxes, std::vector<std::string>{});
    EXPECT_EQ(r.countedFailed, 0);
    EXPECT_TRUE(op.done());
}

}  // namespace
}  // namespace embeddedwalremoved
