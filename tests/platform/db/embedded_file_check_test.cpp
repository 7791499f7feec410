// Opening an embedded database file that cannot serve: damaged, not a
// database, empty or read-only. The open fails as SQL Server fails the same
// case, names the file, and writes nothing to it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/lock_wait.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/marker_files.h"
#include "support/given_back.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::map<std::string, std::string> folderState(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = bytesOf(e.path());
    return out;
}

// A database of several pages, left in the rollback journal mode with no
// side files, as a copy brought from elsewhere would be.
fs::path makeDatabase(const std::string& name) {
    const fs::path file = fs::path(vbrt::dataDir()) / (name + ".sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE T (A int, B text);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                 "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return file;
}

struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    int32_t native;
    const char* says;
};

TEST(EmbeddedFileCheck, FilesThatCannotServeFailTheOpenNamedAndUntouched) {
    testsupport::TempDataDir folder;
    const Case cases[] = {
        {"empty", [](const fs::path& f) { writeBytes(f, ""); }, 5172, "The file is empty"},
        {"text", [](const fs::path& f) { writeBytes(f, "Servidor=SQL01\r\n"); }, 5172, "is not a valid database"},
        {"random",
         [](const fs::path& f) {
             std::string b(fs::file_size(f), '\0');
             for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 7919 + 13) >> 3);
             writeBytes(f, b);
         },
         5172, "is not a valid database"},
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, 5125,
         "appears to have been truncated"},
        {"damaged schema page",
         [](const fs::path& f) {
             std::string b = bytesOf(f);
             for (size_t i = 100; i < 4096 && i < b.size(); ++i) b[i] = '\xA5';
             writeBytes(f, b);
         },
         824, "The database is damaged"},
        {"read-only", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::others_read); },
         3906, "because the database is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = makeDatabase("SPOILED");
        c.spoil(file);
        const auto before = folderState(folder.path());
        const auto perms = fs::status(file).permissions();
        auto cn = ado::Connection::create();
        try {
            cn->Open(dbtest::embeddedText("SPOILED"));
            ADD_FAILURE() << "opened";
        } catch (const vbrt::Error& e) {
            EXPECT_EQ(e.number, ado::err::Fail);
            EXPECT_NE(e.description.find("'" + file.string() + "'"), std::string::npos) << e.description;
            EXPECT_NE(e.description.find(c.says), std::string::npos) << e.description;
        }
        ASSERT_EQ(cn->Errors().Count(), 1);
        EXPECT_EQ(cn->Errors()[0].NativeError, c.native);
        EXPECT_EQ(cn->State(), ado::adStateClosed);
        EXPECT_EQ(folderState(folder.path()), before);
        EXPECT_EQ(fs::status(file).permissions(), perms);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        fs::remove(file);
    }
}

TEST(EmbeddedFileCheck, ASoundDatabaseOpensInEitherJournalModeAndOnlyThenChangesIt) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("SOUND");
    EXPECT_EQ(ado::checkDatabaseFile(file).fault, ado::FileFault::None);
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("SOUND"));
    EXPECT_EQ(cn->State(), ado::adStateOpen);
    cn->Execute("INSERT INTO T (A, B) VALUES (401, 'x')");
    cn->Close();
    EXPECT_EQ(ado::checkDatabaseFile(file).fault, ado::FileFault::None);
    cn->Open(dbtest::embeddedText("SOUND"));
    EXPECT_EQ(cn->State(), ado::adStateOpen);
}

