// Which file the engine opened, for the file layer, is the one its own
// descriptor is a file of, never what stands under the name a moment after:
// a copy moved over the file's name (or another log over the log's) right
// after the engine opened it, before the layer could look the name up, is
// found at the connection's first read. So too when the engine made no open
// for it, but gave the connection the descriptor it kept from a connection
// of the program closed on the file while another still held it. That read
// is refused, and the connection is told its file was replaced; the file
// under the name is left as the copy was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "db_test_support.h"
#include "platform/db/embedded_file_layer.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace openedfile {
namespace {

namespace fs = std::filesystem;

// What is moved over a name right after the engine opened the file under it.
struct Moved {
    const char* what;
    const char* side;  // the name's side of the file's ("": the file's own)
    int rowsLeft;      // the rows of T under the file's name once the connection closed
};
const Moved kMoved[] = {
    {"a copy moved over the file's name", "", 300},
    {"another log moved over the log's name", "-wal", 400},
};

// The engine opens the file (or, at the first read, its log), and the name
// comes to name another file before the layer looks at anything: the read
// is refused as on a replaced file, never answered from the file the engine
// holds, and the connection says its file was replaced.
TEST(EmbeddedOpenedFile, AFileMovedUnderItsNameRightAfterTheEngineOpenedItIsFoundAtTheFirstRead) {
    testsupport::TempDataDir folder;
    const fs::path file = folder.path() / "OPENED.sqlite";
    const fs::path moved = folder.path() / "moved";
    for (const Moved& m : kMoved) {
        SCOPED_TRACE(m.what);
        dbtest::makeFileOfT(file, "WAL", 400);
        fs::remove(moved);
        // A copy of the file with fewer rows, or a log as empty as the one
        // the engine makes at the open.
        if (*m.side) {
            std::ofstream empty(moved);
        } else {
            dbtest::makeFileOfT(moved, "WAL", 300);
        }
        // The name as the engine gives it (its folder's links followed).
        const fs::path name = file.filename().string() + m.side;
        bool done = false;
        const testsupport::Hooked movedOver(ado::detail::afterEngineOpen, [&](std::string_view opened) {
            if (done || fs::path(opened).filename() != name) return;
            done = true;
            fs::rename(moved, fs::path(opened));
        });
        sqlite3* db = nullptr;
        const testsupport::OnExit closed{[&db] { sqlite3_close(db); }};
        ASSERT_EQ(ado::openForWork(file, &db, SQLITE_OPEN_READWRITE), SQLITE_OK);
        sqlite3_extended_result_codes(db, 1);
        // The first read (the schema's, then the table's).
        sqlite3_stmt* st = nullptr;
        int read = sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &st, nullptr);
        if (read == SQLITE_OK) read = sqlite3_step(st);
        const std::string rows = read == SQLITE_ROW ? std::to_string(sqlite3_column_int64(st, 0)) : "";
        sqlite3_finalize(st);
        EXPECT_TRUE(done);
        EXPECT_EQ(read & 0xff, SQLITE_IOERR) << "read " << rows << " rows; " << sqlite3_errmsg(db);
        EXPECT_TRUE(ado::namesReplaced(db));
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        db = nullptr;
        EXPECT_EQ(dbtest::rowsOfT(file.string()), std::to_string(m.rowsLeft));
        EXPECT_EQ(testsupport::integridad(file.string()), "ok");
    }
}

// How many of the process's descriptors are open on `target` (a path with
// every link followed).
int descriptorsOn(const std::string& target) {
    int n = 0;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code gone;
        if (fs::read_symlink(fd.path(), gone).string() == target) ++n;
    }
    return n;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The count of T on `db`, or "" when the read failed (its code in `read`).
std::string countOfT(sqlite3* db, int& read) {
    sqlite3_stmt* st = nullptr;
    read = sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &st, nullptr);
    if (read == SQLITE_OK) read = sqlite3_step(st);
    const std::string rows = read == SQLITE_ROW ? std::to_string(sqlite3_column_int64(st, 0)) : "";
    sqlite3_finalize(st);
    return rows;
}

// A connection of the program on the file closed while another holds it: the
// engine keeps its descriptor (closing it would drop the other's locks) and
// gives it to the next connection opened on the file, with no open made. The
// name comes to name a copy right after: the new connection's first read is
// refused, never answered from the file it was given, and it says its file
// was replaced; the copy is left as it was.
TEST(EmbeddedOpenedFile, AFileMovedUnderItsNameRightAfterTheEngineGaveAKeptDescriptorIsFoundAtTheFirstRead) {
    testsupport::TempDataDir folder;
    const fs::path file = folder.path() / "KEPT.sqlite";
    const fs::path moved = folder.path() / "moved";
    dbtest::makeFileOfT(file, "WAL", 400);
    dbtest::makeFileOfT(moved, "WAL", 300);
    const std::string copy = bytesOf(moved);
    const std::string target = fs::canonical(file).string();
    sqlite3* holder = nullptr;
    sqlite3* closed = nullptr;
    sqlite3* db = nullptr;
    const testsupport::OnExit closedAll{[&] {
        sqlite3_close(db);
        sqlite3_close(closed);
        sqlite3_close(holder);
    }};
    int read = SQLITE_OK;
    // The holder reads: it holds the file's shared lock from then on.
    ASSERT_EQ(ado::openForWork(file, &holder, SQLITE_OPEN_READWRITE), SQLITE_OK);
    EXPECT_EQ(countOfT(holder, read), "400");
    ASSERT_EQ(ado::openForWork(file, &closed, SQLITE_OPEN_READWRITE), SQLITE_OK);
    EXPECT_EQ(countOfT(closed, read), "400");
    ASSERT_EQ(descriptorsOn(target), 2);
    EXPECT_EQ(sqlite3_close(closed), SQLITE_OK);
    closed = nullptr;
    // Its descriptor kept.
    ASSERT_EQ(descriptorsOn(target), 2);

    bool done = false;
    int descriptorsThen = -1;
    const testsupport::Hooked movedOver(ado::detail::afterEngineOpen, [&](std::string_view opened) {
        if (done || fs::path(opened).filename() != file.filename()) return;
        done = true;
        descriptorsThen = descriptorsOn(target);
        fs::rename(moved, fs::path(opened));
    });
    ASSERT_EQ(ado::openForWork(file, &db, SQLITE_OPEN_READWRITE), SQLITE_OK);
    sqlite3_extended_result_codes(db, 1);
    EXPECT_TRUE(done);
    // No open was made: the new connection was given the kept descriptor.
    EXPECT_EQ(descriptorsThen, 2);
    const std::string rows = countOfT(db, read);
    EXPECT_EQ(read & 0xff, SQLITE_IOERR) << "read " << rows << " rows; " << sqlite3_errmsg(db);
    EXPECT_TRUE(ado::namesReplaced(db));
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    db = nullptr;
    EXPECT_EQ(sqlite3_close(holder), SQLITE_OK);
    holder = nullptr;
    EXPECT_EQ(bytesOf(file), copy);
    EXPECT_EQ(dbtest::rowsOfT(file.string()), "300");
}

}  // namespace
}  // namespace openedfile
