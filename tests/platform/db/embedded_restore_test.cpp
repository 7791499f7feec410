// A damaged file the operator restores from its copy while the program runs
// (a copy over it or moved in its place, its side files removed), or whose
// log the operator moves away: a connection of the program that knows the
// damage leaves the file exactly as it stands when it closes, whatever stands
// under the log's name (the engine's checkpoint at the close would write the
// frames of the log it still holds into the file), and the restored file is
// opened and written again, by a connection opened meanwhile as well as by
// one opened later. A file restored in place under connections that never
// met the damage is never told damaged to the connections opened after.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "embedded_restore_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"

namespace restore {
namespace {

namespace fs = std::filesystem;
using dbtest::failureOf;

// What the operator does to the file (its copy beside it) while the program
// runs.
struct Restore {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& copy)> run;
    bool mainFileAsCopy;  // the file is the copy afterwards
};

const Restore kRestores[] = {
    {"restored by a copy over it, its log and shared index removed",
     [](const fs::path& file, const fs::path& copy) {
         restoreOver(file, copy);
     },
     true},
    {"restored by moving a copy in its place, its log and shared index removed",
     [](const fs::path& file, const fs::path& copy) {
         const fs::path moved = file.string() + ".restored";
         fs::copy_file(copy, moved);
         fs::rename(moved, file);
         removeSideFiles(file);
     },
     true},
    {"its log moved away",
     [](const fs::path& file, const fs::path&) {
         fs::rename(file.string() + "-wal", file.parent_path() / "moved-away-wal");
     },
     false},
};

// Who knows the damage, and when the operator acts.
enum class Knows {
    // A statement of the connection found it: the program told it, and the
    // operator acts while the notice waits.
    ItsStatementTold,
    // The same, and a connection opened on the restored file while the
    // notice waits (the first still open) writes it.
    ItsStatementToldOpenedMeanwhile,
    // Another connection's open was refused on the check's verdict: the
    // connection knows it only from the program's record of the file.
    AnotherOpenRefused,
};

struct Case {
    const char* name;
    Knows knows;
};
const Case kCases[] = {
    {"a statement of the connection found the damage", Knows::ItsStatementTold},
    {"a statement found it, and a connection opened meanwhile writes", Knows::ItsStatementToldOpenedMeanwhile},
    {"another connection's open was refused", Knows::AnotherOpenRefused},
};

TEST(EmbeddedRestore, AConnectionThatKnowsTheDamageLeavesTheFileAsItStandsAndItIsWrittenAgain) {
    testsupport::TempDataDir folder;
    std::function<void()> whileTold;
    std::vector<int32_t> told;
    struct Notice {
        ado::DamageNotice before;
        ~Notice() { ado::setDamageNotice(before); }
    } notice{ado::setDamageNotice([&](const std::string&, const ado::Error& e) {
        told.push_back(e.NativeError);
        if (whileTold) whileTold();
    })};
    for (const Restore& restore : kRestores)
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(restore.name) + "; " + c.name);
            told.clear();
            whileTold = nullptr;
            dbtest::makeEmbeddedFile("RESTORED", dbtest::kTwoTablesOf400Rows);
            const fs::path file = fs::path(vbrt::dataDir()) / "RESTORED.sqlite";
            const fs::path copy = folder.path() / "RESTORED.copy";
            fs::remove(copy);
            fs::copy_file(file, copy);
            const std::string copied = bytesOf(copy);