// Another program's database opens, but whether it is the system's is only
// known once its tables are read: reading writes nothing to the file nor
// beside it; the write-ahead log comes with the first write.
TEST(EmbeddedFileCheck, ReadingAnotherProgramsDatabaseLeavesItAsItWas) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("FOREIGN");
    const auto before = folderState(folder.path());
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("FOREIGN"));
    auto rs = cn->Execute("SELECT COUNT(*) AS N FROM T WHERE A > 10");
    EXPECT_EQ(vbrt::cstr(rs->Fields("N").Value()), "390");
    rs->Close();
    EXPECT_THROW(cn->Execute("SELECT * FROM TA_CONFIGURACION"), vbrt::Error);
    cn->Close();
    EXPECT_EQ(folderState(folder.path()), before);

    cn->Open(dbtest::embeddedText("FOREIGN"));
    cn->Execute("UPDATE T SET B = 'x' WHERE A = 1");
    cn->Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(EmbeddedFileCheck, TheChecksVerdicts) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("VERDICTS");
    const auto size = fs::file_size(file);
    fs::resize_file(file, size - 1024);
    const ado::FileCheck cut = ado::checkDatabaseFile(file);
    EXPECT_EQ(cut.fault, ado::FileFault::Truncated);
    EXPECT_EQ(cut.expectedBytes, size);
    EXPECT_EQ(cut.actualBytes, size - 1024);
    const auto failure = ado::fileFailure(cut, "VERDICTS", file);
    ASSERT_EQ(failure.errors.size(), 1u);
    EXPECT_EQ(failure.errors[0].Description,
              "File '" + file.string() + "' appears to have been truncated by the operating system. Expected size is " +
                  std::to_string(size / 1024) + " KB but actual size is " + std::to_string((size - 1024) / 1024) +
                  " KB. The database is damaged.");
    // Pages in a write-ahead log beside it may complete a file cut short by a checkpoint.
    writeBytes(file.string() + "-wal", std::string(32, '\0'));
    EXPECT_EQ(ado::checkDatabaseFile(file).fault, ado::FileFault::None);
    fs::remove(file.string() + "-wal");
    // So may a rollback journal that a program stopped mid-commit left beside it.
    writeBytes(file.string() + "-journal", std::string(512, '\0'));
    EXPECT_EQ(ado::checkDatabaseFile(file).fault, ado::FileFault::None);
    fs::remove(file.string() + "-journal");
    // The same file reached through a symbolic link: the log and the journal
    // the engine reads lie beside the file the link reaches, and are looked
    // for there, not beside the link.
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "VERDICTS.sqlite";
    fs::rename(file, target);
    fs::create_symlink(target, file);
    EXPECT_EQ(ado::checkDatabaseFile(file).fault, ado::FileFault::Truncated);
    for (const char* side : {"-wal", "-journal"}) {
        SCOPED_TRACE(side);
        writeBytes(target.string() + side, std::string(512, '\0'));
        EXPECT_EQ(ado::checkDatabaseFile(file).fault, ado::FileFault::None);
        fs::remove(target.string() + side);
        writeBytes(file.string() + side, std::string(512, '\0'));
        EXPECT_EQ(ado::checkDatabaseFile(file).fault, ado::FileFault::Truncated);
        fs::remove(file.string() + side);
    }
    // A missing file is left to the open, which reports the database as missing.
    EXPECT_EQ(ado::checkDatabaseFile(folder.path() / "NONE.sqlite").fault, ado::FileFault::None);
}

// Another program in the middle of a commit in the rollback journal mode has
// already written the header's new page count, and not yet the pages that
// grow the file. The file is sound: the check of the file says nothing while
// that program holds its lock, and the open waits for it to finish.
class MidCommit {
public:
    explicit MidCommit(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &handle_), SQLITE_OK);
        EXPECT_EQ(handle_->pMethods->xRead(handle_, count_, 4, 28), SQLITE_OK);
        unsigned char more[4];
        std::copy(count_, count_ + 4, more);
        more[2] = static_cast<unsigned char>(more[2] + 1);  // 256 pages more than the file holds
        EXPECT_EQ(handle_->pMethods->xWrite(handle_, more, 4, 28), SQLITE_OK);
    }
    ~MidCommit() { finish(); }
    MidCommit(const MidCommit&) = delete;
    MidCommit& operator=(const MidCommit&) = delete;

    void finish() {
        if (!db_) return;
        handle_->pMethods->xWrite(handle_, count_, 4, 28);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_file* handle_ = nullptr;
    unsigned char count_[4] = {};
};

TEST(EmbeddedFileCheck, AnotherProgramsCommitUnderWayIsNoTruncation) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("MIDCOMMIT");
    {
        MidCommit other(file);
        EXPECT_EQ(ado::checkDatabaseFile(file).fault, ado::FileFault::None);
    }
    EXPECT_EQ(ado::checkDatabaseFile(file).fault, ado::FileFault::None);

    // Through the connection: the other program finishes its commit once the
    // open has waited for it.
    MidCommit other(file);
    auto cn = ado::Connection::create();
    {
        const testsupport::Hooked finishes(ado::detail::beforeLockWaitPause,
                                           [&](ado::WaitNotice, std::chrono::microseconds) { other.finish(); });
        try {
            cn->Open(dbtest::embeddedText("MIDCOMMIT"));
        } catch (const vbrt::Error& e) {
            ADD_FAILURE() << e.description;
        }
    }
    other.finish();
    ASSERT_EQ(cn->State(), ado::adStateOpen);
    auto rs = cn->Execute("SELECT COUNT(*) AS N FROM T");
    EXPECT_EQ(vbrt::cstr(rs->Fields("N").Value()), "400");
    rs->Close();
    cn->Close();
    EXPECT_EQ(testsupport::integridad(file.string()), "ok");
}

