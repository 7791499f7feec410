// A database file replaced under a connection of the program that holds it
// (the operator restores a copy while the program runs, or removes a side
// file): the connection begins nothing more on what it holds. Every read or
// write it is asked for after is refused as a failed read or write (823, in
// words that say the file was replaced), never as damage; nothing of a write
// refused is in the file; its close folds nothing into the file and removes
// nothing under the side files' names; and the file the next program opens
// is exactly what the restore left, whole. The same whether the connection
// runs in this process or in another.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "embedded_restore_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_file_layer.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/lock_wait.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/child_pipes.h"
#include "support/child_process.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"

namespace replaced {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "REPLACED";

fs::path fileOf() { return fs::path(vbrt::dataDir()) / (std::string(kName) + ".sqlite"); }
fs::path copyOf() { return fs::path(vbrt::dataDir()) / "copy.sqlite"; }

// One text the engine gives for `sql` on `db`.
std::string textOf(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string v = "?";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
        v = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return v;
}

// The rows of T as a program opening the file on its own reads them: how
// many, and those past the first 400, in order.
std::string rowsOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string rows = "<no abre>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        rows = textOf(db, "SELECT count(*) FROM T") + " [" +
               textOf(db, "SELECT coalesce(group_concat(A), '') FROM (SELECT A FROM T WHERE A > 400 ORDER BY A)") +
               "]";
    sqlite3_close(db);
    return rows;
}

// ---- What the operator does -------------------------------------------------

// The copy he restores: T's 400 rows, with (copyWithLog) one more committed
// in its own log, row 500, of a history the file never had.
void makeCopy(bool copyWithLog) {
    const fs::path work = fs::path(vbrt::dataDir()) / "copy-work.sqlite";
    for (const char* side : {"", "-wal", "-shm"}) {
        fs::remove(copyOf().string() + side);
        fs::remove(work.string() + side);
    }
    fs::copy_file(fileOf(), work);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(work.c_str(), &db), SQLITE_OK);
    if (copyWithLog) {
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT INTO T (A, B) VALUES (500, 'copy')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        fs::copy_file(work, copyOf());
        fs::copy_file(work.string() + "-wal", copyOf().string() + "-wal");
        // The copy is taken: its own program goes without folding its log.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    } else {
        fs::copy_file(work, copyOf());
    }
    sqlite3_close(db);
    for (const char* side : {"", "-wal", "-shm"}) fs::remove(work.string() + side);
}

struct Restore {
    const char* name;
    bool copyWithLog;
    std::function<void()> run;
    const char* left;  // the rows of T the restore leaves (the holder's row 1000 is in the log before)
    const char* leftWithRow4000;  // the same, with the row another connection writes after the restore
    // Another connection opened after the restore while another program still
    // holds the old log cannot be written: the shared index under its name
    // (that program's too) names frames of the log that is gone, and the
    // engine's reads of them are failed reads until that program closes.
    bool openedRefusedWhileAnotherHolds = false;
};

