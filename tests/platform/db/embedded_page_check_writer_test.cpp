// The check of a file's pages while another program commits to the same
// file: a sound file is never told damaged. The other program is an ordinary
// client of the engine in a process of its own; its commit is either held at
// a known point (written whole to the write-ahead log, synced, not yet shown
// to readers) or made over and over as fast as it goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_free_list.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/recordset.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/child_pipes.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace pagecheckwriter {
namespace {

namespace fs = std::filesystem;

// A row whose payload keeps a small part on its table page and fills five
// overflow pages: adding one and taking another away leaves the table's pages
// and the free-page list's length as they were, while the list then names
// the pages the row taken away used.
constexpr const char* kCommit =
    "BEGIN; INSERT INTO T (B) VALUES (randomblob(20949));"
    "DELETE FROM T WHERE A = (SELECT min(A) FROM T); COMMIT;";

void exec(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

// A small file in the write-ahead log mode with free pages and a view, its
// log folded into it.
fs::path makeDatabase(const std::string& name) {
    const fs::path file = fs::path(vbrt::dataDir()) / (name + ".sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    exec(db,
         "PRAGMA journal_mode=WAL;"
         "CREATE TABLE T (A INTEGER PRIMARY KEY, B blob);"
         "CREATE VIEW V AS SELECT A FROM T;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4) "
         "INSERT INTO T (B) SELECT randomblob(20949) FROM n;"
         "CREATE TABLE Z (X);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
         "INSERT INTO Z SELECT randomblob(3000) FROM n;"
         "DROP TABLE Z;");
    sqlite3_close(db);
    return file;
}

// ---- The other program ---------------------------------------------------

// The engine's own file layer, but the first sync of the write-ahead log
// after `holdNext` is set waits: it says so through one named pipe and goes
// on once a byte comes through the other. The commit is then whole in the
// log and not yet shown to readers.
struct Held {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;
    bool holdNext = false;
    std::string ready, go;
};
Held gHeld;

struct HeldFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool log;
};
sqlite3_io_methods gHeldMethods;

int heldSync(sqlite3_file* f, int flags) {
    auto* h = reinterpret_cast<HeldFile*>(f);
    if (h->log && gHeld.holdNext) {
        gHeld.holdNext = false;
        if (testsupport::avisaListo(gHeld.ready)) testsupport::esperaSigue(gHeld.go);
    }
    return h->real->pMethods->xSync(h->real, flags);
}

int heldOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* h = reinterpret_cast<HeldFile*>(f);
    h->real = reinterpret_cast<sqlite3_file*>(h + 1);
    h->log = (flags & SQLITE_OPEN_WAL) != 0;
    const int rc = gHeld.base->xOpen(gHeld.base, name, h->real, flags, outFlags);
    if (h->real->pMethods) {
        // Every call but the sync goes to the engine's layer as it is.
        gHeldMethods = *h->real->pMethods;
        gHeldMethods.xSync = heldSync;
        gHeldMethods.xClose = [](sqlite3_file* x) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xClose(r);
        };
        gHeldMethods.xRead = [](sqlite3_file* x, void* p, int n, sqlite3_int64 o) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xRead(r, p, n, o);
        };
        gHeldMethods.xWrite = [](sqlite3_file* x, const void* p, int n, sqlite3_int64 o) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xWrite(r, p, n, o);
        };
        gHeldMethods.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xTruncate(r, n);
        };
        gHeldMethods.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xFileSize(r, n);
        };
        gHeldMethods.xLock = [](sqlite3_file* x, int l) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xLock(r, l);
        };
        gHeldMethods.xUnlock = [](sqlite3_file* x, int l) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xUnlock(r, l);
        };
        gHeldMethods.xCheckReservedLock = [](sqlite3_file* x, int* o) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xCheckReservedLock(r, o);
        };
        gHeldMethods.xFileControl = [](sqlite3_file* x, int op, void* a) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xFileControl(r, op, a);
        };
        gHeldMethods.xSectorSize = [](sqlite3_file* x) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xSectorSize(r);
        };
        gHeldMethods.xDeviceCharacteristics = [](sqlite3_file* x) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xDeviceCharacteristics(r);
        };
        gHeldMethods.xShmMap = [](sqlite3_file* x, int i, int n, int e, void volatile** p) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xShmMap(r, i, n, e, p);
        };
        gHeldMethods.xShmLock = [](sqlite3_file* x, int o, int n, int fl) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xShmLock(r, o, n, fl);
        };
        gHeldMethods.xShmBarrier = [](sqlite3_file* x) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            r->pMethods->xShmBarrier(r);
        };
        gHeldMethods.xShmUnmap = [](sqlite3_file* x, int d) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xShmUnmap(r, d);
        };
        gHeldMethods.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xFetch(r, o, n, p);
        };
        gHeldMethods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
            auto* r = reinterpret_cast<HeldFile*>(x)->real;
            return r->pMethods->xUnfetch(r, o, p);
        };
        h->base.pMethods = &gHeldMethods;
    } else {
        h->base.pMethods = nullptr;
    }
    return rc;
}