// Another program working the same file: it runs the engine's SQL given by
// the test that started it, with no wait for locks, and answers what the
// engine said ("" when the SQL ran).
TEST(EmbeddedFileCheckOtherProgram, DISABLED_RunsSql) {
    const char* file = std::getenv("RIVE_LOCK_FILE");
    const char* sql = std::getenv("RIVE_LOCK_SQL");
    const char* answer = std::getenv("RIVE_LOCK_ANSWER");
    ASSERT_TRUE(file && sql && answer) << "the part of a child started by a test of the locks";
    testsupport::escribeArchivo(answer, testsupport::ejecutaEnArchivo(file, sql));
}

using RawDb = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

struct LockCase {
    const char* name;
    bool wal;               // the file keeps a write-ahead log
    bool rawHolder;         // the lock is held by a connection of the engine's own, else the program's
    const char* otherSql;   // what the other program tries while the lock is held
    const char* otherSays;  // what the engine tells it
};

// A connection of the program opened on a file must leave the locks of the
// connections already open on it (the program's others, the check of its
// pages) as they were: with them gone, another program could take the file
// for itself, write over what they read, or checkpoint and remove the log
// their pages are in.
TEST(EmbeddedFileCheck, OpeningAConnectionKeepsTheLocksOfThoseAlreadyOpen) {
    testsupport::TempDataDir folder;
    const LockCase cases[] = {
        // The program's own files: every open connection keeps the file
        // shared; the other program's last close must not find it free to
        // checkpoint and remove the log.
        {"write-ahead log", true, false, "SELECT count(*) FROM T", ""},
        // A file in the rollback journal mode: a read transaction keeps
        // writers out until it ends.
        {"rollback journal", false, true, "BEGIN EXCLUSIVE; COMMIT", "database is locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = makeDatabase("LOCKS");
        const std::string wal = file.string() + "-wal";
        if (c.wal) {
            ASSERT_EQ(testsupport::ejecutaEnArchivo(file.string(), "PRAGMA journal_mode=WAL"), "");
        }
        {
            auto holder = ado::Connection::create();
            RawDb raw(nullptr, &sqlite3_close);
            if (c.rawHolder) {
                sqlite3* db = nullptr;
                ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                raw.reset(db);
                ASSERT_EQ(sqlite3_exec(db, "BEGIN; SELECT count(*) FROM T", nullptr, nullptr, nullptr), SQLITE_OK);
            } else {
                holder->Open(dbtest::embeddedText("LOCKS"));
                holder->Execute("INSERT INTO T (A, B) VALUES (401, 'x')");
            }
            auto second = ado::Connection::create();
            second->Open(dbtest::embeddedText("LOCKS"));
            ASSERT_EQ(second->State(), ado::adStateOpen);

            const std::string answer = (folder.path() / "answer.txt").string();
            const pid_t child = testsupport::lanzaHijo(
                "EmbeddedFileCheckOtherProgram.DISABLED_RunsSql",
                {"RIVE_LOCK_FILE=" + file.string(), std::string("RIVE_LOCK_SQL=") + c.otherSql,
                 "RIVE_LOCK_ANSWER=" + answer});
            ASSERT_GT(child, 0);
            const int status = testsupport::esperaHijo(child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            ASSERT_TRUE(fs::exists(answer));
            EXPECT_EQ(testsupport::leeArchivo(answer), c.otherSays);
            fs::remove(answer);
            if (c.wal) {
                EXPECT_TRUE(fs::exists(wal)) << "the other program removed the log under the open connections";
                auto rs = second->Execute("SELECT COUNT(*) AS N FROM T");
                EXPECT_EQ(vbrt::cstr(rs->Fields("N").Value()), "401");
                rs->Close();
            }
        }
        EXPECT_EQ(testsupport::integridad(file.string()), "ok");
        for (const std::string& f : {file.string(), wal, file.string() + "-shm", file.string() + "-journal"})
            fs::remove(f);
    }
}

}  // namespace