            auto first = ado::Connection::create();
            first->Open(dbtest::embeddedText("RESTORED"));
            // Another program commits damage into the file's log.
            testsupport::estropeaEnElLog(file, [](const fs::path& spoilt) {
                const auto p = testsupport::paginasDe(spoilt, "R");
                testsupport::estropeaPagina(spoilt, p, p.raiz);
            });
            ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);

            ado::ConnectionPtr meanwhile;
            std::string writtenMeanwhile;
            if (c.knows == Knows::AnotherOpenRefused) {
                auto refused = ado::Connection::create();
                EXPECT_EQ(refusalOf(*refused, "RESTORED"), std::vector<int32_t>{824});
                restore.run(file, copy);
            } else {
                whileTold = [&] {
                    restore.run(file, copy);
                    if (c.knows == Knows::ItsStatementToldOpenedMeanwhile)
                        writtenMeanwhile = opensAndWrites("RESTORED", 401, &meanwhile);
                };
                EXPECT_EQ(failureOf(*first, "SELECT D FROM R WHERE C = 7"), std::vector<int32_t>{824});
                EXPECT_EQ(told, std::vector<int32_t>{824});
                if (c.knows == Knows::ItsStatementToldOpenedMeanwhile) {
                    EXPECT_EQ(writtenMeanwhile, "401");
                }
            }
            if (restore.mainFileAsCopy && !meanwhile) {
                EXPECT_TRUE(bytesOf(file) == copied) << "not as restored";
            }

            const std::string before = bytesOf(file);
            first->Close();
            EXPECT_TRUE(bytesOf(file) == before) << "the close wrote to the file";
            if (meanwhile) meanwhile->Close();
            EXPECT_EQ(opensAndWrites("RESTORED", 402), meanwhile ? "402" : "401");
            for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
            fs::remove(file.parent_path() / "moved-away-wal");
            ado::endPageChecks();
        }
}


// The file restored in place (a copy over it: the same inode) while
// connections of the program still hold it, its side files removed: the
// engine shares what it knows of a file among a process's connections by its
// inode, its shared index among it, so a connection opened then would read
// the restored file through the index of the old log. The next open lets go
// of the connections still on the old file first (they hold an index no
// longer under its name; or an open was refused for damage), and the
// restored file is read and written as any program would (the first
// connection's row is in the old log, not in it).
struct Layout {
    const char* name;
    bool aWrites;   // the first connection wrote a row before the copy was restored
    bool damaged;   // another program committed damage before the second connection opened
    const char* c;  // what the third connection, opened on the restored file, gets
    const char* n;  // what a fourth gets, opened once the first and third closed
    const char* kept;  // the rows of T in the file once the second closed too, the last of them
};
const Layout kLayouts[] = {
    {"a row written, no damage", true, false, "401", "402", "402"},
    {"a row written, damage refused the second", true, true, "401", "402", "402"},
    {"nothing written, no damage", false, false, "401", "402", "402"},
    {"nothing written, damage refused the second", false, true, "401", "402", "402"},
};

TEST(EmbeddedRestore, AFileRestoredInPlaceIsNeverToldDamagedToTheConnectionsOpenedAfter) {
    testsupport::TempDataDir folder;
    struct EndChecks {
        ~EndChecks() { ado::endPageChecks(); }
    };
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        EndChecks endChecks;
        dbtest::makeEmbeddedFile("INPLACE", dbtest::kTwoTablesOf400Rows);
        const fs::path file = fs::path(vbrt::dataDir()) / "INPLACE.sqlite";
        const fs::path copy = folder.path() / "INPLACE.copy";
        fs::remove(copy);
        fs::copy_file(file, copy);

        auto a = ado::Connection::create();
        a->Open(dbtest::embeddedText("INPLACE"));
        if (layout.aWrites) {
            ASSERT_EQ(failureOf(*a, "INSERT INTO T (A, B) VALUES (1000, 'a')"), std::vector<int32_t>{});
        }
        if (layout.damaged)
            testsupport::estropeaEnElLog(file, [](const fs::path& spoilt) {
                const auto p = testsupport::paginasDe(spoilt, "R");
                testsupport::estropeaPagina(spoilt, p, p.raiz);
            });
        auto x = ado::Connection::create();
        EXPECT_EQ(refusalOf(*x, "INPLACE"), layout.damaged ? std::vector<int32_t>{824} : std::vector<int32_t>{});

        restoreOver(file, copy);

        ado::ConnectionPtr c;
        EXPECT_EQ(opensAndWrites("INPLACE", 401, &c), layout.c);
        a->Close();
        if (c) c->Close();
        EXPECT_EQ(opensAndWrites("INPLACE", 402), layout.n);
        x.reset();
        // The last close never folds a log the restore took away into the
        // restored file, nor loses what the connections after it wrote.
        EXPECT_EQ(dbtest::rowsOfT(file.string()), layout.kept);
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

}  // namespace
}  // namespace restore