void copyOver(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

const Restore kRestores[] = {
    {"a copy over the file, its log and shared index removed", false,
     [] {
         copyOver(copyOf(), fileOf());
         restore::removeSideFiles(fileOf());
     },
     "400 []", "401 [4000]"},
    {"a copy moved into the file's place, its log and shared index removed", false,
     [] {
         const fs::path moved = fileOf().string() + ".restored";
         fs::copy_file(copyOf(), moved);
         fs::rename(moved, fileOf());
         restore::removeSideFiles(fileOf());
     },
     "400 []", "401 [4000]"},
    {"only its log removed", false, [] { fs::remove(fileOf().string() + "-wal"); }, "400 []", "401 [4000]", true},
    {"only its shared index removed", false, [] { fs::remove(fileOf().string() + "-shm"); }, "401 [1000]",
     "402 [1000,4000]"},
    {"the file and its log copied over the old ones, the shared index removed", true,
     [] {
         copyOver(copyOf(), fileOf());
         copyOver(copyOf().string() + "-wal", fileOf().string() + "-wal");
         fs::remove(fileOf().string() + "-shm");
     },
     "401 [500]", "402 [500,4000]"},
};

// ---- What the connection that held the file does after --------------------

enum class After { Reads, WritesOnce, WritesPastTheCheckpoint, CommitsATransactionBegunBefore };
struct Holder {
    const char* name;
    After after;
};
const Holder kHolders[] = {
    {"it only reads", After::Reads},
    {"it writes once", After::WritesOnce},
    {"it writes past the engine's automatic checkpoint", After::WritesPastTheCheckpoint},
    {"it commits a transaction that wrote before", After::CommitsATransactionBegunBefore},
};

// The engine folds its log into the file every 1,000 frames.
constexpr int kPastTheCheckpoint = 1200;

using restore::outcomeOf;

// The holder's part, in this process or another: opened, a row written (in
// the log), then `restored` runs; then what it does after, each call's
// outcome in `outcomes` (the same outcome repeated is listed once, with how
// many times). The connection is closed at the end.
void holdThrough(After after, const std::function<void()>& restored, std::vector<std::string>& outcomes) {
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText(kName));
    cn->Execute("INSERT INTO T (A, B) VALUES (1000, 'before')");
    auto note = [&](const std::string& o) {
        if (!outcomes.empty() && outcomes.back().rfind(o, 0) == 0) {
            const size_t times = outcomes.back().find(" x");
            const int n = times == std::string::npos ? 1 : std::stoi(outcomes.back().substr(times + 2));
            outcomes.back() = o + " x" + std::to_string(n + 1);
        } else {
            outcomes.push_back(o);
        }
    };
    // A transaction the restore comes in the middle of goes back.
    auto rollBack = [&] {
        try {
            cn->RollbackTrans();
        } catch (const vbrt::Error&) {
        }
    };
    switch (after) {
    case After::CommitsATransactionBegunBefore:
        cn->BeginTrans();
        cn->Execute("INSERT INTO T (A, B) VALUES (2000, 'after')");
        restored();
        note(outcomeOf(*cn, [&] { cn->CommitTrans(); }));
        rollBack();
        break;
    default:
        restored();
        break;
    }
    switch (after) {
    case After::Reads:
        note(outcomeOf(*cn, [&] { cn->Execute("SELECT COUNT(*) FROM T"); }));
        note(outcomeOf(*cn, [&] { cn->Execute("SELECT COUNT(*) FROM T"); }));
        break;
    case After::WritesOnce:
        note(outcomeOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (2000, 'after')"); }));
        break;
    case After::WritesPastTheCheckpoint:
        for (int i = 0; i < kPastTheCheckpoint; ++i)
            note(outcomeOf(*cn, [&] {
                cn->Execute("INSERT INTO T (A, B) VALUES (" + std::to_string(3000 + i) + ", printf('%0900d', 1))");
            }));
        break;
    default:
        break;
    }
    cn->Close();
}

// The holder in a program of its own: told its case by the variables below,
// it says it holds the file through RIVE_REPLACED_READY, waits for a byte
// through RIVE_REPLACED_GO (the restore is made then), and writes its
// outcomes, one a line, to RIVE_REPLACED_OUT.
TEST(EmbeddedReplacedHolder, DISABLED_HoldsTheFile) {
    const char* after = std::getenv("RIVE_REPLACED_AFTER");
    const char* ready = std::getenv("RIVE_REPLACED_READY");
    const char* go = std::getenv("RIVE_REPLACED_GO");
    const char* out = std::getenv("RIVE_REPLACED_OUT");
    ASSERT_TRUE(after && ready && go && out) << "the part of a child started by a test of a replaced file";
    std::vector<std::string> outcomes;
    holdThrough(After(std::atoi(after)),
                [&] {
                    ASSERT_TRUE(testsupport::avisaListo(ready));
                    ASSERT_TRUE(testsupport::esperaSigue(go));
                },
                outcomes);
    std::ofstream o(out);
    for (const auto& line : outcomes) o << line << "\n";
    o.close();
    ASSERT_TRUE(o.good());
    ado::endPageChecks();
}

// The holder started as another program, ended with the test whatever it gives.
class OtherProgram {
public:
    explicit OtherProgram(After after)
        : pipes_(vbrt::dataDir()), out_(fs::path(vbrt::dataDir()) / "holder.txt") {
        fs::remove(out_);
        pid_ = testsupport::lanzaHijo("EmbeddedReplacedHolder.DISABLED_HoldsTheFile",
                                      {"RIVE_REPLACED_AFTER=" + std::to_string(int(after)),
                                       "RIVE_REPLACED_READY=" + pipes_.listo().string(),
                                       "RIVE_REPLACED_GO=" + pipes_.sigue().string(),
                                       "RIVE_REPLACED_OUT=" + out_.string()},
                                      (fs::path(vbrt::dataDir()) / "holder.log").string());
    }
    ~OtherProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            testsupport::esperaHijo(pid_);
        }
    }
    // Waits until it holds the file with its row written.
    bool holding() { return pipes_.esperaListo(pid_, fs::path(vbrt::dataDir()) / "holder.log"); }
    // Lets it go on, waits for its end and gives its outcomes.
    std::vector<std::string> goOn() {
        const int status = pipes_.dejaSeguir(pid_);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << status << "\n" << restore::bytesOf(fs::path(vbrt::dataDir()) / "holder.log");
        std::vector<std::string> outcomes;
        std::ifstream in(out_);
        for (std::string line; std::getline(in, line);) outcomes.push_back(line);
        return outcomes;
    }

