// An open refused for damage another program committed into the file's log,
// while a connection of the program still holds the file; then the operator
// restores it (its log moved away, or a copy put over it with its side files
// removed). The next open lets go of that connection, once: a connection
// opened on the restored file meanwhile reads and writes it, and the opens
// after it leave it alone, whatever stands under the side files' names by
// then. The side files removed are kept linked elsewhere, so that the files
// made in their place cannot come by their numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "embedded_restore_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/process.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"

namespace restorereopen {
namespace {

namespace fs = std::filesystem;
using dbtest::failureOf;

struct Restore {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& copy, const fs::path& kept)> run;
};
const Restore kRestores[] = {
    {"its log moved away",
     [](const fs::path& file, const fs::path&, const fs::path& kept) {
         fs::rename(file.string() + "-wal", kept / "moved-away-wal");
     }},
    {"a copy over it, its log and shared index removed",
     [](const fs::path& file, const fs::path& copy, const fs::path& kept) {
         for (const char* side : {"-wal", "-shm"})
             fs::create_hard_link(file.string() + side, kept / (std::string("old") + side));
         restore::restoreOver(file, copy);
     }},
};

TEST(EmbeddedRestoreReopen, AfterARefusedOpenTheNextOpenLetsGoOfTheOldConnectionsOnceAndNoneOpenedOnTheRestoredFile) {
    testsupport::TempDataDir folder;
    std::vector<int32_t> told;
    struct Notice {
        ado::DamageNotice before;
        ~Notice() {
            ado::setDamageNotice(before);
            ado::endPageChecks();
        }
    } notice{ado::setDamageNotice([&](const std::string&, const ado::Error& e) { told.push_back(e.NativeError); })};
    for (const Restore& r : kRestores) {
        SCOPED_TRACE(r.name);
        told.clear();
        dbtest::makeEmbeddedFile("REOPENED", dbtest::kTwoTablesOf400Rows);
        const fs::path file = fs::path(vbrt::dataDir()) / "REOPENED.sqlite";
        const fs::path copy = folder.path() / "REOPENED.copy";
        const fs::path kept = folder.path() / "kept";
        fs::remove(copy);
        fs::remove_all(kept);
        fs::create_directories(kept);
        fs::copy_file(file, copy);

        // The old connection reads the file: the engine holds its log and
        // shared index.
        auto old = ado::Connection::create();
        old->Open(dbtest::embeddedText("REOPENED"));
        EXPECT_EQ(failureOf(*old, "SELECT COUNT(*) FROM T"), std::vector<int32_t>{});
        // Another program commits damage into the file's log: an open is refused.
        testsupport::estropeaEnElLog(file, [](const fs::path& spoilt) {
            const auto p = testsupport::paginasDe(spoilt, "R");
            testsupport::estropeaPagina(spoilt, p, p.raiz);
        });
        auto refused = ado::Connection::create();
        EXPECT_EQ(restore::refusalOf(*refused, "REOPENED"), std::vector<int32_t>{824});

        r.run(file, copy, kept);

        // Opened meanwhile, the old connection still on the file.
        ado::ConnectionPtr meanwhile, later;
        EXPECT_EQ(restore::opensAndWrites("REOPENED", 401, &meanwhile), "401");
        EXPECT_EQ(restore::opensAndWrites("REOPENED", 402, &later), "402");
        if (meanwhile) {
            EXPECT_EQ(failureOf(*meanwhile, "INSERT INTO T (A, B) VALUES (403, 'x')"), std::vector<int32_t>{});
            EXPECT_EQ(failureOf(*meanwhile, "SELECT COUNT(*) FROM T"), std::vector<int32_t>{});
        }
        // The old connection let go of the file: it writes nothing.
        EXPECT_EQ(failureOf(*old, "INSERT INTO T (A, B) VALUES (999, 'old')"), std::vector<int32_t>{824});

        old->Close();
        if (meanwhile) meanwhile->Close();
        if (later) later->Close();
        EXPECT_EQ(dbtest::rowsOfT(file.string()), "403");
        EXPECT_EQ(told, std::vector<int32_t>{});
        ado::endPageChecks();
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

}  // namespace
}  // namespace restorereopen