// The other program: RIVE_WRITER_MODE "held" makes one commit shown to
// readers and then one held at its sync; "flat" commits over and over while
// the file RIVE_WRITER_GO_ON stands, saying through RIVE_WRITER_READY when
// its first commit is in.
TEST(EmbeddedPageCheckOtherProgram, DISABLED_Commits) {
    const char* file = std::getenv("RIVE_WRITER_FILE");
    const char* mode = std::getenv("RIVE_WRITER_MODE");
    const char* ready = std::getenv("RIVE_WRITER_READY");
    ASSERT_TRUE(file && mode && ready) << "the part of a child started by a test of the page check";
    sqlite3* db = nullptr;
    if (std::string(mode) == "held") {
        const char* go = std::getenv("RIVE_WRITER_GO");
        ASSERT_TRUE(go);
        gHeld.base = sqlite3_vfs_find(nullptr);
        gHeld.vfs = *gHeld.base;
        gHeld.vfs.zName = "held-sync";
        gHeld.vfs.szOsFile = int(sizeof(HeldFile)) + gHeld.base->szOsFile;
        gHeld.vfs.xOpen = heldOpen;
        gHeld.ready = ready;
        gHeld.go = go;
        sqlite3_vfs_register(&gHeld.vfs, 0);
        ASSERT_EQ(sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, "held-sync"), SQLITE_OK);
        sqlite3_busy_timeout(db, 60000);
        exec(db, kCommit);
        gHeld.holdNext = true;
        exec(db, kCommit);
    } else {
        const char* goOn = std::getenv("RIVE_WRITER_GO_ON");
        ASSERT_TRUE(goOn);
        ASSERT_EQ(sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(db, 60000);
        exec(db, kCommit);
        ASSERT_TRUE(testsupport::avisaListo(ready));
        while (fs::exists(goOn)) exec(db, kCommit);
    }
    sqlite3_close(db);
}

// ---- The tests -------------------------------------------------------------

// The other program, started and ended by the test: a failing test ends it too.
class OtherProgram {
public:
    OtherProgram(const fs::path& file, const std::string& mode, const fs::path& folder)
        : pipes_(folder), goOn_(folder / "go-on") {
        if (mode == "flat") std::ofstream(goOn_) << "1";
        pid_ = testsupport::lanzaHijo(
            "EmbeddedPageCheckOtherProgram.DISABLED_Commits",
            {"RIVE_WRITER_FILE=" + file.string(), "RIVE_WRITER_MODE=" + mode,
             "RIVE_WRITER_READY=" + pipes_.listo().string(), "RIVE_WRITER_GO=" + pipes_.sigue().string(),
             "RIVE_WRITER_GO_ON=" + goOn_.string()});
    }
    ~OtherProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            testsupport::esperaHijo(pid_);
        }
        fs::remove(goOn_);
    }
    bool started() const { return pid_ > 0; }
    // Waits until it says it is where the test wants it; false when it ended
    // without saying so.
    bool awaitReady() { return pipes_.esperaListo(pid_); }
    // Lets its held commit go on; its exit status, once it ended.
    int release() { return pipes_.dejaSeguir(pid_); }
    void stop() { fs::remove(goOn_); }
    // Its exit status, once it ended on its own.
    int finish() {
        const int status = testsupport::esperaHijo(pid_);
        pid_ = -1;
        return status;
    }