private:
    testsupport::TubosDelHijo pipes_;  // removed after the child is ended
    fs::path out_;
    pid_t pid_ = -1;
};

const char* const kRefused = "823 The file '";
const char* const kReplacedWords = "was replaced while the program had it open";

TEST(EmbeddedReplaced, AConnectionBeginsNothingOnAFileReplacedUnderItAndTheRestoreStandsAsMade) {
    testsupport::TempDataDir folder;
    restore::DamageToldNoted damage;
    for (const bool elsewhere : {false, true})
        for (const bool meanwhile : {false, true})
            for (const Restore& restore : kRestores)
                for (const Holder& holder : kHolders) {
                    SCOPED_TRACE(std::string(elsewhere ? "in another program; " : "in this program; ") +
                                 (meanwhile ? "another connection writes meanwhile; " : "") + restore.name + "; " +
                                 holder.name);
                    dbtest::makeEmbeddedFile(kName, dbtest::kTwoTablesOf400Rows);
                    makeCopy(restore.copyWithLog);
                    const int left = std::stoi(restore.left);
                    // A connection opened on the restored file while the old one
                    // still holds what it held reads and writes the restored file
                    // (in this program, the old one lets go of it first).
                    ado::ConnectionPtr opened;
                    const bool refusedMeanwhile = elsewhere && restore.openedRefusedWhileAnotherHolds;
                    auto restoreAndOpen = [&] {
                        restore.run();
                        if (meanwhile) {
                            EXPECT_EQ(restore::opensAndWrites(kName, 4000, &opened),
                                      refusedMeanwhile ? "refused: 823" : std::to_string(left + 1));
                        }
                    };
                    std::vector<std::string> outcomes;
                    if (elsewhere) {
                        OtherProgram other(holder.after);
                        ASSERT_TRUE(other.holding());
                        restoreAndOpen();
                        outcomes = other.goOn();
                    } else {
                        holdThrough(holder.after, restoreAndOpen, outcomes);
                    }
                    if (opened) opened->Close();
                    ado::endPageChecks();
                    // Every call after the restore was refused as a failed read
                    // or write, in words that say why; none went through.
                    ASSERT_EQ(outcomes.size(), 1u) << ::testing::PrintToString(outcomes);
                    EXPECT_EQ(outcomes[0].rfind(kRefused, 0), 0u) << outcomes[0];
                    EXPECT_NE(outcomes[0].find(kReplacedWords), std::string::npos) << outcomes[0];
                    // The next program finds the file as the restore (and the
                    // connection opened after it) left it, whole.
                    const bool written = meanwhile && !refusedMeanwhile;
                    EXPECT_EQ(rowsOf(fileOf()), written ? restore.leftWithRow4000 : restore.left);
                    EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
                    // And writes it.
                    EXPECT_EQ(restore::opensAndWrites(kName, 5000), std::to_string(left + (written ? 2 : 1)));
                    ado::endPageChecks();
                    for (const char* side : {"", "-wal", "-shm"}) fs::remove(fileOf().string() + side);
                }
    EXPECT_EQ(damage.told, std::vector<int32_t>{});
}

// The layer's own rule, for any connection opened through it: a checkpoint
// (the engine's automatic one, or one asked for) of a connection whose file,
// log or shared index was replaced under its name is passed over, as one
// another program holds off; the file stays as the restore left it.
TEST(EmbeddedReplaced, NoCheckpointCopiesALogNoLongerUnderItsNamesIntoTheFile) {
    testsupport::TempDataDir folder;
    for (const Restore& restore : kRestores) {
        SCOPED_TRACE(restore.name);
        dbtest::makeEmbeddedFile(kName, dbtest::kTwoTablesOf400Rows);
        makeCopy(restore.copyWithLog);
        sqlite3* db = nullptr;
        ASSERT_EQ(ado::openForWork(fileOf(), &db, SQLITE_OPEN_READWRITE), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT INTO T (A, B) VALUES (1000, 'before')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        restore.run();
        int logged = -1, copied = -1;
        EXPECT_EQ(sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied), SQLITE_BUSY);
        EXPECT_TRUE(ado::namesReplaced(db));
        // Its close makes none either.
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        EXPECT_EQ(rowsOf(fileOf()), restore.left);
        EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(fileOf().string() + side);
    }
}

// A write waits for the check of its file's pages (run on a thread of its
// own), and while the wait is told the operator restores the file and another
// connection is opened on it: the waiting connection is asked to let go of
// the file (it does as its call ends: until then the other is refused, the
// engine sharing the old index with it), and its write is refused as one on a
// file replaced under it, never as one on a damaged file. Once its call has
// ended, a connection opened on the restored file writes it.
TEST(EmbeddedReplaced, AWriteThatWaitedWhileTheFileWasReplacedIsRefusedAsSuch) {
    testsupport::TempDataDir folder;
    dbtest::makeEmbeddedFile(kName, dbtest::kTwoTablesOf400Rows);
    makeCopy(false);
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    dbtest::Events events;
    struct Hooks {
        uint64_t largest = ado::setLargestFileCheckedAtOpen(0);
        ado::LockWaitNotice notice;
        ado::Poster poster;
        ~Hooks() {
            ado::awaitPageChecks();
            ado::setVerdictPoster(poster);
            ado::setLargestFileCheckedAtOpen(largest);
            ado::detail::beforeBackgroundCheck = nullptr;
            ado::setCheckWaitNotice(notice);
            ado::setLockWaitNoticeDelay(std::chrono::seconds(3));
            ado::endPageChecks();
        }
    } hooks;
    auto release = [&] {
        std::lock_guard<std::mutex> l(m);
        go = true;
        cv.notify_all();
    };
    ado::detail::beforeBackgroundCheck = [&] {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return go; });
    };
    hooks.poster = ado::setVerdictPoster([&](std::function<void()> run) { events.post(std::move(run)); });
    ado::setLockWaitNoticeDelay(std::chrono::milliseconds(0));
    std::string openedGot;
    bool told = false;
    hooks.notice = ado::setCheckWaitNotice([&](bool waiting, const std::string&) {
        if (!waiting || std::exchange(told, true)) return;
        copyOver(copyOf(), fileOf());
        restore::removeSideFiles(fileOf());
        release();
        ado::awaitPageChecks();
        openedGot = restore::opensAndWrites(kName, 3000);
    });
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 30;
    cn->Open(dbtest::embeddedText(kName));
    const std::string got = outcomeOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (2000, 'after')"); });
    release();
    EXPECT_TRUE(told);
    EXPECT_EQ(openedGot, "refused: 823");
    EXPECT_EQ(got.rfind(kRefused, 0), 0u) << got;
    EXPECT_NE(got.find(kReplacedWords), std::string::npos) << got;
    // It reads nothing more either.
    const std::string read = outcomeOf(*cn, [&] { cn->Execute("SELECT COUNT(*) FROM T"); });
    EXPECT_NE(read.find(kReplacedWords), std::string::npos) << read;
    EXPECT_EQ(restore::opensAndWrites(kName, 4000), "401");
    ado::awaitPageChecks();
    events.run();
    cn->Close();
    ado::endPageChecks();
    EXPECT_EQ(rowsOf(fileOf()), "401 [4000]");
}