private:
    testsupport::TubosDelHijo pipes_;  // removed after the child is ended
    fs::path goOn_;
    pid_t pid_ = -1;
};

// A commit written whole to the log but not yet shown to readers is no part
// of what the check reads: the file opens, and reads as it stood before.
TEST(EmbeddedPageCheckWhileAnotherCommits, ACommitNotYetShownIsNotReadAsTheFile) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("HELD");
    OtherProgram other(file, "held", folder.path());
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(other.awaitReady());
    const unsigned notRead = ado::detail::walksNotRead();
    {
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("HELD"));
        ASSERT_EQ(cn->State(), ado::adStateOpen);
        auto rs = cn->Execute("SELECT COUNT(*) AS N FROM T");
        EXPECT_EQ(vbrt::cstr(rs->Fields("N").Value()), "4");
        rs->Close();
        cn->Close();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(ado::openForPageCheck(file, &db), SQLITE_OK);
    int rc = SQLITE_OK;
    const auto fault = ado::pageFault(db, rc);
    sqlite3_close(db);
    EXPECT_FALSE(fault) << *fault;
    EXPECT_EQ(rc, SQLITE_OK);
    // The walk read the file's list, rather than giving up on it.
    EXPECT_EQ(ado::detail::walksNotRead(), notRead);
    const int status = other.release();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testsupport::integridad(file.string()), "ok");
}

// A set number of checks while the other program commits as fast as it can:
// none finds the sound file damaged.
TEST(EmbeddedPageCheckWhileAnotherCommits, ChecksAgainstAWriterCommittingFlatOutFindNoDamage) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("FLAT");
    OtherProgram other(file, "flat", folder.path());
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(other.awaitReady());
    const unsigned notRead = ado::detail::walksNotRead();
    int damaged = 0, read = 0;
    for (int i = 0; i < 60; ++i) {
        sqlite3* db = nullptr;
        ASSERT_EQ(ado::openForPageCheck(file, &db), SQLITE_OK);
        int rc = SQLITE_OK;
        const auto fault = ado::pageFault(db, rc);
        sqlite3_close(db);
        const int primary = rc & 0xff;
        if (fault || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR) {
            ++damaged;
            ADD_FAILURE() << "check " << i << ": " << (fault ? *fault : sqlite3_errstr(rc));
        }
        if (rc == SQLITE_OK) ++read;
    }
    other.stop();
    const int status = other.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(damaged, 0);
    EXPECT_GT(read, 0);
    EXPECT_EQ(ado::detail::walksNotRead(), notRead);
    EXPECT_EQ(testsupport::integridad(file.string()), "ok");
}

// A walk that cannot tell which state of the file its transaction reads (here
// the file's header, changed behind the engine's back, no longer counts the
// free pages the transaction counts) claims nothing, and says it did not
// read: the file is not whole either.
TEST(EmbeddedPageCheckWhileAnotherCommits, AWalkThatCouldNotReadSaysSo) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("UNSEEN");
    dbtest::runSqlite("UNSEEN", "PRAGMA journal_mode=DELETE");
    const testsupport::Hooked spoilsTheCount(ado::detail::beforeWalk, [&] {
        const int fd = ::open(file.c_str(), O_WRONLY);
        const unsigned char count[4] = {0x7f, 0, 0, 0};
        EXPECT_EQ(::pwrite(fd, count, 4, 36), 4);
        ::close(fd);
    });
    sqlite3* db = nullptr;
    ASSERT_EQ(ado::openForPageCheck(file, &db), SQLITE_OK);
    const unsigned notRead = ado::detail::walksNotRead();
    int rc = SQLITE_OK;
    const auto fault = ado::pageFault(db, rc);
    sqlite3_close(db);
    EXPECT_FALSE(fault) << *fault;
    EXPECT_EQ(ado::detail::walksNotRead(), notRead + 1);
    EXPECT_EQ(rc & 0xff, SQLITE_BUSY) << sqlite3_errstr(rc);
}

}  // namespace
}  // namespace pagecheckwriter