// The damage told of a file and the file restored: the next open lets go of
// the connections on the damaged one as after the damage notice. A second
// restore, with no damage told since, is one more file replaced under the
// connections opened on the first: they let go of it as such, and what they
// are asked after is refused as on a replaced file (823), never as damage.
TEST(EmbeddedReplaced, AFileReplacedAgainAfterARestoreFromDamageIsToldReplaced) {
    testsupport::TempDataDir folder;
    struct EndChecks {
        ~EndChecks() { ado::endPageChecks(); }
    } endChecks;
    dbtest::makeEmbeddedFile(kName, dbtest::kTwoTablesOf400Rows);
    makeCopy(false);
    auto first = ado::Connection::create();
    first->Open(dbtest::embeddedText(kName));
    testsupport::estropeaEnElLog(fileOf(), [](const fs::path& spoilt) {
        const auto p = testsupport::paginasDe(spoilt, "R");
        testsupport::estropeaPagina(spoilt, p, p.raiz);
    });
    auto refused = ado::Connection::create();
    EXPECT_EQ(restore::refusalOf(*refused, kName), std::vector<int32_t>{824});
    copyOver(copyOf(), fileOf());
    restore::removeSideFiles(fileOf());
    ado::ConnectionPtr second;
    EXPECT_EQ(restore::opensAndWrites(kName, 4000, &second), "401");
    copyOver(copyOf(), fileOf());
    restore::removeSideFiles(fileOf());
    ado::ConnectionPtr third;
    EXPECT_EQ(restore::opensAndWrites(kName, 5000, &third), "401");
    const std::string got = outcomeOf(*second, [&] { second->Execute("INSERT INTO T (A, B) VALUES (6000, 'x')"); });
    EXPECT_EQ(got.rfind(kRefused, 0), 0u) << got;
    EXPECT_NE(got.find(kReplacedWords), std::string::npos) << got;
    first->Close();
    second->Close();
    third->Close();
    ado::endPageChecks();
    EXPECT_EQ(rowsOf(fileOf()), "401 [5000]");
}

// A connection the program does not know of (another part of the process,
// opened through the layer) holds the file when it is restored in place: a
// connection the program opens then would read the restored file through the
// shared index that one maps (the engine shares it among a process's
// connections on the file); it is refused in words that say why, and once
// that one has closed the same open reads and writes the restored file.
TEST(EmbeddedReplaced, AnOpenWhileAnotherConnectionHoldsTheOldIndexIsToldTheFileWasReplaced) {
    testsupport::TempDataDir folder;
    dbtest::makeEmbeddedFile(kName, dbtest::kTwoTablesOf400Rows);
    makeCopy(false);
    sqlite3* other = nullptr;
    ASSERT_EQ(ado::openForWork(fileOf(), &other, SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO T (A, B) VALUES (1000, 'before')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    copyOver(copyOf(), fileOf());
    restore::removeSideFiles(fileOf());
    auto cn = ado::Connection::create();
    std::string told;
    try {
        cn->Open(dbtest::embeddedText(kName));
    } catch (const vbrt::Error&) {
        if (cn->Errors().Count() > 0) told = std::to_string(cn->Errors()[0].NativeError) + " " + cn->Errors()[0].Description;
    }
    EXPECT_EQ(told.rfind(kRefused, 0), 0u) << told;
    EXPECT_NE(told.find(kReplacedWords), std::string::npos) << told;
    EXPECT_EQ(sqlite3_close(other), SQLITE_OK);
    ado::endPageChecks();
    EXPECT_EQ(restore::opensAndWrites(kName, 4000), "401");
    EXPECT_EQ(rowsOf(fileOf()), "401 [4000]");
    ado::endPageChecks();
}

// Once a connection found what it held replaced, it begins nothing more on
// it, even when the same file is put back under the name: the file under the
// name may have been written meanwhile through another log.
TEST(EmbeddedReplaced, WhatWasFoundReplacedStaysSoWhenTheSameFileComesBack) {
    testsupport::TempDataDir folder;
    dbtest::makeEmbeddedFile(kName, dbtest::kTwoTablesOf400Rows);
    sqlite3* db = nullptr;
    ASSERT_EQ(ado::openForWork(fileOf(), &db, SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO T (A, B) VALUES (1000, 'before')", nullptr, nullptr, nullptr), SQLITE_OK);
    const fs::path away = fs::path(vbrt::dataDir()) / "away-wal";
    fs::rename(fileOf().string() + "-wal", away);
    EXPECT_EQ(textOf(db, "SELECT count(*) FROM T"), "disk I/O error");
    fs::rename(away, fileOf().string() + "-wal");
    EXPECT_EQ(textOf(db, "SELECT count(*) FROM T"), "disk I/O error");
    EXPECT_TRUE(ado::namesReplaced(db));
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    // Nothing was lost for it: the log, back in place, is the file's.
    EXPECT_EQ(rowsOf(fileOf()), "401 [1000]");
}

// A file with no log (another program's, in the rollback-journal mode) is
// read under the file's shared lock, taken anew for each transaction: a copy
// moved into its place while a connection holds the old one is read no more
// through that connection (it would give the old file's rows).
// The file and its copy with no log (the engine's rollback journal): T's 400
// rows in the file, 300 in the copy.
void makeFilesWithNoLog() {
    for (const fs::path& f : {fileOf(), copyOf()}) {
        sqlite3* made = nullptr;
        ASSERT_EQ(sqlite3_open(f.c_str(), &made), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(made, (std::string("PRAGMA journal_mode=DELETE;") + dbtest::kTwoTablesOf400Rows).c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        if (f == copyOf()) sqlite3_exec(made, "DELETE FROM T WHERE A > 300", nullptr, nullptr, nullptr);
        sqlite3_close(made);
    }
}

TEST(EmbeddedReplaced, AFileWithNoLogMovedIntoPlaceIsReadNoMoreThroughTheOldOne) {
    testsupport::TempDataDir folder;
    const fs::path file = fileOf();
    makeFilesWithNoLog();
    sqlite3* db = nullptr;
    ASSERT_EQ(ado::openForWork(file, &db, SQLITE_OPEN_READWRITE), SQLITE_OK);
    sqlite3_extended_result_codes(db, 1);
    EXPECT_EQ(textOf(db, "SELECT count(*) FROM T"), "400");
    const fs::path moved = file.string() + ".restored";
    fs::copy_file(copyOf(), moved);
    fs::rename(moved, file);
    EXPECT_EQ(textOf(db, "SELECT count(*) FROM T"), "disk I/O error");
    EXPECT_EQ(sqlite3_extended_errcode(db), SQLITE_IOERR_LOCK);
    EXPECT_TRUE(ado::namesReplaced(db));
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO T (A, B) VALUES (1000, 'x')", nullptr, nullptr, nullptr), SQLITE_IOERR_LOCK);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    EXPECT_EQ(rowsOf(file), "300 []");
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
}

// A read of a file with no log waits for another program's lock, and while
// the wait is told the operator moves a copy into the file's place: what the
// call looked at before its wait stands for nothing after it. The read is
// refused as one on a file replaced under it, never answered from the old
// file.
TEST(EmbeddedReplaced, AReadThatWaitedForALockWhileTheFileWasReplacedIsRefusedAsSuch) {
    testsupport::TempDataDir folder;
    const fs::path file = fileOf();
    makeFilesWithNoLog();
    struct Hooks {
        ado::LockWaitNotice notice;
        ~Hooks() {
            ado::setLockWaitNotice(notice);
            ado::setLockWaitNoticeDelay(std::chrono::seconds(3));
            ado::endPageChecks();
        }
    } hooks;
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 30;
    cn->Open(dbtest::embeddedText(kName));
    EXPECT_EQ(outcomeOf(*cn, [&] { cn->Execute("SELECT COUNT(*) FROM T"); }), "ok");
    // Another program writes the file, holding its lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO T (A, B) VALUES (1000, 'other')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    struct Other {
        sqlite3*& db;
        ~Other() { sqlite3_close(db); }
    } closeOther{other};
    bool told = false;
    ado::setLockWaitNoticeDelay(std::chrono::milliseconds(0));
    hooks.notice = ado::setLockWaitNotice([&](bool waiting, const std::string&) {
        if (!waiting || std::exchange(told, true)) return;
        const fs::path moved = file.string() + ".restored";
        fs::copy_file(copyOf(), moved);
        fs::rename(moved, file);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    std::string count;
    const std::string got = outcomeOf(*cn, [&] {
        count = vbrt::cstr(cn->Execute("SELECT COUNT(*) FROM T")->Fields(0).Value());
    });
    EXPECT_TRUE(told);
    EXPECT_EQ(got.rfind(kRefused, 0), 0u) << got << " (" << count << " rows)";
    EXPECT_NE(got.find(kReplacedWords), std::string::npos) << got;
    cn->Close();
    EXPECT_EQ(rowsOf(file), "300 []");
}

}  // namespace
}  // namespace replaced
